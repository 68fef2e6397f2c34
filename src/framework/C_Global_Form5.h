// The plain tool screen and its descendant with a "Sair" button.
#pragma once

#include "framework/C_Form5.h"

namespace doca {

class TF_Global_Form5 : public TF_Form5 {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);
};

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    QToolButton* B_Sair = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QAction* Sair1 = nullptr;

protected:
    virtual void B_SairClick() { close(); }
    void RetranslateUi() override;
};

}  // namespace doca
