/*
 * Shows a frameless message box that sounds an error as it opens and closes on one of three
 * answers. The constructor builds the form and wires the buttons through doca::guard, showEvent
 * centres it and starts the sound, and each click handler stores its answer in resultado before
 * calling done. The code given to done does not tell Yes from OK, so a caller that needs the
 * answer reads resultado after the box closes.
 */
#include "labels/U_ImpressaoEtiquetasMensagem.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QScreen>
#include <QSoundEffect>
#include <QUrl>

#include "core/Dialogs.h"
#include "core/EventGuard.h"

TF_ImpressaoEtiquetasMensagem::TF_ImpressaoEtiquetasMensagem(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("F_ImpressaoEtiquetasMensagem"));
    setupUi(this);
    // The hidden menu item: Esc answers "no".
    addAction(No2);

    // The path must be set before the box is shown, since FormShow plays it.
    PlayerErro.FileName = TF_MensagemPadrao::ArquivoSomErro();

    connect(SpeedButton1, &QPushButton::clicked, this,
            doca::guard([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QPushButton::clicked, this,
            doca::guard([this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QPushButton::clicked, this,
            doca::guard([this] { SpeedButton3Click(); }));
    connect(No2, &QAction::triggered, this, doca::guard([this] { SpeedButton3Click(); }));

    RetranslateUi();
    FormCreate();
}

TF_ImpressaoEtiquetasMensagem::~TF_ImpressaoEtiquetasMensagem() = default;

void TF_ImpressaoEtiquetasMensagem::RetranslateUi() {
    retranslateUi(this);
}

void TF_ImpressaoEtiquetasMensagem::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
    QDialog::changeEvent(event);
}

void TF_ImpressaoEtiquetasMensagem::FormCreate() {
    montagem_pallet = false;
}

// Runs at each show, so a box that is shown again is centred again and sounds again.
void TF_ImpressaoEtiquetasMensagem::showEvent(QShowEvent* event) {
    // Centred on the screen, not on the owner.
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
    FormShow();
}

void TF_ImpressaoEtiquetasMensagem::FormShow() {
    SomErro();
}

// The sound never stops the message: its failures are ignored.
void TF_ImpressaoEtiquetasMensagem::SomErro() {
    // Enabled only records whether the file is there; Toca is called either way, and a false
    // result is noted as the beep.
    PlayerErro.Enabled = !PlayerErro.FileName.isEmpty() && QFileInfo::exists(PlayerErro.FileName);
    UltimoSom = sound_.Toca(PlayerErro.FileName) ? TF_MensagemPadrao::Som::Arquivo
                                                 : TF_MensagemPadrao::Som::Bipe;
}

void TF_ImpressaoEtiquetasMensagem::SpeedButton2Click() {
    if (QWidget* w = focusWidget()) w->clearFocus();
    resultado = int(doca::ModalResult::Yes);
    done(int(doca::ModalResult::Ok));
}

void TF_ImpressaoEtiquetasMensagem::SpeedButton3Click() {
    if (QWidget* w = focusWidget()) w->clearFocus();
    resultado = int(doca::ModalResult::No);
    done(int(doca::ModalResult::Cancel));
}

void TF_ImpressaoEtiquetasMensagem::SpeedButton1Click() {
    resultado = int(doca::ModalResult::Ok);
    done(int(doca::ModalResult::Ok));
}
