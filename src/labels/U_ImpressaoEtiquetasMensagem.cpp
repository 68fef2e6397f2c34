#include "labels/U_ImpressaoEtiquetasMensagem.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QScreen>
#include <QSoundEffect>
#include <QUrl>
#include <QVBoxLayout>

#include "core/Dialogs.h"
#include "core/EventGuard.h"

TF_ImpressaoEtiquetasMensagem::TF_ImpressaoEtiquetasMensagem(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("F_ImpressaoEtiquetasMensagem"));
    resize(640, 260);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(Panel1);

    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    QFont f = Label1->font();
    f.setPointSize(16);
    f.setBold(true);
    Label1->setFont(f);

    SpeedButton2 = new QPushButton(Panel1);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton3 = new QPushButton(Panel1);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton1 = new QPushButton(Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    for (QPushButton* b : {SpeedButton2, SpeedButton3, SpeedButton1}) {
        b->setMinimumSize(120, 40);
        b->setAutoDefault(false);
    }

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(SpeedButton2);
    botoes->addWidget(SpeedButton3);
    botoes->addWidget(SpeedButton1);
    botoes->addStretch();
    auto* col = new QVBoxLayout(Panel1);
    col->addWidget(Label1, 1);
    col->addLayout(botoes);

    // The hidden menu item: Esc answers "no".
    No2 = new QAction(this);
    No2->setObjectName(QStringLiteral("No2"));
    No2->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(No2);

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
    SpeedButton2->setText(tr("&Sim"));
    SpeedButton3->setText(tr("&Não"));
    SpeedButton1->setText(tr("&OK"));
    No2->setText(tr("&Não"));
}

void TF_ImpressaoEtiquetasMensagem::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
    QDialog::changeEvent(event);
}

void TF_ImpressaoEtiquetasMensagem::FormCreate() {
    montagem_pallet = false;
}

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
    try {
        PlayerErro.Enabled =
            !PlayerErro.FileName.isEmpty() && QFileInfo::exists(PlayerErro.FileName);
        if (PlayerErro.Enabled) {
            // FFmpeg's backend crashes here; take GStreamer unless the user chose.
            if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
                qputenv("QT_MEDIA_BACKEND", "gstreamer");
            if (!sound_) sound_ = std::make_unique<QSoundEffect>();
            sound_->setSource(QUrl::fromLocalFile(PlayerErro.FileName));
            sound_->play();
            UltimoSom = TF_MensagemPadrao::Som::Arquivo;
        } else {
            QApplication::beep();
            UltimoSom = TF_MensagemPadrao::Som::Bipe;
        }
    } catch (...) {
    }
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
