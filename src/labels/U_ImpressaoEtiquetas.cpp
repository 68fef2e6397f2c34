#include "labels/U_ImpressaoEtiquetas.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMetaObject>
#include <QMutex>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <cerrno>

#include "core/Threads.h"
#include "devices/Rotinas.h"
#include "framework/U_MensagemPadrao.h"

namespace {

// What the ports have always received after a label: a DOS line end.
const QByteArray kFimLinha = QByteArrayLiteral("\r\n");
// The raw format makes CUPS pass the bytes to the printer unfiltered, as printer commands need;
// text/plain goes through the queue's text filters.
const char kFormatoBruto[] = "application/vnd.cups-raw";
const char kFormatoTexto[] = "text/plain";

// The translation context is named by hand because these are free functions without a class whose
// tr could supply it. The other message functions use the same context.
QString msgAbrirConexao(const QString& porta) {
    return QCoreApplication::translate("U_ImpressaoEtiquetas",
                                       "Problemas ao abrir conexão com a porta %1 da impressora !")
        .arg(porta);
}
QString msgAbrirPorta(const QString& porta) {
    return QCoreApplication::translate("U_ImpressaoEtiquetas",
                                       "Problemas ao abrir a porta %1 da impressora !")
        .arg(porta);
}
QString msgEnviar() {
    return QCoreApplication::translate("U_ImpressaoEtiquetas",
                                       "Problemas ao enviar dados para a impressora !");
}
QString msgFechar() {
    return QCoreApplication::translate("U_ImpressaoEtiquetas",
                                       "Problemas ao fechar a conexão com a impressora !");
}

using doca::ErroPorta;
using Etapa = doca::ErroPorta::Etapa;

QMutex& temposMutex() {
    static QMutex m;
    return m;
}
// The limits live in a function-local static, created at first use. The reference is unprotected,
// so callers hold temposMutex while they use it; the two public functions below copy the whole
// structure in or out under that lock.
doca::TemposLimiteImpressora& tempos() {
    static doca::TemposLimiteImpressora t;
    return t;
}

// When each network printer last answered "ready" (ms since the epoch).
// The status request costs a connection of its own per job; labels come
// faster than a printer runs out of paper.
QMutex& estadosMutex() {
    static QMutex m;
    return m;
}
// Keyed by "host:port", with the time of the last good answer as value. It is touched only with
// estadosMutex held.
QHash<QString, qint64>& prontas() {
    static QHash<QString, qint64> p;
    return p;
}
// The limit is read before estadosMutex is taken, so the two mutexes are not held together. With a
// validity of 3000 ms, an answer from 2999 ms ago still counts and one from 3000 ms ago does not.
// A validity of zero or less turns the shortcut off.
bool prontaHaPouco(const QString& chave) {
    const int validoMs = doca::temposLimiteImpressora().estadoValidoMs;
    QMutexLocker l(&estadosMutex());
    const auto it = prontas().constFind(chave);
    return validoMs > 0 && it != prontas().cend() &&
           QDateTime::currentMSecsSinceEpoch() - it.value() < validoMs;
}
// A printer that failed is removed, so that the next Abre asks for its status instead of relying
// on an older good answer.
void registraPronta(const QString& chave, bool pronta) {
    QMutexLocker l(&estadosMutex());
    if (pronta)
        prontas().insert(chave, QDateTime::currentMSecsSinceEpoch());
    else
        prontas().remove(chave);
}

// One value per thread, so workers printing at the same time do not overwrite each other's
// destination. UltimoEnvio must therefore be called on the thread that did the sending.
thread_local doca::DestinoEnvio ultimoEnvio;

// Waits until fd is ready for `events`; false on time out or error.
bool aguarda(int fd, short events, int ms) {
    // A hang-up or socket error also counts as ready: the caller's next read or write then fails
    // and reports the cause. When a signal interrupts the wait it begins again with the full time,
    // so the total can exceed `ms`.
    pollfd p{fd, events, 0};
    int r;
    do {
        r = poll(&p, 1, ms);
    } while (r < 0 && errno == EINTR);
    return r > 0 && !(p.revents & POLLNVAL);
}

// "socket://host:port" (port 9100 when absent); false for other names.
bool enderecoRede(const QString& porta, QString* host, quint16* numero) {
    if (!porta.trimmed().startsWith(QLatin1String("socket://"), Qt::CaseInsensitive)) return false;
    const QUrl url(porta.trimmed());
    *host = url.host();
    *numero = quint16(url.port(9100));
    return true;
}

// Returns a connected non-blocking socket that the caller must close, or -1. The host's addresses,
// IPv4 or IPv6, are tried in turn until one connects. The limit applies to each address separately
// and does not cover the name lookup.
int conecta(const QString& host, quint16 numero, int ms) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* lista = nullptr;
    if (host.isEmpty() || getaddrinfo(host.toUtf8().constData(),
                                      QByteArray::number(numero).constData(), &hints, &lista) != 0)
        return -1;
    int fd = -1;
    for (addrinfo* a = lista; a && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        // On a non-blocking socket EINPROGRESS is the normal start of a connection, not a failure.
        // The code then waits until the socket can be written to, with no readiness within the
        // limit treated as a timeout.
        if (connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            int erro = errno;
            if (erro == EINPROGRESS && aguarda(fd, POLLOUT, ms)) {
                // Being writable does not yet mean connected, because a refused connection wakes
                // the wait too. SO_ERROR holds the real outcome and is 0 on success.
                socklen_t len = sizeof erro;
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &len);
            } else if (erro == EINPROGRESS) {
                erro = ETIMEDOUT;
            }
            if (erro != 0) {
                close(fd);
                fd = -1;
                // close may change errno, so the cause is put back for PortaSaida::Abre, which
                // logs it.
                errno = erro;
            }
        }
    }
    freeaddrinfo(lista);
    return fd;
}

// The wording for the log; motivoEstado gives the operator the translated text for the same
// states.
const char* descricaoEstado(doca::EstadoImpressora e) {
    switch (e) {
        case doca::EstadoImpressora::Pronta:
            return "ready";
        case doca::EstadoImpressora::SemPapel:
            return "paper out";
        case doca::EstadoImpressora::CabecaAberta:
            return "head open";
        case doca::EstadoImpressora::Pausada:
            return "paused";
        case doca::EstadoImpressora::SemResposta:
            return "no answer to the status request";
        case doca::EstadoImpressora::SemConexao:
            return "cannot connect";
    }
    return "";
}

// What the operator is told of a network printer that cannot take a job.
QString motivoEstado(doca::EstadoImpressora e) {
    switch (e) {
        // A ready printer has no reason to report, so the result is the empty text.
        case doca::EstadoImpressora::Pronta:
            break;
        case doca::EstadoImpressora::SemPapel:
            return QCoreApplication::translate("U_ImpressaoEtiquetas", "Impressora sem papel.");
        case doca::EstadoImpressora::CabecaAberta:
            return QCoreApplication::translate("U_ImpressaoEtiquetas",
                                               "Cabeça de impressão aberta.");
        case doca::EstadoImpressora::Pausada:
            return QCoreApplication::translate("U_ImpressaoEtiquetas", "Impressora em pausa.");
        case doca::EstadoImpressora::SemResposta:
            return QCoreApplication::translate("U_ImpressaoEtiquetas",
                                               "A impressora não respondeu ao pedido de estado.");
        case doca::EstadoImpressora::SemConexao:
            return QCoreApplication::translate("U_ImpressaoEtiquetas",
                                               "A impressora não aceitou a conexão.");
    }
    return {};
}

// CUPS's error of the last call on this thread, never 0 after a failure.
int codigoCups() {
    // The code ends up as the result of EnviaArquivoSpool, where 0 means success. A failure for
    // which CUPS reports 0 is therefore turned into an internal error.
    const int c = int(cupsLastError());
    return c == 0 ? int(IPP_STATUS_ERROR_INTERNAL) : c;
}
QString textoCups() {
    return QString::fromUtf8(cupsLastErrorString());
}

// A failed job step with the code CUPS gave for it.
class ErroFila : public ErroPorta {
public:
    ErroFila(Etapa etapa, int codigo, const QString& texto)
        : ErroPorta(etapa, texto), codigo_(codigo) {}
    int codigo() const { return codigo_; }

private:
    int codigo_;
};

// The queue's name when it exists (empty name: the default queue).
QString filaExistente(const QString& nome) {
    // The bytes are kept in a variable because CUPS receives a pointer into them. A null name asks
    // CUPS for the default destination. The name found is copied out before the destination is
    // freed, and an unknown queue gives the empty text.
    const QByteArray n = nome.toUtf8();
    cups_dest_t* d =
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, nome.isEmpty() ? nullptr : n.constData(), nullptr);
    if (!d) return {};
    const QString encontrada = QString::fromUtf8(d->name);
    cupsFreeDests(1, d);
    return encontrada;
}

// The three job steps of a queue: create, transfer, finish. `ler` hands the
// data over in pieces and returns false when reading them failed.
template <class Ler>
int jobCups(const QString& fila, const char* formato, const QString& titulo, Ler ler) {
    // Each step fails with its own stage: creating the job is Abrir, starting or transferring the
    // document is Enviar, finishing it is Fechar. A job that fails during Enviar is cancelled and
    // purged, so half a label is not printed. The result is the positive job number.
    const QByteArray nome = fila.toUtf8();
    const int job =
        cupsCreateJob(CUPS_HTTP_DEFAULT, nome.constData(), titulo.toUtf8().constData(), 0, nullptr);
    if (job <= 0) throw ErroFila(Etapa::Abrir, codigoCups(), textoCups());
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, nome.constData(), job, titulo.toUtf8().constData(),
                          formato, 1) != HTTP_STATUS_CONTINUE) {
        const int codigo = codigoCups();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, nome.constData(), job, 1);
        throw ErroFila(Etapa::Enviar, codigo, textoCups());
    }
    int erroLeitura = 0;
    // `ler` receives a function that writes one piece to the open request and returns false when
    // CUPS refuses it. `erroLeitura` stays 0 unless the source of the data failed, which tells a
    // read error from a CUPS error.
    const bool escrito = ler(
        [&](const char* dados, size_t n) {
            return cupsWriteRequestData(CUPS_HTTP_DEFAULT, dados, n) == HTTP_STATUS_CONTINUE;
        },
        &erroLeitura);
    if (!escrito) {
        // The code is taken before the clean-up calls, which would replace CUPS's last error. A
        // read error has precedence, since CUPS itself did not fail then. The document is finished
        // before the cancel, so that the open request on this connection is ended first.
        const int codigo = erroLeitura ? erroLeitura : codigoCups();
        cupsFinishDocument(CUPS_HTTP_DEFAULT, nome.constData());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, nome.constData(), job, 1);
        throw ErroFila(Etapa::Enviar, codigo, msgEnviar());
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, nome.constData()) != IPP_STATUS_OK)
        throw ErroFila(Etapa::Fechar, codigoCups(), textoCups());
    return job;
}

void registraFila(const QString& fila, int job) {
    // Starting from an empty value clears the host and port number that an earlier network send
    // may have left.
    ultimoEnvio = {};
    ultimoEnvio.tipo = doca::DestinoEnvio::Tipo::Fila;
    ultimoEnvio.fila = fila;
    ultimoEnvio.job = job;
}

// Reads a whole file as 8-bit lines (CR LF, LF or CR ends a line).
QList<QByteArray> linhas(const QByteArray& dados) {
    // "A\r\nB\nC" gives A, B and C, because CR LF counts as one end. Two ends in a row give an
    // empty line between them. Text after the last end is kept, while data that finishes with a
    // line end gives no extra empty line.
    QList<QByteArray> out;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < dados.size(); ++i) {
        if (dados[i] != '\r' && dados[i] != '\n') continue;
        out << dados.mid(inicio, i - inicio);
        if (dados[i] == '\r' && i + 1 < dados.size() && dados[i + 1] == '\n') ++i;
        inicio = i + 1;
    }
    if (inicio < dados.size()) out << dados.mid(inicio);
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------

void TMensagensImpressao::MostraMensagemSincronizada() {
    // The three fields are copied first and the lambda holds the copies, so what is shown does not
    // depend on the object while the message is up.
    const QString texto = mensagemSincronizada;
    const int fonte = tamanhoFonteMsg;
    const bool som = disparaSomErro;
    // Nothing may escape into the event loop the worker waits on.
    auto mostra = [texto, fonte, som] {
        try {
            ExibeMensagemPadrao(texto, fonte, som);
        } catch (const std::exception& e) {
            qWarning("label message not shown: %s", e.what());
        }
    };
    // A blocking call queued to the thread that makes it would wait for itself forever, so on the
    // user-interface thread the message is shown directly. Without an application object there is
    // no event loop to queue to.
    if (doca::OnUiThread() || !qApp) {
        mostra();
        return;
    }
    QMetaObject::invokeMethod(qApp, mostra, Qt::BlockingQueuedConnection);
}

void TMensagensImpressao::NaTela(const std::function<void()>& work) {
    if (doca::OnUiThread() || !qApp) {
        work();
        return;
    }
    // An error there is raised again here, never into the event loop.
    std::exception_ptr erro;
    // The lambda may capture by reference because the blocking call keeps this frame alive until
    // `work` has ended. The stored exception keeps its type when it is raised again on the calling
    // thread.
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            try {
                work();
            } catch (...) {
                erro = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (erro) std::rethrow_exception(erro);
}

// The error flag set here doubles as the result of EnviaArquivoPorta: once a message has been
// shown, that function returns true. Callers that need a fresh answer clear the flag first.
void TMensagensImpressao::Mensagem(const QString& texto, int tamanhoFonte) {
    mensagemSincronizada = texto;
    tamanhoFonteMsg = tamanhoFonte;
    disparaSomErro = true;
    MostraMensagemSincronizada();
}

namespace doca {

TemposLimiteImpressora temposLimiteImpressora() {
    QMutexLocker l(&temposMutex());
    return tempos();
}
void setTemposLimiteImpressora(const TemposLimiteImpressora& t) {
    QMutexLocker l(&temposMutex());
    tempos() = t;
}

PortaSaida::~PortaSaida() {
    // Covers the path where an error prevented Fecha. It neither waits for the printer nor records
    // a destination, and it raises nothing.
    if (fd_ >= 0) ::close(fd_);
}

QString PortaSaida::Destino(const QString& porta) {
    // The device mapping has the first word. PRN falls back to LPT1 only when the mapping returned
    // the name unchanged, so a terminal that maps PRN itself keeps its own device.
    QString destino = devices::devicePath(porta);
    // PRN is the old name of the first parallel port.
    if (porta.trimmed().toUpper() == QLatin1String("PRN") && destino == porta.trimmed())
        destino = devices::devicePath(QStringLiteral("LPT1"));
    return destino;
}

StatusImpressora InterpretaStatusImpressora(const QByteArray& resposta) {
    // The reply is cut at each ETX, and what follows the STX of each piece is split at the commas.
    // This drops the CR LF between the strings, and a tail without STX is ignored. Fields count
    // from 0: a first string starting "030,1,0" sets semPapel and leaves pausada false.
    StatusImpressora st;
    QList<QList<QByteArray>> quadros;
    for (const QByteArray& q : resposta.split('\x03')) {
        const qsizetype stx = q.indexOf('\x02');
        if (stx >= 0) quadros << q.mid(stx + 1).split(',');
    }
    // With fewer than two strings, or fewer than three fields in either, the result keeps
    // respondeu false and callers treat it as no answer. Longer fields are optional: an absent
    // flag reads as false and an absent number as 0.
    if (quadros.size() < 2 || quadros[0].size() < 3 || quadros[1].size() < 3) return st;
    const auto flag = [&](int q, int f) {
        return quadros[q].size() > f && quadros[q][f].trimmed() == "1";
    };
    const auto numero = [&](int q, int f) {
        return quadros[q].size() > f ? quadros[q][f].trimmed().toInt() : 0;
    };
    st.respondeu = true;
    // First string: paper out, pause, formats in the receive buffer, buffer
    // full, partial format, under and over temperature.
    st.semPapel = flag(0, 1);
    st.pausada = flag(0, 2);
    st.formatosNoBuffer = numero(0, 4);
    st.bufferCheio = flag(0, 5);
    st.formatoParcial = flag(0, 7);
    st.subTemperatura = flag(0, 10);
    st.sobreTemperatura = flag(0, 11);
    // Second string: head up, ribbon out, labels remaining in the batch.
    st.cabecaAberta = flag(1, 2);
    st.semRibbon = flag(1, 3);
    st.etiquetasRestantes = numero(1, 8);
    return st;
}

}  // namespace doca

namespace {

// The reply to one ~HS on a connection of its own; empty when there was no
// whole reply in time.
QByteArray pedeStatus(const QString& host, quint16 numero, bool* conectou) {
    // `conectou` lets the caller tell a printer that refused the connection from one that
    // connected and stayed silent, as both give an empty reply.
    const doca::TemposLimiteImpressora t = doca::temposLimiteImpressora();
    const int fd = conecta(host, numero, t.conexaoMs);
    *conectou = fd >= 0;
    if (fd < 0) return {};
    // The answer is three framed strings (STX ... ETX CR LF).
    QByteArray resposta;
    bool ok = ::send(fd, "~HS", 3, MSG_NOSIGNAL) == 3;
    QElapsedTimer relogio;
    relogio.start();
    // The first two strings carry every field read here; the third is not
    // waited for.
    while (ok && resposta.count('\x03') < 2) {
        // The limit covers the whole reply, not each piece. With respostaMs at 2000 and 1500 ms
        // gone, the next wait lasts at most 500 ms, so a printer that sends a few bytes at a time
        // cannot prolong it.
        const int resta = t.respostaMs - int(relogio.elapsed());
        if (resta <= 0 || !aguarda(fd, POLLIN, resta)) {
            ok = false;
            break;
        }
        char buf[256];
        // A result of 0 means the printer closed before the second ETX, which fails the request.
        // An interrupted or empty read just goes round again, under the same time limit.
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n > 0)
            resposta.append(buf, n);
        else if (n == 0 || (errno != EINTR && errno != EAGAIN))
            ok = false;
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    return ok ? resposta : QByteArray();
}

QString trImpressao(const char* texto) {
    return QCoreApplication::translate("U_ImpressaoEtiquetas", texto);
}

}  // namespace

namespace doca {

// Here a failed connection and a missing answer look the same, since both leave respondeu false.
// ConsultaEstadoImpressora keeps them apart.
StatusImpressora LeStatusImpressora(const QString& host, quint16 numero) {
    bool conectou = false;
    return InterpretaStatusImpressora(pedeStatus(host, numero, &conectou));
}

EstadoImpressora ConsultaEstadoImpressora(const QString& host, quint16 numero) {
    bool conectou = false;
    const QByteArray resposta = pedeStatus(host, numero, &conectou);
    // The first condition that holds is the one returned, so a printer that is both out of paper
    // and paused reports SemPapel. The other flags, such as the ribbon, do not stop a job at this
    // point; AcompanhaImpressora looks at ribbon and over-temperature afterwards.
    if (!conectou) return EstadoImpressora::SemConexao;
    const StatusImpressora st = InterpretaStatusImpressora(resposta);
    if (!st.respondeu) return EstadoImpressora::SemResposta;
    if (st.semPapel) return EstadoImpressora::SemPapel;
    if (st.cabecaAberta) return EstadoImpressora::CabecaAberta;
    if (st.pausada) return EstadoImpressora::Pausada;
    return EstadoImpressora::Pronta;
}

DestinoEnvio UltimoEnvio() {
    return ultimoEnvio;
}

// The send functions call this at their start, so that after a failure UltimoEnvio does not return
// the destination of an earlier label.
void LimpaUltimoEnvio() {
    ultimoEnvio = {};
}

// The ~JA command clears the formats waiting in the printer, not just those of one job. It is a
// best effort: when the printer cannot be reached the function returns without an error.
void CancelaEtiquetasImpressora(const QString& host, quint16 numero) {
    const int fd = conecta(host, numero, temposLimiteImpressora().conexaoMs);
    if (fd < 0) return;
    (void)!::send(fd, "~JA", 3, MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    // The printer closes once it has read the command.
    aguarda(fd, POLLIN, 500);
    ::close(fd);
}

// Asks for the status repeatedly, with a new connection each time, until the label is out or there
// is a reason to give up. A stopping condition such as no paper ends the wait at once and is not
// given time to clear. On failure the waiting formats are cancelled, so the label does not come
// out after it was reported as not printed.
ResultadoImpressao AcompanhaImpressora(const QString& host, quint16 numero) {
    const TemposLimiteImpressora t = temposLimiteImpressora();
    QElapsedTimer relogio;
    relogio.start();
    // The same form as the key built in PortaSaida::Abre, so both use one entry in the list of
    // ready printers.
    const QString chave = host + QLatin1Char(':') + QString::number(numero);
    ResultadoImpressao r;
    for (;;) {
        const StatusImpressora st = LeStatusImpressora(host, numero);
        if (!st.respondeu)
            r.motivo = trImpressao("A impressora não respondeu ao pedido de estado.");
        else if (st.semPapel)
            r.motivo = trImpressao("Impressora sem papel.");
        else if (st.cabecaAberta)
            r.motivo = trImpressao("Cabeça de impressão aberta.");
        else if (st.semRibbon)
            r.motivo = trImpressao("Impressora sem ribbon.");
        else if (st.pausada)
            r.motivo = trImpressao("Impressora em pausa.");
        else if (st.sobreTemperatura)
            r.motivo = trImpressao("Cabeça de impressão superaquecida.");
        else if (st.formatosNoBuffer == 0 && st.etiquetasRestantes == 0 && !st.formatoParcial) {
            // Reached when no format is buffered, no label remains in the batch and no format is
            // half received. With one format still buffered the loop goes round again; once the
            // three are clear, the printer has finished and also counts as recently ready.
            r.impressa = true;
            registraPronta(chave, true);
            return r;
        } else if (relogio.elapsed() >= t.impressaoMs)
            r.motivo = trImpressao("A impressora não terminou a etiqueta no tempo limite.");
        if (!r.motivo.isEmpty()) break;
        // The pause is at least 1 ms, so an interval set to zero or below does not turn the loop
        // into a busy one.
        QThread::msleep(ulong(std::max(1, t.intervaloEstadoMs)));
    }
    registraPronta(chave, false);
    qWarning("printer %s: job not printed: %s", qPrintable(chave), qPrintable(r.motivo));
    CancelaEtiquetasImpressora(host, numero);
    return r;
}

// Follows the job in two steps: first the state of the job itself and then, while it is neither
// finished nor stopped, the state of its queue. The loop ends on completion or as soon as `motivo`
// has a text.
ResultadoImpressao AcompanhaFila(const QString& fila, int job) {
    const TemposLimiteImpressora t = temposLimiteImpressora();
    QElapsedTimer relogio;
    relogio.start();
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(job);
    // Queue names may hold characters that are not allowed in a URI, so the name is
    // percent-encoded.
    const QByteArray filaUri = "ipp://localhost/printers/" + QUrl::toPercentEncoding(fila);
    ResultadoImpressao r;
    // Stays true while the job may still print. It is cleared for a job already cancelled or
    // aborted, where there is nothing left to cancel.
    bool cancelar = true;
    for (;;) {
        // A new request is built on each pass because cupsDoRequest frees the one it is given. The
        // reply belongs to this code and is deleted after reading.
        ipp_t* pedido = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
        ipp_t* resposta = cupsDoRequest(CUPS_HTTP_DEFAULT, pedido, "/");
        // IPP job states start at 3, so a remaining 0 means the server gave no state, either
        // through a failed request or a missing attribute. That is reported as a failure and not
        // polled again.
        int estado = 0;
        if (resposta)
            if (ipp_attribute_t* a = ippFindAttribute(resposta, "job-state", IPP_TAG_ENUM))
                estado = ippGetInteger(a, 0);
        ippDelete(resposta);
        if (estado == IPP_JSTATE_COMPLETED) {
            r.impressa = true;
            return r;
        }
        if (estado == IPP_JSTATE_CANCELED) {
            r.motivo = trImpressao("O trabalho foi cancelado na fila de impressão.");
            cancelar = false;
        } else if (estado == IPP_JSTATE_ABORTED) {
            r.motivo = trImpressao("O trabalho foi abortado pela fila de impressão.");
            cancelar = false;
        } else if (estado == IPP_JSTATE_STOPPED) {
            r.motivo = trImpressao("O trabalho parou na fila de impressão.");
        } else if (estado == 0) {
            r.motivo =
                trImpressao("A fila de impressão não informou o trabalho: %1").arg(textoCups());
        } else {
            // Pending or held: a queue the server stopped will not print it.
            ipp_t* p = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
            ippAddString(p, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                         filaUri.constData());
            ipp_t* rp = cupsDoRequest(CUPS_HTTP_DEFAULT, p, "/");
            int estadoFila = 0;
            QString mensagem;
            if (rp) {
                // The queue's own message is optional and is added to the reason when present. If
                // the queue gives no state, the job is not given up at this point and the time
                // limit decides.
                if (ipp_attribute_t* a = ippFindAttribute(rp, "printer-state", IPP_TAG_ENUM))
                    estadoFila = ippGetInteger(a, 0);
                if (ipp_attribute_t* a =
                        ippFindAttribute(rp, "printer-state-message", IPP_TAG_TEXT))
                    mensagem = QString::fromUtf8(ippGetString(a, 0, nullptr));
            }
            ippDelete(rp);
            if (estadoFila == IPP_PSTATE_STOPPED)
                r.motivo =
                    mensagem.isEmpty()
                        ? trImpressao("A fila de impressão %1 está parada.").arg(fila)
                        : trImpressao("A fila de impressão %1 está parada: %2").arg(fila, mensagem);
            else if (relogio.elapsed() >= t.impressaoMs)
                r.motivo =
                    trImpressao("A fila de impressão não terminou o trabalho no tempo limite.");
        }
        if (!r.motivo.isEmpty()) break;
        QThread::msleep(ulong(std::max(1, t.intervaloEstadoMs)));
    }
    qWarning("print queue %s: job %d not printed: %s", qPrintable(fila), job, qPrintable(r.motivo));
    // Not left to come out later, when nobody counts on it any more.
    if (cancelar) cupsCancelJob2(CUPS_HTTP_DEFAULT, fila.toUtf8().constData(), job, 0);
    return r;
}

// Opens the port for one job. For a network printer the status is asked first, on a separate
// connection, and the data connection is opened only when the printer is ready; otherwise
// ErroPorta carries the reason for the operator. On return the descriptor is non-blocking, as
// Escreve expects.
void PortaSaida::Abre(const QString& porta) {
    porta_ = porta;
    QString host;
    quint16 numero = 0;
    if (enderecoRede(porta, &host, &numero)) {
        socket_ = true;
        host_ = host;
        numero_ = numero;
        chave_ = host + QLatin1Char(':') + QString::number(numero);
        // Within the validity period the status request is skipped, so a run of labels opens one
        // connection each instead of two.
        if (!prontaHaPouco(chave_)) {
            const EstadoImpressora estado = ConsultaEstadoImpressora(host, numero);
            registraPronta(chave_, estado == EstadoImpressora::Pronta);
            if (estado != EstadoImpressora::Pronta) {
                qWarning("printer port %s: %s", qPrintable(porta), descricaoEstado(estado));
                throw ErroPorta(Etapa::Abrir, msgAbrirPorta(porta), motivoEstado(estado));
            }
        }
        fd_ = conecta(host, numero, temposLimiteImpressora().conexaoMs);
        if (fd_ < 0) {
            // errno is saved at once because the mutex, the list and the logging that follow may
            // change it.
            const int erro = errno;
            registraPronta(chave_, false);
            qWarning("printer port %s: %s", qPrintable(porta), strerror(erro));
            throw ErroPorta(Etapa::Abrir, msgAbrirPorta(porta),
                            motivoEstado(EstadoImpressora::SemConexao));
        }
    } else {
        // The open flags create or empty the target when the path is an ordinary file. O_NOCTTY
        // keeps a serial line from becoming the program's controlling terminal.
        const QByteArray caminho = QFile::encodeName(Destino(porta));
        // Non-blocking, so a serial line without carrier cannot hang the
        // worker; the writes wait with a time limit instead.
        fd_ = ::open(caminho.constData(),
                     O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0644);
    }
    // The network branch has already raised its own error, so this test serves the device path,
    // where there is no printer state to add as a reason.
    if (fd_ < 0) {
        qWarning("printer port %s: %s", qPrintable(porta), strerror(errno));
        throw ErroPorta(Etapa::Abrir, msgAbrirPorta(porta));
    }
}

void PortaSaida::Escreve(const QByteArray& dados) {
    // Calling this without an open port is reported as a sending failure.
    if (fd_ < 0) throw ErroPorta(Etapa::Enviar, msgEnviar());
    // The limit applies to each wait for room, not to the whole job, so a slow printer that keeps
    // taking data is not cut off.
    const int ms = temposLimiteImpressora().escritaMs;
    qsizetype feito = 0;
    while (feito < dados.size()) {
        // A call may take just part of the data. Of 10000 bytes with 4096 taken, the next call
        // starts at offset 4096 with 5904 left. MSG_NOSIGNAL turns a broken connection into an
        // error code; without it the signal could end the process.
        const ssize_t n =
            socket_
                ? ::send(fd_, dados.constData() + feito, size_t(dados.size() - feito), MSG_NOSIGNAL)
                : ::write(fd_, dados.constData() + feito, size_t(dados.size() - feito));
        if (n > 0) {
            feito += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
                   aguarda(fd_, POLLOUT, ms)) {
            continue;
        } else {
            qWarning("printer port %s: write: %s", qPrintable(porta_),
                     n < 0 ? strerror(errno) : "nothing written");
            // Tells Fecha that the job is already lost: it then skips the wait for the printer and
            // records no destination.
            falhou_ = true;
            if (socket_) registraPronta(chave_, false);
            throw ErroPorta(Etapa::Enviar, msgEnviar());
        }
    }
}

void PortaSaida::Fecha() {
    // Closing a port that is not open does nothing, so a second call is harmless.
    if (fd_ < 0) return;
    const int fd = fd_;
    // The member is cleared before anything can raise, so the destructor does not close the same
    // descriptor a second time.
    fd_ = -1;
    bool ok = true;
    if (socket_ && !falhou_) {
        // End of job, then wait for the printer to close its side: a printer
        // that reset the connection or never took the data has not printed.
        ok = ::shutdown(fd, SHUT_WR) == 0;
        const int ms = temposLimiteImpressora().escritaMs;
        char buf[512];
        while (ok) {
            // The wait can time out for each piece received. Whatever the printer sends back is
            // read and dropped, since only its closing of the connection, a read of 0 bytes,
            // counts as acceptance.
            if (!aguarda(fd, POLLIN, ms)) {
                ok = false;
                break;
            }
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n == 0) break;
            if (n < 0 && errno != EINTR && errno != EAGAIN) ok = false;
        }
    }
    if (::close(fd) != 0) ok = false;
    // The destination is recorded only after a complete send. Following a failed write, Fecha just
    // releases the port and raises nothing as long as the close succeeds, because Escreve has
    // already reported the failure.
    if (ok && !falhou_) {
        ultimoEnvio = {};
        ultimoEnvio.tipo = socket_ ? DestinoEnvio::Tipo::Rede : DestinoEnvio::Tipo::Porta;
        ultimoEnvio.host = host_;
        ultimoEnvio.numero = numero_;
    }
    if (!ok) {
        if (socket_) registraPronta(chave_, false);
        qWarning("printer port %s: the printer did not take the job", qPrintable(porta_));
        // For a network printer a failed close means the data was not accepted, so the stage is
        // Enviar. For a device it is a failure of the close itself.
        throw ErroPorta(socket_ ? Etapa::Enviar : Etapa::Fechar,
                        socket_ ? msgEnviar() : msgFechar());
    }
}

// An empty `destino` selects the default queue. The data goes over in a single write. The CUPS
// text is logged here, and the caller gets an ErroPorta with the same stage and a message meant
// for the operator.
void ImprimeCups(const QString& destino, const QByteArray& dados, const char* formato) {
    const QString fila = filaExistente(destino);
    if (fila.isEmpty()) throw ErroPorta(Etapa::Abrir, msgAbrirConexao(destino));
    try {
        const int job = jobCups(
            fila, formato, QStringLiteral("Spooler Document Name"),
            [&](auto escreve, int*) { return escreve(dados.constData(), size_t(dados.size())); });
        registraFila(fila, job);
    } catch (const ErroFila& e) {
        qWarning("print queue %s: %s", qPrintable(fila), qPrintable(e.message()));
        throw ErroPorta(e.etapa(),
                        e.etapa() == Etapa::Abrir ? msgAbrirConexao(destino) : msgEnviar());
    }
}

QStringList FilasImpressao() {
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QStringList nomes;
    // CUPS also lists saved option sets of a queue as instances with the same name; skipping them
    // keeps each queue to one entry.
    for (int i = 0; i < n; ++i)
        if (!dests[i].instance) nomes << QString::fromUtf8(dests[i].name);
    cupsFreeDests(n, dests);
    return nomes;
}

QString FilaPadrao() {
    return filaExistente(QString());
}

// DOCA_CONFIG_DIR, when set, replaces the user's configuration folder. The folder is created here
// when absent, so GravaPortaImpressao can write its file straight away.
QString PastaConfiguracaoTerminal() {
    QString dir = qEnvironmentVariable("DOCA_CONFIG_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
              QStringLiteral("/doca");
    QDir().mkpath(dir);
    return dir;
}

QString ArquivoPortaImpressao() {
    return PastaConfiguracaoTerminal() + QStringLiteral("/PORT.INI");
}

// The line starts with "[PORTA]", which is 7 characters long. From "[PORTA] LPT1" the cut leaves "
// LPT1" and the trim gives LPT1. A shorter line gives the empty text.
QString PortaDaLinha(const QString& primeiraLinha) {
    return primeiraLinha.mid(7).trimmed();
}

// `existe` may be null. When given, it tells whether the file could be opened, not whether it
// names a port. Lines after the first are ignored.
QString LePortaImpressao(bool* existe) {
    QFile f(ArquivoPortaImpressao());
    const bool aberto = f.exists() && f.open(QIODevice::ReadOnly);
    if (existe) *existe = aberto;
    if (!aberto) return {};
    QByteArray linha = f.readLine();
    while (linha.endsWith('\n') || linha.endsWith('\r')) linha.chop(1);
    return PortaDaLinha(QString::fromUtf8(linha));
}

bool GravaPortaImpressao(const QString& porta) {
    const QString caminho = ArquivoPortaImpressao();
    if (QFile::exists(caminho)) QFile::remove(caminho);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray linha = (QStringLiteral("[PORTA] ") + porta).toUtf8();
    // The flush belongs to the result: the write may only have filled Qt's buffer, and a disk
    // error would show when the buffer is emptied. The line is written without a line end, which
    // the reader accepts.
    return f.write(linha) == linha.size() && f.flush();
}

}  // namespace doca

// ---------------------------------------------------------------------------

void EnviaSpoolImpressora(const QString& parteNome, const QString& texto) {
    // Not the process's current printer: the matching queue is named on the job.
    QString fila;
    // The comparison ignores case and the first queue containing the text wins, so "Generic"
    // matches a queue named "my-generic-1". With no match the name stays empty and ImprimeCups
    // uses the default queue.
    const QString parte = parteNome.toUpper();
    for (const QString& nome : doca::FilasImpressao())
        if (nome.toUpper().contains(parte)) {
            fila = nome;
            break;
        }
    doca::ImprimeCups(fila, texto.toUtf8(), kFormatoBruto);
}

// Chooses the route by the port's name: GENERIC in any case goes to a matching queue as raw data,
// TSPRN to the default queue as text, and the rest is opened as a port, with CR LF after the
// label. Blank text sends nothing and is no error. Failures reach the caller as doca::Error with
// the connection message, without the stage.
void EnviaImpressora(const QString& texto, const QString& porta) {
    doca::LimpaUltimoEnvio();
    if (texto.trimmed().isEmpty()) return;
    try {
        if (porta.compare(QLatin1String("GENERIC"), Qt::CaseInsensitive) == 0) {
            EnviaSpoolImpressora(QStringLiteral("Generic"), texto);
        } else if (porta == QLatin1String("TSPRN")) {
            doca::ImprimeCups(QString(), texto.toUtf8(), kFormatoTexto);
        } else {
            doca::PortaSaida saida;
            saida.Abre(porta);
            saida.Escreve(texto.toUtf8() + kFimLinha);
            saida.Fecha();
        }
    } catch (const doca::ErroPorta& e) {
        qWarning("label to %s: %s", qPrintable(porta), e.what());
        throw doca::Error(e.comMotivo(msgAbrirConexao(porta)));
    } catch (const std::exception& e) {
        qWarning("label to %s: %s", qPrintable(porta), e.what());
        throw doca::Error(msgAbrirConexao(porta));
    }
}

// Returns true when a message was shown, and also, without a message, when the file does not
// exist. A file with no content besides line ends returns false with nothing sent. Errors are
// shown through `worker` and not raised.
bool EnviaArquivoPorta(TMensagensImpressao& worker, const QString& arquivo, const QString& porta) {
    doca::LimpaUltimoEnvio();
    worker.disparaSomErro = false;
    if (!QFile::exists(arquivo)) return true;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        worker.Mensagem(
            QCoreApplication::translate("U_ImpressaoEtiquetas",
                                        "Problemas ao acessar o arquivo de impressão \"%1\"!")
                .arg(arquivo),
            20);
        return worker.disparaSomErro;
    }
    const QByteArray dados = f.readAll();
    // readAll returns what it got even when it broke off early, so the file's error state has to
    // be asked to avoid sending part of a label.
    if (f.error() != QFileDevice::NoError) {
        worker.Mensagem(
            QCoreApplication::translate("U_ImpressaoEtiquetas",
                                        "Problemas ao ler o arquivo de impressão \"%1\"!")
                .arg(arquivo),
            20);
        return worker.disparaSomErro;
    }
    // The 8-bit bytes go through untouched; the lines are joined into one.
    const QByteArray conteudo = linhas(dados).join();
    if (conteudo.isEmpty()) return false;

    // Chooses the operator's text by the stage of the failure; just the opening stage passes on
    // the printer's reason. Calling Mensagem here also sets the flag that becomes the function's
    // result.
    auto mostra = [&](const doca::ErroPorta& e) {
        switch (e.etapa()) {
            case doca::ErroPorta::Etapa::Abrir:
                worker.Mensagem(e.comMotivo(msgAbrirPorta(porta)), 20);
                break;
            case doca::ErroPorta::Etapa::Enviar:
                worker.Mensagem(msgEnviar(), 20);
                break;
            case doca::ErroPorta::Etapa::Fechar:
                worker.Mensagem(msgFechar(), 20);
                break;
            case doca::ErroPorta::Etapa::Outra:
                worker.Mensagem(msgAbrirConexao(porta), 20);
                break;
        }
    };
    try {
        if (porta.compare(QLatin1String("GENERIC"), Qt::CaseInsensitive) == 0) {
            try {
                EnviaSpoolImpressora(porta, QString::fromLatin1(conteudo));
            } catch (const doca::ErroPorta& e) {
                // A queue that is not there is a connection problem, not a port.
                if (e.etapa() == doca::ErroPorta::Etapa::Abrir)
                    worker.Mensagem(msgAbrirConexao(porta), 20);
                else
                    mostra(e);
            }
        } else if (porta == QLatin1String("TSPRN") || porta == QLatin1String("PRN")) {
            // Unlike EnviaImpressora, which opens PRN as a port, a file for PRN goes to the
            // default queue here. A failure to open is worded as a connection problem, since a
            // queue is involved.
            try {
                doca::ImprimeCups(QString(), conteudo, kFormatoTexto);
            } catch (const doca::ErroPorta& e) {
                if (e.etapa() == doca::ErroPorta::Etapa::Abrir)
                    worker.Mensagem(msgAbrirConexao(porta), 20);
                else
                    mostra(e);
            }
        } else {
            // Declared outside the inner try blocks so that the same port survives a failed write
            // and can still be closed below.
            doca::PortaSaida saida;
            try {
                saida.Abre(porta);
            } catch (const doca::ErroPorta& e) {
                // Nothing to write to or close: one message is enough.
                mostra(e);
                return worker.disparaSomErro;
            }
            try {
                saida.Escreve(conteudo + kFimLinha);
            } catch (const doca::ErroPorta& e) {
                mostra(e);
            }
            // Runs after a failed write as well, to release the port. In that case Fecha stays
            // silent unless the close itself fails, so the operator normally sees one message for
            // one failure.
            try {
                saida.Fecha();
            } catch (const doca::ErroPorta& e) {
                mostra(e);
            }
        }
    } catch (const std::exception& e) {
        qWarning("print file to %s: %s", qPrintable(porta), e.what());
        worker.Mensagem(msgAbrirConexao(porta), 20);
    }
    return worker.disparaSomErro;
}

// Returns 0 on success and otherwise an error code: CUPS's own, or ENOENT or EIO when the file
// could not be opened or read. Each failure has already been shown through `worker` by the time it
// returns.
int EnviaArquivoSpool(TMensagensImpressao& worker, const QString& arquivo,
                      const QString& impressora) {
    doca::LimpaUltimoEnvio();
    worker.disparaSomErro = false;
    const QString cr = QStringLiteral("\r");
    QString fila;
    try {
        fila = filaExistente(impressora);
    } catch (const doca::ErroPorta&) {
    }
    // Without a queue there is nowhere to create a job, so the function stops before the file is
    // looked at.
    if (fila.isEmpty()) {
        worker.Mensagem(QCoreApplication::translate("U_ImpressaoEtiquetas",
                                                    "Impressora Padrão não localizada !") +
                            cr +
                            QCoreApplication::translate(
                                "U_ImpressaoEtiquetas",
                                "Caso não exista impressora Padrão Instale uma ou use impressão "
                                "diretamente para porta da Impressora selecionando por exemplo a "
                                "porta") +
                            QStringLiteral(" \"LPT1\"!"),
                        9);
        return int(IPP_STATUS_ERROR_NOT_FOUND);
    }
    try {
        // The file goes as it is, lines and all.
        const int job = jobCups(fila, kFormatoBruto, QStringLiteral("Spooler Document Name"),
                                [&](auto escreve, int* erroLeitura) {
                                    // The file is opened only once the job exists and its document
                                    // has started. If that fails, jobCups cancels the job and
                                    // raises the error at the Enviar stage with the code set here.
                                    QFile f(arquivo);
                                    if (!f.open(QIODevice::ReadOnly)) {
                                        *erroLeitura = ENOENT;
                                        return false;
                                    }
                                    char buf[65536];
                                    qint64 n;
                                    // The file goes over in pieces of up to 65536 bytes, so its
                                    // size does not matter for memory. When CUPS refuses a piece,
                                    // `erroLeitura` stays 0 and CUPS's code is used. At the end n
                                    // is 0 for a complete read and negative for a read error.
                                    while ((n = f.read(buf, sizeof buf)) > 0)
                                        if (!escreve(buf, size_t(n))) return false;
                                    if (n < 0) *erroLeitura = EIO;
                                    return n == 0;
                                });
        registraFila(fila, job);
    } catch (const ErroFila& e) {
        qWarning("print queue %s: %s", qPrintable(fila), qPrintable(e.message()));
        const QString num = QString::number(e.codigo());
        switch (e.etapa()) {
            case doca::ErroPorta::Etapa::Abrir:
                worker.Mensagem(QCoreApplication::translate(
                                    "U_ImpressaoEtiquetas",
                                    "Problemas ao adicionar a impressão na fila de Impressão!\r\r"
                                    "Código Técnico do Erro => %1")
                                    .arg(num),
                                9);
                break;
            case doca::ErroPorta::Etapa::Enviar:
                worker.Mensagem(QCoreApplication::translate(
                                    "U_ImpressaoEtiquetas",
                                    "Problemas ao transferir dados da impressão para fila de "
                                    "Impressão!\r\rCódigo Técnico do Erro => %1")
                                    .arg(num),
                                9);
                break;
            // Covers the Fechar stage, where the data was transferred but CUPS did not accept the
            // end of the document.
            default:
                worker.Mensagem(QCoreApplication::translate(
                                    "U_ImpressaoEtiquetas",
                                    "Problemas ao escalonar impressão na fila de Impressão!\r\r"
                                    "Código Técnico do Erro => %1")
                                    .arg(num),
                                9);
                break;
        }
        return e.codigo();
    } catch (const std::exception& e) {
        // Errors other than those of the job steps have no code of their own, so both the message
        // and the result use the internal error code.
        qWarning("print queue %s: %s", qPrintable(fila), e.what());
        worker.Mensagem(QCoreApplication::translate(
                            "U_ImpressaoEtiquetas",
                            "Problemas ao adicionar a impressão na fila de Impressão!\r\r"
                            "Código Técnico do Erro => %1")
                            .arg(int(IPP_STATUS_ERROR_INTERNAL)),
                        9);
        return int(IPP_STATUS_ERROR_INTERNAL);
    }
    return 0;
}
