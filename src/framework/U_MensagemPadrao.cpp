/*
 * Shows a large message with one OK button and, when asked, plays the error sound.
 * ExibeMensagemPadrao prepares the form, then either runs it modally or, when the dialog service
 * has answered for it, calls FormShow itself. Both ways reach the sound through FormShow, so
 * UltimoSom is set the same with or without a window.
 */
#include "framework/U_MensagemPadrao.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QSoundEffect>
#include <QUrl>

#include "core/Dialogs.h"

TF_MensagemPadrao::TF_MensagemPadrao(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint) {
    setupUi(this);
    setFixedSize(710, 295);
    connect(btnSim, &QPushButton::clicked, this, [this] { done(int(doca::ModalResult::Yes)); });
    connect(btnOk, &QPushButton::clicked, this, [this] { done(int(doca::ModalResult::Ok)); });
    connect(btnNao, &QPushButton::clicked, this, [this] { done(int(doca::ModalResult::No)); });
    PlayerErro.FileName = ArquivoSomErro();
}

TF_MensagemPadrao::~TF_MensagemPadrao() = default;

void TF_MensagemPadrao::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslateUi(this);
    QDialog::changeEvent(event);
}

QString TF_MensagemPadrao::ArquivoSomErro() {
    return doca::ArquivoSom(QStringLiteral("Erro.wav"), QStringLiteral("Sons/Erro"));
}

void TF_MensagemPadrao::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TF_MensagemPadrao::FormShow() {
    if (DisparaSomErro) TocaSomErro();
    // Handles the events already waiting, such as the first paint, before going on.
    QCoreApplication::processEvents();
}

// The sound never stops the message: any failure of it is ignored.
void TF_MensagemPadrao::TocaSomErro() {
    const bool arquivo = sound_.Toca(PlayerErro.FileName);
    if (arquivo) PlayerErro.Enabled = true;
    UltimoSom = arquivo ? Som::Arquivo : Som::Bipe;
}

void ExibeMensagemPadrao(const QString& mensagem, int tamanhoFonte, bool somErro) {
    auto form = std::make_unique<TF_MensagemPadrao>(QApplication::activeWindow());
    QFont font = form->lblMsg->font();
    // QFont needs a size above zero, so 0 or a negative size keeps the one the label was designed
    // with.
    font.setPointSize(tamanhoFonte > 0 ? tamanhoFonte : font.pointSize());
    form->lblMsg->setFont(font);
    form->lblMsg->setText(mensagem.trimmed());
    // Has to be set before exec(), because the show event reads it through FormShow.
    form->DisparaSomErro = somErro;
    form->btnSim->setVisible(false);
    form->btnNao->setVisible(false);
    form->btnOk->setVisible(true);

    bool handled = false;
    // The label already has its text, so the record holds the trimmed message as the screen would
    // show it.
    doca::Dialogs::intercept({doca::DialogKind::MensagemPadrao, doca::MsgDlgType::Error,
                              form->windowTitle(), form->lblMsg->text(), doca::MsgDlgButtons::Ok},
                             &handled);
    if (handled) {
        // Not shown: the sound still plays as the screen would have played it.
        form->FormShow();
        return;
    }
    form->exec();
}
