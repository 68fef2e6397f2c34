// GS1-128 readings decoded by Application Identifier: the values a box
// label gives, the readings refused, and the company's mapping settings.
#include <gtest/gtest.h>

#include <map>

#include "returns/U_LeituraGS1.h"
#include "support/DbTest.h"

using namespace doca;

namespace {

// A fixed current date keeps the century cases below stable. Two-digit years are read against
// 2026: 76 is 50 years ahead and stays 2076, while 77 is 51 ahead and becomes 1977. Moving this
// date to another year shifts those expected values.
const QDate kHoje(2026, 12, 15);
// The separator is a QString of its own, so joining it to a literal with + gives a QString.
// Written as \x1D inside a literal it would not work before a digit, because a hex escape takes in
// all the hex digits that follow it.
const QString GS = QString(QChar(0x1D));

// A decoded field as text, so that one table covers them all.
QString Campo(const TLeituraGS1& l, const std::string& nome) {
    // An unset date is an invalid QDate and becomes a default QString, just as an unset optional
    // does below, so the tests see absent fields alike whatever their type.
    auto data = [](const QDate& d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); };
    if (nome == "gtin") return l.gtin;
    if (nome == "sscc") return l.sscc;
    // Three decimals fix the rounding the table expects: AI 3202 with 001000 is 10.00 lb, which is
    // 4.5359 kg and shows as 4.536. AI 3105 with 012345 is 0.12345 kg and shows as 0.123.
    if (nome == "peso")
        return l.pesoLiquidoKg ? QString::number(*l.pesoLiquidoKg, 'f', 3) : QString();
    if (nome == "aiPeso") return l.aiPeso;
    if (nome == "producao") return data(l.dataProducao);
    if (nome == "embalagem") return data(l.dataEmbalagem);
    if (nome == "melhorAntes") return data(l.dataMelhorAntes);
    if (nome == "validade") return data(l.dataValidade);
    if (nome == "abate") return data(l.dataAbate);
    if (nome == "lote") return l.lote;
    if (nome == "serial") return l.serial;
    if (nome == "quantidade") return l.quantidade ? QString::number(*l.quantidade) : QString();
    if (nome == "pecas") return l.pecas ? QString::number(*l.pecas) : QString();
    if (nome.rfind("ai:", 0) == 0)
        return l.ais.value(QString::fromStdString(nome.substr(3)), "<none>");
    // Without this failure a misspelt field name would return an empty text and pass the check
    // that unlisted fields are empty. ADD_FAILURE is used because the fatal ASSERT macros cannot
    // appear in a function that returns a value.
    ADD_FAILURE() << "no field " << nome;
    return {};
}

// One accepted reading. The keys of esperado are names that Campo understands. The rule that
// unlisted fields must be empty covers the names in campos, so an "ai:" entry is checked only
// where a case lists it.
struct Caso {
    const char* nome;
    QString leitura;
    std::map<std::string, QString> esperado;  // every field not listed must be empty
};

// Each reading must be recognised as GS1, decode without an error text, give the listed fields and
// leave the others unset. The first case splits after ]C1 into 01 with 14 digits, 3102 with 002000
// (two decimals, so 20.00 kg), 11 with 260105 (2026-01-05) and 21 with the remaining 880006.
TEST(LeituraGS1, DecodesEveryAIInEachForm) {
    const std::vector<Caso> validos = {
        {"symbology id, fixed-length AIs back to back, serial last",
         "]C10107891234567895310200200011260105"
         "21880006",
         {{"gtin", "07891234567895"},
          {"peso", "20.000"},
          {"aiPeso", "3102"},
          {"producao", "2026-01-05"},
          {"serial", "880006"}}},
        {"FNC1 as group separators, batch in the middle, expiry day 00",
         GS +
             "0107891234567895"
             "10LOTE7" +
             GS +
             "3103012345"
             "17261100"
             "21ABC",
         {{"gtin", "07891234567895"},
          {"lote", "LOTE7"},
          {"peso", "12.345"},
          {"aiPeso", "3103"},
          {"validade", "2026-11-30"},
          {"serial", "ABC"}}},
        {"bracketed human form",
         "(01)07891234567895(3102)002000(13)260210(15)270200(21)880006",
         {{"gtin", "07891234567895"},
          {"peso", "20.000"},
          {"aiPeso", "3102"},
          {"embalagem", "2026-02-10"},
          {"melhorAntes", "2027-02-28"},
          {"serial", "880006"}}},
        {"bracketed form with spaces and a parenthesis inside a batch",
         "(01) 07891234567895 (10) L(1) (21) 99",
         {{"gtin", "07891234567895"}, {"lote", "L(1)"}, {"serial", "99"}}},
        {"pounds with two decimals",
         "]C10107891234567895"
         "3202001000",
         {{"gtin", "07891234567895"}, {"peso", "4.536"}, {"aiPeso", "3202"}}},
        {"whole pounds", "]C13200000010", {{"peso", "4.536"}, {"aiPeso", "3200"}}},
        {"five decimals of a kilogram", "]C13105012345", {{"peso", "0.123"}, {"aiPeso", "3105"}}},
        {"whole kilograms", "]C13100000020", {{"peso", "20.000"}, {"aiPeso", "3100"}}},
        {"kilograms win over pounds",
         "]C132020010003101000200",
         {{"peso", "20.000"}, {"aiPeso", "3101"}}},
        {"slaughter date alone",
         "]C10107891234567895"
         "7007261201",
         {{"gtin", "07891234567895"}, {"abate", "2026-12-01"}}},
        {"slaughter range: the first date",
         "]C17007261201261203" + GS + "21X",
         {{"abate", "2026-12-01"}, {"serial", "X"}}},
        {"quantity and pieces",
         GS +
             "0107891234567895"
             "3012" +
             GS + "3724",
         {{"gtin", "07891234567895"}, {"quantidade", "12"}, {"pecas", "24"}}},
        {"pallet SSCC", "]C100378912345000000008", {{"sscc", "378912345000000008"}}},
        {"SSCC with its contents",
         "]C1003789123450000000080217891234567892"
         "37"
         "40",
         {{"sscc", "378912345000000008"}, {"pecas", "40"}}},
        {"AIs we do not use are skipped by length",
         "]C10107891234567895"
         "12260101"
         "240ABC" +
             GS +
             "3102002000"
             "90XYZ",
         {{"gtin", "07891234567895"},
          {"peso", "20.000"},
          {"aiPeso", "3102"},
          {"ai:12", "260101"},
          {"ai:240", "ABC"},
          {"ai:90", "XYZ"}}},
        {"a separator after a fixed-length AI is tolerated",
         GS + "0107891234567895" + GS + "21A" + GS,
         {{"gtin", "07891234567895"}, {"serial", "A"}}},
        {"other GS1 symbologies' identifiers",
         "]d2"
         "0107891234567895"
         "21A",
         {{"gtin", "07891234567895"}, {"serial", "A"}}},
        {"a year 51 or more ahead is last century", "]C117990101", {{"validade", "1999-01-01"}}},
        {"a year up to 49 ahead is this century", "]C117750101", {{"validade", "2075-01-01"}}},
        {"51 years ahead is already last century", "]C117770101", {{"validade", "1977-01-01"}}},
        {"50 years ahead is still this century", "]C117760101", {{"validade", "2076-01-01"}}},
        {"production day 00 is the month's first day", "]C111260200", {{"producao", "2026-02-01"}}},
        {"a reader's line end is trimmed", "]C10107891234567895\r\n", {{"gtin", "07891234567895"}}},
    };
    // The names swept for unexpected values. A field added to Campo has to be added here as well,
    // or a reading that fills it by mistake goes unnoticed.
    const std::vector<std::string> campos = {
        "gtin",     "sscc",  "peso", "aiPeso", "producao",   "embalagem", "melhorAntes",
        "validade", "abate", "lote", "serial", "quantidade", "pecas"};
    for (const Caso& c : validos) {
        SCOPED_TRACE(c.nome);
        EXPECT_TRUE(EhLeituraGS1(c.leitura));
        const TResultadoGS1 r = DecodificaGS1(c.leitura, kHoje);
        // This check is fatal because the lines below dereference the optional reading. It ends
        // the whole test, so the cases after a refused one do not run.
        ASSERT_TRUE(r.ok()) << r.erro.toStdString();
        EXPECT_TRUE(r.erro.isEmpty());
        for (const auto& [campo, valor] : c.esperado)
            EXPECT_EQ(Campo(*r.leitura, campo), valor) << campo;
        // The sweep catches values landing in the wrong field. In the pallet reading with
        // contents, AI 02 carries a GTIN but the case lists only sscc and pecas, so filling gtin
        // from AI 02 would fail here.
        for (const std::string& campo : campos) {
            if (!c.esperado.count(campo)) {
                EXPECT_EQ(Campo(*r.leitura, campo), "") << campo;
            }
        }
    }
}

TEST(LeituraGS1, RefusesWholeWithAClearMessage) {
    // Each pair is a reading and a fragment its error must contain. The check digit cases are one
    // off: the first 13 digits of the GTIN, weighted 3 and 1 in turn, add up to 135, so the last
    // digit must be 5 and not 4. Day 00 is refused for AI 7007, although AIs 11, 15 and 17 accept
    // it in the test above.
    const std::vector<std::pair<QString, QString>> casos = {
        {"]C10107891234567894", "Dígito verificador do GTIN (01) 07891234567894 não confere"},
        {"]C100378912345000000009",
         "Dígito verificador do SSCC (00) 378912345000000009 não confere"},
        // Everything else right, the check digit still refuses the whole reading.
        {"]C13102002000"
         "0107891234567894"
         "21880006",
         "Dígito verificador do GTIN"},
        {"]C1010789123456789", "Leitura GS1 incompleta: o AI (01)"},
        {"]C10107891234567895310200200", "Leitura GS1 incompleta: o AI (3102)"},
        {"]C1010789123456" + GS + "21A", "Leitura GS1 incompleta: o AI (01)"},
        {"]C1010789123456789531", "termina no meio de um AI"},
        {"]C10107891234567895"
         "7007",
         "o AI (7007) está vazio"},
        {"]C10107891234567895"
         "21",
         "o AI (21) está vazio"},
        {"]C10107891234567895"
         "04123",
         "AI (0412) desconhecido"},
        {"]C13106123456", "AI (3106) desconhecido"},
        {"(05)123", "AI (05) desconhecido"},
        {"]C110ABCDEFGHIJKLMNOPQRSTU", "o AI (10) passa de 20 caracteres"},
        {"]C101078912345678A5", "caractere não permitido no AI (01)"},
        {"]C110LOTE 1", "caractere não permitido no AI (10)"},
        {"]C111260230", "data inexistente no AI (11)"},
        {"]C117261300", "data inexistente no AI (17)"},
        {"]C17007261200", "data inexistente no AI (7007)"},
        {"]C1700726120126", "data incompleta no AI (7007)"},
        {"]C1", "leitura vazia"},
        {GS + "10A" + GS + "10B", "o AI (10) aparece duas vezes com valores diferentes"},
        {GS + "ABC", "esperava um AI na posição 2"},
        {"(01)0789123456789", "Leitura GS1 incompleta: o AI (01)"},
        {"(01)07891234567895 x", "o AI (01) passa de 14 caracteres"},
        {"(01)07891234567895)", "o AI (01) passa de 14 caracteres"},
    };
    for (const auto& [leitura, erro] : casos) {
        SCOPED_TRACE(leitura.toStdString());
        const TResultadoGS1 r = DecodificaGS1(leitura, kHoje);
        EXPECT_FALSE(r.ok());
        // A refusal hands out no partly decoded reading, even when the AIs before the faulty one
        // were good.
        EXPECT_FALSE(r.leitura.has_value());
        // Only a part of the message is compared, so the table can give just the words that tell
        // one refusal from another.
        EXPECT_TRUE(r.erro.contains(erro)) << r.erro.toStdString();
    }
}

TEST(LeituraGS1, OnlyGS1ReadingsAreTakenForGS1) {
    // The first code has 20 digits starting with 00, exactly the length of AI 00 and an SSCC, yet
    // without a symbology identifier, a leading separator or brackets it is not GS1. A bracket
    // must hold digits, and ]E0 belongs to another symbology.
    for (const QString& s : {QString("00100088000600020000"), QString("7891234567895"), QString(""),
                             QString("(ABC)12"), QString("]E0789123456789")})
        EXPECT_FALSE(EhLeituraGS1(s)) << s.toStdString();
}

TEST(LeituraGS1, SettingsPickBoxNumberExpiryAndPieces) {
    // The reading holds both AIs of each pair the settings choose between: 10 and 21 for the box
    // number, 15 and 17 for the expiry, 30 and 37 for the pieces. AIs 10, 21 and 30 vary in
    // length, so a separator must end them before the next AI.
    const TResultadoGS1 r = DecodificaGS1(GS + "10L55" + GS + "21S77" + GS +
                                              "15270100"
                                              "17270215"
                                              "3012" +
                                              GS + "3724",
                                          kHoje);
    ASSERT_TRUE(r.ok()) << r.erro.toStdString();
    TConfiguracaoGS1 padrao;
    EXPECT_EQ(NumeroCaixaGS1(*r.leitura, padrao), "S77");
    EXPECT_EQ(ValidadeGS1(*r.leitura, padrao), QDate(2027, 2, 15));
    EXPECT_EQ(PecasGS1(*r.leitura, padrao), 24);
    // The same decoded reading is used again with the opposite choices, so the settings act after
    // decoding. AI 15 holds 270100, whose day 00 becomes 31 January 2027.
    TConfiguracaoGS1 outra;
    outra.aiNumeroCaixa = "10";
    outra.aiValidade = "15";
    outra.aiPecas = "30";
    EXPECT_EQ(NumeroCaixaGS1(*r.leitura, outra), "L55");
    EXPECT_EQ(ValidadeGS1(*r.leitura, outra), QDate(2027, 1, 31));
    EXPECT_EQ(PecasGS1(*r.leitura, outra), 12);

    // The other AI stands in when the preferred one is missing; none is nothing.
    const TResultadoGS1 so17 = DecodificaGS1("]C117270215", kHoje);
    ASSERT_TRUE(so17.ok());
    EXPECT_EQ(ValidadeGS1(*so17.leitura, outra), QDate(2027, 2, 15));
    EXPECT_EQ(NumeroCaixaGS1(*so17.leitura, padrao), "");
    EXPECT_FALSE(PecasGS1(*so17.leitura, padrao).has_value());
}

TEST(LeituraGS1, EANCandidatesOfAGTIN) {
    // The lists are compared in order, with the GTIN itself first. Leading zeros are then dropped
    // to 13 digits, 12 digits and no zeros at all. For 17891234567892 the leading 1 goes and the
    // last digit is worked out again for 789123456789, giving 5. A leading 9 yields no other
    // candidate.
    const std::vector<std::pair<QString, QStringList>> casos = {
        {"07891234567895", {"07891234567895", "7891234567895"}},
        // A case's GTIN: the item inside has its own check digit.
        {"17891234567892", {"17891234567892", "7891234567895"}},
        {"00012345678905", {"00012345678905", "0012345678905", "012345678905", "12345678905"}},
        {"00000012345670", {"00000012345670", "0000012345670", "000012345670", "12345670"}},
        {"97891234567891", {"97891234567891"}},
    };
    for (const auto& [gtin, esperado] : casos)
        EXPECT_EQ(CandidatosEAN(gtin), esperado) << gtin.toStdString();
}

// Loading the settings needs a database, so this test has a fixture; the decoding tests above use
// plain TEST and run without one.
class ConfiguracaoGS1 : public test::DbTest {};

TEST_F(ConfiguracaoGS1, CompanyRowOrDefaults) {
    // The four values all differ from the defaults expected for company 78, so a loader that
    // ignored the row would fail on each of them.
    sql("insert into tavro_doca.configuracao_gs1 (codigo_empresa, ativo, ai_numero_caixa, "
        "ai_validade, ai_pecas) "
        "values (77, 0, '10', '15', '30')");
    const TConfiguracaoGS1 c = CarregaConfiguracaoGS1(conn, 77);
    EXPECT_FALSE(c.ativo);
    EXPECT_EQ(c.aiNumeroCaixa, "10");
    EXPECT_EQ(c.aiValidade, "15");
    EXPECT_EQ(c.aiPecas, "30");

    // Company 78 has no row, which must not switch GS1 reading off: the defaults are active, with
    // AIs 21, 17 and 37.
    const TConfiguracaoGS1 d = CarregaConfiguracaoGS1(conn, 78);
    EXPECT_TRUE(d.ativo);
    EXPECT_EQ(d.aiNumeroCaixa, "21");
    EXPECT_EQ(d.aiValidade, "17");
    EXPECT_EQ(d.aiPecas, "37");
    // The table refuses a mapping the decoder does not know.
    EXPECT_THROW(sql("insert into tavro_doca.configuracao_gs1 (codigo_empresa, ai_numero_caixa) "
                     "values (79, '22')"),
                 pq::DbError);
}

}  // namespace
