// The older lookup dialog: the same word search without an order field,
// its operators listed with "Contendo" first.
#pragma once

#include "framework/C_PesquisaGlobal5.h"

class TF_PesquisaGlobal2 : public TF_PesquisaGlobal5 {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style);

protected:
    void RetranslateUi() override;
    QStringList OperatorCodes() const override;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
