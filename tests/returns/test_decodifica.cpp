// The label decoding rules, by tables: no database, no widgets.
#include <gtest/gtest.h>

#include "returns/U_DecodificaEtiqueta.h"

using namespace doca;

namespace {

// The demo's 40-position box label: box (8) + factory (3), EAN-13, weight
// (7), decimals (1), production date, pieces (2).
TLayoutCodigoBarras layout40() {
    // Start positions count from 1 and the seven fields follow each other without gaps:
    // 8+3+13+7+1+6+2 = 40. The readings used with this layout depend on these offsets, so shifting
    // one field breaks their expected values.
    TLayoutCodigoBarras l;
    l.Adiciona("NUMERO_CAIXA", 1, 8);
    l.Adiciona("CODIGO_FABRICA", 9, 3);
    l.Adiciona("EAN13", 12, 13);
    l.Adiciona("PESO_LIQUIDO", 25, 7);
    l.Adiciona("NUMERO_DECIMAIS", 32, 1);
    l.Adiciona("DATA_PRODUCAO", 33, 6);
    l.Adiciona("QUANTIDADE", 39, 2);
    return l;
}

// Turns a refused reading into text that can be compared. Only TFalhaLeitura is caught, so another
// exception type still fails the test, and a call that throws nothing yields "<no error>", which
// matches no expected message.
QString erroDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const TFalhaLeitura& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// A fixed "today" keeps the century chosen for two-digit years from changing with the clock.
const QDate kHoje(2026, 12, 15);

}  // namespace

TEST(Decodifica, BoxNumberWithAndWithoutTheFactoryCode) {
    const QString r = "1000000100178912345000140020150326110101";
    ASSERT_EQ(r.size(), 40);
    EXPECT_EQ(ExtraiNumeroCaixa(r, layout40(), true), "10000001001");
    EXPECT_EQ(ExtraiNumeroCaixa(r, layout40(), false), "10000001");
    // 10 + 3 wide takes 13 characters.
    TLayoutCodigoBarras l;
    // The factory field lends only its width. The characters come from the box field's start
    // onwards, so the X's at position 20 never enter the number.
    l.Adiciona("NUMERO_CAIXA", 1, 10);
    l.Adiciona("CODIGO_FABRICA", 20, 3);
    EXPECT_EQ(ExtraiNumeroCaixa("1234567890123XXXXXXXXXX", l, true), "1234567890123");
    // A reading too short for its box number.
    EXPECT_EQ(erroDe([&] { ExtraiNumeroCaixa("123456789012", l, true); }),
              "Número da caixa (123456789012) inválido!\rCódigo de Barras de 12 posições exige "
              "caixa com 13 dígitos.");
    // A layout without a box field gives an empty number instead of an error.
    TLayoutCodigoBarras semCaixa;
    semCaixa.Adiciona("EAN13", 1, 13);
    EXPECT_EQ(ExtraiNumeroCaixa("7891234500014", semCaixa, true), "");
}

TEST(Decodifica, DecimalsWeightsQuantitiesAndTares) {
    struct Caso {
        const char* nome;
        QString leitura;
        bool comDecimais;
        int decimais;
        double peso;
        double quantidade;
    };
    const Caso casos[] = {
        {"three decimals", "1000000100178912345000140020150326110101", true, 3, 20.150, 1},
        {"one decimal", "1000000100178912345000140000201126110103", true, 1, 20.1, 3},
        {"no decimals field divides by 100", "1000000100178912345000140002015326110100", false, 2,
         20.15, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TLayoutCodigoBarras l = layout40();
        if (!c.comDecimais) {
            // The digit 3 at position 32 is still in the reading, but without a decimals field it
            // is ignored: 0002015 becomes 2015 / 100 = 20.15.
            l = TLayoutCodigoBarras();
            l.Adiciona("PESO_LIQUIDO", 25, 7);
            l.Adiciona("QUANTIDADE", 39, 2);
        }
        // The decimals come first because the weight needs them as its divisor: 0020150 with 3
        // gives 20.150, and 0000201 with 1 gives 20.1.
        const int d = ExtraiDecimais(c.leitura, l);
        EXPECT_EQ(d, c.decimais);
        EXPECT_DOUBLE_EQ(ExtraiPeso(c.leitura, l, d), c.peso);
        EXPECT_DOUBLE_EQ(ExtraiQuantidade(c.leitura, l, 1), c.quantidade);
    }
    // Damaged fields are refused, never read as something else.
    EXPECT_EQ(
        erroDe([] { ExtraiDecimais("1000000100178912345000140020150X26110101", layout40()); }),
        "Problema ao Obter os \"Decimais\" dos pesos !");
    EXPECT_EQ(erroDe([] { ExtraiPeso("1000000100178912345000140000000326110101", layout40(), 3); }),
              "Peso do produto deve ser maior que zero!");
    // The weight field here is 00201E0, which a floating-point parser would accept as 201.
    EXPECT_EQ(erroDe([] { ExtraiPeso("10000001001789123450001400201E0326110101", layout40(), 3); }),
              "Peso do produto deve ser maior que zero!");
    // A quantity field that is not a number keeps the default.
    EXPECT_DOUBLE_EQ(ExtraiQuantidade("10000001001789123450001400201503261101XX", layout40(), 2),
                     2);
    // A quantity of 00 counts as one piece, even though the default passed is 2.
    EXPECT_DOUBLE_EQ(ExtraiQuantidade("1000000100178912345000140020150326110100", layout40(), 2),
                     1);

    TLayoutCodigoBarras t;
    t.Adiciona("TARA_EMBALAGEM", 1, 3);
    t.Adiciona("TARA_CAIXA", 4, 3);
    EXPECT_DOUBLE_EQ(ExtraiTara("050800", t, "TARA_EMBALAGEM", 3, 9), 0.050);
    EXPECT_DOUBLE_EQ(ExtraiTara("050800", t, "TARA_CAIXA", 3, 9), 0.800);
    EXPECT_DOUBLE_EQ(ExtraiTara("050800", layout40(), "TARA_CAIXA", 3, 9), 9);  // product's
    // The message names the tare that failed. Below, the field is " 00": a blank among the digits
    // is refused too, not trimmed to zero.
    EXPECT_EQ(erroDe([&] { ExtraiTara("05A800", t, "TARA_EMBALAGEM", 3, 0); }),
              "Problemas ao obter a \"Tara Embalagem\" !");
    EXPECT_EQ(erroDe([&] { ExtraiTara("050 00", t, "TARA_CAIXA", 3, 0); }),
              "Problemas ao obter a \"Tara Caixa\" !");
}

TEST(Decodifica, Dates) {
    struct Caso {
        QString seis;
        QDate esperada;  // invalid: "Data inválida!"
    };
    // Seen from 2026, year 75 falls in 2075 but 76 in 1976, so these two rows pin the turn of the
    // century. The invalid rows cover 30 February, letters, month 13 and a text of only four
    // digits.
    const Caso casos[] = {
        {"240131", QDate(2024, 1, 31)},
        {"991231", QDate(1999, 12, 31)},
        {"751231", QDate(2075, 12, 31)},
        {"760101", QDate(1976, 1, 1)},
        {"240230", QDate()},
        {"24AB31", QDate()},  // letters are not month 1
        {"241301", QDate()},
        {"2401", QDate()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.seis.toStdString());
        if (c.esperada.isValid())
            EXPECT_EQ(DataYYMMDD(c.seis, kHoje), c.esperada);
        else
            EXPECT_EQ(erroDe([&] { DataYYMMDD(c.seis, kHoje); }), "Data inválida!");
    }
    EXPECT_EQ(
        ExtraiData("1000000100178912345000140020150326110101", layout40(), "DATA_PRODUCAO", kHoje),
        QDate(2026, 11, 1));
    // A field missing from the layout gives no value rather than an error, even with a reading
    // this short.
    EXPECT_FALSE(ExtraiData("x", layout40(), "DATA_VALIDADE", kHoje).has_value());
}

TEST(Decodifica, RoundingAndHookRacks) {
    // One decimal is kept and a half goes up; rounding halves to even would give 2.4.
    EXPECT_DOUBLE_EQ(Redonda(2.45), 2.5);
    EXPECT_DOUBLE_EQ(Redonda(2.44), 2.4);
    EXPECT_DOUBLE_EQ(Redonda(3.3333), 3.3);
    // The flag selects the precision of the weight per piece: 10 / 3 is 3.333 without it and 3.3
    // with it.
    EXPECT_DOUBLE_EQ(PesoPeca(10.0, 3, false), 3.333);
    EXPECT_DOUBLE_EQ(PesoPeca(10.0, 3, true), 3.3);
    EXPECT_DOUBLE_EQ(PesoPeca(12.5, 1, false), 12.5);
}

TEST(Decodifica, GeneratedBoxNumbersAndTheWeighingReading) {
    // With the flag set, factory "1" is widened to 001 and appended to the number. Without it the
    // factory is ignored, and an empty mask pads to eight digits.
    EXPECT_EQ(FormataNumeroCaixa(20000001, "", true, "1"), "20000001001");
    EXPECT_EQ(FormataNumeroCaixa(42, "", false, "1"), "00000042");
    EXPECT_EQ(FormataNumeroCaixa(42, "000000", false, ""), "000042");
    // Zero means no box number, so the result is empty rather than a row of zeros.
    EXPECT_EQ(FormataNumeroCaixa(0, "", false, ""), "");

    // The parts join as box 20000001001, bar code without its two leading blanks, weight 0020150,
    // decimals 3, date 261215 and quantity 01.
    const QString r = MontaLeituraPesagem("20000001001", "00000000", true, "  7891234500014", 20.15,
                                          QDate(2026, 12, 15));
    EXPECT_EQ(r, "2000000100178912345000140020150326121501");
    // The reading decodes back through the demo's layout.
    const TLayoutCodigoBarras l = layout40();
    // Guards the agreement between writer and reader: a change of width or order on one side alone
    // fails here.
    EXPECT_EQ(ExtraiNumeroCaixa(r, l, true), "20000001001");
    EXPECT_DOUBLE_EQ(ExtraiPeso(r, l, ExtraiDecimais(r, l)), 20.15);
    EXPECT_EQ(CaracteresCampo(r, l.Campo("EAN13")), "7891234500014");
    // A short bar code is padded with zeros.
    EXPECT_EQ(MontaLeituraPesagem("5", "", false, "  789123", 1, QDate(2026, 1, 2)).mid(1, 13),
              "0000000789123");
}

TEST(Decodifica, MissingLayoutMessage) {
    EXPECT_EQ(MensagemSemLayout(17),
              "É necessário parametrizar o Código de Barras no Parâmetros de Código de "
              "Barra!\n\rCódigo de Barras lido com 17 posições.");
}
