/*
 * An empty lookup window: beyond the base form it sets just its object name and its translated
 * title.
 */
#include "framework/C_PesquisaGlobal5Report.h"

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent) : TF_Form5(parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    RetranslateUi();
}

void TF_PesquisaGlobal5Report::RetranslateUi() {
    setWindowTitle(tr("Pesquisa "));
}
