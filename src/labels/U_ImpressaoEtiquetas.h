// Moves finished label data to a printer: a port or device, a network label
// printer (socket://host:port) or a CUPS queue.
//
// Port names: "GENERIC" (any case) is a raw job on the first CUPS queue whose
// name holds that word; "TSPRN" (and "PRN" for print files) is plain text on
// the default queue; anything else is a device or file path as
// doca::devices::devicePath maps it (COMn, LPTn, DOCA_PORT_<NAME>), or
// socket://host:port.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "core/Error.h"

// What a label worker shows its operator: the worker routines set these and
// call MostraMensagemSincronizada, which blocks until the message is closed.
class TMensagensImpressao {
public:
    virtual ~TMensagensImpressao() = default;

    QString mensagemSincronizada;
    int tamanhoFonteMsg = 0;
    bool disparaSomErro = false;

    // The standard message screen, on the user-interface thread; a worker
    // thread waits for it there.
    virtual void MostraMensagemSincronizada();

    // Sets the three fields (the sound always on) and shows the message.
    void Mensagem(const QString& texto, int tamanhoFonte);

    // Runs `work` on the user-interface thread and waits for it (a screen's
    // dataset a step must touch).
    virtual void NaTela(const std::function<void()>& work);
};

// A label text to a port; a blank text sends nothing. Raises doca::Error.
void EnviaImpressora(const QString& texto, const QString& porta);
// A raw job on the first queue whose name contains `parteNome`, or on the
// default queue. Raises doca::ErroPorta.
void EnviaSpoolImpressora(const QString& parteNome, const QString& texto);
// A print file to a port, its lines joined. True when the label failed.
bool EnviaArquivoPorta(TMensagensImpressao& worker, const QString& arquivo, const QString& porta);
// A print file as it is into a queue (empty: the default queue). 0 when
// the job was accepted, else the error code.
int EnviaArquivoSpool(TMensagensImpressao& worker, const QString& arquivo,
                      const QString& impressora);

namespace doca {

// A failure of one step of talking to a printer.
class ErroPorta : public Error {
public:
    enum class Etapa { Abrir, Enviar, Fechar, Outra };
    ErroPorta(Etapa etapa, const QString& message, const QString& motivo = {})
        : Error(message), etapa_(etapa), motivo_(motivo) {}
    Etapa etapa() const { return etapa_; }
    // What the printer said when it is known (out of paper, head open...),
    // for the operator to read under the routine's own message.
    const QString& motivo() const { return motivo_; }
    // The message with the reason on a line of its own, when there is one.
    QString comMotivo(const QString& mensagem) const {
        return motivo_.isEmpty() ? mensagem : mensagem + QLatin1Char('\r') + motivo_;
    }

private:
    Etapa etapa_;
    QString motivo_;
};

// One output port, opened, written and closed by the rules above (never the
// CUPS names). Writes and connects are bounded by the time limits. A network
// printer is asked for its status first, on a connection of its own: one
// that is out of paper, has its head open, is paused or does not answer
// fails the opening, since it would take the job and print nothing. A
// printer that answered "ready" within estadoValidoMs is not asked again;
// any failure at it makes the next job ask.
class PortaSaida {
public:
    PortaSaida() = default;
    ~PortaSaida();
    PortaSaida(const PortaSaida&) = delete;
    PortaSaida& operator=(const PortaSaida&) = delete;

    // Raise ErroPorta with the step that failed.
    void Abre(const QString& porta);
    void Escreve(const QByteArray& dados);
    // A network printer must take the whole job and close its side (not
    // waited for after a failed write, which was reported already).
    void Fecha();

    // The path or address a port name reaches.
    static QString Destino(const QString& porta);

private:
    int fd_ = -1;
    bool socket_ = false;
    bool falhou_ = false;
    QString porta_;
    QString chave_;  // host:port of a network printer
    QString host_;
    quint16 numero_ = 0;
};

struct TemposLimiteImpressora {
    int conexaoMs = 5000;        // connecting to a network printer
    int escritaMs = 30000;       // each write, and the printer's close at the end
    int respostaMs = 3000;       // a network printer's answer to the status request
    int estadoValidoMs = 1000;   // how long a "ready" answer stands (0: ask each job)
    int impressaoMs = 15000;     // from a job sent to its labels on paper (printer or queue)
    int intervaloEstadoMs = 20;  // between two status requests while a job prints
};

// What a network label printer says of itself when asked ("~HS").
enum class EstadoImpressora { Pronta, SemPapel, CabecaAberta, Pausada, SemResposta, SemConexao };
EstadoImpressora ConsultaEstadoImpressora(const QString& host, quint16 numero);

// The host status reply field by field, as the printer language lays it out.
struct StatusImpressora {
    bool respondeu = false;  // false: no connection or no whole reply in time
    bool semPapel = false, pausada = false, bufferCheio = false, formatoParcial = false;
    bool subTemperatura = false, sobreTemperatura = false;
    bool cabecaAberta = false, semRibbon = false;
    int formatosNoBuffer = 0;    // formats received and not yet printed
    int etiquetasRestantes = 0;  // labels left of the batch being printed
};
StatusImpressora LeStatusImpressora(const QString& host, quint16 numero);
// The parse of a whole reply (three framed strings); respondeu false when
// it is not one.
StatusImpressora InterpretaStatusImpressora(const QByteArray& resposta);

// Where the last label routine that ran on this thread delivered its data.
// Each routine clears it first and fills it once the data went.
struct DestinoEnvio {
    enum class Tipo { Nenhum, Rede, Fila, Porta } tipo = Tipo::Nenhum;
    QString host;  // Rede: the printer
    quint16 numero = 0;
    QString fila;  // Fila: the queue and its job
    int job = 0;
};
DestinoEnvio UltimoEnvio();
void LimpaUltimoEnvio();

// How a job sent ended on paper.
struct ResultadoImpressao {
    bool impressa = false;
    QString motivo;  // why not, for the operator
};
// Asks the network printer for its status until the job's labels are out
// (no format waiting, no label remaining), a fault stops it (paper out, head
// open, ribbon out, pause, over temperature), it does not answer (a printer
// out of media may go silent: never taken as ready) or impressaoMs passes.
// A job that did not finish is cancelled on the printer (~JA), so that it
// cannot come out later behind the operator's back.
ResultadoImpressao AcompanhaImpressora(const QString& host, quint16 numero);
// Follows a print-queue job until it is completed, cancelled, aborted or
// stopped, its queue is stopped, or impressaoMs passes; one that did not
// complete is cancelled.
ResultadoImpressao AcompanhaFila(const QString& fila, int job);
// Sends "~JA" (cancel all) to a network printer; best effort.
void CancelaEtiquetasImpressora(const QString& host, quint16 numero);
TemposLimiteImpressora temposLimiteImpressora();
void setTemposLimiteImpressora(const TemposLimiteImpressora& t);

// Print-queue jobs through CUPS. Raise ErroPorta.
// A job on the queue `destino` (empty: the default queue); `formato` is a
// MIME type, "application/vnd.cups-raw" for label data.
void ImprimeCups(const QString& destino, const QByteArray& dados, const char* formato);
// The queue names, in the server's order; empty when none or no server.
QStringList FilasImpressao();
QString FilaPadrao();

// The printer port the operator chose, kept in the terminal's configuration
// folder: DOCA_CONFIG_DIR, else the user's configuration folder + "/doca".
QString PastaConfiguracaoTerminal();
QString ArquivoPortaImpressao();
// The port of a port file's first line: its first 7 characters dropped,
// the rest trimmed.
QString PortaDaLinha(const QString& primeiraLinha);
// Empty with *existe false when the file is absent.
QString LePortaImpressao(bool* existe = nullptr);
// Replaces the file with "[PORTA] " + the port, no line end.
bool GravaPortaImpressao(const QString& porta);

}  // namespace doca
