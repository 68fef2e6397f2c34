/*
 * Connects a terminal to its scale and its serial reader. CarregaParametrizacaoPeriferico reads
 * the station's settings from the database, and ConfiguraPortaBalanca and ConfiguraPortaLeitor
 * close the device, apply those settings and open it again, or fall back to an INI file written
 * whenever an open port is closed. For a scale on the network the connection is only started
 * there, and AguardaConexaoBalanca is called afterwards to see whether it came up. Configured port
 * names pass through devicePath before a port is opened. The path overrides and the wait function
 * are shared by the whole process.
 */
#include "devices/Rotinas.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QHash>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSettings>
#include <QTcpSocket>
#include <QTimer>
#include <cmath>
#include <string>
#include <tuple>

#include "core/Dialogs.h"
#include "session/Database.h"

using doca::Dialogs;
using doca::MsgDlgButtons;
using doca::MsgDlgType;

namespace doca::devices {

namespace {
// Built on first use, so it is ready even for code that runs during static initialisation.
QHash<QString, QString>& overrides() {
    static QHash<QString, QString> map;
    return map;
}
WaitFunction& waitFunction() {
    static WaitFunction fn;
    return fn;
}
// Dynamic property that holds the name as configured, since the port itself only knows the
// resolved path.
const char* const kNomePorta = "docaNomePorta";
}  // namespace

// The first match wins: an override, a DOCA_PORT_ environment variable, an absolute path, a COM or
// LPT number, and last the name unchanged. COM3 becomes /dev/ttyS2 and LPT1 becomes /dev/lp0.
QString devicePath(const QString& portName) {
    QString name = portName.trimmed();
    if (name.startsWith(QLatin1String("\\\\.\\"))) name = name.mid(4);  // device namespace
    // Upper case serves the lookups only; paths are returned from name, because device paths are
    // case-sensitive.
    const QString key = name.toUpper();
    if (auto it = overrides().constFind(key); it != overrides().constEnd()) return *it;
    const QByteArray env = qgetenv(("DOCA_PORT_" + key).toLatin1().constData());
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    if (name.startsWith(QLatin1Char('/'))) return name;
    static const QRegularExpression numbered(QStringLiteral("^(COM|LPT)(\\d+)$"));
    const auto m = numbered.match(key);
    if (m.hasMatch()) {
        const int n = m.captured(2).toInt();
        // Numbering starts at 1 here and at 0 in /dev. COM0, or a number too large for an int
        // (toInt gives 0), is returned as it came.
        if (n >= 1)
            return (m.captured(1) == QLatin1String("COM") ? QStringLiteral("/dev/ttyS%1")
                                                          : QStringLiteral("/dev/lp%1"))
                .arg(n - 1);
    }
    return name;
}

// Stored under the trimmed upper-case name, the form devicePath looks up. A second call for the
// same port replaces the path.
void setPortOverride(const QString& portName, const QString& path) {
    overrides().insert(portName.trimmed().toUpper(), path);
}
void clearPortOverrides() {
    overrides().clear();
}

// Use this instead of the port's own setPortName: it sets the resolved path and also records the
// configured name that portName, the INI file and the detection work with.
void setPortName(QSerialPort* port, const QString& portName) {
    port->setPortName(devicePath(portName));
    port->setProperty(kNomePorta, portName);
}

QString portName(const QSerialPort* port) {
    const QVariant v = port->property(kNomePorta);
    // A port that was never named through setPortName above gives its own name.
    return v.isValid() ? v.toString() : port->portName();
}

// Replaces the waiting for the whole process; an empty function brings back the event loop.
void setWaitFunction(WaitFunction wait) {
    waitFunction() = std::move(wait);
}

// Waits without freezing the program: timers, sockets and user input are still served, so other
// handlers may run, and may even change the device, before this returns. Callers must not assume
// that state is as they left it.
void wait(int ms) {
    if (waitFunction()) return waitFunction()(ms);
    // Zero or less does not wait; it handles the pending events once.
    if (ms <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace doca::devices

using namespace doca::devices;

namespace {

void advertencia(const QString& text) {
    Dialogs::messageBox(text, QString::fromUtf8(kCaptionAdvertencia), MsgDlgType::Warning);
}

void dispositivoDesconhecido() {
    advertencia(
        QStringLiteral("Dispositivo desconhecido.\rEntre em contato com o suporte técnico!"));
}

// The prefix is the subject of the sentence, so one wording serves both the scale and the reader.
QString portaIndisponivel(const QString& prefixo, const QString& nome) {
    return prefixo + QStringLiteral(" \"") + nome +
           QStringLiteral("\" não existe ou está indisponível.");
}

const QString kPortIni = QStringLiteral("PORT.INI");
// The host and port a socket was last pointed at (a failed attempt clears the socket's own).
const char* const kHost = "docaHost";
const char* const kPorta = "docaPorta";

// Delphi's Round: halves go to the even neighbour.
qint32 inteiro(const QVariant& v) {
    // NULL becomes 0, so the loader cannot tell an unset column from a stored zero. 2.5 gives 2
    // and 3.5 gives 4.
    return v.isNull() ? 0 : qint32(std::nearbyint(v.toDouble()));
}
double real(const QVariant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}
QString texto(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

// ------------------------------------------------------------------ loading

TParidadePeriferico ParidadeDeTexto(const QString& t) {
    // Matching ignores case, the accented letter included: "ímpar" is odd parity. "IMPAR" without
    // the accent is not in the list and ends as space parity.
    const QString u = t.toUpper();
    if (u == QLatin1String("NENHUM")) return TParidadePeriferico::ppNenhum;
    if (u == QLatin1String("PAR")) return TParidadePeriferico::ppPar;
    if (u == QStringLiteral("ÍMPAR")) return TParidadePeriferico::ppImpar;
    if (u == QLatin1String("MARCA")) return TParidadePeriferico::ppMarca;
    // Stored configurations rely on anything else, empty included, being space.
    return TParidadePeriferico::ppEspaco;
}

// Anything that is neither of the two names, empty included, means no flow control.
TControleFluxo ControleFluxoDeTexto(const QString& t) {
    const QString u = t.toUpper();
    if (u == QLatin1String("HARDWARE")) return TControleFluxo::cfHardware;
    if (u == QLatin1String("SOFTWARE")) return TControleFluxo::cfSoftware;
    return TControleFluxo::cfNenhum;
}

namespace {
// For the scale's columns the item's value wins and the terminal's fills in where it is NULL; the
// reader, pH and classifier columns come from the terminal alone. The left joins keep a terminal
// that has no item: its PADRAO is NULL, counts as 1 and matches when item 0 is asked for. With a
// nonzero item the row must be exactly that item.
const char* const kSqlParametrizacao = R"SQL(SELECT /*ROTINASBALANCA*/
       COALESCE(PBI.ARMAZENA_BUFFER, P.ARMAZENA_BUFFER) ARMAZENA_BUFFER,
       COALESCE(PBI.BITS_DADOS, P.BITS_DADOS) BITS_DADOS,
       COALESCE(PBI.BITS_PARADA, P.BITS_PARADA) BITS_PARADA,
       COALESCE(PBI.BITS_SEGUNDOS, P.BITS_SEGUNDOS) BITS_SEGUNDOS,
       COALESCE(PBI.CARACTER_ESTAB, P.CARACTER_ESTAB) CARACTER_ESTAB,
       COALESCE(PBI.CARACTER_ZERADA, P.CARACTER_ZERADA) CARACTER_ZERADA,
       COALESCE(PBI.CASAS_DECIMAIS_ARREDONDA_PESO, P.CASAS_DECIMAIS_ARREDONDA_PESO) CASAS_DECIMAIS_ARREDONDA_PESO,
       COALESCE(PBI.CONTROLE_FLUXO, P.CONTROLE_FLUXO) CONTROLE_FLUXO,
       COALESCE(PBI.FIM_STRING, P.FIM_STRING) FIM_STRING,
       COALESCE(PBI.INICIO_STRING, P.INICIO_STRING) INICIO_STRING,
       COALESCE(PBI.INTERVALO_PESO, P.INTERVALO_PESO) INTERVALO_PESO,
       COALESCE(PBI.MASCARA_STRING_PESO, P.MASCARA_STRING_PESO) MASCARA_STRING_PESO,
       COALESCE(PBI.NUMERO_DECIMAIS, P.NUMERO_DECIMAIS) NUMERO_DECIMAIS,
       COALESCE(PBI.PARIDADE, P.PARIDADE) PARIDADE,
       COALESCE(PBI.PORTA, P.PORTA) PORTA,
       COALESCE(PBI.POSICOES_ESTAB, P.POSICOES_ESTAB) POSICOES_ESTAB,
       COALESCE(PBI.POSICOES_PESO, P.POSICOES_PESO) POSICOES_PESO,
       COALESCE(PBI.QUANTIDADE_VERIFICACAO_PESO, P.QUANTIDADE_VERIFICACAO_PESO) QUANTIDADE_VERIFICACAO_PESO,
       COALESCE(PBI.SLEEP, P.SLEEP) SLEEP,
       COALESCE(PBI.TAMANHO_STRING, P.TAMANHO_STRING) TAMANHO_STRING,
       COALESCE(PBI.UTILIZA_ESTABILIZACAO_BALANCA, P.UTILIZA_ESTABILIZACAO_BALANCA) UTILIZA_ESTABILIZACAO_BALANCA,
       COALESCE(PBI.VARIACAO_VERIFICACAO_PESO, P.VARIACAO_VERIFICACAO_PESO) VARIACAO_VERIFICACAO_PESO,
       COALESCE(B.NOME_MODELO_BALANCA, P.BALANCA) NOME_MODELO_BALANCA,
       COALESCE(B.ROTINA, 'G') ROTINA,
       COALESCE(PBI.FORMA_ENVIO_PESO, B.FORMA_ENVIO_PESO) FORMA_ENVIO_PESO,
       COALESCE(PBI.POSICAO_INICIO_SEQ_PESAGEM, B.POSICAO_INICIO_SEQ_PESAGEM) POSICAO_INICIO_SEQ_PESAGEM,
       COALESCE(PBI.TAMANHO_SEQ_PESAGEM, B.TAMANHO_SEQ_PESAGEM) TAMANHO_SEQ_PESAGEM,
       COALESCE(PBI.TAMANHO_BUFFER, 0) TAMANHO_BUFFER,
       PBI.COMANDO_LEITURA_BALANCA,
       PBI.PROTOCOLO_CAPTURA_PESO,
       PBI.COMUNICACAO,
       PBI.ID_PARAMETRO_BALANCA_ITEM,
       PBI.detectar_porta_serial,
       PBI.IP,
       PBI.IP_PORTA,
       P.PORTA_LEITOR, P.TIPO_LEITOR, P.STRING_INICIO_LEITOR, P.STRING_FIM_LEITOR,
       P.BITS_SEGUNDOS_LEITOR, P.BITS_DADOS_LEITOR, P.BITS_PARADA_LEITOR, P.PARIDADE_LEITOR,
       P.CONTROLE_FLUXO_LEITOR, P.ENVIAR_FEEDBACK_LEITOR_SERIAL,
       P.ATIVA_LEITOR_2, P.PORTA_LEITOR_2, P.TIPO_LEITOR_2, P.STRING_INICIO_LEITOR_2, P.STRING_FIM_LEITOR_2,
       P.BITS_SEGUNDOS_LEITOR_2, P.BITS_DADOS_LEITOR_2, P.BITS_PARADA_LEITOR_2, P.PARIDADE_LEITOR_2,
       P.CONTROLE_FLUXO_LEITOR_2, P.ENV_FEEDBACK_LEITOR_SERIAL_2, P.TAMANHO_STRING_LEITOR_2,
       P.PORTA_LEITOR_PH, P.TIPO_LEITOR_PH, P.BITS_SEGUNDOS_LEITOR_PH, P.BITS_DADOS_LEITOR_PH,
       P.BITS_PARADA_LEITOR_PH, P.PARIDADE_LEITOR_PH, P.CONTROLE_FLUXO_LEITOR_PH, P.UTILIZA_LEITOR_PH,
       P.STRING_INICIO_LEITOR_PH, P.STRING_FIM_LEITOR_PH, P.TAMANHO_MEDICAO_PH, P.POSICAO_INICIO_MEDICAO_PH,
       P.NUMERO_DECIMAIS_MEDICAO_PH, P.TAMANHO_STRING_LEITOR_PH,
       P.USA_SPOOL_IMPRESSAO_ETIQUETA, P.TERMINAL_SEM_PORTA_SERIAL, P.UTILIZA_RFID,
       P.EQUIP_CLAS_UTILIZA, P.EQUIP_CLAS_CONFIRMACAO_AUTO, P.EQUIP_CLAS_CARC_INI_STR, P.EQUIP_CLAS_CARC_FIM_STR,
       P.EQUIP_CLAS_PORTA, P.EQUIP_CLAS_BITS_SEGUNDOS, P.EQUIP_CLAS_BITS_DADOS, P.EQUIP_CLAS_BITS_PARADA,
       P.EQUIP_CLAS_PARIDADE, P.EQUIP_CLAS_CONTROLE_FLUXO, P.EQUIP_CLAS_INICIO_TOUCINHO,
       P.EQUIP_CLAS_TAMANHO_TOUCINHO, P.EQUIP_CLAS_INICIO_LOMBO, P.EQUIP_CLAS_TAMANHO_LOMBO,
       P.EQUIP_CLAS_INICIO_PCM, P.EQUIP_CLAS_TAMANHO_PCM,
       P.TROCAR_PROD_BALANCA_ZERADA, P.PORTA_IMPRESSORA_1, P.PORTA_IMPRESSORA_2, P.TERMINAL_DIF,
       P.UTILIZA_ESTABILIZACAO_BALANCAO, P.ID_PARAMETRO_BALANCA
  FROM tavro_pcp.PARAMETRO_BALANCA P
  LEFT JOIN tavro_pcp.PARAMETRO_BALANCA_ITEM PBI ON P.ID_PARAMETRO_BALANCA = PBI.ID_PARAMETRO_BALANCA
  LEFT JOIN tavro_pcp.BALANCA B ON PBI.ID_BALANCA = B.ID_BALANCA
 WHERE P.ESTACAO = :NOME_ESTACAO
   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND ((:ITEM_BALANCA <> 0 AND PBI.ID_PARAMETRO_BALANCA_ITEM = :ITEM_BALANCA)
        OR (:ITEM_BALANCA = 0 AND COALESCE(PBI.PADRAO,1) = 1))
)SQL";
}  // namespace

// Copies one row into the structure, with NULLs turned into 0 or empty text on the way. Pass 0 as
// itemBalanca for the terminal's default scale.
TParametrizacaoPeriferico CarregaParametrizacaoPeriferico(int codigoEmpresa,
                                                          const QString& nomeEstacao,
                                                          int itemBalanca) {
    TParametrizacaoPeriferico p;
    // The item asked for, else the terminal's default one.
    auto r = doca::ConnectionOf(doca::kDataBase)
                 .exec(kSqlParametrizacao, {{"NOME_ESTACAO", nomeEstacao},
                                            {"CODIGO_EMPRESA", codigoEmpresa},
                                            {"ITEM_BALANCA", itemBalanca}});
    // Without a row the structure goes back as constructed; Parametrizado is set only further
    // down, and the port functions test it.
    if (r.rows() == 0) return p;
    auto v = [&](const char* column) { return r.value(0, QString::fromLatin1(column)); };
    // One-letter readers keep the long list below readable: i for integers, s for text, u for
    // upper-case text, f for reals and si for 16-bit integers.
    auto i = [&](const char* c) { return inteiro(v(c)); };
    auto s = [&](const char* c) { return texto(v(c)); };
    auto u = [&](const char* c) { return texto(v(c)).toUpper(); };
    auto f = [&](const char* c) { return real(v(c)); };
    auto si = [&](const char* c) { return qint16(inteiro(v(c))); };
    // A device's serial columns: the same names with the device's suffix.
    auto serial = [&](const std::string& sufixo) {
        // Returns a temporary string; it lives until the end of the return statement below, so the
        // c_str() pointers are still good when the columns are read.
        const auto c = [&](const char* nome) { return nome + sufixo; };
        return std::tuple(i(c("BITS_SEGUNDOS").c_str()), i(c("BITS_DADOS").c_str()),
                          f(c("BITS_PARADA").c_str()), ParidadeDeTexto(s(c("PARIDADE").c_str())),
                          ControleFluxoDeTexto(s(c("CONTROLE_FLUXO").c_str())));
    };

    // From here on the port functions use these values instead of the INI file.
    p.Parametrizado = true;
    p.ArmazenaBuffer = i("ARMAZENA_BUFFER") == 1;
    p.Balanca = u("NOME_MODELO_BALANCA");
    p.TipoRotinaBalanca = u("ROTINA");
    p.PortaComunicacao = u("PORTA");
    p.TempoEspera = i("SLEEP");
    // Only the first character counts; an empty column leaves an empty string.
    p.CaracterEstab = s("CARACTER_ESTAB").left(1);
    p.CaracterOsc = s("CARACTER_ZERADA").left(1);
    p.MascaraStringPeso = s("MASCARA_STRING_PESO");
    p.UtilizaEstabilizacaoBalanca = i("UTILIZA_ESTABILIZACAO_BALANCA");
    p.UtilizaEstabilizacaoBalancao = i("UTILIZA_ESTABILIZACAO_BALANCAO");
    p.TamanhoBuffer = i("TAMANHO_BUFFER");
    p.TamanhoString = i("TAMANHO_STRING");
    p.NumeroDecimais = i("NUMERO_DECIMAIS");
    p.CaracterInicio = i("INICIO_STRING");
    p.CaracterFim = i("FIM_STRING");
    p.PosicoesInicioPeso = i("POSICOES_PESO");
    p.PosicoesInicioEstab = i("POSICOES_ESTAB");
    p.QuantidadeVerificacaoPeso = i("QUANTIDADE_VERIFICACAO_PESO");
    p.VariacaoVerificacaoPeso = i("VARIACAO_VERIFICACAO_PESO");
    // The targets must stand in the order of the tuple built by serial: rate, data bits, stop
    // bits, parity, flow control. The first two are both integers, so swapping them would still
    // compile.
    std::tie(p.BitsSegundos, p.BitsDados, p.BitsParada, p.Paridade, p.ControleFluxo) = serial("");
    p.IntervaloPeso = i("INTERVALO_PESO");
    p.PortaComunicacaoLeitor = u("PORTA_LEITOR");
    p.TipoLeitor = s("TIPO_LEITOR");
    p.StringInicioLeitor = s("STRING_INICIO_LEITOR");
    p.StringFimLeitor = s("STRING_FIM_LEITOR");
    std::tie(p.BitsSegundosLeitor, p.BitsDadosLeitor, p.BitsParadaLeitor, p.ParidadeLeitor,
             p.ControleFluxoLeitor) = serial("_LEITOR");
    p.EnviarFeedBackLeitorSerial = i("ENVIAR_FEEDBACK_LEITOR_SERIAL");
    p.FormaEnvioPeso = i("FORMA_ENVIO_PESO");
    p.PosicaoInicioIndicadorPesagem = i("POSICAO_INICIO_SEQ_PESAGEM");
    p.TamanhoIndicadorPesagem = i("TAMANHO_SEQ_PESAGEM");
    p.AtivaLeitor2 = i("ATIVA_LEITOR_2");
    p.PortaComunicacaoLeitor2 = u("PORTA_LEITOR_2");
    p.TipoLeitor2 = s("TIPO_LEITOR_2");
    p.StringInicioLeitor2 = s("STRING_INICIO_LEITOR_2");
    p.StringFimLeitor2 = s("STRING_FIM_LEITOR_2");
    // The suffix gives BITS_SEGUNDOS_LEITOR_2 and its companions, so a new device needs columns
    // named in the same way.
    std::tie(p.BitsSegundosLeitor2, p.BitsDadosLeitor2, p.BitsParadaLeitor2, p.ParidadeLeitor2,
             p.ControleFluxoLeitor2) = serial("_LEITOR_2");
    p.EnviarFeedBackLeitorSerial2 = i("ENV_FEEDBACK_LEITOR_SERIAL_2");
    p.PortaComunicacaoLeitorPH = u("PORTA_LEITOR_PH");
    p.TipoLeitorPH = s("TIPO_LEITOR_PH");
    std::tie(p.BitsSegundosLeitorPH, p.BitsDadosLeitorPH, p.BitsParadaLeitorPH, p.ParidadeLeitorPH,
             p.ControleFluxoLeitorPH) = serial("_LEITOR_PH");
    p.TerminalPossuiLeitorPH = i("UTILIZA_LEITOR_PH");
    p.StringInicioLeitorPH = s("STRING_INICIO_LEITOR_PH");
    p.StringFimLeitorPH = s("STRING_FIM_LEITOR_PH");
    p.TamanhoMedicaoPH = i("TAMANHO_MEDICAO_PH");
    p.PosicaoInicioMedicaoPH = i("POSICAO_INICIO_MEDICAO_PH");
    p.NumeroDecimaisMedicaoPH = i("NUMERO_DECIMAIS_MEDICAO_PH");
    p.UsaSpoolImpressaoEtiqueta = i("USA_SPOOL_IMPRESSAO_ETIQUETA") == 1;
    p.TerminalSemPortaSerial = i("TERMINAL_SEM_PORTA_SERIAL");
    p.utilizaRFID = i("UTILIZA_RFID");
    p.EquipClasConfirmacaoAuto = i("EQUIP_CLAS_CONFIRMACAO_AUTO") == 1;
    p.EquipClasCarcIniStr = s("EQUIP_CLAS_CARC_INI_STR");
    p.EquipClasCarcFimStr = s("EQUIP_CLAS_CARC_FIM_STR");
    p.EquipClasPortaComunicacao = u("EQUIP_CLAS_PORTA");
    // These columns carry a prefix instead of a suffix, so the serial helper cannot build their
    // names and they are read one by one.
    p.EquipClasBitsSegundos = i("EQUIP_CLAS_BITS_SEGUNDOS");
    p.EquipClasBitsDados = i("EQUIP_CLAS_BITS_DADOS");
    p.EquipClasBitsParada = i("EQUIP_CLAS_BITS_PARADA");
    p.EquipClasParidade = ParidadeDeTexto(s("EQUIP_CLAS_PARIDADE"));
    p.EquipClasControleFluxo = ControleFluxoDeTexto(s("EQUIP_CLAS_CONTROLE_FLUXO"));
    p.PosicaoInicialToucinho = si("EQUIP_CLAS_INICIO_TOUCINHO");
    p.TamanhoToucinho = si("EQUIP_CLAS_TAMANHO_TOUCINHO");
    p.PosicaoInicialLombo = si("EQUIP_CLAS_INICIO_LOMBO");
    p.TamanhoLombo = si("EQUIP_CLAS_TAMANHO_LOMBO");
    p.PosicaoCarneMagra = si("EQUIP_CLAS_INICIO_PCM");
    p.TamanhoCarneMagra = si("EQUIP_CLAS_TAMANHO_PCM");
    p.ComandoLeituraPrix = si("COMANDO_LEITURA_BALANCA");
    p.protocoloBalancaPrix = si("PROTOCOLO_CAPTURA_PESO");
    p.trocarProdBalancaZerada = si("TROCAR_PROD_BALANCA_ZERADA");
    // Same column as protocoloBalancaPrix above, so both fields agree after loading.
    p.protocoloCapturaPeso = si("PROTOCOLO_CAPTURA_PESO");
    p.portaImpressora1 = s("PORTA_IMPRESSORA_1");
    p.portaImpressora2 = s("PORTA_IMPRESSORA_2");
    p.balancaComunicacao = s("COMUNICACAO");
    p.balancaIP = s("IP");
    // Wraps above 32767: port 40000 is held as -25536, and the cast to quint16 in
    // ConfiguraPortaBalanca turns it back into 40000.
    p.balancaIpPorta = si("IP_PORTA");
    p.terminalDIF = si("TERMINAL_DIF");
    p.detectar_porta_serial = si("detectar_porta_serial");
    // Kept as a real number, and zero when the terminal has no scale item.
    p.id_parametro_balanca_item = real(v("ID_PARAMETRO_BALANCA_ITEM"));
    p.id_parametro_balanca = real(v("ID_PARAMETRO_BALANCA"));
    return p;
}

// ---------------------------------------------------------- serial settings

ConfiguracaoSerial ConfiguracaoSerialBalanca(const TParametrizacaoPeriferico& p) {
    // The values are matched by position, so this order must follow the fields of
    // ConfiguracaoSerial.
    return {p.BitsSegundos, p.BitsDados, p.BitsParada, p.Paridade, p.ControleFluxo};
}

ConfiguracaoSerial ConfiguracaoSerialLeitor(const TParametrizacaoPeriferico& p) {
    return {p.BitsSegundosLeitor, p.BitsDadosLeitor, p.BitsParadaLeitor, p.ParidadeLeitor,
            p.ControleFluxoLeitor};
}

// A rate outside the list or data bits outside 5 to 8 are skipped and the port keeps what it had,
// whereas stop bits are set on each call. listaBalanca chooses which list of rates is accepted.
void AplicaConfiguracaoSerial(QSerialPort* porta, const ConfiguracaoSerial& c, bool listaBalanca) {
    static const int balanca[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                  19200, 38400, 56000, 57600, 115200, 128000, 256000};
    // The reader's list is shorter: 115200 is applied to a scale but leaves a reader at its
    // previous rate.
    static const int leitor[] = {2400, 4800, 9600, 14400, 19200, 38400};
    const auto permitida = [&](int rate) {
        if (listaBalanca)
            return std::find(std::begin(balanca), std::end(balanca), rate) != std::end(balanca);
        return std::find(std::begin(leitor), std::end(leitor), rate) != std::end(leitor);
    };
    if (permitida(c.bitsSegundos)) porta->setBaudRate(c.bitsSegundos);
    if (c.bitsDados >= 5 && c.bitsDados <= 8)
        porta->setDataBits(QSerialPort::DataBits(c.bitsDados));
    // Zero and anything unlisted mean two stop bits: stored configurations rely on it.
    porta->setStopBits(c.bitsParada == 1.0   ? QSerialPort::OneStop
                       : c.bitsParada == 1.5 ? QSerialPort::OneAndHalfStop
                                             : QSerialPort::TwoStop);
    // Each value that ParidadeDeTexto can return has its case here; a new one needs a case too, or
    // the port would keep its earlier parity.
    switch (c.paridade) {
        case TParidadePeriferico::ppNenhum:
            porta->setParity(QSerialPort::NoParity);
            break;
        case TParidadePeriferico::ppPar:
            porta->setParity(QSerialPort::EvenParity);
            break;
        case TParidadePeriferico::ppImpar:
            porta->setParity(QSerialPort::OddParity);
            break;
        case TParidadePeriferico::ppMarca:
            porta->setParity(QSerialPort::MarkParity);
            break;
        case TParidadePeriferico::ppEspaco:
            porta->setParity(QSerialPort::SpaceParity);
            break;
    }
    switch (c.controleFluxo) {
        case TControleFluxo::cfNenhum:
            porta->setFlowControl(QSerialPort::NoFlowControl);
            break;
        case TControleFluxo::cfHardware:
            porta->setFlowControl(QSerialPort::HardwareControl);
            break;
        case TControleFluxo::cfSoftware:
            porta->setFlowControl(QSerialPort::SoftwareControl);
            break;
    }
}

// ------------------------------------------------------------ INI settings

namespace {
QString caminhoIni(const QString& diretorio, const QString& arquivo) {
    // A blank directory means the program's temporary one, which that call also creates; a
    // directory given by the caller is used as it is.
    QString dir = diretorio.trimmed().isEmpty() ? RetornaDiretorioTemporario() : diretorio;
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir + arquivo;
}
}  // namespace

void GravaConfiguracaoPorta(QObject* dispositivo, const QString& diretorio,
                            const QString& arquivo) {
    auto* porta = qobject_cast<QSerialPort*>(dispositivo);
    // Sockets and null have no serial settings, so nothing is written for them.
    if (!porta) return;
    try {
        QSettings ini(caminhoIni(diretorio, arquivo), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("ComPort"));
        // Saves the configured name, not the path. Loading sends it through setPortName again, so
        // COM3 is resolved with the overrides in force at that time.
        ini.setValue(QStringLiteral("Port"), doca::devices::portName(porta));
        ini.setValue(QStringLiteral("BaudRate"), porta->baudRate());
        // The enums are stored as their numbers, and CarregaConfiguracaoPorta casts the same
        // numbers back.
        ini.setValue(QStringLiteral("DataBits"), int(porta->dataBits()));
        ini.setValue(QStringLiteral("StopBits"), int(porta->stopBits()));
        ini.setValue(QStringLiteral("Parity"), int(porta->parity()));
        ini.setValue(QStringLiteral("FlowControl"), int(porta->flowControl()));
        ini.endGroup();
        ini.sync();
    } catch (...) {
        // A settings file that cannot be written must not stop the port.
    }
}

bool CarregaConfiguracaoPorta(QSerialPort* porta, const QString& diretorio,
                              const QString& arquivo) {
    const QString path = caminhoIni(diretorio, arquivo);
    // A missing file leaves the port untouched. True only means that the file was there, since
    // each key is optional.
    if (!QFile::exists(path)) return false;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("ComPort"));
    // A key that is absent keeps the port's present value; without this test a missing one would
    // be read as 0 or as an empty name.
    if (ini.contains(QStringLiteral("Port")))
        doca::devices::setPortName(porta, ini.value(QStringLiteral("Port")).toString());
    if (ini.contains(QStringLiteral("BaudRate")))
        porta->setBaudRate(ini.value(QStringLiteral("BaudRate")).toInt());
    if (ini.contains(QStringLiteral("DataBits")))
        porta->setDataBits(QSerialPort::DataBits(ini.value(QStringLiteral("DataBits")).toInt()));
    if (ini.contains(QStringLiteral("StopBits")))
        porta->setStopBits(QSerialPort::StopBits(ini.value(QStringLiteral("StopBits")).toInt()));
    if (ini.contains(QStringLiteral("Parity")))
        porta->setParity(QSerialPort::Parity(ini.value(QStringLiteral("Parity")).toInt()));
    if (ini.contains(QStringLiteral("FlowControl")))
        porta->setFlowControl(
            QSerialPort::FlowControl(ini.value(QStringLiteral("FlowControl")).toInt()));
    return true;
}

// ---------------------------------------------------------- open and close

bool PortaSerialDisponivel(const QString& nomePorta) {
    // Tests by really opening the port with an object of its own and closing it at once.
    // QSerialPort opens with exclusive access, so a port in use counts as unavailable, even when
    // this same program holds it.
    const auto tenta = [](const QString& nome) {
        QSerialPort p;
        p.setPortName(doca::devices::devicePath(nome));
        const bool ok = p.open(QIODevice::ReadWrite);
        if (ok) p.close();
        return ok;
    };
    if (nomePorta.trimmed().isEmpty()) return false;
    return tenta(nomePorta) || tenta(QStringLiteral("\\\\.\\") + nomePorta);
}

void FechaPortaDispositivo(QObject* dispositivo) {
    if (auto* porta = qobject_cast<QSerialPort*>(dispositivo)) {
        // Returning here also protects the INI file: a port that was never opened does not
        // overwrite the settings saved by the last one that was.
        if (!porta->isOpen()) return;
        GravaConfiguracaoPorta(porta, QString(), kPortIni);
        // Drops unread and unsent bytes; this works only while the port is open, so it comes
        // before close.
        porta->clear();
        porta->close();
    } else if (auto* socket = qobject_cast<QTcpSocket*>(dispositivo)) {
        // An idle socket has nothing to close.
        if (socket->state() == QAbstractSocket::UnconnectedState) return;
        // Ends the connection at once instead of waiting for unsent data as an orderly disconnect
        // would.
        socket->abort();
        socket->close();
    }
}

namespace {
bool abrePorta(QSerialPort* porta) {
    if (!porta->open(QIODevice::ReadWrite)) return false;
    // Throws away what the driver had already collected, so the first bytes read were received
    // after opening.
    porta->clear();
    return true;
}
}  // namespace

// For a serial port the result says whether it is open. For a socket it is false even when all
// goes well, because the connection is still being made; call AguardaConexaoBalanca to learn the
// outcome.
bool ConfiguraPortaBalanca(QObject* dispositivo, const TParametrizacaoPeriferico& p) {
    const QString dir = RetornaDiretorioTemporario();
    // Must come before the availability test, which would find the port busy if this device still
    // held it. It also saves the open port's settings, which the fallback below may load again.
    FechaPortaDispositivo(dispositivo);
    if (auto* porta = qobject_cast<QSerialPort*>(dispositivo)) {
        if (p.Parametrizado)
            AplicaConfiguracaoSerial(porta, ConfiguracaoSerialBalanca(p), true);
        else
            CarregaConfiguracaoPorta(porta, dir, kPortIni);
        // No port configured ends quietly, without a warning, though the serial settings have
        // already been applied.
        if (p.PortaComunicacao.isEmpty()) return false;
        if (!PortaSerialDisponivel(p.PortaComunicacao)) {
            advertencia(portaIndisponivel(QStringLiteral("Porta de Comunicação parametrizada"),
                                          p.PortaComunicacao));
            return false;
        }
        // Named only after the test passed, so a refused port does not change the name the device
        // carries.
        doca::devices::setPortName(porta, p.PortaComunicacao);
        return abrePorta(porta);
    }
    if (auto* socket = qobject_cast<QTcpSocket*>(dispositivo)) {
        socket->abort();
        // Events run during this pause, so the effects of the abort can settle before the new
        // connection starts.
        doca::devices::wait(250);
        // Read back by AguardaConexaoBalanca for its message.
        socket->setProperty(kHost, p.balancaIP);
        // The port column is a small integer; ports above 32767 come back negative.
        socket->setProperty(kPorta, int(quint16(p.balancaIpPorta)));
        // The owner's connected() handler runs once the scale answers.
        socket->connectToHost(p.balancaIP, quint16(p.balancaIpPorta));
        // connectToHost returns at once and normally leaves the socket looking up the host or
        // connecting; still unconnected here means the attempt has already failed.
        if (socket->state() == QAbstractSocket::UnconnectedState)
            advertencia(QStringLiteral("Não foi possível abrir a porta de comunicação \"") +
                        p.balancaIP + QLatin1Char(':') +
                        QString::number(quint16(p.balancaIpPorta)) + QLatin1Char('\r') +
                        socket->errorString());
        return false;
    }
    dispositivoDesconhecido();
    return false;
}

// Like the scale's function but for serial ports only, with the shorter list of rates. pacote may
// be null when the caller reads the port itself.
bool ConfiguraPortaLeitor(QObject* dispositivo, doca::PacketSplitter* pacote,
                          const TParametrizacaoPeriferico& p) {
    const QString dir = RetornaDiretorioTemporario();
    FechaPortaDispositivo(dispositivo);
    auto* porta = qobject_cast<QSerialPort*>(dispositivo);
    if (!porta) {
        dispositivoDesconhecido();
        return false;
    }
    QString nome = p.PortaComunicacaoLeitor;
    if (!p.Parametrizado) {
        CarregaConfiguracaoPorta(porta, dir, kPortIni);
        // Without parameters the port name comes from the INI file too, through the property that
        // the load has just set.
        nome = doca::devices::portName(porta);
    }
    if (!PortaSerialDisponivel(nome)) {
        advertencia(portaIndisponivel(QStringLiteral("Leitor Serial parametrizado"), nome));
        return false;
    }
    if (p.Parametrizado) AplicaConfiguracaoSerial(porta, ConfiguracaoSerialLeitor(p), false);
    doca::devices::setPortName(porta, nome);
    if (pacote) {
        // Bound before the port opens, so the splitter is listening when the first byte arrives;
        // setDevice also empties its buffer. With both texts empty and no size set, the splitter
        // passes on whatever arrives as one packet.
        pacote->setDevice(porta);
        pacote->setStartString(p.StringInicioLeitor);
        pacote->setStopString(p.StringFimLeitor);
    }
    return abrePorta(porta);
}

// Gives the connection started by ConfiguraPortaBalanca about 600 ms in two steps. The waits have
// to run events, because the socket's progress is driven by the event loop.
bool AguardaConexaoBalanca(QTcpSocket* socket) {
    doca::devices::wait(300);
    QCoreApplication::processEvents();
    doca::devices::wait(300);
    QCoreApplication::processEvents();
    if (socket->state() == QAbstractSocket::ConnectedState) return true;
    // Uses the host and port stored when the connection was started; the socket's own peer data is
    // only the fallback. The stored port is already unsigned, so the message shows 40000 and not a
    // negative number.
    const QVariant host = socket->property(kHost), porta = socket->property(kPorta);
    advertencia(QStringLiteral("Porta de Comunicação parametrizada \"") +
                (host.isValid() ? host.toString() : socket->peerName()) + QLatin1Char(':') +
                QString::number(porta.isValid() ? porta.toInt() : socket->peerPort()) +
                QStringLiteral("\" não existe ou está indisponível."));
    return false;
}

// ---------------------------------------------------------------- detection

QString TestaPortaSerial(QSerialPort* porta, const QString& nomePorta) {
    // The port may still be open from the previous test, and the new name takes effect only when
    // it is opened again.
    if (porta->isOpen()) porta->close();
    doca::devices::setPortName(porta, nomePorta);
    if (!porta->open(QIODevice::ReadWrite)) return QString();
    // Up to 31 waits of 4 ms, about 124 ms for a silent port; the first bytes end the test early.
    for (int i = 0; i < 31; ++i) {
        porta->waitForReadyRead(4);
        const QByteArray got = porta->read(1024);
        if (!got.isEmpty()) return doca::devices::bytesToText(got);
        // A timeout is the normal result of a silent wait and the loop goes on; another error,
        // such as a device that went away, makes further waiting useless.
        if (porta->error() != QSerialPort::NoError && porta->error() != QSerialPort::TimeoutError)
            return QString();
    }
    return QString();
}

// Tries the port's present name first and then COM1 to COM20, stopping at the first that sends
// something. The waits do not run the event loop: if all stay silent, 21 tests of about 124 ms
// hold the caller for some 2.6 seconds.
void DetectaPortaSerialBalanca(const TParametrizacaoPeriferico& p, QSerialPort* porta) {
    // Searches only when the item's setting is exactly 1.
    if (p.detectar_porta_serial != 1) return;
    if (!TestaPortaSerial(porta, doca::devices::portName(porta)).isEmpty()) return;
    for (int n = 1; n <= 20; ++n) {
        const QString nome = QStringLiteral("COM%1").arg(n);
        if (TestaPortaSerial(porta, nome).isEmpty()) continue;
        // The database is written only when the port found differs from the configured one. p is
        // constant, so the caller's copy keeps the old name until the parameters are loaded again.
        if (nome != p.PortaComunicacao) GravaPortaSerialBalanca(p, nome);
        return;
    }
    Dialogs::messageDlg(
        QStringLiteral("Atenção! Balança não localizada! Verifique se a Balança está ligada e "
                       "conectada na Estação de Trabalho!!"),
        MsgDlgType::Warning, MsgDlgButtons::Ok);
}

// Stores the port in the scale item p was loaded from. A blank name is ignored, so it cannot erase
// the configured port.
void GravaPortaSerialBalanca(const TParametrizacaoPeriferico& p, const QString& nomePorta) {
    if (nomePorta.trimmed().isEmpty()) return;
    doca::ConnectionOf(QStringLiteral("data_base"))
        .exec(R"SQL(
            CALL tavro_pcp.pkg_parametro_balanca_item__setar_porta_serial_balanca(
                     :p_id_parametro_balanca_item, :p_porta)
        )SQL",
              {{"p_id_parametro_balanca_item", p.id_parametro_balanca_item.toDouble()},
               {"p_porta", nomePorta}});
}

// --------------------------------------------------------------------- text

QString RetornaDiretorioTemporario() {
    QString dir = QDir::tempPath();
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    dir += QStringLiteral("CORVINTA/");
    QDir().mkpath(dir);
    return dir;
}
