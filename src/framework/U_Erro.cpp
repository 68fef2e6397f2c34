#include "framework/U_Erro.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>

#include "core/Dialogs.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "session/Database.h"
#include "core/Error.h"
#include "session/U_Datamodule_Library.h"

TF_Erro* F_Erro = nullptr;

namespace {

doca::pq::Connection* LibraryConnection() {
    if (!DataModule_Library) return nullptr;
    auto& conn = DataModule_Library->Database1.Connection();
    return conn.valid() ? &conn : nullptr;
}

}  // namespace

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("F_Erro"));
    setFixedSize(479, 208);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // The background picture belongs to the installation; without one the
    // screen stays white.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(rect());
    Image1->setScaledContents(true);
    Image1->lower();

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    Image2->setFixedSize(48, 48);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette memoPal = Memo1->palette();
    memoPal.setColor(QPalette::Text, QColor(0, 0, 128));
    memoPal.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(memoPal);

    SpeedButton1 = new QPushButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setFlat(true);
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    QPalette buttonPal = SpeedButton1->palette();
    buttonPal.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    SpeedButton1->setPalette(buttonPal);
    SpeedButton1->setDefault(true);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QString());
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QString());
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcut(QKeySequence(Qt::Key_Return));
    addAction(Fechar1);  // Enter closes the screen wherever the focus is

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    top->addWidget(Image2, 0, Qt::AlignTop);
    top->addWidget(Memo1, 1);
    layout->addLayout(top, 1);
    layout->addWidget(SpeedButton1, 0, Qt::AlignRight);

    connect(SpeedButton1, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(Fechar1, &QAction::triggered, this, [this] { done(QDialog::Accepted); });
    connect(Copiarinformaestcnicas1, &QAction::triggered, this,
            [this] { Copiarinformaestcnicas1Click(); });
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->exec(Memo1->mapToGlobal(pos)); });

    retranslateUi();
}

TF_Erro::~TF_Erro() {
    if (F_Erro == this) F_Erro = nullptr;
}

void TF_Erro::retranslateUi() {
    setWindowTitle(tr("Mensagem"));
    SpeedButton1->setText(tr("&OK"));
    Copiarinformaestcnicas1->setText(tr("Copiar informações técnicas"));
    Fechar1->setText(tr("Fechar"));
}

void TF_Erro::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslateUi();
    QDialog::changeEvent(event);
}

// The database turns a message into the user's text. When it cannot answer
// (connection lost, transaction aborted) the original message is shown:
// a second error here would hide the first.
QString TF_Erro::MensagemUsuario(const QString& mensagem) const {
    try {
        if (auto* conn = LibraryConnection()) {
            auto r = conn->exec("select tavro.pkg_erro__mensagem_erro(:p_mensagem) mensagem",
                                {{"p_mensagem", mensagem}});
            if (r.rows() > 0) return r.value(0, QStringLiteral("mensagem")).toString();
        }
    } catch (const std::exception&) {
    }
    return mensagem;
}

void TF_Erro::Copiarinformaestcnicas1Click() {
    const QStringList linhas = {QStringLiteral("****** Mensagem Exibida ******"),
                                Memo1->toPlainText(), QString(),
                                QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    QApplication::clipboard()->setText(linhas.join(QLatin1Char('\n')));
}

void TF_Erro::Translate(QObject* sender, const std::exception& e) {
    // An error raised while this screen is up (a timer, a port) gets a
    // screen of its own instead of replacing the message on show.
    if (isVisible()) {
        TF_Erro outra(parentWidget());
        outra.Translate(sender, e);
        return;
    }
    const QString mensagem = doca::messageOf(e);
    QString tecnica = mensagem;
    if (mensagem.contains(QLatin1String("CTB_ONLINE"))) {
        try {
            ProcessaInconsistenciaContabil();
            return;
        } catch (const std::exception& falha) {
            // The list could not be shown: the user still learns why the
            // operation stopped, and the technical copy keeps both errors.
            tecnica += QLatin1Char('\n') + doca::messageOf(falha);
        }
    }
    sMensagemTecnica = tecnica;
    Memo1->setPlainText(MensagemUsuario(mensagem));

    bool handled = false;
    doca::Dialogs::intercept({doca::DialogKind::Other, doca::MsgDlgType::Error, windowTitle(),
                              Memo1->toPlainText(), doca::MsgDlgButtons::Ok},
                             &handled);
    if (handled) return;
    Memo1->moveCursor(QTextCursor::Start);
    SpeedButton1->setFocus();
    exec();
}

void TF_Erro::ProcessaInconsistenciaContabil() {
    auto* conn = LibraryConnection();
    if (!conn) throw doca::Error(QStringLiteral("No database connection"));
    conn->exec("CALL tavro_fis.pkg_inconsistencia_contabil__grava_inconsistencia()");
    // The clearing runs however the screen ends; an error of the screen goes on afterwards.
    // Only this session's rows go: other terminals may be showing theirs.
    auto limpa = [conn] {
        conn->execScript(R"(
            CALL tavro_fis.pkg_inconsistencia_contabil__zera_inconsistencia();
            DELETE FROM tavro_fis.inconsistencia_contabilizacao
             WHERE id_sessao = tavro_fis.pkg_inconsistencia_contabil__sessao();
        )");
    };
    try {
        auto tela = std::make_unique<TF_ProcessarContabilizacaoInconsistencia>();
        tela->Q_Inconsistencia_Reopen();
        if (tela->RecordCount() > 0) tela->exec();
    } catch (...) {
        limpa();
        throw;
    }
    limpa();
}
