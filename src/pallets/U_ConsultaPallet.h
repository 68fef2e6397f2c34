// "Consulta Pallet": where a pallet, or the pallets of a product, are stored.
#pragma once

#include "framework/C_Global_Form5.h"
#include "framework/DataSet.h"
#include "ui_U_ConsultaPallet.h"

class TF_ConsultaPallet : public doca::TF_Single_Form5, public Ui::TF_ConsultaPallet {
    Q_OBJECT
public:
    explicit TF_ConsultaPallet(QWidget* parent = nullptr);

    doca::TQuery Q_Pallet{this};

    void b_palletClick();
    void b_produtoClick();
    void NumEdit1Exit();
    void NumEdit2Exit();

protected:
    bool FormKeyPress(QKeyEvent* e) override;
    void RetranslateUi() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void AbreConsulta();
    bool pronto_ = false;  // the .ui controls exist
};
