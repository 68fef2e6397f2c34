// The printer port the operator chooses for the label packages; kept in the
// terminal's configuration folder (see doca::ArquivoPortaImpressao).
#pragma once

#include <QComboBox>
#include <QGroupBox>

#include "framework/C_Global_Form5.h"

class TF_PortaImpressao : public doca::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_PortaImpressao(QWidget* parent = nullptr);

    QToolButton* b_OK = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QComboBox* ComboBox1 = nullptr;

    void b_OKClick();

protected:
    void FormShow() override;
    void RetranslateUi() override;
};
