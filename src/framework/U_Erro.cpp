#include "framework/U_Erro.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <memory>

#include "core/Dialogs.h"
#include "core/Error.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "session/Database.h"
#include "session/U_Datamodule_Library.h"

TF_Erro* F_Erro = nullptr;

namespace {

doca::pq::Connection* LibraryConnection() {
    if (!DataModule_Library) return nullptr;
    auto& conn = DataModule_Library->Database1.Connection();
    return conn.valid() ? &conn : nullptr;
}

}  // namespace

namespace {

// A runaway text (a whole document in an error) would take minutes to lay
// out: the screen shows its start, the technical copy keeps all of it.
constexpr qsizetype kMostraMaximo = 4000;
constexpr int kMostraLinhas = 60;

QString Resumo(const QString& texto) {
    qsizetype corte = texto.size() > kMostraMaximo ? kMostraMaximo : -1;
    const qsizetype fim = corte < 0 ? texto.size() : corte;
    int linhas = 0;
    for (qsizetype i = 0; i < fim; ++i)
        if (texto[i] == QLatin1Char('\n') && ++linhas == kMostraLinhas) {
            corte = i;
            break;
        }
    if (corte < 0) return texto;
    if (corte > 0 && texto[corte - 1].isHighSurrogate()) --corte;
    QString inicio = texto.left(corte);
    while (!inicio.isEmpty() && inicio.back().isSpace()) inicio.chop(1);
    return inicio + QChar(0x2026);  // …
}

// The screen's own picture: a white card with a navy edge, a title band on
// top and a light band under it for the button.
QPixmap Fundo(QSize size) {
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    const QColor navy(11, 42, 91);
    QLinearGradient band(0, 0, 0, 32);
    band.setColorAt(0, QColor(29, 79, 145));
    band.setColorAt(1, navy);
    p.fillRect(QRect(0, 0, size.width(), 32), band);
    p.fillRect(QRect(0, 32, size.width(), 2), QColor(214, 160, 40));
    const int rodape = 46;
    p.fillRect(QRect(0, size.height() - rodape, size.width(), rodape), QColor(241, 243, 247));
    p.setPen(QColor(208, 214, 224));
    p.drawLine(0, size.height() - rodape, size.width(), size.height() - rodape);
    p.setPen(navy);
    p.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    return pm;
}

}  // namespace

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setupUi(this);
    setFixedSize(479, 208);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    Image1->setPixmap(Fundo(size()));
    Image1->lower();
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    Memo1->viewport()->installEventFilter(this);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(Copiarinformaestcnicas1);
    PopupMenu1->addAction(Fechar1);
    addAction(Fechar1);  // Enter closes the screen wherever the focus is

    connect(SpeedButton1, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(Fechar1, &QAction::triggered, this, [this] { done(QDialog::Accepted); });
    connect(Copiarinformaestcnicas1, &QAction::triggered, this,
            [this] { Copiarinformaestcnicas1Click(); });
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->exec(Memo1->mapToGlobal(pos)); });
}

TF_Erro::~TF_Erro() {
    if (F_Erro == this) F_Erro = nullptr;
}

void TF_Erro::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslateUi(this);
    QDialog::changeEvent(event);
}

bool TF_Erro::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Memo1->viewport() && event->type() == QEvent::Resize) CentraMensagem();
    return QDialog::eventFilter(watched, event);
}

void TF_Erro::MostraMensagem(const QString& texto) {
    Memo1->setPlainText(Resumo(texto));
    QTextCursor c(Memo1->document());
    c.select(QTextCursor::Document);
    QTextBlockFormat centro;
    centro.setAlignment(Qt::AlignHCenter);
    c.mergeBlockFormat(centro);
    CentraMensagem();
    Memo1->moveCursor(QTextCursor::Start);
}

// A short message sits in the middle of its box; a long one starts at the top and scrolls.
void TF_Erro::CentraMensagem() {
    QTextDocument* doc = Memo1->document();
    QTextFrameFormat f = doc->rootFrame()->frameFormat();
    f.setTopMargin(0);
    doc->rootFrame()->setFrameFormat(f);
    doc->setTextWidth(Memo1->viewport()->width());
    const qreal livre = Memo1->viewport()->height() - doc->size().height();
    if (livre > 0) {
        f.setTopMargin(livre / 2);
        doc->rootFrame()->setFrameFormat(f);
    }
}

// The database turns a message into the user's text. When it cannot answer
// (connection lost, transaction aborted) the original message is shown:
// a second error here would hide the first.
QString TF_Erro::MensagemUsuario(const QString& mensagem) const {
    try {
        if (auto* conn = LibraryConnection()) {
            const char* sql = R"(
                select tavro.pkg_erro__mensagem_erro(:p_mensagem) mensagem
            )";
            auto r = conn->exec(sql, {{"p_mensagem", mensagem}});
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
    // libpq's own words on a lost connection mean nothing to the user: say
    // whether anything was recorded and that the next operation reconnects.
    if (const QString perdida = doca::MensagemConexaoPerdida(e); !perdida.isEmpty())
        MostraMensagem(perdida);
    else
        MostraMensagem(MensagemUsuario(mensagem));

    bool handled = false;
    doca::Dialogs::intercept({doca::DialogKind::Other, doca::MsgDlgType::Error, windowTitle(),
                              Memo1->toPlainText(), doca::MsgDlgButtons::Ok},
                             &handled);
    if (handled) return;
    SpeedButton1->setFocus();
    exec();
}

void TF_Erro::ProcessaInconsistenciaContabil() {
    auto* conn = LibraryConnection();
    if (!conn) throw doca::Error(tr("Sem conexão com o banco de dados."));
    conn->exec(R"(
        CALL tavro_fis.pkg_inconsistencia_contabil__grava_inconsistencia()
    )");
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
