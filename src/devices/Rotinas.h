// A terminal's peripheral configuration and the routines that open, probe
// and close its serial ports and network sockets.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

#include "devices/PacketSplitter.h"

class QSerialPort;
class QTcpSocket;

enum class TParidadePeriferico : quint8 { ppNenhum, ppPar, ppImpar, ppMarca, ppEspaco };
enum class TControleFluxo : quint8 { cfNenhum, cfHardware, cfSoftware };

struct TParametrizacaoPeriferico {
    bool Parametrizado = false;
    bool ArmazenaBuffer = false;
    QString Balanca;
    QString TipoRotinaBalanca;
    QString PortaComunicacao;
    qint32 TempoEspera = 0;
    QString CaracterEstab;
    QString CaracterOsc;
    QString MascaraStringPeso;
    qint32 UtilizaEstabilizacaoBalanca = 1;
    qint32 UtilizaEstabilizacaoBalancao = 1;
    qint32 TamanhoBuffer = 0;
    qint32 TamanhoString = 0;
    qint32 NumeroDecimais = 0;
    qint32 CaracterInicio = 0;
    qint32 CaracterFim = 0;
    qint32 PosicoesInicioPeso = 0;
    qint32 PosicoesInicioEstab = 0;
    qint32 QuantidadeVerificacaoPeso = 0;
    double VariacaoVerificacaoPeso = 0;
    qint32 BitsSegundos = 0;
    qint32 BitsDados = 0;
    double BitsParada = 0;
    TParidadePeriferico Paridade = TParidadePeriferico::ppNenhum;
    TControleFluxo ControleFluxo = TControleFluxo::cfNenhum;
    qint32 IntervaloPeso = 0;
    QString PortaComunicacaoLeitor;
    QString TipoLeitor;
    QString StringInicioLeitor;
    QString StringFimLeitor;
    qint32 BitsSegundosLeitor = 0;
    qint32 BitsDadosLeitor = 0;
    double BitsParadaLeitor = 0;
    TParidadePeriferico ParidadeLeitor = TParidadePeriferico::ppNenhum;
    TControleFluxo ControleFluxoLeitor = TControleFluxo::cfNenhum;
    qint32 EnviarFeedBackLeitorSerial = 0;
    qint32 FormaEnvioPeso = 0;
    qint32 PosicaoInicioIndicadorPesagem = 0;
    qint32 TamanhoIndicadorPesagem = 0;
    qint32 AtivaLeitor2 = 0;
    QString PortaComunicacaoLeitor2;
    QString TipoLeitor2;
    QString StringInicioLeitor2;
    QString StringFimLeitor2;
    qint32 BitsSegundosLeitor2 = 0;
    qint32 BitsDadosLeitor2 = 0;
    double BitsParadaLeitor2 = 0;
    TParidadePeriferico ParidadeLeitor2 = TParidadePeriferico::ppNenhum;
    TControleFluxo ControleFluxoLeitor2 = TControleFluxo::cfNenhum;
    qint32 EnviarFeedBackLeitorSerial2 = 0;
    QString PortaComunicacaoLeitorPH;
    QString TipoLeitorPH;
    qint32 BitsSegundosLeitorPH = 0;
    qint32 BitsDadosLeitorPH = 0;
    double BitsParadaLeitorPH = 0;
    TParidadePeriferico ParidadeLeitorPH = TParidadePeriferico::ppNenhum;
    TControleFluxo ControleFluxoLeitorPH = TControleFluxo::cfNenhum;
    qint32 TerminalPossuiLeitorPH = 0;
    QString StringInicioLeitorPH;
    QString StringFimLeitorPH;
    qint32 TamanhoMedicaoPH = 0;
    qint32 PosicaoInicioMedicaoPH = 0;
    qint32 NumeroDecimaisMedicaoPH = 0;
    bool UsaSpoolImpressaoEtiqueta = false;
    qint32 TerminalSemPortaSerial = 0;
    qint32 utilizaRFID = 0;
    bool EquipClasConfirmacaoAuto = false;
    QString EquipClasCarcIniStr;
    QString EquipClasCarcFimStr;
    QString EquipClasPortaComunicacao;
    qint32 EquipClasBitsSegundos = 0;
    qint32 EquipClasBitsDados = 0;
    double EquipClasBitsParada = 0;
    TParidadePeriferico EquipClasParidade = TParidadePeriferico::ppNenhum;
    TControleFluxo EquipClasControleFluxo = TControleFluxo::cfNenhum;
    qint16 PosicaoInicialToucinho = 0;
    qint16 TamanhoToucinho = 0;
    qint16 PosicaoInicialLombo = 0;
    qint16 TamanhoLombo = 0;
    qint16 PosicaoCarneMagra = 0;
    qint16 TamanhoCarneMagra = 0;
    qint16 ComandoLeituraPrix = 0;
    qint16 protocoloBalancaPrix = 0;
    qint16 trocarProdBalancaZerada = 0;
    qint16 protocoloCapturaPeso = 0;
    QString portaImpressora1;
    QString portaImpressora2;
    QString balancaComunicacao;
    QString balancaIP;
    qint16 balancaIpPorta = 0;
    qint16 terminalDIF = 0;
    qint16 detectar_porta_serial = 0;
    QVariant id_parametro_balanca_item = 0.0;
    QVariant id_parametro_balanca = 0.0;
};

// Loading
TParametrizacaoPeriferico CarregaParametrizacaoPeriferico(int codigoEmpresa,
                                                          const QString& nomeEstacao,
                                                          int itemBalanca = 0);
TParidadePeriferico ParidadeDeTexto(const QString& texto);
TControleFluxo ControleFluxoDeTexto(const QString& texto);

// Serial settings of one device group, applied to a port component.
struct ConfiguracaoSerial {
    qint32 bitsSegundos = 0;
    qint32 bitsDados = 0;
    double bitsParada = 0;
    TParidadePeriferico paridade = TParidadePeriferico::ppNenhum;
    TControleFluxo controleFluxo = TControleFluxo::cfNenhum;
};
ConfiguracaoSerial ConfiguracaoSerialBalanca(const TParametrizacaoPeriferico& p);
ConfiguracaoSerial ConfiguracaoSerialLeitor(const TParametrizacaoPeriferico& p);
// The scale accepts the wider list of rates; reader 1 only 2400 to 38400.
void AplicaConfiguracaoSerial(QSerialPort* porta, const ConfiguracaoSerial& c, bool listaBalanca);

// Ports and sockets. A device is a QSerialPort or a QTcpSocket.
bool ConfiguraPortaBalanca(QObject* dispositivo, const TParametrizacaoPeriferico& p);
bool ConfiguraPortaLeitor(QObject* dispositivo, doca::PacketSplitter* pacote,
                          const TParametrizacaoPeriferico& p);
void FechaPortaDispositivo(QObject* dispositivo);
void GravaConfiguracaoPorta(QObject* dispositivo, const QString& diretorio, const QString& arquivo);
// Restores what GravaConfiguracaoPorta saved; false when the file is absent.
bool CarregaConfiguracaoPorta(QSerialPort* porta, const QString& diretorio, const QString& arquivo);
bool PortaSerialDisponivel(const QString& nomePorta);
bool AguardaConexaoBalanca(QTcpSocket* socket);
QString TestaPortaSerial(QSerialPort* porta, const QString& nomePorta);
void DetectaPortaSerialBalanca(const TParametrizacaoPeriferico& p, QSerialPort* porta);
void GravaPortaSerialBalanca(const TParametrizacaoPeriferico& p, const QString& nomePorta);

// Text
inline QString SubstituiCaracter(const QString& texto, QChar de, QChar para) {
    QString r = texto;
    r.replace(de, para);
    return r;
}
inline QString SomenteNumeros(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) r += c;
    return r;
}
QString RetornaDiretorioTemporario();

namespace doca::devices {

// Port names: a path is used as is, COMn is /dev/ttyS(n-1), LPTn is
// /dev/lp(n-1); an override (setPortOverride or the environment variable
// DOCA_PORT_<NAME>, e.g. DOCA_PORT_COM3=/dev/pts/4) wins over both.
QString devicePath(const QString& portName);
void setPortOverride(const QString& portName, const QString& path);
void clearPortOverrides();

// Points a serial port component at a design port name ("COM3") and tells
// which design name it was given.
void setPortName(QSerialPort* port, const QString& portName);
QString portName(const QSerialPort* port);

// The blocking pauses of the device routines ("wait N ms and process
// messages"). The default runs the event loop for that long; tests may
// install a shorter one.
using WaitFunction = std::function<void(int ms)>;
void setWaitFunction(WaitFunction wait);
void wait(int ms);

// Serial bytes as text: one byte is one character (Latin-1), so framing
// codes above 127 survive.
inline QString bytesToText(const QByteArray& b) {
    return QString::fromLatin1(b);
}
inline QByteArray textToBytes(const QString& s) {
    return s.toLatin1();
}

inline constexpr const char kCaptionAdvertencia[] = ".:: Advertência ::.";

}  // namespace doca::devices
