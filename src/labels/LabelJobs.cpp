/*
 * Records labels sent to a printer as job rows, follows them to an outcome and reprints them on
 * request. TrackingLabelOutput wraps another output: a send goes through registra, verifica, the
 * inner output and acompanha, and termina stores the outcome. LabelJobNotifier tells the screens
 * of the new job and of its end. The list functions read the same rows back, and
 * ReimprimeTrabalhos replays stored bytes through a fresh TrackingLabelOutput on its own thread,
 * under the print lock. The destination of the last send is state outside the class, so it must be
 * cleared before the inner output runs and read right after.
 */
#include "labels/LabelJobs.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QTemporaryFile>
#include <QThread>

#include "core/Error.h"
#include "core/Threads.h"
#include "labels/LabelVerify.h"
#include "labels/PrintLock.h"
#include "labels/U_Etiqueta.h"
#include "labels/U_ImpressaoEtiquetas.h"
#include "labels/U_VisualizaEtiqueta.h"
#include "labels/WorkerConnections.h"
#include "session/U_TAVRO.h"

namespace doca {

namespace {

QString tr(const char* texto) {
    return QCoreApplication::translate("LabelJobs", texto);
}

// A key the record leaves empty (null, or 0) as SQL NULL.
QVariant chave(const QVariant& v) {
    // Accepts a key in any numeric form: 7.0 gives 7, while 0 and text that is not a number give
    // NULL. Without this, a 0 would be stored as if it were a real id.
    if (!v.isValid() || v.isNull()) return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok && d == 0) return {};
    return ok ? QVariant(qlonglong(d)) : QVariant();
}

// A reprint asked for a job another terminal (or an earlier click) reprinted
// already: nothing is sent.
class JaReimpresso : public Error {
public:
    // A type of its own so that the send methods can pass it on to reimprime, which ends quietly,
    // while their other failures become messages for the operator.
    JaReimpresso() : Error(QStringLiteral("already reprinted")) {}
};

}  // namespace

QString TextoCodigoEstado(const QString& codigo) {
    if (codigo == QLatin1String("I")) return QString::fromLatin1(kImpressa);
    if (codigo == QLatin1String("F")) return QString::fromLatin1(kFalhou);
    // "E" and any unknown code read as sent, so an unexpected value is never shown as printed or
    // failed.
    return QString::fromLatin1(kEnviada);
}

// ---------------------------------------------------------------- notifier

LabelJobNotifier& LabelJobNotifier::instance() {
    static LabelJobNotifier* n = [] {
        // Never deleted, so worker threads can still notify while the program shuts down. The move
        // happens at creation because Qt lets an object be pushed to another thread only from the
        // thread it lives in.
        auto* created = new LabelJobNotifier;
        // Its signals are queued to the screens' thread whoever made it.
        if (QCoreApplication* app = QCoreApplication::instance())
            created->moveToThread(app->thread());
        return created;
    }();
    return *n;
}

void LabelJobNotifier::notify(qlonglong idJob, const QString& estado, const QString& motivo) {
    // Without an application object there is no event loop to deliver a queued call, so the signal
    // is emitted in place.
    if (OnUiThread() || !QCoreApplication::instance()) {
        emit estadoEtiqueta(idJob, estado, motivo);
        return;
    }
    // The lambda copies its arguments because the worker's strings may be gone by the time the
    // event loop runs it.
    QMetaObject::invokeMethod(
        this, [this, idJob, estado, motivo] { emit estadoEtiqueta(idJob, estado, motivo); },
        Qt::QueuedConnection);
}

QString TextoEstadoEtiqueta(const QString& estado, const QString& motivo) {
    if (estado == QLatin1String(kImpressa)) return tr("impressa");
    if (estado == QLatin1String(kFalhou)) {
        QString m = motivo.trimmed();
        m.replace(QLatin1Char('\r'), QLatin1Char(' '));
        return tr("não impressa, %1").arg(m);
    }
    return tr("enviada, aguardando a impressora");
}

// ---------------------------------------------------------------- tracking output

TrackingLabelOutput::TrackingLabelOutput(pq::Connection& conn, std::shared_ptr<ILabelOutput> inner,
                                         const TEtiqueta& etiqueta)
    : conn_(conn), inner_(std::move(inner)), etiqueta_(etiqueta) {
    // A null inner means the default output. The TEtiqueta is held by reference and read again at
    // each registra, so it must outlive this object, and changes the worker makes between labels
    // are picked up.
    if (!inner_) inner_ = DefaultOutput();
}

qlonglong TrackingLabelOutput::registra(const QByteArray& dados, char forma, const QString& porta) {
    const QVariant idPallet = chave(etiqueta_.idPallet);
    const QVariant idLoteEntrada = chave(etiqueta_.idLoteEntrada);
    // The pallet wins when both keys are present: idPallet 12 with idLoteEntrada 34 gives "P",
    // idLoteEntrada 34 alone gives "I", neither gives "O".
    const QString tipo = !idPallet.isNull()        ? QStringLiteral("P")
                         : !idLoteEntrada.isNull() ? QStringLiteral("I")
                                                   : QStringLiteral("O");
    const pq::Params params = {
        {"tipo", tipo},
        {"forma", QString(QLatin1Char(forma))},
        {"dados", dados},
        {"porta", porta},
        {"id_lote_entrada", idLoteEntrada},
        {"id_pallet", idPallet},
        {"numero_caixa", etiqueta_.numeroCaixa},
        {"id_layout", idLayout_ != 0 ? QVariant(idLayout_) : QVariant()},
        {"estacao", RetornaEstacao()},
        {"origem", origem_ ? QVariant(origem_) : QVariant()},
    };
    // The one-row subselect with LEFT JOINs lets a label without pallet or entry lot still get its
    // row; an inner join would insert nothing. The item's returns lot is preferred to the
    // pallet's. The casts give the parameters a type even when they are NULL.
    static constexpr std::string_view insere = R"SQL(
INSERT INTO tavro_doca.trabalho_etiqueta
       (tipo, forma_envio, dados, porta, id_lote_entrada, id_item_lote_devolucao, id_pallet,
        id_lote_devolucao, numero_caixa, id_layout_exp, estacao, id_trabalho_origem)
SELECT :tipo::char(1), :forma::char(1), :dados, :porta::varchar, :id_lote_entrada::bigint,
       le.id_item_lote_devolucao, :id_pallet::bigint,
       COALESCE(i.id_lote_devolucao, p.id_lote_devolucao), :numero_caixa::varchar,
       :id_layout::numeric, :estacao::varchar, :origem::bigint
  FROM (SELECT 1) um
  LEFT JOIN tavro_pcp.lote_entrada le ON le.id_lote_entrada = :id_lote_entrada::bigint
  LEFT JOIN tavro_ven.item_lote_devolucao i
         ON i.id_item_lote_devolucao = le.id_item_lote_devolucao
  LEFT JOIN tavro_pcp.pallet p ON p.id_pallet = :id_pallet::bigint
RETURNING id_trabalho_etiqueta
)SQL";
    qlonglong id = 0;
    if (!origem_) {
        id = conn_.exec(insere, params).value(0, 0).toLongLong();
    } else {
        // The job it replaces is taken in the same transaction, so that two
        // reprints of one failed label never both go.
        id = pq::inTransaction(conn_, [&]() -> qlonglong {
            // The lock makes a second reprint of the same job wait. When the first commits, the
            // condition is checked again, finds id_trabalho_reimpressao filled and yields no row.
            // With qualquer = 1 the job only has to exist, so repeated reprints are allowed.
            const pq::Result origem =
                conn_.exec(R"SQL(
SELECT id_trabalho_etiqueta
  FROM tavro_doca.trabalho_etiqueta
 WHERE id_trabalho_etiqueta = :origem
   AND (:qualquer = 1 OR (estado = 'F' AND id_trabalho_reimpressao IS NULL))
   FOR UPDATE
)SQL",
                           {{"origem", origem_}, {"qualquer", apenasFalhas_ ? 0 : 1}});
            if (!origem.rows()) throw JaReimpresso();
            // Insert and link stand in one transaction: if the link failed after a separate
            // insert, the old job would still be listed as not reprinted although its replacement
            // existed.
            const qlonglong novo = conn_.exec(insere, params).value(0, 0).toLongLong();
            conn_.exec(R"SQL(
UPDATE tavro_doca.trabalho_etiqueta
   SET id_trabalho_reimpressao = :novo
 WHERE id_trabalho_etiqueta = :origem
)SQL",
                       {{"novo", novo}, {"origem", origem_}});
            return novo;
        });
    }
    // Set after the insert has gone through, so a refused reprint leaves it at 0 and reimprime
    // reports no new job.
    ultimo_ = id;
    LabelJobNotifier::instance().notify(id, QString::fromLatin1(kEnviada), {});
    return id;
}

void TrackingLabelOutput::termina(qlonglong id, bool impressa, const QString& motivo,
                                  const QString& confirmacao) {
    try {
        // The row gets the letter "I" or "F" and at most 1000 characters of the reason, while the
        // signal below carries the word and the full reason.
        conn_.exec(R"SQL(
UPDATE tavro_doca.trabalho_etiqueta
   SET estado = :estado, motivo = :motivo, confirmacao = :confirmacao,
       data_fim = LOCALTIMESTAMP(3)
 WHERE id_trabalho_etiqueta = :id
)SQL",
                   {{"estado", impressa ? QStringLiteral("I") : QStringLiteral("F")},
                    {"motivo", impressa ? QVariant() : QVariant(motivo.left(1000))},
                    {"confirmacao", confirmacao.isEmpty() ? QVariant() : QVariant(confirmacao)},
                    {"id", id}});
    } catch (const std::exception& e) {
        // The label's fate is told all the same; the row stays "sent".
        qWarning("label job %lld: state not recorded: %s", id, e.what());
    }
    LabelJobNotifier::instance().notify(id, QString::fromLatin1(impressa ? kImpressa : kFalhou),
                                        impressa ? QString() : motivo);
}

QString TrackingLabelOutput::acompanha(qlonglong id) {
    // Tells where the inner output sent its bytes. This is why the callers run LimpaUltimoEnvio
    // just before sending: otherwise an output that records no destination would be judged by the
    // previous label's printer.
    const DestinoEnvio d = UltimoEnvio();
    ResultadoImpressao r;
    QString confirmacao;
    switch (d.tipo) {
        case DestinoEnvio::Tipo::Rede:
            r = AcompanhaImpressora(d.host, d.numero);
            confirmacao = QStringLiteral("IMPRESSORA");
            break;
        case DestinoEnvio::Tipo::Fila:
            r = AcompanhaFila(d.fila, d.job);
            confirmacao = QStringLiteral("FILA");
            break;
        case DestinoEnvio::Tipo::Porta:
            // Written to the end: a serial port or a file cannot say more.
            r.impressa = true;
            confirmacao = QStringLiteral("PORTA");
            break;
        case DestinoEnvio::Tipo::Nenhum:
            // An output of its own (not the printing routines) took it.
            r.impressa = true;
            confirmacao = QStringLiteral("SAIDA");
            break;
    }
    // The job is ended here for both outcomes, so callers that get a reason back only report it
    // and must not call termina again.
    termina(id, r.impressa, r.motivo, confirmacao);
    return r.impressa ? QString() : r.motivo;
}

QString TrackingLabelOutput::verifica(const QByteArray& zpl) {
    // The terminal's setting is read once per object and kept; a change made while a batch prints
    // takes effect with the next object.
    if (verificar_ < 0) {
        const pq::Result r = conn_.exec(R"SQL(
SELECT verifica_codigos
  FROM tavro_doca.configuracao_etiqueta_terminal
 WHERE upper(estacao) = upper(:estacao)
)SQL",
                                        {{"estacao", RetornaEstacao()}});
        // A terminal without a configuration row, or with a value other than 1, is not verified.
        // The resolution is looked up only when the check is on.
        verificar_ = r.rows() && r.value(0, 0).toInt() == 1 ? 1 : 0;
        if (verificar_)
            dpi_ = DpiResolucao(
                ResolucaoImpressoraTerminal(conn_, RetornaEstacao(), RetornaEmpresa(conn_)));
    }
    if (!verificar_) return {};
    return VerificaCodigosEtiqueta(zpl, dpi_);
}

void TrackingLabelOutput::EnviaImpressora(const QString& texto, const QString& porta) {
    // Blank text goes straight through: no job row, no signal, and ultimoTrabalho keeps its
    // earlier value.
    if (texto.trimmed().isEmpty()) {
        inner_->EnviaImpressora(texto, porta);
        return;
    }
    const QByteArray dados = texto.toUtf8();
    // Registered before sending and outside the try block: if the row cannot be written, the
    // exception leaves here and nothing reaches the printer untracked.
    const qlonglong id = registra(dados, 'T', porta);
    if (const QString falha = verifica(dados); !falha.isEmpty()) {
        termina(id, false, falha, {});
        throw Error(tr("Etiqueta não impressa, %1").arg(falha));
    }
    LimpaUltimoEnvio();
    try {
        inner_->EnviaImpressora(texto, porta);
    } catch (const std::exception& e) {
        // Closes the job with the reason, then rethrows the same exception so the caller sees the
        // failure as if the output were not wrapped.
        termina(id, false, messageOf(e), {});
        throw;
    }
    if (const QString motivo = acompanha(id); !motivo.isEmpty())
        throw Error(tr("Etiqueta não impressa, %1").arg(motivo));
}

bool TrackingLabelOutput::EnviaArquivoPorta(TMensagensImpressao& m, const QString& arquivo,
                                            const QString& porta) {
    QFile f(arquivo);
    // A file that cannot be opened is registered with empty bytes, and the inner output is still
    // the one to report the failure unless verification refuses it first.
    const QByteArray dados = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    qlonglong id = 0;
    try {
        id = registra(dados, 'A', porta);
    } catch (const JaReimpresso&) {
        // Must come before the general handler, which would turn a refused reprint into an error
        // message for the operator.
        throw;
    } catch (const std::exception& e) {
        m.Mensagem(messageOf(e), 20);
        return true;
    }
    if (const QString falha = verifica(dados); !falha.isEmpty()) {
        termina(id, false, falha, {});
        m.Mensagem(tr("Etiqueta não impressa, %1").arg(falha), 20);
        return true;
    }
    LimpaUltimoEnvio();
    // Emptied so that the text read after a failure belongs to this send and not to an earlier
    // label. If the inner output leaves none, a general text is stored.
    m.mensagemSincronizada.clear();
    // True means failure here, the reverse of what a bool result suggests; the early exits above
    // follow the same rule.
    if (inner_->EnviaArquivoPorta(m, arquivo, porta)) {
        termina(
            id, false,
            m.mensagemSincronizada.isEmpty() ? tr("Falha na impressão") : m.mensagemSincronizada,
            {});
        return true;
    }
    if (const QString motivo = acompanha(id); !motivo.isEmpty()) {
        m.Mensagem(tr("Etiqueta não impressa, %1").arg(motivo), 20);
        return true;
    }
    return false;
}

int TrackingLabelOutput::EnviaArquivoSpool(TMensagensImpressao& m, const QString& arquivo,
                                           const QString& impressora) {
    QFile f(arquivo);
    const QByteArray dados = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    qlonglong id = 0;
    try {
        // The printer name is stored in the porta column, from where reimprime takes it to send a
        // spool job again.
        id = registra(dados, 'S', impressora);
    } catch (const JaReimpresso&) {
        throw;
    } catch (const std::exception& e) {
        m.Mensagem(messageOf(e), 9);
        return -1;
    }
    if (const QString falha = verifica(dados); !falha.isEmpty()) {
        termina(id, false, falha, {});
        m.Mensagem(tr("Etiqueta não impressa, %1").arg(falha), 9);
        return -1;
    }
    LimpaUltimoEnvio();
    m.mensagemSincronizada.clear();
    const int codigo = inner_->EnviaArquivoSpool(m, arquivo, impressora);
    if (codigo != 0) {
        termina(
            id, false,
            m.mensagemSincronizada.isEmpty() ? tr("Falha na impressão") : m.mensagemSincronizada,
            {});
        // The inner output's own code is passed on unchanged; failures found by this wrapper give
        // -1, and 0 means printed.
        return codigo;
    }
    if (const QString motivo = acompanha(id); !motivo.isEmpty()) {
        m.Mensagem(tr("Etiqueta não impressa, %1").arg(motivo), 9);
        return -1;
    }
    return 0;
}

// ---------------------------------------------------------------- lists

namespace {

TrabalhoEtiqueta trabalhoDe(const pq::Result& r, int i) {
    TrabalhoEtiqueta t;
    t.id = r.value(i, "id_trabalho_etiqueta").toLongLong();
    t.tipo = r.value(i, "tipo").toString();
    t.estado = r.value(i, "estado").toString();
    t.motivo = r.value(i, "motivo").toString();
    t.porta = r.value(i, "porta").toString();
    // EtiquetasNaoImpressas does not select this column, so its absence is accepted and the field
    // stays empty.
    if (const int c = r.columnIndex("confirmacao"); c >= 0) t.confirmacao = r.text(i, c);
    t.numeroCaixa = r.value(i, "numero_caixa").toString();
    t.idItem = r.value(i, "id_item_lote_devolucao");
    t.idPallet = r.value(i, "id_pallet");
    t.idLote = r.value(i, "id_lote_devolucao");
    t.dataEnvio = r.value(i, "data_envio").toDateTime();
    return t;
}

}  // namespace

QList<TrabalhoEtiqueta> EtiquetasNaoImpressas(pq::Connection& conn, const QString& estacao,
                                              const QVariant& idLote) {
    // A job still "sent" long after any printer could have answered was cut
    // off (the program ended while it printed): not printed as far as
    // anyone knows.
    const pq::Result r = conn.exec(R"SQL(
SELECT id_trabalho_etiqueta, tipo, estado, porta, numero_caixa, id_item_lote_devolucao,
       id_pallet, id_lote_devolucao, data_envio,
       CASE WHEN estado = 'E' THEN :sem_confirmacao ELSE motivo END AS motivo
  FROM tavro_doca.trabalho_etiqueta
 WHERE estado <> 'I' AND id_trabalho_reimpressao IS NULL
   AND (estado = 'F' OR data_envio < LOCALTIMESTAMP(3) - interval '10 minutes')
   AND (estacao = :estacao OR id_lote_devolucao = :id_lote::bigint)
 ORDER BY id_trabalho_etiqueta DESC
 LIMIT 500
)SQL",
                                   {{"estacao", estacao},
                                    {"id_lote", chave(idLote)},
                                    {"sem_confirmacao", tr("sem confirmação da impressora")}});
    // Holds failed jobs at once and "sent" ones after ten minutes: a job sent at 09:00 without an
    // answer appears just after 09:10. A null idLote compares as unknown in SQL, leaving the
    // station as the only match. At most 500 rows come back.
    QList<TrabalhoEtiqueta> out;
    for (int i = 0; i < r.rows(); ++i) out << trabalhoDe(r, i);
    return out;
}

qlonglong UltimoTrabalhoItem(pq::Connection& conn, qlonglong idItem) {
    const pq::Result r = conn.exec(R"SQL(
SELECT max(id_trabalho_etiqueta)
  FROM tavro_doca.trabalho_etiqueta
 WHERE id_item_lote_devolucao = :id_item::bigint
)SQL",
                                   {{"id_item", idItem}});
    // max() over no rows still returns one row holding NULL, so the null test is what detects an
    // item without jobs.
    return r.rows() && !r.isNull(0, 0) ? r.value(0, 0).toLongLong() : 0;
}

std::optional<TrabalhoEtiqueta> TrabalhoPorDados(pq::Connection& conn, const QString& estacao,
                                                 const QByteArray& dados) {
    // The byte comparison runs over the station's latest 1000 jobs, which bounds its cost; an
    // older identical label is not found.
    const pq::Result r = conn.exec(R"SQL(
SELECT id_trabalho_etiqueta, tipo, estado, motivo, porta, confirmacao, numero_caixa,
       id_item_lote_devolucao, id_pallet, id_lote_devolucao, data_envio
  FROM (SELECT *
          FROM tavro_doca.trabalho_etiqueta
         WHERE estacao = :estacao
         ORDER BY id_trabalho_etiqueta DESC
         LIMIT 1000) recentes
 WHERE dados = :dados
 ORDER BY id_trabalho_etiqueta DESC
 LIMIT 1
)SQL",
                                   {{"estacao", estacao}, {"dados", dados}});
    if (!r.rows()) return std::nullopt;
    return trabalhoDe(r, 0);
}

// ---------------------------------------------------------------- reprint

namespace {

// Sends one job again; its messages go to the operator like a worker's.
void reimprime(pq::Connection& conn, qlonglong id, bool apenasFalhas, QList<qlonglong>& novos) {
    const pq::Result r = conn.exec(R"SQL(
SELECT forma_envio, dados, porta, id_lote_entrada, id_pallet, numero_caixa, id_layout_exp
  FROM tavro_doca.trabalho_etiqueta
 WHERE id_trabalho_etiqueta = :id
)SQL",
                                   {{"id", id}});
    // An id that no longer has a row is skipped without a message, and the batch goes on.
    if (!r.rows()) return;
    TEtiqueta e;
    e.idLoteEntrada = r.value(0, "id_lote_entrada");
    e.idPallet = r.value(0, "id_pallet");
    e.numeroCaixa = r.value(0, "numero_caixa").toString();
    e.portaImpressora = r.value(0, "porta").toString();
    const QByteArray dados = r.value(0, "dados").toByteArray();
    const QString forma = r.value(0, "forma_envio").toString();
    // e is declared before out because out keeps a reference to it.
    TrackingLabelOutput out(conn, DefaultOutput(), e);
    // A NULL layout reads as 0, which registra stores as NULL again. Both setters must run before
    // the send, since registra uses their values.
    out.setLayout(r.value(0, "id_layout_exp").toDouble());
    out.setOrigem(id, apenasFalhas);
    TMensagensImpressao mensagens;
    try {
        if (forma == QLatin1String("T")) {
            try {
                out.EnviaImpressora(QString::fromUtf8(dados), e.portaImpressora);
            } catch (const JaReimpresso&) {
                throw;
            } catch (const std::exception& erro) {
                mensagens.Mensagem(messageOf(erro), 20);
            }
        } else {
            QTemporaryFile arquivo;
            // The three checks make sure the whole label is on disk; a partial file could print a
            // damaged label. Nothing has been registered yet, so the original job remains
            // available for reprint.
            if (!arquivo.open() || arquivo.write(dados) != dados.size() || !arquivo.flush()) {
                mensagens.Mensagem(
                    tr("Não foi possível criar o arquivo de impressão %1").arg(arquivo.fileName()),
                    20);
                return;
            }
            // Closed so the output can open it by name. The file itself lasts until arquivo leaves
            // this block, after the send.
            arquivo.close();
            if (forma == QLatin1String("S"))
                out.EnviaArquivoSpool(mensagens, arquivo.fileName(), e.portaImpressora);
            else
                out.EnviaArquivoPorta(mensagens, arquivo.fileName(), e.portaImpressora);
        }
    } catch (const JaReimpresso&) {
        return;
    }
    // Failed reprints are included too, as their rows were written; novos can be shorter than the
    // list asked for.
    if (out.ultimoTrabalho()) novos << out.ultimoTrabalho();
}

}  // namespace

void ReimprimeTrabalhos(const QList<qlonglong>& ids, bool apenasFalhas,
                        const ConnectionParams& params, std::function<void(QList<qlonglong>)> fim) {
    QThread* t = QThread::create([ids, apenasFalhas, params, fim] {
        QList<qlonglong> novos;
        {
            // One job at a time on the printer, after the labels queued before.
            QMutexLocker lock(&PrintLock());
            // Declared outside the try block so that a connection already acquired is returned to
            // the pool even after an error.
            pq::Connection conn;
            try {
                conn = WorkerConnectionPool::Instance().Acquire(params);
                // Send failures are handled inside reimprime and the loop continues, but an
                // exception that leaves it, such as a failed query, ends the batch.
                for (qlonglong id : ids) reimprime(conn, id, apenasFalhas, novos);
            } catch (const std::exception& e) {
                TMensagensImpressao mensagens;
                mensagens.Mensagem(messageOf(e), 20);
            }
            if (conn.valid()) WorkerConnectionPool::Instance().Release(params, std::move(conn));
        }
        // Posted after the print lock is released, and also after an error, with the ids gathered
        // so far. The notifier serves as the target because it lives on the user-interface thread.
        if (fim)
            QMetaObject::invokeMethod(
                &LabelJobNotifier::instance(), [fim, novos] { fim(novos); }, Qt::QueuedConnection);
    });
    // The thread object has no owner, so it deletes itself once finished. Connected before start
    // so that a very short run cannot finish unnoticed.
    QObject::connect(t, &QThread::finished, t, &QObject::deleteLater);
    t->start();
}

}  // namespace doca
