// The first lookup dialog: the caller prepares `Query` (statement and
// parameters) and `ResultField` before Open; every column of the picked row
// stays in `Results`.
#pragma once

#include <QVariantMap>

#include "framework/C_PesquisaGlobal5.h"

class TF_PesquisaGlobal : public TF_PesquisaGlobal5 {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

    int ResultField = 1;
    // Column name -> value of the row picked by the last Open; empty after a cancel.
    QVariantMap Results;

    QVariant Open(int DefaultField = 1, int DefaultOperator = 1, pgStyle Style = pgWordSearch);

protected:
    void RowPicked() override;
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;
