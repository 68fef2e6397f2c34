// Opening, reading, probing and closing real pseudo-terminal ports and
// loopback sockets, with the device emulators at the other end.
#include <QFile>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>

#include "Emulators.h"
#include "devices/PacketSplitter.h"
#include "devices/Rotinas.h"
#include "devices/U_RotinaBalanca.h"
#include "support/DbTest.h"

namespace doca::test {
namespace {

// Runs the port routines against emulated scales and readers on pseudo-terminals and loopback
// sockets. Each serial test maps a COM name to an emulator's path with setPortOverride, so the
// code under test works with ordinary port names while real bytes flow through a QSerialPort into
// a PacketSplitter. Failures are observed through the recorded dialogs as well as the return
// values. Portas needs no database; Deteccao does, because detection writes the port it finds to
// the item row. Overrides are shared by the whole process, so both fixtures clear them on
// teardown.
const QString kAdvertencia = QString::fromUtf8(".:: Advertência ::.");

// Smallest configuration for a serial scale. The 19200 differs from the 9600 used for the reader,
// so a test can tell which settings reached the port. An empty name is allowed and gives a
// configuration without a scale port.
TParametrizacaoPeriferico balancaSerial(const QString& porta) {
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.PortaComunicacao = porta;
    p.BitsSegundos = 19200;
    p.BitsDados = 8;
    p.BitsParada = 1;
    p.balancaComunicacao = "S";
    return p;
}

class Portas : public ::testing::Test {
protected:
    void TearDown() override { devices::clearPortOverrides(); }
    // The scale's frames, STX to ETX, as the splitter hands them over.
    static void quadrosBalanca(PacketSplitter& pacote, QSerialPort& porta) {
        // Start and stop characters stay in the packet, so positions inside it count the STX as
        // character 1. The weight positions in the request test depend on this.
        pacote.setStartString(QString(QChar(2)));
        pacote.setStopString(QString(QChar(3)));
        pacote.setIncludeStrings(true);
        pacote.setDevice(&porta);
    }
    Responder dialogs;
    TempDirGuard tmp;
};

TEST_F(Portas, ScaleOnPseudoTerminalOpensReadsClosesAndKeepsItsSettings) {
    // The override can be set only once the emulator runs, because its path is not known before.
    Emulator balanca("doca-scale", {"--interval", "20"});
    ASSERT_TRUE(balanca.ok());
    devices::setPortOverride("COM9", balanca.path());

    QSerialPort porta;
    PacketSplitter pacote;
    quadrosBalanca(pacote, porta);
    QStringList pacotes;
    QObject::connect(&pacote, &PacketSplitter::Packet, [&](const QString& s) { pacotes << s; });

    ASSERT_TRUE(ConfiguraPortaBalanca(&porta, balancaSerial("COM9")));
    EXPECT_TRUE(porta.isOpen());
    EXPECT_EQ(porta.baudRate(), 19200);
    ASSERT_TRUE(waitFor([&] { return pacotes.size() >= 3; }));
    // A frame is nine characters: STX, S or M, six digits and ETX. Requiring a full match also
    // catches packets that were cut or joined.
    static const QRegularExpression frame("^\\x02[SM]\\d{6}\\x03$");
    for (const auto& s : pacotes) EXPECT_TRUE(frame.match(s).hasMatch()) << s.toStdString();
    EXPECT_TRUE(dialogs.seen().empty());

    // Closing has to come before the reader opens below: it leaves the settings in PORT.INI, and
    // it releases the device, which would otherwise count as busy.
    FechaPortaDispositivo(&porta);
    EXPECT_FALSE(porta.isOpen());
    const QString ini = RetornaDiretorioTemporario() + "PORT.INI";
    ASSERT_TRUE(QFile::exists(ini));

    // Without a configuration the reader takes the port and settings saved on close.
    QSerialPort leitor;
    // Nothing is filled in here, so COM9 and 19200 on the reader can only come from the scale's
    // saved settings.
    TParametrizacaoPeriferico semParametro;
    PacketSplitter pacoteLeitor;
    ASSERT_TRUE(ConfiguraPortaLeitor(&leitor, &pacoteLeitor, semParametro));
    EXPECT_EQ(devices::portName(&leitor), "COM9");
    EXPECT_EQ(leitor.baudRate(), 19200);
    FechaPortaDispositivo(&leitor);
}

TEST_F(Portas, RequestDrivenScaleAnswersEachRequestWithAReading) {
    Emulator balanca("doca-scale",
                     {"--request", "5", "--weights", "8.500", "--moving", "0", "--empty", "0"});
    ASSERT_TRUE(balanca.ok());
    devices::setPortOverride("COM9", balanca.path());
    QSerialPort porta;
    PacketSplitter pacote;
    quadrosBalanca(pacote, porta);
    TBalanca leitura;
    // With the STX as character 1, a stable 8.5 kg arrives as STX, S, 008500, ETX. Character 2 is
    // the stability mark, characters 3 to 8 are the weight, and three decimals turn 008500 into
    // 8.500.
    leitura.setPosicaoCaracterEstabilizacao(2);
    leitura.setCaracterPesoEstavel("S");
    leitura.setPosicaoInicioPeso(3);
    leitura.setTamanhoPeso(6);
    leitura.setCasasDecimaisPeso(3);
    leitura.setUtilizaEstabilizacaoBalanca(1);
    int pacotes = 0;
    QObject::connect(&pacote, &PacketSplitter::Packet, [&](const QString& s) {
        ++pacotes;
        leitura.processarString(s);
    });
    ASSERT_TRUE(ConfiguraPortaBalanca(&porta, balancaSerial("COM9")));
    // The condition never holds, so the wait runs to its limit while events are still handled; a
    // scale that sent unasked would raise the count.
    waitFor([] { return false; }, 200);
    EXPECT_EQ(pacotes, 0);  // silent until asked
    // The byte has to equal the emulator's --request value, 5; one request is expected to bring
    // one packet.
    porta.write(QByteArray(1, char(5)));
    ASSERT_TRUE(waitFor([&] { return pacotes == 1; }));
    EXPECT_DOUBLE_EQ(double(leitura.Peso()), 8.5);
    EXPECT_TRUE(leitura.PesoEstavel());
    FechaPortaDispositivo(&porta);
}

TEST_F(Portas, BusyMissingAndUnknownDevicesAreReported) {
    Emulator balanca("doca-scale", {"--interval", "50"});
    ASSERT_TRUE(balanca.ok());
    devices::setPortOverride("COM9", balanca.path());
    devices::setPortOverride("COM8", "/nonexistent/tty8");

    QSerialPort dono;
    // The name goes through the devices helper so that COM9 resolves to the emulator's path.
    // QSerialPort opens exclusively, so while this port is open others find COM9 unavailable.
    devices::setPortName(&dono, "COM9");
    ASSERT_TRUE(dono.open(QIODevice::ReadWrite));
    EXPECT_FALSE(PortaSerialDisponivel("COM9"));

    QSerialPort porta;
    EXPECT_FALSE(ConfiguraPortaBalanca(&porta, balancaSerial("COM9")));
    // A count of one also shows that the availability check above raised no dialog of its own.
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].caption, kAdvertencia);
    EXPECT_EQ(dialogs.seen()[0].type, MsgDlgType::Warning);
    EXPECT_EQ(dialogs.lastText(),
              QString::fromUtf8(
                  "Porta de Comunicação parametrizada \"COM9\" não existe ou está indisponível."));
    dono.close();
    EXPECT_TRUE(PortaSerialDisponivel("COM9"));

    // The scale port is empty and only the reader port is set, so the message must come from the
    // reader's branch, with its own wording.
    auto leitorParam = balancaSerial("");
    leitorParam.PortaComunicacaoLeitor = "COM8";
    EXPECT_FALSE(ConfiguraPortaLeitor(&porta, nullptr, leitorParam));
    EXPECT_EQ(
        dialogs.lastText(),
        QString::fromUtf8("Leitor Serial parametrizado \"COM8\" não existe ou está indisponível."));

    // An empty scale port is not an error.
    const auto antes = dialogs.seen().size();
    // False here means "nothing to open", not a failure, so a caller cannot treat every false as
    // an error already shown to the user.
    EXPECT_FALSE(ConfiguraPortaBalanca(&porta, balancaSerial("")));
    EXPECT_EQ(dialogs.seen().size(), antes);

    // The routines accept any QObject and find out its kind at run time; a plain one is neither a
    // serial port nor a socket. Each of the two calls adds one dialog, hence antes + 2.
    QObject outro;
    EXPECT_FALSE(ConfiguraPortaBalanca(&outro, balancaSerial("COM9")));
    EXPECT_EQ(
        dialogs.lastText(),
        QString::fromUtf8("Dispositivo desconhecido.\rEntre em contato com o suporte técnico!"));
    EXPECT_FALSE(ConfiguraPortaLeitor(&outro, nullptr, leitorParam));
    EXPECT_EQ(dialogs.seen().size(), antes + 2);
}

TEST_F(Portas, SerialReaderDeliversOneLabelPerPacket) {
    Emulator leitor("doca-barcode-reader", {"--labels", "17890001234501,27890005432102", "--prefix",
                                            "<", "--interval", "30", "--settle", "150"});
    ASSERT_TRUE(leitor.ok());
    devices::setPortOverride("COM4", leitor.path());

    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.PortaComunicacaoLeitor = "COM4";
    p.BitsSegundosLeitor = 9600;
    p.BitsDadosLeitor = 8;
    p.BitsParadaLeitor = 1;
    // Unlike the scale tests, nothing is set on the splitter here: ConfiguraPortaLeitor copies the
    // start string from these parameters, as the check after opening shows.
    p.StringInicioLeitor = "<";
    p.StringFimLeitor = "\r\n";
    QSerialPort porta;
    PacketSplitter pacote;
    QStringList lidos;
    QObject::connect(&pacote, &PacketSplitter::Packet, [&](const QString& s) { lidos << s; });
    ASSERT_TRUE(ConfiguraPortaLeitor(&porta, &pacote, p));
    EXPECT_EQ(pacote.startString(), "<");
    EXPECT_EQ(porta.baudRate(), 9600);
    ASSERT_TRUE(waitFor([&] { return lidos.size() >= 2; }));
    // Labels arrive without the "<" and the line end, in the order sent, and the exact comparison
    // also rejects a third or repeated packet.
    EXPECT_EQ(lidos, QStringList({"17890001234501", "27890005432102"}));
    FechaPortaDispositivo(&porta);
}

TEST_F(Portas, NetworkScaleConnectsOrIsReported) {
    Emulator balanca("doca-scale", {"--tcp", "0", "--interval", "20"});
    ASSERT_TRUE(balanca.ok());
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.balancaComunicacao = "I";
    p.balancaIP = "127.0.0.1";
    // The field is a signed 16-bit number, so a port above 32767 is stored as negative: 40000
    // becomes -25536. The connecting code has to turn it back into an unsigned port.
    p.balancaIpPorta = qint16(balanca.port());

    QTcpSocket socket;
    int conectou = 0;
    QObject::connect(&socket, &QTcpSocket::connected, [&] { ++conectou; });
    // For a socket, false only says that the connection is not up yet. AguardaConexaoBalanca gives
    // the real outcome, so the two calls belong together and in this order.
    EXPECT_FALSE(ConfiguraPortaBalanca(&socket, p));  // the caller waits for the connection
    EXPECT_TRUE(AguardaConexaoBalanca(&socket));
    EXPECT_EQ(conectou, 1);
    ASSERT_TRUE(waitFor([&] { return socket.bytesAvailable() > 0; }));
    EXPECT_TRUE(dialogs.seen().empty());
    FechaPortaDispositivo(&socket);
    EXPECT_EQ(socket.state(), QAbstractSocket::UnconnectedState);

    // Nobody listening on a port that was just freed.
    quint16 livre = 0;
    {
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost));
        livre = s.serverPort();
    }
    p.balancaIpPorta = qint16(livre);
    EXPECT_FALSE(ConfiguraPortaBalanca(&socket, p));
    EXPECT_FALSE(AguardaConexaoBalanca(&socket));
    // The text is built from the unsigned number, so a port stored as negative must still be shown
    // as, say, 40000 and not -25536.
    EXPECT_EQ(dialogs.lastText(),
              QString::fromUtf8("Porta de Comunicação parametrizada \"127.0.0.1:%1\" não existe "
                                "ou está indisponível.")
                  .arg(livre));
    EXPECT_EQ(dialogs.seen().back().caption, kAdvertencia);
}

class Deteccao : public DbTest {
protected:
    // This replaces the base class method, so DbTest::TearDown has to be called explicitly for its
    // own cleanup to run.
    void TearDown() override {
        devices::clearPortOverrides();
        DbTest::TearDown();
    }
    TempDirGuard tmp;
};

TEST_F(Deteccao, FindsTheScaleAndStoresOnlyAChangedPort) {
    Emulator balanca("doca-scale", {"--interval", "10"});
    ASSERT_TRUE(balanca.ok());
    // Pointing all twenty names at missing paths keeps detection away from real serial ports on
    // the machine. The COM3 override must follow the loop, which would otherwise overwrite it.
    for (int n = 1; n <= 20; ++n)
        devices::setPortOverride(QString("COM%1").arg(n), QString("/nonexistent/tty%1").arg(n));
    devices::setPortOverride("COM3", balanca.path());
    const auto par =
        sql("INSERT INTO tavro_pcp.parametro_balanca (estacao, codigo_empresa) VALUES ('DET', 1) "
            "RETURNING id_parametro_balanca")
            .value(0, 0);
    const auto item =
        sql("INSERT INTO tavro_pcp.parametro_balanca_item (id_parametro_balanca, padrao, porta, "
            "detectar_porta_serial) VALUES (:p, 1, 'COM1', 1) RETURNING id_parametro_balanca_item",
            {{"p", par}})
            .value(0, 0);
    // Queries the row on each call, so a check sees what is stored and not the copy loaded into p.
    const auto portaGravada = [&] {
        return scalar(
            "SELECT porta FROM tavro_pcp.parametro_balanca_item WHERE id_parametro_balanca_item = "
            ":i",
            {{"i", item}});
    };

    auto p = CarregaParametrizacaoPeriferico(1, "DET");
    QSerialPort porta;
    // The component starts on COM1, which leads nowhere, so detection has to move on to COM3. It
    // then leaves the component open under the new name, ready for use.
    devices::setPortName(&porta, "COM1");
    DetectaPortaSerialBalanca(p, &porta);
    EXPECT_EQ(portaGravada(), "COM3");
    EXPECT_TRUE(porta.isOpen());
    EXPECT_EQ(devices::portName(&porta), "COM3");
    EXPECT_TRUE(dialogs->seen().empty());

    // The scale answers on the component's port: nothing is stored.
    sql("UPDATE tavro_pcp.parametro_balanca_item SET porta = 'COM1'");
    p = CarregaParametrizacaoPeriferico(1, "DET");
    DetectaPortaSerialBalanca(p, &porta);
    EXPECT_EQ(portaGravada(), "COM1");

    // Detection switched off: nothing probed.
    porta.close();
    p.detectar_porta_serial = 0;
    DetectaPortaSerialBalanca(p, &porta);
    EXPECT_FALSE(porta.isOpen());

    // No scale anywhere.
    p.detectar_porta_serial = 1;
    // The emulator still runs, but no COM name leads to it any more, so the search fails on every
    // port.
    devices::setPortOverride("COM3", "/nonexistent/tty3");
    DetectaPortaSerialBalanca(p, &porta);
    EXPECT_EQ(portaGravada(), "COM1");
    // A count of one covers the earlier runs as well: the three detections before this one raised
    // no dialog. The failed search also leaves the stored port untouched.
    ASSERT_EQ(dialogs->seen().size(), 1u);
    EXPECT_EQ(dialogs->lastText(),
              QString::fromUtf8("Atenção! Balança não localizada! Verifique se a Balança está "
                                "ligada e conectada na Estação de Trabalho!!"));
    EXPECT_EQ(dialogs->seen()[0].type, MsgDlgType::Warning);
}

}  // namespace
}  // namespace doca::test
