// The pallet rules on their own, without a screen: the demo's lot 3 with
// product 3001 (db/demo/60-pallets.sql), its chambers, addresses and pallets.
#include <gtest/gtest.h>

#include <vector>

#include "pallets/U_RegrasPallet.h"
#include "support/DbTest.h"

using namespace doca;

namespace {

// Checks the pallet rules directly on the test connection, with no frame or dialog. One fixture
// clears the lot and covers choosing, opening, filling and closing pallets; the other keeps the
// demo's stored pallets and covers addressing. Addressing follows the operator's path: a reading
// is classified, the chamber and address are looked up, the pallet label is checked, and the
// pallet is stored or released. Refusals come back as values that carry a text and the place to
// show it, while the database's own refusals are thrown. Table cases that change data run in a
// transaction, so one case does not disturb the next.
constexpr int kLote = 3;
constexpr int kProduto = 3001;

// A refusal as "where: text", "" for none: what the operator is shown.
QString recusa(const TVerificacaoPallet& r) {
    if (!r) return {};
    const char* onde = r->Onde == TExibicaoRecusa::Label   ? "Label"
                       : r->Onde == TExibicaoRecusa::Panel ? "Panel"
                                                           : "ErrorBox";
    return QString("%1: %2").arg(onde, r->Mensagem);
}

// Addressing works on the demo's pallets as they are.
class RegrasEnderecamento : public test::DbTest {
protected:
    // Gives "address/chamber", such as "13/1". NULL becomes empty text, so a pallet stored nowhere
    // reads "/".
    QString endereco(int pallet) {
        return scalar(
            "SELECT coalesce(id_endereco_almoxarifado::text, '') || '/' || "
            "coalesce(id_camara::text, '') FROM tavro_pcp.pallet WHERE id_pallet = :P",
            {{"P", pallet}});
    }
};

// Starts each test with no pallet in lot 3 and a capacity of 2, so a number returned for the lot
// comes from the test's own rows or from the rules.
class RegrasPallet : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // New pallets record this name as nome_terminal, and linha() shows it.
        qputenv("ClientName", "TESTE01");
        // The demo's pallets of the lot stay out of the way.
        sql("DELETE FROM tavro_pcp.pallet WHERE id_lote_devolucao = 3");
        sql("UPDATE tavro_ven.produto SET quantidade_caixa_pallet = 2 "
            "WHERE sequencial_produto = 3001");
        // Company 1 dismantles automatically, which gives the "1" after the lot in the expected
        // lines.
        sql("UPDATE tavro_pcp.parametros SET desmontar_pallet_ler_etq_exp = 1 "
            "WHERE codigo_empresa = 1");
    }
    // Inserts a pallet in a chosen state without going through the rules, in lot 3 unless told
    // otherwise.
    void pallet(int id, const char* situacao, int lote = kLote) {
        sql("INSERT INTO tavro_pcp.pallet (id_pallet, sequencial_produto, situacao, origem, "
            "id_lote_devolucao, codigo_empresa) VALUES (:ID, 3001, :S, 'R', :L, 1)",
            {{"ID", id}, {"S", situacao}, {"L", lote}});
    }
    // Adds n boxes of product 3001. The counter runs on across calls, so box numbers stay unique
    // within a test, from 6000001 up.
    void caixas(int pallet, int n) {
        for (int i = 0; i < n; ++i)
            sql("INSERT INTO tavro_pcp.lote_entrada (id_lote_entrada, id_pallet, "
                "sequencial_produto) VALUES (:ID, :P, 3001)",
                {{"ID", 6000000 + ++caixas_}, {"P", pallet}});
    }
    // Gives a pallet's columns as one line, for example "I|R|N|-|3|1|10|TESTE01|1". concat_ws
    // drops NULL arguments, so the nullable reception, lot and warehouse are replaced first;
    // otherwise the later columns would shift to the left. A pallet that does not exist gives "".
    QString linha(double pallet) {
        return scalar(
            "SELECT concat_ws('|', situacao, origem, tipo, coalesce(id_recepcao_produto::text, "
            "'-'), coalesce(id_lote_devolucao::text, '-'), desmontar_automatico, "
            "coalesce(codigo_almoxarifado::text, ''), nome_terminal, codigo_empresa) FROM "
            "tavro_pcp.pallet "
            "WHERE id_pallet = :P",
            {{"P", qlonglong(pallet)}});
    }
    int caixas_ = 0;
};

TEST_F(RegrasPallet, ChoosesTheNewestOpenPalletOfTheLotOrOpensOneInTheCallersTransaction) {
    TRegrasPallet regras(conn);
    sql("BEGIN");
    const double nova = regras.RetornaPallet(kProduto, 10, 0, kLote);
    // A newly opened pallet is numbered above 9100, clear of the numbers these tests use for their
    // own rows and for the demo's pallets.
    EXPECT_GT(nova, 9100);
    EXPECT_TRUE(conn.inTransaction());
    EXPECT_EQ(linha(nova), "I|R|N|-|3|1|10|TESTE01|1");
    // The same pallet takes the next box while it stays open.
    EXPECT_EQ(regras.RetornaPallet(kProduto, 10, 0, kLote), nova);
    sql("ROLLBACK");
    // Nothing of the pallet survives the caller's rollback, so the rules did not commit on their
    // own.
    EXPECT_EQ(linha(nova), "");

    pallet(900, "I");
    pallet(901, "I");
    pallet(902, "C");
    pallet(903, "I", 1);  // another lot's
    // 902 is closed and 903 belongs to lot 1, so the highest open number left in the lot is 901.
    EXPECT_EQ(regras.RetornaPallet(kProduto, 10, 0, kLote), 901);
    // A reception's pallet is looked for among the reception's only.
    const double recepcao = regras.RetornaPallet(kProduto, 0, 77, 0);
    EXPECT_GT(recepcao, 9100);
    // The lot and the warehouse were both passed as 0 and are stored as NULL: the lot reads "-"
    // and the warehouse is the empty place before the terminal.
    EXPECT_EQ(linha(recepcao), "I|R|N|77|-|1||TESTE01|1");
}

TEST_F(RegrasPallet, NewPalletTakesTheCompanysParameters) {
    // The company decides two columns of the line: the dismantling flag, sixth, and the company
    // written, last. The rest stays the same in every case.
    struct Caso {
        double empresa;
        QString esperado;
    } casos[] = {
        {0, "I|E|N|-|3|1|10|TESTE01|1"},  // the session's company
        {1, "I|E|N|-|3|1|10|TESTE01|1"},
        {2, "I|E|N|-|3|0|10|TESTE01|2"},
        // No parameters: nothing dismantled, the session's company written.
        {99, "I|E|N|-|3|0|10|TESTE01|1"},
    };
    // Company 2 gets the opposite flag to company 1, so a pallet that took the wrong company's
    // parameters would show it.
    sql("UPDATE tavro_pcp.parametros SET desmontar_pallet_ler_etq_exp = 0 "
        "WHERE codigo_empresa = 2");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.empresa);
        // The company is fixed when the rules object is built, so each case needs its own.
        TRegrasPallet regras(conn, c.empresa);
        // The origin "E" is passed explicitly here, whereas the pallets RetornaPallet opens in the
        // test above carry "R".
        EXPECT_EQ(linha(regras.NovoPallet(kProduto, 10, 0, kLote, "E")), c.esperado);
    }
}

TEST_F(RegrasPallet, FullWhenItsBoxesReachTheCapacityAndItIsStillOpen) {
    // Full means at least as many boxes as the capacity, so 3 of 2 counts as well. A NULL or 0
    // capacity is no limit: compared literally, 1 box against 0 would already be full.
    struct Caso {
        const char* nome;
        QVariant capacidade;
        int caixas;
        const char* situacao;
        bool completo;
    } casos[] = {
        {"one short", 2, 1, "I", false},
        {"at capacity", 2, 2, "I", true},
        {"over capacity", 2, 3, "I", true},
        {"already closed", 2, 2, "C", false},
        {"no capacity", QVariant(), 1, "I", false},
        {"capacity 0", 0, 1, "I", false},
    };
    TRegrasPallet regras(conn);
    int id = 900;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sql("UPDATE tavro_ven.produto SET quantidade_caixa_pallet = :C "
            "WHERE sequencial_produto = 3001",
            {{"C", c.capacidade}});
        // What the caller's transaction wrote counts before its commit.
        sql("BEGIN");
        // Each case takes a fresh number, 901 to 906, because the earlier cases are committed and
        // their pallets remain.
        pallet(++id, c.situacao);
        caixas(id, c.caixas);
        EXPECT_EQ(regras.PalletCompleto(id), c.completo);
        sql("COMMIT");
    }
    // A pallet that does not exist is simply not full; the question raises no error.
    EXPECT_FALSE(regras.PalletCompleto(123456));
}

TEST_F(RegrasPallet, ClosingJoinsTheCallersTransaction) {
    TRegrasPallet regras(conn);
    pallet(900, "I");
    caixas(900, 2);
    sql("BEGIN");
    ASSERT_TRUE(regras.PalletCompleto(900));
    regras.EncerrarPallet(900);
    EXPECT_TRUE(conn.inTransaction());
    // The boxes are still there, but once closed the pallet is no longer reported as full, even
    // before the commit.
    EXPECT_FALSE(regras.PalletCompleto(900));
    sql("ROLLBACK");
    // The rollback reopens the pallet, which proves that EncerrarPallet left the commit to the
    // caller.
    EXPECT_EQ(scalar("SELECT situacao FROM tavro_pcp.pallet WHERE id_pallet = 900"), "I");
    // Without one it stands by itself.
    regras.EncerrarPallet(900);
    // With no transaction open beforehand, the closing takes effect at once and leaves none open
    // behind it.
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(scalar("SELECT situacao FROM tavro_pcp.pallet WHERE id_pallet = 900"), "C");
}

// What a reading of the addressing screen is.
TEST(ClassificaLeitura, ByFirstCharacterAndOperation) {
    using T = TLeituraEnderecamento::TipoLeitura;
    // The leading "Label: " is the place added by recusa(), not part of the message.
    const QString semEndereco =
        "Label: Atenção!\rÉ necessário informar o Endereço antes de realizar a leitura do Pallet.";
    // Classification looks at the text and the screen's state, not the database, so no fixture is
    // needed. The address field is what the screen already holds, with 0 for none, and chave is
    // the number found after the letter.
    struct Caso {
        const char* leitura;
        const char* operacao;
        bool informaCamara;
        double endereco;
        T tipo;
        QVariant chave;
        QString recusa;
    } casos[] = {
        {" C1 ", "E", true, 0, T::Camara, 1, ""},
        {"C1", "E", false, 0, T::Ignorada, {}, ""},  // chamber not entered
        {"C1X", "E", true, 0, T::Ignorada, {}, ""},
        {"E13", "E", true, 0, T::Endereco, 13, ""},
        {"E1E3", "E", true, 0, T::Endereco, {}, ""},  // not a number: no address
        {"C1", "S", true, 0, T::Ignorada, {}, ""},
        {"E13", "S", true, 0, T::Ignorada, {}, ""},
        {"P9001", "E", true, 104, T::Pallet, {}, ""},
        {"P9001", "E", true, 0, T::Pallet, {}, semEndereco},
        {"X1", "E", true, 0, T::Pallet, {}, semEndereco},
        {"P9001", "S", true, 0, T::Pallet, {}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.leitura) + " " + c.operacao);
        // Blanks around the reading are ignored. With "E", a leading C or E means chamber or
        // address and anything else goes on as a pallet, even "X1"; LePallet refuses the wrong
        // letter later. With "S", chamber and address labels are ignored and no address is
        // demanded.
        const TLeituraEnderecamento l =
            TRegrasPallet::ClassificaLeitura(c.leitura, c.operacao, c.informaCamara, c.endereco);
        EXPECT_EQ(l.Tipo, c.tipo);
        // A chamber with a bad number is ignored, but an address keeps its type and gets an empty
        // key. "E1E3" leaves "1E3", which a floating-point parse would take as 1000; it must not
        // lead to an address.
        EXPECT_EQ(l.Chave, c.chave);
        EXPECT_EQ(recusa(l.Recusa), c.recusa);
    }
}

TEST_F(RegrasEnderecamento, ChamberOfTheCompanyProposesItsFirstAvailableAddress) {
    TRegrasPallet regras(conn);
    const TCamaraPallet c1 = regras.Camara(1);
    EXPECT_FALSE(c1.Recusa);
    EXPECT_EQ(c1.DESCRICAO, "CÂMARA 01 - RESFRIADOS");
    ASSERT_TRUE(c1.EnderecoProposto);
    // An address has two numbers: BUSCA, which is looked up on the screen, and the row's id. Here
    // they are 101 and 1, and they must not be swapped.
    EXPECT_EQ(c1.EnderecoProposto->BUSCA, 101);
    EXPECT_EQ(c1.EnderecoProposto->ID_ENDERECO_ALMOXARIFADO.toInt(), 1);
    EXPECT_EQ(c1.EnderecoProposto->DESCRICAO, "C01-A01");
    // Single address taken: the next one by description.
    sql("UPDATE tavro_mat.endereco_almoxarifado SET alocado = 1 WHERE id_endereco_almoxarifado = "
        "1");
    // The proposal is looked up again on each call, so an address allocated in the meantime is
    // skipped.
    EXPECT_EQ(regras.Camara(1).EnderecoProposto->DESCRICAO, "C01-A02 SEM MISTURA");
    EXPECT_EQ(regras.CodigoCamaraDaChave(2).toInt(), 2);
    // An address label carries the id and the screen works with BUSCA, so the key is translated:
    // 13 becomes 104.
    EXPECT_EQ(regras.BuscaDaChave(13).toInt(), 104);

    const QString naoEncontrada =
        "ErrorBox: Atenção! Câmara não encontrada ou não pertence a Empresa conectada. Por favor, "
        "verifique!";
    // All three give the same message, so the operator is not told which reason applied, and no
    // address is proposed.
    for (double codigo : {3.0, 4.0, 99.0}) {  // inactive, another company's, unknown
        SCOPED_TRACE(codigo);
        const TCamaraPallet c = regras.Camara(codigo);
        EXPECT_EQ(recusa(c.Recusa), naoEncontrada);
        EXPECT_FALSE(c.EnderecoProposto);
    }
}

// Each address checked for Entrada: the address accepted, or the refusal shown.
TEST_F(RegrasEnderecamento, AddressChecks) {
    // Puts a pallet at the single address without touching its alocado flag in this statement; the
    // next one sets just the flag. The two lead to different refusals.
    const char* const kUnicoOcupado =
        "UPDATE tavro_pcp.pallet SET id_endereco_almoxarifado = 1, id_camara = 1 "
        "WHERE id_pallet = 9002";
    const char* const kUnicoAlocado =
        "UPDATE tavro_mat.endereco_almoxarifado SET alocado = 1 WHERE id_endereco_almoxarifado = 1";
    // Pallet 9008 is already stored at address 12, so adding 9002 makes 2 of 2. Without this step
    // the same address has room for one more.
    const char* const kColetivoCheio =
        "UPDATE tavro_pcp.pallet SET id_endereco_almoxarifado = 12, id_camara = 1 "
        "WHERE id_pallet = 9002";
    // Here endereco is the BUSCA number, not the id, and camara 0 accepts an address in any
    // chamber of the company. An empty preparo means the demo data is used as it is.
    struct Caso {
        const char* nome;
        const char* preparo;
        double camara, endereco;
        QString aceito;  // "id|description|market|chamber code"
        QString recusa;
    } casos[] = {
        {"free", "", 1, 104, "13|C01-LIVRE||1", ""},
        {"market", "", 1, 107, "16|C01-MERCADO 5|5|1", ""},
        {"any chamber", "", 0, 201, "21|C02-A01||2", ""},
        {"collective with room", "", 1, 103, "12|C01-COLETIVO 2 POSIÇÕES||1", ""},
        {"inactive", "", 1, 106, "", "Panel: Endereço não encontrado ou não disponível!"},
        {"other chamber", "", 1, 201, "", "Panel: Endereço não encontrado ou não disponível!"},
        {"other company", "", 0, 401, "", "Panel: Endereço não encontrado ou não disponível!"},
        {"single in use", kUnicoOcupado, 1, 101, "",
         "Label: OPERAÇÃO NÃO PERMITIDA!\rEndereço Almoxarifado é do tipo Único e já existe um "
         "pallet endereçado."},
        {"single allocated", kUnicoAlocado, 1, 101, "",
         "Label: OPERAÇÃO NÃO PERMITIDA!\rEndereço Almoxarifado já alocado."},
        {"collective full", kColetivoCheio, 1, 103, "",
         "Label: OPERAÇÃO NÃO PERMITIDA!\rEndereço Almoxarifado é do tipo Coletivo com Capacidade "
         "para 2 Pallets\re já existe(m) 2 Pallets endereçados."},
        {"blocked", "", 1, 105, "",
         "ErrorBox: Endereço não pode ser utilizado porque ele está bloqueado pelo Motivo: "
         "\"MANUTENÇÃO DO PISO\" !"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sql("BEGIN");
        if (*c.preparo) sql(c.preparo);
        const TEnderecoPallet e = TRegrasPallet(conn).Endereco(c.camara, c.endereco);
        // Rolled back before the checks, so leaving the case early on a refusal cannot carry its
        // changes or an open transaction into the next one.
        sql("ROLLBACK");
        EXPECT_EQ(recusa(e.Recusa), c.recusa);
        // The address fields are compared for accepted addresses; a refused case has no expected
        // value for them.
        if (e.Recusa) continue;
        // Shows id, description, market and chamber code; an address without a market leaves the
        // third place empty, as in "13|C01-LIVRE||1".
        EXPECT_EQ(QString("%1|%2|%3|%4")
                      .arg(e.ID_ENDERECO_ALMOXARIFADO.toString(), e.DESCRICAO,
                           e.ID_DESTINO_ABATE.toString(), QString::number(e.CODIGO_CAMARA)),
                  c.aceito);
        EXPECT_EQ(e.BUSCA, c.endereco);
    }
}

TEST_F(RegrasEnderecamento, BlockedAddressByTheNewestBlockAndTheMessageKind) {
    TRegrasPallet regras(conn);
    const QString texto =
        "Endereço não pode ser utilizado porque ele está bloqueado pelo Motivo: \"MANUTENÇÃO DO "
        "PISO\" !";
    EXPECT_EQ(recusa(regras.VerificaBloqueioEndereco("N", 14)), "ErrorBox: " + texto);
    // The first argument decides where the refusal is shown, "N" in the error box and "S" in the
    // label; the text stays the same.
    EXPECT_EQ(recusa(regras.VerificaBloqueioEndereco("S", 14)), "Label: " + texto);
    EXPECT_EQ(recusa(regras.VerificaBloqueioEndereco("N", 13)), "");
    // A block history on an address that is no longer blocked does not count.
    sql("UPDATE tavro_mat.endereco_almoxarifado SET situacao = 'L' "
        "WHERE id_endereco_almoxarifado = 14");
    // The address's current situacao decides, not the blocks recorded for it.
    EXPECT_EQ(recusa(regras.VerificaBloqueioEndereco("N", 14)), "");

    // An address chosen in the search.
    const TEnderecoPallet livre = regras.EnderecoDaBusca(107);
    EXPECT_EQ(livre.ID_ENDERECO_ALMOXARIFADO.toInt(), 16);
    EXPECT_EQ(livre.DESCRICAO, "C01-MERCADO 5");
    EXPECT_EQ(livre.ID_DESTINO_ABATE.toInt(), 5);
    // Blocked again so that the search path can be tried on it: BUSCA 105 is the address with id
    // 14.
    sql("UPDATE tavro_mat.endereco_almoxarifado SET situacao = 'B' "
        "WHERE id_endereco_almoxarifado = 14");
    EXPECT_EQ(recusa(regras.EnderecoDaBusca(105).Recusa), "ErrorBox: " + texto);
}

// Each pallet label: what was read and where to, what is stored, what the operator is told.
TEST_F(RegrasEnderecamento, PalletReadings) {
    // Stores 9002 at address 17, which does not allow mixing. 9002 and 9008 hold the same product
    // and 9001 another, so with this step 9008 is accepted and 9001 refused.
    const char* const kGuardaEm17 =
        "UPDATE tavro_pcp.pallet SET id_endereco_almoxarifado = 17, id_camara = 1 "
        "WHERE id_pallet = 9002";
    // Unlike in AddressChecks, endereco is the address id, and 0 means none. mercado is the
    // address's destination market, again with 0 for none.
    struct Caso {
        const char* nome;
        const char* preparo;
        const char* leitura;
        const char* operacao;
        double camara;
        int endereco;
        double mercado;  // the address's destination market
        QString numero;
        QString recusa;
    } casos[] = {
        {"accepted", "", " P9001 ", "E", 1, 13, 0, "9001", ""},
        {"open pallet", "", "P9003", "E", 1, 13, 0, "9003", ""},
        {"its own market", "", "P9007", "E", 1, 16, 5, "9007", ""},
        {"no market", "", "P9001", "E", 1, 16, 5, "9001", ""},
        {"release", "", "P9008", "S", 0, 0, 0, "9008", ""},
        {"not a pallet", "", "X9001", "E", 1, 13, 0, "",
         "Label: Etiqueta fora do Padrão de Pallet!\rA 1° posição deve ser \"P\" e foi lido \"X\""},
        {"not a number", "", "P1,5", "E", 1, 13, 0, "",
         "Label: Etiqueta fora do Padrão de Pallet!\rO N° do Pallet lido \"1,5\" deve ser "
         "numérico!"},
        {"too long", "", "P1234567890123456789", "E", 1, 13, 0, "",
         "Label: Etiqueta fora do Padrão de Pallet!\rO N° do Pallet lido \"1234567890123456789\" "
         "deve ser numérico!"},
        {"unknown", "", "P123456", "S", 0, 0, 0, "", "Panel: Pallet \"123456\" não encontrado!"},
        {"state A", "", "P9004", "S", 0, 0, 0, "",
         "Panel: Operação não permitida! O Pallet \"9004\" está \"ABERTO\" !"},
        {"state E", "", "P9005", "E", 1, 13, 0, "",
         "Panel: Operação não permitida! O Pallet \"9005\" está \"ENCERRADO\" !"},
        {"another product", kGuardaEm17, "P9001", "E", 1, 17, 0, "",
         "Label: Já existem 1 Pallets do Produto 1002 - ALCATRA BOVINA RESFRIADA CX 20KG "
         "endereçadas neste endereço, e não é permitido misturar Produtos! Por favor, "
         "verifique!"},
        {"same product", kGuardaEm17, "P9008", "E", 1, 17, 0, "9008", ""},
        {"mixed pallet", "", "P9006", "E", 1, 17, 0, "",
         "Label: Em endereços que não permitem misturar produtos, não é permitido endereçar "
         "pallets mistos! Por favor, verifique"},
        {"mixed pallet, chamber without address", "", "P9006", "E", 1, 0, 0, "",
         "Label: Em endereços que não permitem misturar produtos, não é permitido endereçar "
         "pallets mistos! Por favor, verifique"},
        {"mixed pallet, mixing allowed", "", "P9006", "E", 1, 13, 0, "9006", ""},
        {"other market", "UPDATE tavro_pcp.pallet SET id_destino_abate = 6 WHERE id_pallet = 9001",
         "P9001", "E", 1, 16, 5, "",
         "Panel: Mercado de Destino do Pallet difere do Mercado de Destino do Endereço."},
        {"other market, release",
         "UPDATE tavro_pcp.pallet SET id_destino_abate = 6 "
         "WHERE id_pallet = 9001",
         "P9001", "S", 0, 0, 5, "9001", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sql("BEGIN");
        if (*c.preparo) sql(c.preparo);
        // The format is checked first, then the pallet's existence and state, then the rules for
        // storing. A pallet without a market may go to a market address, but one for market 6 may
        // not go to market 5. A release skips that comparison even when a market is passed.
        const TPalletLido p =
            TRegrasPallet(conn).LePallet(c.leitura, c.operacao, c.camara, c.endereco, c.mercado);
        sql("ROLLBACK");
        // The number is filled in for accepted pallets and left empty on every refusal. The
        // 19-digit reading is refused with the non-numeric text, although a signed 64-bit integer
        // could hold it.
        EXPECT_EQ(p.Numero, c.numero);
        EXPECT_EQ(recusa(p.Recusa), c.recusa);
    }
}

// A no-mix address belongs to the product of every pallet stored at it, boxes
// or none; cancelled boxes make no product of their own. The screen's rule
// and the database's own check at storing agree.
TEST_F(RegrasEnderecamento, MixingCountsEveryPalletStoredAtTheAddress) {
    // Pallets stored at 17, the collective address without mixing.
    const char* const kVazio3002 =
        "INSERT INTO tavro_pcp.pallet (id_pallet, codigo_empresa, sequencial_produto, situacao, "
        "origem, tipo, id_endereco_almoxarifado, id_camara) VALUES (9101, 1, 3002, 'C', 'E', 'N', "
        "17, 1)";
    // The product pallet 9001 also has, so this empty pallet at 17 does not stand in its way.
    const char* const kVazio3001 =
        "INSERT INTO tavro_pcp.pallet (id_pallet, codigo_empresa, sequencial_produto, situacao, "
        "origem, tipo, id_endereco_almoxarifado, id_camara) VALUES (9102, 1, 3001, 'C', 'E', 'N', "
        "17, 1)";
    const char* const k9002Em17 =
        "UPDATE tavro_pcp.pallet SET id_endereco_almoxarifado = 17, id_camara = 1 "
        "WHERE id_pallet = 9002";
    // The number in the message counts the pallets stored there: 1 for 9002 alone, 2 once the
    // empty 9101 of the same product joins it.
    const QString outroProduto =
        "Já existem %1 Pallets do Produto 1002 - ALCATRA BOVINA RESFRIADA CX 20KG endereçadas "
        "neste endereço, e não é permitido misturar Produtos! Por favor, verifique!";
    // A stored pallet counts by its own product column, so it still claims the address when it has
    // no boxes or when all of them are cancelled. A cancelled box of 3001 on a pallet of 3002 does
    // not add 3001 to the address, so 9008 is still accepted.
    struct Caso {
        const char* nome;
        std::vector<const char*> preparo;
        int pallet, endereco;
        QString recusa;  // "" when stored
    } casos[] = {
        {"empty pallet of another product", {kVazio3002}, 9001, 17, outroProduto.arg(1)},
        {"pallet whose boxes are all cancelled",
         {k9002Em17, "UPDATE tavro_pcp.lote_entrada SET cancelado = 1 WHERE id_pallet = 9002"},
         9001,
         17,
         outroProduto.arg(1)},
        {"an empty pallet among others", {k9002Em17, kVazio3002}, 9001, 17, outroProduto.arg(2)},
        {"cancelled box of its own product on the read pallet",
         {k9002Em17,
          "INSERT INTO tavro_pcp.lote_entrada (id_lote_entrada, id_pallet, sequencial_produto, "
          "cancelado) VALUES (990100, 9001, 3001, 1)"},
         9001,
         17,
         outroProduto.arg(1)},
        {"empty pallet of the same product", {kVazio3001}, 9001, 17, ""},
        {"a cancelled box of another product makes no product there",
         {kVazio3002,
          "INSERT INTO tavro_pcp.lote_entrada (id_lote_entrada, id_pallet, sequencial_produto, "
          "cancelado) VALUES (990100, 9101, 3001, 1)"},
         9008,
         17,
         ""},
        {"the empty pallet stored again", {kVazio3002}, 9101, 17, ""},
        {"empty pallet where mixing is allowed",
         {"INSERT INTO tavro_pcp.pallet (id_pallet, codigo_empresa, sequencial_produto, situacao, "
          "origem, tipo, id_endereco_almoxarifado, id_camara) VALUES (9101, 1, 3002, 'C', 'E', "
          "'N', 13, 1)"},
         9001,
         13,
         ""},
    };
    TRegrasPallet regras(conn);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sql("BEGIN");
        for (const char* p : c.preparo) sql(p);
        // Asked before the procedure runs, because a successful call stores the pallet at the
        // address and would change what the rule counts.
        const QString regra = recusa(regras.ValidaMisturaProdutos(c.pallet, c.endereco, 1));
        QString banco;
        try {
            sql("CALL tavro_pcp.pkg_pallet__alocar_pallet(:P, :E, 1)",
                {{"P", c.pallet}, {"E", c.endereco}});
        } catch (const pq::DbError& e) {
            // The message text alone is kept. After this error PostgreSQL rejects further
            // statements until the transaction ends, so the rollback comes next and nothing is
            // queried in between.
            banco = e.primary();
        }
        sql("ROLLBACK");
        // The rule adds the place to the message and the database gives the bare text. An accepted
        // case must be empty on both sides, so no place is put in front of it.
        EXPECT_EQ(regra, c.recusa.isEmpty() ? QString() : "Label: " + c.recusa);
        EXPECT_EQ(banco, c.recusa);
    }
}

TEST_F(RegrasEnderecamento, ChamberOfAPalletReadingIsLookedUpInEntradaOnly) {
    TRegrasPallet regras(conn);
    const TPalletLido entrada = regras.LePallet("P9001", "E", 2, 21, 0);
    // ID_CAMARA has three states: absent when no lookup was made, present but NULL when no chamber
    // was given, and present with a value. It is tested for presence before it is read.
    ASSERT_TRUE(entrada.ID_CAMARA);
    EXPECT_EQ(entrada.ID_CAMARA->toInt(), 2);
    // Chamber 0 still counts as looked up, so the field is present and holds NULL.
    EXPECT_TRUE(regras.LePallet("P9001", "E", 0, 13, 0).ID_CAMARA->isNull());
    // Kept also when a later rule refuses the pallet.
    const TPalletLido misto = regras.LePallet("P9006", "E", 1, 17, 0);
    EXPECT_TRUE(misto.Recusa);
    ASSERT_TRUE(misto.ID_CAMARA);
    EXPECT_EQ(misto.ID_CAMARA->toInt(), 1);
    // A release does not look the chamber up, even though chamber 1 is passed.
    EXPECT_FALSE(regras.LePallet("P9001", "S", 1, 0, 0).ID_CAMARA);
    // Pallet 9004 is refused for its state, and that check comes before the chamber lookup. The
    // mixing refusal above comes after it and so keeps the chamber.
    EXPECT_FALSE(regras.LePallet("P9004", "E", 1, 13, 0).ID_CAMARA);
}

TEST_F(RegrasEnderecamento, ConfirmationChecksThenStoresAndReleasesInTheCallersTransaction) {
    TRegrasPallet regras(conn);
    // The first argument says that the pallet is missing. These checks need no database and can be
    // called without a rules object.
    EXPECT_EQ(recusa(TRegrasPallet::ValidaConfirmacao(true, "E")), "Panel: Pallet não informado!");
    EXPECT_EQ(recusa(TRegrasPallet::ValidaConfirmacao(false, "")),
              "Panel: Necessário informar a Operação!");
    EXPECT_EQ(recusa(TRegrasPallet::ValidaConfirmacao(false, "S")), "");

    // The arguments are the pallet, its market, the address id, the chamber and the address's
    // market. Market 6 against 5 is refused and 5 against 5 passes.
    EXPECT_EQ(recusa(regras.ValidaEntrada(9001, 6, 16, 1, 5)),
              "Panel: Mercado de Destino do Pallet: 9001 difere do Mercado de Destino do "
              "Endereço.");
    EXPECT_EQ(recusa(regras.ValidaEntrada(9001, 5, 16, 1, 5)), "");
    // An address without a market, passed as 0, takes a pallet for any market.
    EXPECT_EQ(recusa(regras.ValidaEntrada(9001, 6, 13, 1, 0)), "");
    EXPECT_TRUE(recusa(regras.ValidaEntrada(9006, 0, 17, 1, 0)).startsWith("Label: Em endereços"));

    sql("BEGIN");
    regras.AlocaPallet(9001, 13, 1);
    // No chamber is given, yet the check below finds chamber 1 stored with address 13.
    regras.AlocaPallet(9002, 13, QVariant());
    EXPECT_EQ(endereco(9001), "13/1");
    EXPECT_EQ(endereco(9002), "13/1");
    regras.DesalocaPallet(9008);
    // A release clears both the address and the chamber.
    EXPECT_EQ(endereco(9008), "/");
    EXPECT_TRUE(conn.inTransaction());
    sql("ROLLBACK");
    EXPECT_EQ(endereco(9001), "/");
    // Back at its demo address, so neither storing nor releasing had committed the caller's
    // transaction.
    EXPECT_EQ(endereco(9008), "12/1");
    // The database's own refusal reaches the caller.
    EXPECT_THROW(regras.AlocaPallet(9001, 14, 1), pq::DbError);
}

}  // namespace
