// The packet splitter on fragmented and joined reads, and the generic
// scale reading through tables of readings per mode.
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>

#include "devices/PacketSplitter.h"
#include "devices/U_RotinaBalanca.h"

namespace doca::test {
namespace {

// Feeds tables of input to the packet splitter and to TBalanca and compares what comes out.
// split() pushes raw reads through a splitter and collects the packets it emits, while confere()
// hands texts one by one to a single scale object and checks weight, stability and the processed
// flag after each. Scale state carries over from row to row, so moving or removing a row in a
// confere() table changes what the later rows should give. Frame assembly and number conversion
// are called directly, without confere().
QStringList split(PacketSplitter& s, const QList<QByteArray>& reads) {
    QStringList out;
    // With no context object the lambda runs at the moment of the emit, so the packets are
    // collected without an event loop.
    auto c = QObject::connect(&s, &PacketSplitter::Packet, [&](const QString& p) { out << p; });
    for (const auto& r : reads) s.feed(r);
    // The lambda holds a reference to the local `out`, and the splitter outlives this call:
    // BufferStaysBounded passes the same one three times, so the connection must not survive the
    // return.
    QObject::disconnect(c);
    return out;
}

TEST(PacketSplitter, FragmentedAndJoinedReads) {
    // `size` counts the characters after the start text. With start "\x02" and size 4, the reads
    // "\x02ab", "cd\x02efgh\x02i" give "abcd" and "efgh"; the lone "i" is still incomplete and is
    // not reported.
    struct Caso {
        const char* nome;
        QString start, stop;
        int size;
        bool include;
        QList<QByteArray> reads;
        QStringList esperado;
    };
    // Some literals are cut in two after "\x02" because a hex escape swallows each hex digit that
    // follows: "\x02ab" in one piece would be a single escape. In the start-only row, the "34"
    // ahead of the second "@" is not reported.
    const Caso casos[] = {
        {"scale frames cut anywhere",
         "\x02",
         "\x03",
         0,
         true,
         {"\x02S00", "1250\x03\x02M0", "01300\x03"},
         {"\x02S001250\x03", "\x02M001300\x03"}},
        {"several labels in one read",
         "<",
         "\r\n",
         0,
         false,
         {"junk<A1\r\n<B2\r\n<C3", "\r\n"},
         {"A1", "B2", "C3"}},
        {"start text split across reads",
         "<<",
         "\r\n",
         0,
         false,
         {"xx<", "<DATA\r", "\n"},
         {"DATA"}},
        {"no start text", "", "\r\n", 0, false, {"123\r\n45", "6\r\n"}, {"123", "456"}},
        {"fixed size",
         "\x02",
         "",
         4,
         false,
         {"\x02"
          "ab",
          "cd\x02"
          "efgh\x02"
          "i"},
         {"abcd", "efgh"}},
        {"start only: what arrived after it", "@", "", 0, false, {"x@12", "34@56"}, {"12", "56"}},
        {"nothing set: every read", "", "", 0, false, {"a", "bc"}, {"a", "bc"}},
        {"bytes above 127 survive",
         "\x02",
         "\x03",
         0,
         false,
         {QByteArray("\x02\xe9\xff\x03")},
         {QString::fromLatin1("\xe9\xff")}},
    };
    for (const auto& c : casos) {
        // A new splitter for each case, so that bytes left waiting by one row cannot lead into the
        // next.
        PacketSplitter s;
        s.setStartString(c.start);
        s.setStopString(c.stop);
        s.setSize(c.size);
        s.setIncludeStrings(c.include);
        EXPECT_EQ(split(s, c.reads), c.esperado) << c.nome;
    }
}

TEST(PacketSplitter, BufferStaysBounded) {
    PacketSplitter s;
    s.setStartString("<");
    s.setStopString(">");
    s.setMaxBufferSize(1024);
    split(s, {QByteArray(5000, 'x')});
    EXPECT_LE(s.buffered(), 1);  // no start text: nothing kept
    split(s, {"<" + QByteArray(5000, 'y')});
    EXPECT_LE(s.buffered(), 1024);  // a packet that never ends is dropped
    // After the overflow the same splitter must still find a new packet, with none of the dropped
    // y's in front of "ok".
    EXPECT_EQ(split(s, {"<ok>"}), QStringList{"ok"});
}

// One reading and what the scale shows afterwards.
struct Leitura {
    QString texto;
    // Expected Peso() after the reading; when the text is refused this is the weight of an earlier
    // row.
    double peso;
    bool estavel;
    bool processada;
};

// Row numbers in failure messages start at 1. A failed check does not stop the loop, so one wrong
// row can make later ones fail too, as they build on its state; look at the first failure.
void confere(TBalanca& b, const std::vector<Leitura>& leituras, const char* modo) {
    int n = 0;
    for (const auto& l : leituras) {
        ++n;
        b.processarString(l.texto);
        EXPECT_NEAR(double(b.Peso()), l.peso, 1e-9)
            << modo << " #" << n << " " << l.texto.toStdString();
        EXPECT_EQ(b.PesoEstavel(), l.estavel) << modo << " #" << n << " " << l.texto.toStdString();
        EXPECT_EQ(b.StringProcessada(), l.processada)
            << modo << " #" << n << " " << l.texto.toStdString();
    }
}

// Positions count from 1: the stability character is the first, the weight the six after it, with
// three decimals, so "S001250" is 1.250. `usaCaracter` lets the character decide stability,
// `repeticoes` a run of identical readings.
TBalanca posicional(int usaCaracter, int repeticoes) {
    TBalanca b;
    b.setPosicaoCaracterEstabilizacao(1);
    b.setCaracterPesoEstavel("S");
    b.setPosicaoInicioPeso(2);
    b.setTamanhoPeso(6);
    b.setCasasDecimaisPeso(3);
    b.setUtilizaEstabilizacaoBalanca(qint16(usaCaracter));
    b.setQuantidadeVerificacoesPeso(qint16(repeticoes));
    return b;
}

TEST(TBalanca, PositionalWithStabilityCharacter) {
    // The character is judged even when the weight is refused: "M-01250" keeps 1.25 yet turns the
    // scale unstable.
    TBalanca b = posicional(1, 0);
    confere(b,
            {
                {"S001250", 1.25, true, true},
                {"M001300", 1.3, false, true},
                {"S01,250", 1.25, true, true},     // the comma is dropped before scaling
                {"M-01250", 1.25, false, true},    // a sign keeps the previous weight
                {"SA01250", 1.25, true, true},     // so does a letter
                {"S002000\r\n", 2.0, true, true},  // line breaks are ignored
                {"s002000", 2.0, false, true},     // the character is case-sensitive
                {"S", 2.0, true, true},            // too short: previous weight
                {"S00 2.5", 2.0, true, true},      // an inner blank fails conversion
                {"S0.2.50", 2.0, true, true},      // so does a full stop left over
                {QString(), 2.0, false, true},
            },
            "stability character");
}

TEST(TBalanca, PositionalByRepetitions) {
    // The first reading is the reference and three more must equal it, hence stable on the fourth;
    // a different text starts the count again.
    TBalanca b = posicional(0, 3);
    confere(b,
            {
                {"x001000", 1.0, false, true},
                {"x001000", 1.0, false, true},
                {"x001000", 1.0, false, true},
                {"x001000", 1.0, true, true},  // fourth identical reading
                {"x001100", 1.1, false, true},
            },
            "repetitions");
    // With neither the character nor repetitions in use, no reading becomes stable, however often
    // it repeats.
    TBalanca nunca = posicional(0, 0);
    confere(nunca, {{"S001000", 1.0, false, true}, {"S001000", 1.0, false, true}},
            "no repetitions");
    TBalanca prt1 = posicional(0, 0);
    prt1.setUtilizaProtocoloPrt1(true);
    confere(prt1, {{"M001000", 1.0, true, true}}, "request-driven");
    // One repetition would make the second reading stable, but with the character in use its "M"
    // keeps it moving.
    TBalanca caracter = posicional(1, 1);
    confere(caracter, {{"M001000", 1.0, false, true}, {"M001000", 1.0, false, true}},
            "character wins");
}

TEST(TBalanca, FixedLength) {
    TBalanca b = posicional(1, 0);
    // A text below this length is refused whole: the "M" of "M0013" does not even clear the stable
    // flag left by the row before.
    b.setTamanhoBuffer(7);
    confere(b,
            {
                {"S001250XYZ", 1.25, true, true},  // cut to seven characters
                {"M0013", 1.25, true, false},      // short: previous weight and stability
            },
            "fixed length");
}

TEST(TBalanca, NumberedWeighings) {
    TBalanca b;
    // The text is now a weighing number, a blank and the weight. A number not seen before only
    // registers and shows zero; the weight is taken from the next text with the same number.
    b.setFormaEnvioPeso(1);
    b.setPosicaoInicioIndicadorPesagem(1);
    b.setTamanhoPeso(6);
    b.setCasasDecimaisPeso(3);
    b.setUtilizaEstabilizacaoBalanca(1);
    confere(b,
            {
                {"0001 001250", 0.0, true, true},   // a new number starts at zero
                {"0001 001250", 1.25, true, true},  // then the weight after the blank
                {"0001 001300", 1.3, true, true},
                {"12 002000", 0.0, true, true},  // the number's length may change
                {"12 002000", 2.0, true, true},
                {"-5 003000", 3.0, true, true},  // a bad number keeps the last one
            },
            "numbered");
    // Both positions follow the number last read: two characters and the blank make 3, so the
    // weight begins at 4.
    EXPECT_EQ(b.PosicaoInicioPeso(), 4);
    EXPECT_EQ(b.TamanhoIndicadorPesagem(), 3);

    // Without stability detection the first text of a new number still reports stable; the weight
    // that follows does not.
    TBalanca semEstab;
    semEstab.setFormaEnvioPeso(1);
    semEstab.setPosicaoInicioIndicadorPesagem(1);
    semEstab.setTamanhoPeso(6);
    semEstab.setCasasDecimaisPeso(3);
    confere(semEstab, {{"0007 000500", 0.0, true, true}, {"0007 000500", 0.5, false, true}},
            "numbered, no stability");
}

TEST(TBalanca, BracketedProtocol) {
    TBalanca b;
    // Until a weight has come three times the processed flag stays false and the old weight
    // stands. Stability moves on its own: the first "[1.300]" after the junk already reads stable
    // while the weight is still 1.25.
    b.setProtocoloCapturaPeso(2);
    b.setUtilizaEstabilizacaoBalanca(1);
    confere(b,
            {
                {"[1.250]", 0.0, true, false},
                {"[1.250]", 0.0, true, false},
                {"[1.250]\r\n", 1.25, true, true},  // taken on the third identical reading
                {"[U1.300]", 1.25, false, false},
                {"[1.2.50]", 1.25, false, false},  // two full stops: previous values
                {"[[1.250]", 1.25, false, false},  // two brackets
                {"[1U.250]", 1.25, false, false},  // "U" only in front
                {"[1.300]", 1.25, true, false},    // the moving 1.300 counted as the first
                {"[1.300]", 1.3, true, true},
            },
            "protocol 2");
}

TEST(TBalanca, FrameAssembly) {
    TBalanca b;
    b.setCaracterInicioString(2);
    EXPECT_EQ(b.geraStringLeitura("\x02"
                                  "0123456789"),
              "");
    // Ten characters were waiting and fifteen of these complete the 25 returned when no buffer
    // size is set. The start character is not part of the result, and "XYZ" waits for the next
    // call.
    EXPECT_EQ(b.geraStringLeitura("abcdefghijklmnoXYZ"), "0123456789abcdefghijklmno");
    EXPECT_EQ(b.StringSerial(), "XYZ");
    EXPECT_EQ(b.geraStringLeitura(QString(1000, 'z')), "");  // no start character
    EXPECT_LE(b.StringSerial().size(), 200);

    TBalanca fixo;
    fixo.setCaracterInicioString(2);
    fixo.setTamanhoBuffer(5);
    EXPECT_EQ(fixo.geraStringLeitura("ab\x02"
                                     "123"),
              "");  // incomplete: text before the start goes
    EXPECT_EQ(fixo.StringSerial(),
              "\x02"
              "123");
    // "123" was waiting, so "45" completes the five characters; the start character does not count
    // towards them.
    EXPECT_EQ(fixo.geraStringLeitura("45xyz"), "12345");
    EXPECT_EQ(fixo.StringSerial(), "xyz");
}

TEST(TBalanca, NumberConversion) {
    // The comma is the decimal separator here and a full stop is refused. Outer blanks are
    // dropped, inner ones refused, and an exponent needs its digits: "1e3" is 1000, "1e" fails.
    const std::tuple<const char*, bool, double> casos[] = {
        {" 12,5 ", true, 12.5}, {"-3", true, -3},  {"1e3", true, 1000}, {"0012", true, 12},
        {"1.5", false, 0},      {"abc", false, 0}, {"", false, 0},      {"1 2", false, 0},
        {",", false, 0},        {"inf", false, 0}, {"1e", false, 0},    {"+,5", true, 0.5},
    };
    for (const auto& [texto, ok, valor] : casos) {
        long double v = 0;
        EXPECT_EQ(TBalanca::converteNumero(texto, &v), ok) << texto;
        // The value is compared only on success; what a refused text leaves in `v` is not part of
        // the check.
        if (ok) {
            EXPECT_NEAR(double(v), valor, 1e-12) << texto;
        }
    }
}

}  // namespace
}  // namespace doca::test
