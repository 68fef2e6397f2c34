// The scale of the receiving screen: its serial port or network socket, the
// terminal's other scales, the readings queued and read in turn, and what
// each reading means for the weighing (a new load, a stable weight, the net
// offered for confirmation). No widgets: the screen is asked and told
// through TTelaPesagem.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "devices/ModelosBalanca.h"
#include "devices/PacketSplitter.h"
#include "devices/Rotinas.h"
#include "devices/U_RotinaBalanca.h"
#include "returns/U_PesagemBalanca.h"

namespace doca {

// What the scale's last reading means for recording.
enum class EstadoPeso { SemBalanca, Estavel, EmMovimento, Negativo, Zero, Sobrecarga, Velho };

// What the capture asks of the screen, and tells it.
struct TTelaPesagem {
    std::function<bool()> modoBalanca;  // "Balança" is the mode
    std::function<bool()> visivel;      // the screen is shown
    std::function<bool()> automatico;   // a stable load is confirmed by itself
    std::function<bool()> registrando;  // an item is being recorded
    std::function<double()> tara;       // the tare typed
    std::function<void(double bruto, double liquido)> mostraPeso;
    std::function<void(double)> ofereceLiquido;  // the net weight to confirm
    std::function<void(bool)> habilitaConfirmacao;
    std::function<bool()> confirmacaoHabilitada;
    // Confirms the weight shown: `pedido` when the scale answered a request.
    std::function<void(bool pedido)> confirma;
    std::function<void()> desconectada;
    // Every reading, a lost scale and a reading grown old: what the weight
    // means for recording (Negativo and Zero are about the net after tare).
    // May be empty.
    std::function<void(EstadoPeso estado, double bruto, double liquido)> estadoPeso;
};

class TCapturaBalanca : public QObject {
    Q_OBJECT
public:
    TCapturaBalanca(TParametrizacaoPeriferico& parametros, TTelaPesagem tela,
                    QObject* parent = nullptr);
    ~TCapturaBalanca() override;

    // The terminal's scale row: its model, the wait between readings and
    // the character of a stable weight.
    void DefineModelo(bool possui, const TModeloBalanca& modelo, int espera,
                      const QString& caracterEstavel);
    bool PossuiParametroBalanca() const { return possui_; }

    // The scale's model from the model table, when its item names one; it
    // is loaded again by SetarConfiguracaoBalanca for the current item
    // (an item key of 0 keeps the one given here).
    void DefinePreset(std::optional<TModeloPreset> modelo);
    const std::optional<TModeloPreset>& Preset() const { return preset_; }

    void ConfiguraBalancaGenerica();
    void SetarConfiguracaoBalanca();
    // Opens the scale of the "Balança" mode.
    void AtivaBalanca(bool Ativar);
    // Arms the next weighing.
    void IniciarPesagem();
    // A request-driven scale is asked for one weight.
    void PedePeso();
    void FechaDispositivos();

    // The terminal's other scales, numbered by their ports.
    void CarregaListaBalancas(int empresa, const QString& terminal, const pq::Result& portas);
    bool ListaCarregada() const { return bool(FListaDeBalanca); }
    const std::vector<QObject*>* ListaDeBalancas() const { return FListaDeBalanca.get(); }
    QObject* RetornaBalancaLista(int indice) const;
    void LigaBalancaSerial(QSerialPort* porta);

    QSerialPort* PortaBalanca() const { return ComPortBalanca; }
    QTcpSocket* SocketBalanca() const { return ssClientBalanca; }
    bool BalancaConectada() const { return balancaConectada; }
    PacketSplitter& Separador() { return ComDataPacketBalanca; }

    // A reading of the serial scale, as its packet splitter hands it over.
    void ComDataPacketBalancaPacket(const QString& pacote);

    bool NovaPesagem = false;
    double peso_minimo = 0;

private:
    void ssClientBalancaRead();
    void balancaDesconectada();
    void reconectaBalanca();
    // Readings wait their turn: one is processed completely, waits
    // included, before the next starts.
    void enfileiraLeitura(const QString& leitura, bool serial);
    void processaProxima();
    void aplicaLeitura(const QString& leitura, bool serial);
    void LeituraFixa(const QString& vString);
    void LeituraGenerica(const QString& vString);
    void LeituraPreset(const QString& quadro);
    // Bytes of a scale read by its model: cut into frames and queued.
    void recebePreset(const QByteArray& bytes, bool serial);
    void ligaPreset();
    void pedePesoPreset();
    void FinalizarPesagem();
    // Tells the screen what the reading means; a fresh reading restarts the
    // clock that makes it old.
    void informaEstado(EstadoPeso estado, double bruto, double liquido);
    void leituraVelha();
    void portaSerialPerdida();
    // How long a reading stays fresh.
    int validadeLeitura() const;
    bool prix() const { return p_.protocoloBalancaPrix == 1; }

    TParametrizacaoPeriferico& p_;
    TTelaPesagem tela_;
    QPointer<QSerialPort> ComPortBalanca;
    PacketSplitter ComDataPacketBalanca{this};
    QTcpSocket* ssClientBalanca = nullptr;
    // One device per scale port of the terminal, by the port's INDICE
    // (nullptr for a port whose scale is neither serial nor network).
    std::unique_ptr<std::vector<QObject*>> FListaDeBalanca;
    TBalanca objBalanca;
    TModeloBalanca modelo_;
    bool possui_ = false;
    int espera_ = 0;
    QString caracterEstavel_;
    // The network scale is connected and has sent a reading since.
    bool balancaConectada = false;
    struct Leitura {
        QString texto;
        bool serial;
    };
    std::deque<Leitura> fila_;
    bool processando_ = false;
    QTimer reconexao_;
    std::optional<TModeloPreset> preset_;
    std::unique_ptr<TMontadorQuadros> montador_;
    QMetaObject::Connection leituraSerialPreset_;
    QTimer pedido_;    // asks a request-driven model for each weight
    QTimer silencio_;  // ends a frame of a model without an end delimiter
    // Fires when no reading came within the freshness interval.
    QTimer validade_;
    EstadoPeso estado_ = EstadoPeso::SemBalanca;
    quint64 leituras_ = 0;  // states told, to know whether a reading told one
    double ultimoBruto_ = 0, ultimoLiquido_ = 0;
};

// The state of one reading: overload first, then motion, then the net.
EstadoPeso ClassificaPeso(bool estavel, bool sobrecarga, bool negativo, double liquido);

}  // namespace doca
