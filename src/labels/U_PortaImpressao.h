// The printer port the operator chooses for the label packages; kept in the
// terminal's configuration folder (see doca::ArquivoPortaImpressao).
#pragma once

#include "framework/C_Global_Form5.h"
#include "ui_U_PortaImpressao.h"

class TF_PortaImpressao : public doca::TF_Single_Form5, public Ui::TF_PortaImpressao {
    Q_OBJECT
public:
    explicit TF_PortaImpressao(QWidget* parent = nullptr);

    QToolButton* b_OK = nullptr;

    void b_OKClick();

protected:
    void FormShow() override;
    void RetranslateUi() override;
};
