/*
 * Lets the operator pick or type the label printer port and keeps it in the terminal's port file.
 * FormShow fills the box from doca::LePortaImpressao, and b_OKClick writes the choice back through
 * doca::GravaPortaImpressao, closing the form only when the write succeeded. RetranslateUi may run
 * before the constructor has made the controls, so it checks b_OK first.
 */
#include "labels/U_PortaImpressao.h"

#include <QFile>
#include <QStyle>

#include "core/Dialogs.h"
#include "core/EventGuard.h"
#include "labels/U_ImpressaoEtiquetas.h"

TF_PortaImpressao::TF_PortaImpressao(QWidget* parent) : doca::TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_PortaImpressao"));
    resize(300, 150);
    b_OK = AddSpeedButton(QStringLiteral("b_OK"), {}, {}, Glyph(QStyle::SP_DialogOkButton), true);

    setupUi(ClientArea);
    // A device path or socket://host:port may be typed as well (editable).
    ComboBox1->setCurrentIndex(-1);

    connect(b_OK, &QToolButton::clicked, this, doca::guard([this] { b_OKClick(); }));
    RetranslateUi();
}

void TF_PortaImpressao::RetranslateUi() {
    TF_Single_Form5::RetranslateUi();
    if (!b_OK) return;  // the base's call, before the controls exist
    retranslateUi(ClientArea);
    // The generated code works on ClientArea, so the translated title lands there and has to be
    // copied to the window.
    setWindowTitle(ClientArea->windowTitle());
    b_OK->setText(tr("&OK"));
    b_OK->setToolTip(tr("Confirma a Porta de Impressão"));
}

void TF_PortaImpressao::FormShow() {
    TF_Single_Form5::FormShow();
    bool existe = false;
    const QString porta = doca::LePortaImpressao(&existe);
    // Without a port file the box is left as it is, which on a first show means nothing chosen.
    if (existe) ComboBox1->setCurrentText(porta);
}

void TF_PortaImpressao::b_OKClick() {
    const QString porta = ComboBox1->currentText();
    if (porta.isEmpty()) {
        doca::Dialogs::messageDlg(tr("A porta de impressão não foi selecionada!"),
                                  doca::MsgDlgType::Error, doca::MsgDlgButtons::Ok);
        return;
    }
    // A port that was not kept must not look chosen.
    if (!doca::GravaPortaImpressao(porta)) {
        doca::Dialogs::messageDlg(tr("Não foi possível gravar a porta de impressão em %1")
                                      .arg(doca::ArquivoPortaImpressao()),
                                  doca::MsgDlgType::Error, doca::MsgDlgButtons::Ok);
        return;
    }
    close();
}
