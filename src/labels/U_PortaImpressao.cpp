#include "labels/U_PortaImpressao.h"

#include <QFile>
#include <QStyle>
#include <QVBoxLayout>

#include "core/Dialogs.h"
#include "core/EventGuard.h"
#include "labels/U_ImpressaoEtiquetas.h"

TF_PortaImpressao::TF_PortaImpressao(QWidget* parent) : doca::TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_PortaImpressao"));
    resize(300, 150);
    b_OK = AddSpeedButton(QStringLiteral("b_OK"), {}, {}, Glyph(QStyle::SP_DialogOkButton), true);

    GroupBox1 = new QGroupBox(ClientArea);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // A device path or socket://host:port may be typed as well.
    ComboBox1->setEditable(true);
    ComboBox1->addItems({QStringLiteral("PRN"), QStringLiteral("TSPRN"), QStringLiteral("GENERIC"),
                         QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3"),
                         QStringLiteral("LPT4"), QStringLiteral("COM1"), QStringLiteral("COM2"),
                         QStringLiteral("COM3"), QStringLiteral("COM4")});
    ComboBox1->setCurrentIndex(-1);
    (new QVBoxLayout(GroupBox1))->addWidget(ComboBox1);
    auto* area = new QVBoxLayout(ClientArea);
    area->addWidget(GroupBox1);
    area->addStretch();

    connect(b_OK, &QToolButton::clicked, this, doca::guard([this] { b_OKClick(); }));
    RetranslateUi();
}

void TF_PortaImpressao::RetranslateUi() {
    TF_Single_Form5::RetranslateUi();
    setWindowTitle(tr("Porta Impressão"));
    b_OK->setText(tr("&OK"));
    b_OK->setToolTip(tr("Confirma a Porta de Impressão"));
    GroupBox1->setTitle(tr("Porta"));
}

void TF_PortaImpressao::FormShow() {
    TF_Single_Form5::FormShow();
    bool existe = false;
    const QString porta = doca::LePortaImpressao(&existe);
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
        doca::Dialogs::messageDlg(
            tr("Não foi possível gravar a porta de impressão em ") + doca::ArquivoPortaImpressao(),
            doca::MsgDlgType::Error, doca::MsgDlgButtons::Ok);
        return;
    }
    close();
}
