/*
 * Sets the window style of two base screens and gives the second a close button, which its context
 * menu and the Escape key click as well.
 */
#include "framework/C_Global_Form5.h"

#include <QCoreApplication>
#include <QStyle>

#include "core/EventGuard.h"

namespace doca {

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : TF_Form5(parent) {
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
}

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent) {
    setObjectName(QStringLiteral("F_Single_Form5"));
    // Replaces the whole flag set chosen by the base constructor, turning the dialog into a normal
    // window that can be minimised.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    KeyPreview = true;
    B_Sair = AddSpeedButton(QStringLiteral("B_Sair"), {}, {}, Glyph(QStyle::SP_DialogCloseButton));
    PopupMenu3 = AddPopupMenu(QStringLiteral("PopupMenu3"));
    Sair1 =
        AddMenuItem(PopupMenu3, QStringLiteral("Sair1"), {}, QKeySequence(Qt::Key_Escape), B_Sair);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu3->popup(mapToGlobal(p)); });
    connect(B_Sair, &QToolButton::clicked, this, guard([this] { B_SairClick(); }));
    // The button and menu item were created without captions and get them here. Both must exist by
    // now, because RetranslateUi() dereferences them.
    RetranslateUi();
    // Pending window messages are processed as the screen is created.
    QCoreApplication::processEvents();
}

void TF_Single_Form5::RetranslateUi() {
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a tela"));
    Sair1->setText(tr("&Sair"));
}

}  // namespace doca
