// Scale models: each preset's frames read by table under three locales,
// whole, split and joined; every model against the scale emulator on a
// pseudo-terminal and on loopback, byte for byte; detection picking each
// model among all of them without ever sending a tare or zero command;
// and the shipped table agreeing with the presets the code knows.
#include <QFile>
#include <QLocale>
#include <QSerialPort>
#include <QTcpSocket>
#include <clocale>

#include "Emulators.h"
#include "devices/ModelosBalanca.h"
#include "support/DbTest.h"

namespace doca::test {
namespace {

// Checks the scale models from raw bytes to finished reading. casos() lists frames as a scale
// sends them, le() cuts them with TMontadorQuadros and reads them with LeQuadro, and estadoDe()
// folds the flags of a reading into one state to compare. The emulator tests take their bytes from
// a child process instead, through leDoDispositivo(), over a pseudo-terminal or loopback.
// Detection is judged by the model picked, the commands it reports and the bytes the emulator
// logged. The last test compares the database rows with the built-in presets, then sets and clears
// the model of one scale item.
enum class E { Estavel, Movimento, Negativo, Sobrecarga, SoStatus, Erro, Invalido };

// The order of the tests is the ranking when several flags are set: overload hides motion, and
// motion hides a negative weight. A frame with only a negative marker, such as "NNNNN", therefore
// has to be read as stable to end as Negativo. SoStatus is a valid, stable reading that carries no
// weight.
E estadoDe(const TLeituraPreset& l) {
    if (!l.valida) return E::Invalido;
    if (l.erro) return E::Erro;
    if (l.sobrecarga) return E::Sobrecarga;
    if (!l.estavel) return E::Movimento;
    if (l.negativo) return E::Negativo;
    return l.temPeso ? E::Estavel : E::SoStatus;
}

// The names stand in the order of the enumerators, which index the array; a new state needs its
// name at the same place. Comparing names rather than numbers makes a failed check readable.
const char* nome(E e) {
    static const char* n[] = {"Estavel",  "Movimento", "Negativo", "Sobrecarga",
                              "SoStatus", "Erro",      "Invalido"};
    return n[int(e)];
}

struct Caso {
    const char* modelo;
    QByteArray bytes;  // as the scale sends them, delimiters included
    E estado;
    // Zero for frames that carry only a status; not looked at when the state is Invalido.
    double peso;
};

// The length comes from the terminating zero, so a frame holding a zero byte cannot be written
// this way.
QByteArray b(const char* s) {
    return QByteArray(s);
}
// Kept apart from the text in casos(): written in one literal, "\x0212340" would be read as a
// single hex escape.
const QByteArray STX(1, '\x02'), ETX(1, '\x03'), CR("\r"), CRLF("\r\n");

// P03: status words, weight, tare, CR and a checksum.
QByteArray p03(char swa, char swb, const char* peso, const char* tara = "000000") {
    // The third status byte is a fixed blank; `peso` and `tara` are six digits each, without a
    // separator.
    QByteArray f = STX + swa + swb + ' ' + peso + tara + CR;
    int soma = 0;
    for (char c : f) soma += (unsigned char)c;
    // The last byte brings the low seven bits of the whole sum, STX to CR included, to zero. For a
    // sum of 1000 it is 24, as 1024 is a multiple of 128.
    return f + char((-soma) & 0x7F);
}

// Rows of one model are also joined in this order by the split-and-joined test, which leaves out
// the Invalido ones. The P03 weights follow from the low three bits of the first status byte less
// two: 0x2D gives 5, so three decimals and "012340" is 12.34; 0x2B gives 3, so one decimal and
// "001234" is 123.4; 0x28 gives 0, so two zeros are added and "000123" is 12300.
std::vector<Caso> casos() {
    return {
        {"TOLEDO_PRIX", STX + "12340" + ETX, E::Estavel, 12.34},
        {"TOLEDO_PRIX", STX + "00500" + ETX, E::Estavel, 0.5},
        {"TOLEDO_PRIX", STX + "IIIII" + ETX, E::Movimento, 0},
        {"TOLEDO_PRIX", STX + "NNNNN" + ETX, E::Negativo, 0},
        {"TOLEDO_PRIX", STX + "SSSSS" + ETX, E::Sobrecarga, 0},
        {"TOLEDO_PRIX", STX + "1234" + ETX, E::Invalido, 0},   // short
        {"TOLEDO_PRIX", STX + "12a40" + ETX, E::Invalido, 0},  // not a weight
        // A: three decimals; B: kg, then motion, negative, out of range,
        // not zeroed since power-up.
        {"TOLEDO_P03", p03(0x2D, 0x30, "012340"), E::Estavel, 12.34},
        {"TOLEDO_P03", p03(0x2B, 0x30, "001234"), E::Estavel, 123.4},  // one decimal
        {"TOLEDO_P03", p03(0x28, 0x30, "000123"), E::Estavel, 12300},  // two implied zeros
        {"TOLEDO_P03", p03(0x2D, 0x38, "012340"), E::Movimento, 12.34},
        {"TOLEDO_P03", p03(0x2D, 0x32, "000500"), E::Negativo, -0.5},
        {"TOLEDO_P03", p03(0x2D, 0x34, "999999"), E::Sobrecarga, 999.999},
        {"TOLEDO_P03", p03(0x2D, 0x70, "012340"), E::Movimento, 12.34},
        {"TOLEDO_P03", p03(char(0xAD), char(0xB0), "012340"), E::Estavel, 12.34},  // parity bit
        {"TOLEDO_8217", STX + "12.340" + CR, E::Estavel, 12.34},
        {"TOLEDO_8217", STX + "01.234N" + CR, E::Estavel, 1.234},
        {"TOLEDO_8217", STX + "?A" + CR, E::Movimento, 0},
        {"TOLEDO_8217", STX + "?B" + CR, E::Sobrecarga, 0},
        {"TOLEDO_8217", STX + "?D" + CR, E::Negativo, 0},
        {"FILIZOLA", STX + "012340" + ETX, E::Estavel, 12.34},
        {"FILIZOLA", STX + "12,340" + ETX, E::Estavel, 12.34},
        {"FILIZOLA", STX + "12.340" + ETX, E::Estavel, 12.34},
        {"FILIZOLA", STX + "IIIIII" + ETX, E::Movimento, 0},
        {"FILIZOLA", STX + "NNNNNN" + ETX, E::Negativo, 0},
        {"URANO", b("PESO:   5,10kg *") + CRLF, E::Estavel, 5.1},
        {"URANO", b("PESO:   5.10kg *") + CRLF, E::Estavel, 5.1},
        {"URANO", b("PESO:   5,10kg") + CRLF, E::Movimento, 5.1},
        {"URANO", b("PESO:  -0,50kg *") + CRLF, E::Negativo, -0.5},
        {"URANO", b("PESO:  -----kg") + CRLF, E::Sobrecarga, 0},
        {"URANO", b("TARA:   5,10kg *") + CRLF, E::Invalido, 0},
        {"ALFA", STX + "+12.340E" + ETX, E::Estavel, 12.34},
        {"ALFA", STX + "+12.340I" + ETX, E::Movimento, 12.34},
        {"ALFA", STX + "-00.500E" + ETX, E::Negativo, -0.5},
        {"ALFA", STX + "+99.999S" + ETX, E::Sobrecarga, 99.999},
        {"DIGITRON", STX + "E001234" + ETX, E::Estavel, 12.34},
        {"DIGITRON", STX + "I001234" + ETX, E::Movimento, 12.34},
        {"DIGITRON", STX + "N000050" + ETX, E::Negativo, -0.5},
        {"DIGITRON", STX + "S999999" + ETX, E::Sobrecarga, 9999.99},
        {"MT_SICS", b("S S      12.345 kg") + CRLF, E::Estavel, 12.345},
        {"MT_SICS", b("S D      12.345 kg") + CRLF, E::Movimento, 12.345},
        {"MT_SICS", b("S S      -0.500 kg") + CRLF, E::Negativo, -0.5},
        {"MT_SICS", b("S +") + CRLF, E::Sobrecarga, 0},
        {"MT_SICS", b("S -") + CRLF, E::Negativo, 0},
        {"MT_SICS", b("ES") + CRLF, E::Erro, 0},
        {"MT_SICS", b("EL") + CRLF, E::Erro, 0},
    };
}

// Runs the assembler over the bytes and reads every frame it cuts.
std::vector<TLeituraPreset> le(const TModeloPreset& m, const QList<QByteArray>& leituras) {
    // One assembler serves all the reads, so a frame begun in one is finished by the next. Frames
    // that LeQuadro refuses are kept in the result too, with `valida` false, and the caller has to
    // look at that flag.
    TMontadorQuadros montador(m);
    std::vector<TLeituraPreset> r;
    for (const QByteArray& l : leituras)
        for (const QByteArray& q : montador.alimenta(l)) r.push_back(LeQuadro(m, q));
    // Stands for the pause after the last byte: where silence ends a frame, the last one comes out
    // only here.
    if (auto resto = montador.silencio()) r.push_back(LeQuadro(m, *resto));
    return r;
}

// Switches the number format of the whole process, Qt's default locale and the C library's, for as
// long as the object lives.
class Locale {
public:
    // The old default is saved in the initializer, before the body replaces it.
    explicit Locale(const char* nome) : antes_(QLocale()) {
        QLocale::setDefault(QLocale(QString::fromLatin1(nome)));
        setlocale(LC_NUMERIC, (std::string(nome) + ".UTF-8").c_str());
    }
    ~Locale() {
        QLocale::setDefault(antes_);
        // The C side goes back to "C", not to a saved value.
        setlocale(LC_NUMERIC, "C");
    }

private:
    QLocale antes_;
};

TEST(ModelosBalanca, EachModelsFramesReadTheSameUnderEveryLocale) {
    for (const char* loc : {"pt_BR", "en_US", "de_DE"}) {
        // Destroyed at the end of each pass, so the next locale starts from the original default
        // and not from the one before.
        Locale l(loc);
        // The C library has the locale only where it is installed; Qt's own
        // is always switched.
        EXPECT_EQ(QLocale().decimalPoint(), QString(loc) == "en_US" ? "." : ",");
        for (const Caso& c : casos()) {
            const TModeloPreset* m = PresetPadrao(c.modelo);
            ASSERT_TRUE(m) << c.modelo;
            const auto r = le(*m, {c.bytes});
            // Percent-encoded so that control bytes such as STX show up in the failure message.
            const std::string onde = std::string(loc) + " " + c.modelo + " " +
                                     QByteArray(c.bytes).toPercentEncoding().toStdString();
            if (c.estado == E::Invalido) {
                // A bad frame may be dropped by the assembler or read and marked invalid; both are
                // accepted, and an empty result passes.
                for (const auto& x : r) EXPECT_FALSE(x.valida) << onde;
                continue;
            }
            // Exactly one: the closing silence in le() must not add a second reading to a frame
            // that already ended.
            ASSERT_EQ(r.size(), 1u) << onde;
            EXPECT_STREQ(nome(estadoDe(r[0])), nome(c.estado)) << onde;
            EXPECT_NEAR(r[0].peso, c.peso, 1e-9) << onde;
        }
    }
}

TEST(ModelosBalanca, SplitAndJoinedFramesGiveTheSameReadings) {
    for (const TModeloPreset& m : PresetsPadrao()) {
        QByteArray todos;
        std::vector<E> esperados;
        for (const Caso& c : casos())
            if (c.modelo == m.codigo && c.estado != E::Invalido) {
                todos += c.bytes;
                esperados.push_back(c.estado);
            }
        // A preset without a valid row in casos() stops the test here instead of passing with
        // nothing compared.
        ASSERT_FALSE(esperados.empty()) << m.codigo.toStdString();
        // Noise before the first frame (where a start delimiter can tell
        // it apart), then every frame in one read.
        const QByteArray ruido = m.inicio.isEmpty() ? QByteArray() : QByteArray("\x11\x13garbage");
        const auto juntos = le(m, {ruido + todos});
        // Byte by byte.
        QList<QByteArray> bytes;
        // The hardest split: each delimiter and digit arrives alone, so the assembler must keep
        // its state across every call.
        for (char c : todos) bytes << QByteArray(1, c);
        const auto picados = le(m, bytes);
        for (const auto* r : {&juntos, &picados}) {
            // The count is asserted first because the loop below indexes both lists in step.
            ASSERT_EQ(r->size(), esperados.size()) << m.codigo.toStdString();
            for (size_t i = 0; i < esperados.size(); ++i)
                EXPECT_STREQ(nome(estadoDe((*r)[i])), nome(esperados[i]))
                    << m.codigo.toStdString() << " frame " << i;
        }
    }
}

TEST(ModelosBalanca, WithoutAnEndDelimiterTheSilenceEndsTheFrame) {
    // A copy, so that removing the end delimiter does not reach the shared preset.
    TModeloPreset m = *PresetPadrao("TOLEDO_PRIX");
    m.fim.clear();
    m.silencioMs = 50;
    TMontadorQuadros montador(m);
    EXPECT_TRUE(montador.alimenta(STX + "123").isEmpty());
    // "12340" now has its full length, yet nothing comes out: only the silence tells that it has
    // ended.
    EXPECT_TRUE(montador.alimenta("40").isEmpty());
    const auto q = montador.silencio();
    ASSERT_TRUE(q);
    EXPECT_NEAR(LeQuadro(m, *q).peso, 12.34, 1e-9);
    // The frame was handed out and its bytes are gone, so a second silence has nothing to end.
    EXPECT_FALSE(montador.silencio());
    // With an end delimiter a silence drops the half frame.
    TMontadorQuadros prix(*PresetPadrao("TOLEDO_PRIX"));
    EXPECT_TRUE(prix.alimenta(STX + "123").isEmpty());
    EXPECT_FALSE(prix.silencio());
    // Had "123" been kept, this would complete "12340" and read 12.34; without it the bytes have
    // no start and are ignored.
    EXPECT_TRUE(prix.alimenta("40" + ETX).isEmpty());
}

TEST(ModelosBalanca, NumbersAcceptEitherSeparatorAndRefuseJunk) {
    struct N {
        const char* t;
        int dec;
        bool ok;
        double v;
    };
    // `dec` applies to digits without a separator: "012345" with 3 is 12.345, and a negative count
    // multiplies, so "0123" with -2 is 123 times 100. A separator in the text decides by itself,
    // either comma or full stop. A unit after the number is accepted, a letter between digits is
    // not, and sixteen nines are refused as too large.
    const N casos[] = {{" 12,345 ", 0, true, 12.345},
                       {"12.345kg", 0, true, 12.345},
                       {"012345", 3, true, 12.345},
                       {"-  1.5", 0, true, -1.5},
                       {"000000", 3, true, 0},
                       {"1.2.3", 0, false, 0},
                       {"12a3", 0, false, 0},
                       {"", 0, false, 0},
                       {"-", 0, false, 0},
                       {"0123", -2, true, 12300},
                       {"9999999999999999", 0, false, 0}};
    for (const N& n : casos) {
        // Starts at a value no row expects, so a success that leaves `v` unwritten is caught.
        double v = -1;
        EXPECT_EQ(LeNumeroPeso(n.t, n.dec, &v), n.ok) << n.t;
        if (n.ok) {
            EXPECT_NEAR(v, n.v, 1e-9) << n.t;
        }
    }
    // The detection test judges the commands sent with this same function, so both of its answers
    // are pinned down here.
    EXPECT_TRUE(ComandoAlteraBalanca("T\r\n"));
    EXPECT_TRUE(ComandoAlteraBalanca("Z"));
    EXPECT_FALSE(ComandoAlteraBalanca("SI\r\n"));
    EXPECT_FALSE(ComandoAlteraBalanca("\x05"));
    EXPECT_FALSE(ComandoAlteraBalanca("W"));
}

// ---------------------------------------------------------------- emulator

QString nomeEmulador(const QString& codigo) {
    // Turns a preset code into the emulator's spelling: "TOLEDO_PRIX" becomes "toledo-prix".
    return codigo.toLower().replace('_', '-');
}

// Readings of a model from a device: asks for them when the model is
// request-driven, cuts and reads the frames.
std::vector<TLeituraPreset> leDoDispositivo(QIODevice& d, const TModeloPreset& m, size_t quantas) {
    TMontadorQuadros montador(m);
    std::vector<TLeituraPreset> r;
    QElapsedTimer t;
    t.start();
    // Far enough in the past for the first request to go out at once: 0 - (-1000) is over the 100
    // ms between requests.
    qint64 ultimoPedido = -1000;
    // After five seconds it returns what it has, possibly nothing; callers must check the count
    // before they use the readings.
    while (r.size() < quantas && t.elapsed() < 5000) {
        // Asked again every 100 ms and not once per answer, so a request that gets no reply does
        // not stall the loop.
        if (m.porPedido() && t.elapsed() - ultimoPedido >= 100) {
            d.write(m.comando);
            ultimoPedido = t.elapsed();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Waits briefly for bytes, which keeps the loop from spinning while the device is quiet.
        d.waitForReadyRead(20);
        // silencio() is not called here, so a frame that only a pause would end is not counted.
        for (const QByteArray& q : montador.alimenta(d.readAll())) r.push_back(LeQuadro(m, q));
    }
    return r;
}

// Holds no state; each test starts its own child processes through Emulator, the class whose name
// differs by one letter.
class Emulador : public ::testing::Test {};

TEST_F(Emulador, EveryModelOnAPseudoTerminalInEveryState) {
    struct S {
        const char* estado;
        E esperado;
        // -1 means the weight is not compared: outside the stable state some models send a weight
        // and others only a marker, as "+12.340I" and "IIIII" in casos() show.
        double peso;
    };
    const S estados[] = {{"stable", E::Estavel, 12.34},
                         {"moving", E::Movimento, -1},
                         {"negative", E::Negativo, -1},
                         {"overload", E::Sobrecarga, -1}};
    for (const TModeloPreset& m : PresetsPadrao()) {
        for (const S& s : estados) {
            const std::string onde = m.codigo.toStdString() + " " + s.estado;
            // A new child for each model and state. It is declared before the port, so the port
            // closes first when the pass ends.
            Emulator e("doca-scale", {"--model", nomeEmulador(m.codigo), "--state", s.estado,
                                      "--weights", "12.340", "--interval", "30"});
            ASSERT_TRUE(e.ok()) << onde;
            QSerialPort porta;
            porta.setPortName(e.path());
            // Sets the model's line format before the port is opened.
            AplicaFramingModelo(&porta, m);
            ASSERT_TRUE(porta.open(QIODevice::ReadWrite)) << onde;
            const auto r = leDoDispositivo(porta, m, 3);
            ASSERT_EQ(r.size(), 3u) << onde;
            for (const auto& x : r) {
                EXPECT_STREQ(nome(estadoDe(x)), nome(s.esperado)) << onde;
                if (s.peso >= 0) {
                    EXPECT_NEAR(x.peso, s.peso, 1e-9) << onde;
                }
            }
        }
    }
}

TEST_F(Emulador, EveryModelOnLoopbackWithSplitFramesAndSilence) {
    for (const TModeloPreset& m : PresetsPadrao()) {
        const std::string onde = m.codigo.toStdString();
        // Port 0 leaves the choice of a free port open; the number comes from the line the child
        // announces, so parallel runs do not collide.
        Emulator e("doca-scale",
                   {"--tcp", "0", "--model", nomeEmulador(m.codigo), "--state", "stable",
                    "--weights", "8.500", "--interval", "30", "--split", "15"});
        ASSERT_TRUE(e.ok()) << onde;
        QTcpSocket s;
        s.connectToHost("127.0.0.1", e.port());
        ASSERT_TRUE(s.waitForConnected(3000)) << onde;
        const auto r = leDoDispositivo(s, m, 3);
        ASSERT_EQ(r.size(), 3u) << onde;
        for (const auto& x : r) {
            EXPECT_STREQ(nome(estadoDe(x)), "Estavel") << onde;
            EXPECT_NEAR(x.peso, 8.5, 1e-9) << onde;
        }
    }
    // A silent scale sends nothing and answers nothing.
    const TModeloPreset& prix = *PresetPadrao("TOLEDO_PRIX");
    Emulator e("doca-scale", {"--tcp", "0", "--model", "toledo-prix", "--state", "silent"});
    ASSERT_TRUE(e.ok());
    QTcpSocket s;
    s.connectToHost("127.0.0.1", e.port());
    ASSERT_TRUE(s.waitForConnected(3000));
    s.write(prix.comando);
    // Running out the 300 ms is the expected outcome, so the result is not checked.
    s.waitForReadyRead(300);
    EXPECT_TRUE(s.readAll().isEmpty());
}

TEST_F(Emulador, WeightsFileIsFollowedOnTheSameConnection) {
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("scale-weights");
    {
        // The inner block closes the file, and so flushes it, before the emulator is started on
        // it.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("3.000\n");
    }
    // No model is named here; the frames looked for below are STX, "S", six digits with three
    // decimals and ETX, so 3.000 is "003000".
    Emulator e("doca-scale",
               {"--tcp", "0", "--weights-file", arquivo, "--interval", "50", "--moving", "2"});
    ASSERT_TRUE(e.ok());
    QTcpSocket s;
    s.connectToHost("127.0.0.1", e.port());
    ASSERT_TRUE(s.waitForConnected(3000));
    QByteArray recebido;
    auto chega = [&](const QByteArray& quadro) {
        return waitFor(
            [&] {
                s.waitForReadyRead(20);
                // Reads are gathered before searching, because a frame can arrive in two pieces.
                recebido += s.readAll();
                return recebido.contains(quadro);
            },
            3000);
    };
    ASSERT_TRUE(chega("\x02S003000\x03"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("7.500\n");
    }
    // Drops what came before the change. Frames with other weights may still arrive and are passed
    // over until the new one shows up or three seconds pass.
    recebido.clear();
    EXPECT_TRUE(chega("\x02S007500\x03"));
    // One scale all along: the connection never dropped.
    EXPECT_EQ(s.state(), QAbstractSocket::ConnectedState);
}

// ---------------------------------------------------------------- detection

TEST_F(Emulador, DetectionPicksEachModelAmongAllAndNeverTaresOrZeroes) {
    for (const TModeloPreset& m : PresetsPadrao()) {
        const std::string onde = m.codigo.toStdString();
        Emulator e("doca-scale",
                   {"--model", nomeEmulador(m.codigo), "--state", "stable", "--interval", "100"});
        ASSERT_TRUE(e.ok()) << onde;
        QSerialPort porta;
        porta.setPortName(e.path());
        // Opened without a model's line format, unlike in the reading test: the detector gets just
        // the port and the list of presets.
        ASSERT_TRUE(porta.open(QIODevice::ReadWrite)) << onde;
        QElapsedTimer t;
        t.start();
        const TResultadoDeteccao r = DetectaModeloBalanca(&porta, PresetsPadrao(), 3000);
        const qint64 gasto = t.elapsed();
        // Asserted because the lines below dereference the model.
        ASSERT_TRUE(r.modelo) << onde;
        EXPECT_EQ(r.modelo->codigo, m.codigo);
        // The budget given to the detector is 3000 ms; the other 500 are slack for a slow machine.
        EXPECT_LE(gasto, 3500) << onde;
        // This is the detector's own account of what it sent; the emulator's log below is the
        // second, independent one.
        for (const QByteArray& c : r.enviados) EXPECT_FALSE(ComandoAlteraBalanca(c)) << onde;
        porta.close();
        // What the scale itself received: no tare, zero or reset command.
        e.process().terminate();
        // The child must have ended before its output is read, or the last lines of the log could
        // be missing.
        e.process().waitForFinished(3000);
        for (const QByteArray& linha : e.process().readAllStandardOutput().split('\n')) {
            if (!linha.startsWith("RX ")) continue;
            // Skips the "RX " prefix and decodes the rest: "RX 54" is the byte 'T'.
            const QByteArray rx = QByteArray::fromHex(linha.mid(3));
            // Looked for anywhere in the received bytes, not just as a whole command.
            for (const char* proibido : {"T", "Z", "@"})
                EXPECT_FALSE(rx.contains(proibido)) << onde << " received " << rx.toStdString();
        }
    }
    // Nothing there: no model, within the budget.
    Emulator quieta("doca-scale", {"--model", "toledo-prix", "--state", "silent"});
    ASSERT_TRUE(quieta.ok());
    QSerialPort porta;
    porta.setPortName(quieta.path());
    ASSERT_TRUE(porta.open(QIODevice::ReadWrite));
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(DetectaModeloBalanca(&porta, PresetsPadrao(), 3000).modelo);
    EXPECT_LE(t.elapsed(), 3500);
}

// ---------------------------------------------------------------- table

class TabelaModelos : public DbTest {};

TEST_F(TabelaModelos, ShippedRowsAreThePresetsAndAScaleItemNamesOne) {
    const std::vector<TModeloPreset> tabela = CarregaModelosBalanca();
    // The equal count and the lookup of each code below belong together: the lookup alone would
    // not notice a preset that has no row.
    ASSERT_EQ(tabela.size(), PresetsPadrao().size());
    for (const TModeloPreset& t : tabela) {
        const TModeloPreset* p = PresetPadrao(t.codigo);
        ASSERT_TRUE(p) << t.codigo.toStdString();
        const std::string c = t.codigo.toStdString();
        // Fields are compared one by one so that a failure names the field. A field added to
        // TModeloPreset is not covered until it gets its own line here.
        EXPECT_EQ(t.comando, p->comando) << c;
        EXPECT_EQ(t.inicio, p->inicio) << c;
        EXPECT_EQ(t.fim, p->fim) << c;
        EXPECT_EQ(t.bitsDados, p->bitsDados) << c;
        EXPECT_EQ(t.paridade, p->paridade) << c;
        EXPECT_EQ(t.intervaloMs, p->intervaloMs) << c;
        EXPECT_EQ(t.validadeMs, p->validadeMs) << c;
        EXPECT_EQ(t.silencioMs, p->silencioMs) << c;
        EXPECT_EQ(t.tamanhoQuadro, p->tamanhoQuadro) << c;
        EXPECT_EQ(t.pesoPosicao, p->pesoPosicao) << c;
        EXPECT_EQ(t.pesoTamanho, p->pesoTamanho) << c;
        EXPECT_EQ(t.pesoApos, p->pesoApos) << c;
        EXPECT_EQ(t.pesoAntes, p->pesoAntes) << c;
        EXPECT_EQ(t.numeroDecimais, p->numeroDecimais) << c;
        EXPECT_EQ(t.decimalPosicao, p->decimalPosicao) << c;
        EXPECT_EQ(t.statusPosicao, p->statusPosicao) << c;
        EXPECT_EQ(t.statusTamanho, p->statusTamanho) << c;
        EXPECT_EQ(t.textoEstavel, p->textoEstavel) << c;
        EXPECT_EQ(t.textosInstavel, p->textosInstavel) << c;
        EXPECT_EQ(t.textosNegativo, p->textosNegativo) << c;
        EXPECT_EQ(t.textosSobrecarga, p->textosSobrecarga) << c;
        EXPECT_EQ(t.textosErro, p->textosErro) << c;
        EXPECT_EQ(t.marcaStatus, p->marcaStatus) << c;
        EXPECT_EQ(t.bitsPosicao, p->bitsPosicao) << c;
        EXPECT_EQ(t.bitMovimento, p->bitMovimento) << c;
        EXPECT_EQ(t.bitNegativo, p->bitNegativo) << c;
        EXPECT_EQ(t.bitSobrecarga, p->bitSobrecarga) << c;
        EXPECT_EQ(t.bitZero, p->bitZero) << c;
        EXPECT_EQ(t.taraPosicao, p->taraPosicao) << c;
        EXPECT_EQ(t.taraTamanho, p->taraTamanho) << c;
    }
    // Item 3 (DOCA02's scale) names no model of its own: the generic reading.
    EXPECT_FALSE(CarregaModeloDaBalanca(3));
    GravaModeloDaBalanca(3, "MT_SICS");
    ASSERT_TRUE(CarregaModeloDaBalanca(3));
    EXPECT_EQ(CarregaModeloDaBalanca(3)->codigo, "MT_SICS");
    GravaModeloDaBalanca(3, "");
    EXPECT_FALSE(CarregaModeloDaBalanca(3));
    // An unknown code must be refused with an exception when it is stored, not found out later
    // when the scale is read.
    EXPECT_THROW(GravaModeloDaBalanca(3, "NO_SUCH_MODEL"), std::exception);
}

}  // namespace
}  // namespace doca::test
