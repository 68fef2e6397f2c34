/*
 * Puts a second operator order and a search caption on the shared lookup, whose base class still
 * does the searching and returns the value. The constructor replaces the base's operator codes
 * before it refreshes the captions.
 */
#include "framework/C_PesquisaGlobal2.h"

#include <QComboBox>
#include <QToolButton>

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent) : TF_PesquisaGlobal5(parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    // The base filled its operators before this class existed.
    const QStringList codes = OperatorCodes();
    // Both lists hold nine codes, so each item is overwritten in place: position 1 changes from
    // INICIADO to CONTENDO.
    for (int i = 0; i < codes.size() && i < ComboBox2->count(); ++i)
        ComboBox2->setItemData(i, codes[i]);
    RetranslateUi();
}

QStringList TF_PesquisaGlobal2::OperatorCodes() const {
    return {"CONTENDO", "INICIADO", "FINALIZADO", "=", "<", "<=", ">", ">=", "<>"};
}

void TF_PesquisaGlobal2::RetranslateUi() {
    TF_PesquisaGlobal5::RetranslateUi();
    B_Localiza->setText(tr("&Pesquisar"));
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style) {
    return TF_PesquisaGlobal5::Open(SQL, ResultField, DefaultField, DefaultOperator, Style);
}
