// The production steps of a box label: numbering, validation, the stock row
// and its undoing, shelves, slaughter lots and the slaughter register.
#include <gtest/gtest.h>

#include "labels/PrintLock.h"
#include "labels/U_EtapasProducao.h"
#include "labels/U_GeraEtiquetaProducao.h"
#include "labels/U_ImpressaoEtiquetas.h"
#include "support/DbTest.h"
#include "test_etiqueta_support.h"

namespace {

using doca::test::PrinterServer;
using doca::test::WaitUntil;

// Stands in for the message display: the steps fill the inherited text and font size and then call
// this, so one call adds one entry to each list and equal indexes belong together.
struct Mensagens : TMensagensImpressao {
    QStringList textos;
    QList<int> fontes;
    void MostraMensagemSincronizada() override {
        textos << mensagemSincronizada;
        fontes << tamanhoFonteMsg;
    }
};

// Builds one order that a label can be checked against: order 50 of company 1, its open item 51
// for product 3001 (100 to produce, tolerance 10) and lot 77. The tests change single rows or
// fields from there, so altering these numbers shifts the expected limits in several of them.
class Etapas : public doca::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        qputenv("ClientName", "TESTE01");
        sql("update tavro_pcp.linha_producao set codigo_fabrica = '7' where id_linha_producao = 1");
        sql("insert into tavro_pcp.linha_producao (id_linha_producao, codigo_empresa) values (2, "
            "2)");
        sql("insert into tavro_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, situacao_historico) "
            "values (50, 1, 'Iniciada')");
        sql(R"(insert into tavro_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp,
                 sequencial_produto, situacao, quantidade_produzida, quantidade_produzir, tolerancia)
               values (51, 50, 3001, 'A', 0, 100, 10))");
        sql("insert into tavro_pcp.parametro_lote (id_parametro_lote, numero_lote) values (1, 77)");
        sql("insert into tavro_ven.produto_pcp values (3001, 1, 'PICANHA')");
    }

    // A label of the production line that passes every check it asks for.
    TEtiqueta valida() {
        // Keys match the rows of SetUp: order 50, item 51, lot 77. The product goes by two keys,
        // the code 1001 that messages show and the sequence 3001 that the tables hold.
        TEtiqueta e;
        e.validaTesteira = true;
        e.idTabelaPcp = 50;
        e.idItemTabelaPcp = 51;
        e.numeroLote = 77;
        e.codigoProduto = "1001";
        e.sequencialProduto = 3001;
        e.qtdPC = 10;
        e.pesoLiquido = 10.5;
        e.idIdioma = 1;
        e.validaIdiomaProduto = true;
        // Both dates are relative to now, so the label does not expire as the calendar moves on;
        // the expired case sets a fixed past date instead.
        e.dataProducao = QDateTime::currentDateTime();
        e.dataValidade = QDateTime::currentDateTime().addDays(30);
        return e;
    }

    // A stock row the steps can find by number.
    void caixa(qint64 id, qint64 numero) {
        // Each box weighs 100 and holds 10 pieces, whatever its number. The number is not kept
        // unique here, and the failed shelf allocation below depends on being able to use one
        // twice.
        sql(R"(insert into tavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto,
                 id_tabela_pcp, id_item_tabela_pcp, peso, quantidade, data_producao)
               values (:id, :n, 3001, 50, 51, 100, 10, localtimestamp(0)))",
            {{"id", id}, {"n", numero}});
    }

    doca::ProductionLabelSteps steps;
    // GoogleTest builds a new fixture for each test, so this starts empty. Tests that loop over
    // cases use a local Mensagens instead, or the texts of earlier cases would pile up in the
    // comparison.
    Mensagens msg;
};

// A 0 in the picture pads and a # drops leading zeros, so the value 0 gives nothing under "###"
// but "0" under "#0". Digits that exceed the picture are kept: 123456 under "000" stays whole.
// Other characters are copied, as in "CX-0042".
TEST_F(Etapas, PictureFormatsAWholeNumber) {
    const struct {
        qint64 valor;
        const char* picture;
        const char* texto;
    } casos[] = {
        {123, "00000000", "00000123"},
        {7, "000", "007"},
        {123, "#####0", "123"},
        {0, "###", ""},
        {0, "#0", "0"},
        {123456, "000", "123456"},
        {42, "CX-0000", "CX-0042"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(doca::FormataPicture(c.valor, c.picture), c.texto) << c.picture;
}

TEST_F(Etapas, BoxNumbers) {
    // setval marks 122 as used, so the first number drawn is 123.
    sql("select setval('tavro_pcp.sq_numero_caixa', 122)");
    sql("update tavro_pcp.parametro_numero_etiqueta set formato_numero_caixa = '000000', "
        "imprime_empresa = 1 where codigo_empresa = 1");
    sql("delete from tavro_pcp.parametro_numero_etiqueta where codigo_empresa = 2");
    sql("insert into tavro_pcp.linha_producao (id_linha_producao, codigo_empresa) values (3, 1)");
    const struct {
        double linha;
        const char* numero;
        const char* fabrica;
    } casos[] = {
        {1, "000123007", "7"},  // the company's picture and the factory code
        {2, "00000124", ""},    // no parameter row: eight digits
        {3, "", ""},            // the company's line without a factory code
        {9, "00000126", ""},    // no line, no company: eight digits
    };
    for (const auto& c : casos) {
        TEtiqueta e;
        e.idLinhaProducao = c.linha;
        EXPECT_EQ(doca::ProductionLabelSteps::GeraNumeroCaixa(conn, e), c.numero) << c.linha;
        EXPECT_EQ(e.codigoFabricaCodBar, c.fabrica);
    }
}

// Each case takes a label that passes, spoils it through muda and expects either one message with
// its font size or none at all. A new check in the validation needs a matching field in valida(),
// or the cases that should pass will fail.
TEST_F(Etapas, ValidationShowsTheFirstFailure) {
    const struct {
        const char* caso;
        std::function<void(TEtiqueta&)> muda;
        const char* mensagem;  // "" passes
        int fonte;
    } casos[] = {
        {"valid", [](TEtiqueta&) {}, "", 0},
        {"no order", [](TEtiqueta& e) { e.idTabelaPcp = 999; },
         "Ordem de Produção não informada!\rÉ necessário Informar!", 24},
        {"no lot", [](TEtiqueta& e) { e.numeroLote = 1; }, "Informe o Lote!", 35},
        {"no pieces", [](TEtiqueta& e) { e.qtdPC = 0; }, "Informe a Quantidade de Peças!", 35},
        {"below minimum",
         [](TEtiqueta& e) {
             e.validaQtdMinima = true;
             // The label keeps its 10 pieces from valida(), two short of this minimum.
             e.qtdPcMinima = 12;
         },
         "Quantidade inferior à quantidade mínima exigida para cada caixa!\r( Mínimo: 12 )", 20},
        {"weight range",
         [](TEtiqueta& e) {
             e.validaPesoMinimoMaximo = true;
             // The label weighs 10.5, under this lower bound. The upper bound is there for the
             // text: 1234.5 must come out as "1234,500", with a decimal comma, three decimals and
             // no thousands separator.
             e.pesoMinimo = 11;
             e.pesoMaximo = 1234.5;
         },
         "Peso inválido!\rDeve estar entre 11,000 Kg e 1234,500 Kg", 23},
        {"language without text", [](TEtiqueta& e) { e.idIdioma = 2; },
         "Idioma não cadastrado para o produto selecionado!", 20},
        // Bound, the language cannot widen the statement: the value is refused.
        {"language that is no number", [](TEtiqueta& e) { e.idIdioma = "1 OR 1=1"; },
         "invalid input syntax for type integer: \"1 OR 1=1\"", 20},
        // A check whose statement fails does not pass.
        {"product that is no code", [](TEtiqueta& e) { e.codigoProduto = "X1"; },
         "invalid input syntax for type bigint: \"X1\"", 20},
        {"expired",
         [](TEtiqueta& e) { e.dataValidade = QDateTime(QDate(2020, 1, 31), QTime(10, 0)); },
         "Data de Validade(31/01/2020) inválida!!", 20},
        // The line's own labels skip the order checks.
        {"line label",
         [](TEtiqueta& e) {
             e.origemProcessoLinha = "T";
             // An unknown order and zero pieces each refuse an ordinary label in the cases above;
             // here both are set and the label still passes because of its origin.
             e.idTabelaPcp = 999;
             e.qtdPC = 0;
         },
         "", 0},
        {"line label without factory code",
         [](TEtiqueta& e) {
             e.origemProcessoLinha = "T";
             e.imprimeCodigoFabricaCodBar = true;
             e.idLinhaProducao = 2;
         },
         "É necessário parametrizar o Código de Fábrica no Cadastro de Linhas de Produção! "
         "Linha código => 2",
         20},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Mensagens m;
        // A fresh label for each case, so that no change leaks into the next.
        TEtiqueta e = valida();
        c.muda(e);
        const bool passou = steps.ValidaEtiqueta(conn, e, m);
        EXPECT_EQ(passou, !*c.mensagem);
        if (*c.mensagem) {
            // The list is compared whole: a second message after the first refusal would fail here
            // too.
            EXPECT_EQ(m.textos, QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(m.fontes, QList<int>{c.fonte});
        } else {
            EXPECT_TRUE(m.textos.isEmpty()) << m.textos.join('|').toStdString();
        }
    }
}

// Quantity 100 with 10% tolerance: the box that brings the weight to 110.5
// passes and closes the item; the next one is refused.
TEST_F(Etapas, GenericOrderItemIsClosedByTheBoxThatCompletesIt) {
    // This box puts 100 kg on item 51. With the 10.5 kg of the label the item reaches 110.5, past
    // the 110 that 100 plus 10% allows.
    caixa(900, 1);
    TEtiqueta e = valida();
    e.OrdemProducaoGenerica = true;
    EXPECT_TRUE(steps.ValidaEtiqueta(conn, e, msg));
    // The validation itself writes the 'C'; no stock row has been made for the new box at this
    // point. Calling it is therefore not free of effects, and the same label is refused when
    // checked a second time.
    EXPECT_EQ(
        scalar("select situacao from tavro_pcp.item_tabela_pcp where id_item_tabela_pcp = 51"),
        "C");
    EXPECT_FALSE(steps.ValidaEtiqueta(conn, e, msg));
    EXPECT_EQ(msg.textos, QStringList{"Item já concluído!"});
}

// Deboning order 50 (factor 2 for the item of 1001): six weighings, of which
// five are its group's raw material or nobody's; boxes of the item, of a
// group mate and of a group composed with it use up 2 + 0.33 + 1 pieces.
TEST_F(Etapas, TraceabilityRefusesMorePiecesThanEnteredTheOrder) {
    sql("update tavro_pcp.linha_producao set tipo_processo = 'D' where id_linha_producao = 1");
    sql("update tavro_pcp.tabela_pcp set id_linha_producao = 1 where id_tabela_pcp = 50");
    sql("insert into tavro_pcp.grupo (id_grupo) values (1), (2), (3)");
    // Products 3001 and 3002 share group 1, while 3003 sits in group 2 and counts only through the
    // composition row that ties 3001 to that group.
    sql("update tavro_ven.produto set id_grupo = 1 where sequencial_produto in (3001, 3002)");
    sql("update tavro_ven.produto set id_grupo = 2 where sequencial_produto = 3003");
    sql("update tavro_pcp.item_tabela_pcp set fator_rastreabilidade_desossa = 2 "
        "where id_item_tabela_pcp = 51");
    sql(R"(insert into tavro_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp,
             sequencial_produto, situacao, fator_rastreabilidade_desossa)
           values (52, 50, 3002, 'A', 3), (53, 50, 3003, 'A', 1))");
    sql("insert into tavro_pcp.familia_composicao_produto values (3001, 2)");
    // 3005 is raw material of the item's group, 3006 of another group only,
    // 3007 of none.
    sql("insert into tavro_pcp.grupo_materia_prima values (1, 3005), (3, 3006)");
    // Both orders, 60 and 61, hang on production order 50, so the weighings of the two are counted
    // together.
    sql("insert into tavro_pcp.ordem_producao values (60, 50), (61, 50)");
    // Each row is one weighing. The three of 3005 and the two of 3007 count, the one of 3006 does
    // not, which makes five.
    sql(R"(insert into tavro_pec.pesagem_desossa values (1, 60, 3005, 10), (2, 60, 3005, 10),
             (3, 61, 3005, 10), (4, 60, 3006, 10), (5, 61, 3007, 10), (6, 61, 3007, 10))");
    // These boxes have used up 3.33 of the five pieces, so 5 - 3.33 = 1.67 remain, the figure in
    // the message below.
    sql(R"(insert into tavro_pcp.lote_entrada (id_lote_entrada, sequencial_produto, id_tabela_pcp,
             id_item_tabela_pcp, quantidade)
           values (901, 3001, 50, 51, 3), (902, 3002, 50, 52, 1), (903, 3003, 50, 53, 2))");

    // Only the number of pieces asked for varies; the remainder is written out as 1,67 because the
    // cases add no boxes and so it stays the same for all four.
    const QString excede = QString::fromUtf8(
        "Rastreabilidade Ativada para esta OP!\r\rQuantidade de Peças informada (%1) ultrapassou "
        "a quantidade restante possível(1,67) em Relação a Matéria Prima que Entrou na Produção!");
    const struct {
        const char* caso;
        int pecas;
        bool retorno;
        int etiquetas;
        QString mensagem;  // empty passes
    } casos[] = {
        {"one piece", 1, false, 1, {}},
        {"two pieces", 2, false, 1, excede.arg(2)},
        {"return label of one label", 1, true, 1, {}},
        {"return label of three labels", 1, true, 3, excede.arg(3)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Mensagens m;
        TEtiqueta e = valida();
        e.validaPcPrdRastreabilidade = true;
        e.qtdPC = c.pecas;
        // A return label counts by labels, not only by pieces: one piece on three labels asks for
        // 3, which is over 1.67 and is also the number the message shows.
        e.etiquetaRetornoMateriaPrima = c.retorno;
        e.qtdEtiquetas = c.etiquetas;
        // Whether a message is expected also decides the return value, so a refusal without a text
        // or a text without a refusal both fail.
        EXPECT_EQ(steps.ValidaEtiqueta(conn, e, m), c.mensagem.isEmpty());
        EXPECT_EQ(m.textos, c.mensagem.isEmpty() ? QStringList{} : QStringList{c.mensagem});
        if (!c.mensagem.isEmpty()) {
            EXPECT_EQ(m.fontes, QList<int>{18});
        }
    }
}

// A slaughter order counts the registered carcasses of its slaughter day
// that its destination accepts.
TEST_F(Etapas, TraceabilityOfASlaughterOrderCountsItsCarcasses) {
    sql("update tavro_pcp.linha_producao set tipo_processo = 'M' where id_linha_producao = 1");
    sql("update tavro_pcp.tabela_pcp set id_linha_producao = 1, data_programacao = '2026-12-10' "
        "where id_tabela_pcp = 50");
    // Order 91 is for the following day and order 92 carries a 2 where the others carry a 1. Their
    // lots, 2 and 3, must therefore add nothing, which leaves lot 1.
    sql(R"(insert into tavro_pec.ordem_compra_gado values (90, 1, '2026-12-10'), (91, 1, '2026-12-11'),
             (92, 2, '2026-12-10'))");
    sql("insert into tavro_pec.lote_abate values (1, 90), (2, 91), (3, 92)");
    // Lot 1 has EX, NR, XX and a second EX. Without the register row the fourth is left out, so
    // three carcasses remain to be matched with the destinations.
    sql(R"(insert into tavro_pec.carcaca_pesagem values (1, 1, 1, 'EX'), (2, 1, 2, 'NR'),
             (3, 1, 3, 'XX'), (4, 1, 4, 'EX'), (5, 2, 1, 'EX'), (6, 3, 1, 'EX'))");
    // Carcass 4 of lot 1 was never registered.
    sql(R"(insert into tavro_pec.registro_abate (id_registro_abate, id_lote_abate, carcaca)
           values (1, 1, 1), (2, 1, 2), (3, 1, 3), (4, 2, 1), (5, 3, 1))");
    // The destinations differ in the model they accept: 1 has N and takes EX and NR, 2 has S and
    // takes EX only. Rows 3 and 4 are the home-market pair, used when the item has no sales order:
    // 3 carcasses x 2 destinations = 6.
    sql(R"(insert into tavro_pec.destino_abate values (1, 'N', 'N', 0, 'E'), (2, 'S', 'S', 0, 'E'),
             (3, 'MI', 'N', 1, 'D'), (4, 'MI2', 'B', 1, 'D'))");
    sql("insert into tavro_ven.ordem_venda values (80, 1), (81, 2)");
    const struct {
        QVariant ordemVenda;
        const char* restante;
    } casos[] = {
        {80, "2"},          // model N: EX and NR
        {81, "1"},          // model S: EX only
        {QVariant(), "6"},  // no sales order: each carcass once per home-market destination
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.restante);
        // The item is pointed at another sales order for each case; the empty QVariant stores null
        // and so removes the link.
        sql("update tavro_pcp.item_tabela_pcp set id_ordem_venda = :ov where id_item_tabela_pcp = "
            "51",
            {{"ov", c.ordemVenda}});
        Mensagens m;
        TEtiqueta e = valida();
        e.validaPcPrdRastreabilidade = true;
        // Far more than any case allows, so that the check always refuses and its message reveals
        // the remainder.
        e.qtdPC = 99;
        EXPECT_FALSE(steps.ValidaEtiqueta(conn, e, m));
        ASSERT_EQ(m.textos.size(), 1);
        // Only the bracketed remainder is compared, since that is the one part in which the three
        // cases differ.
        EXPECT_TRUE(m.textos[0].contains(QStringLiteral("possível(%1)").arg(c.restante)))
            << m.textos[0].toStdString();
    }
}

TEST_F(Etapas, YieldNeedsARawMaterialThroughTheProductFamily) {
    const QString mensagem = QString::fromUtf8(
        "Rendimento ativado!!!\rProduto 1001 não possui \"parâmetro de rendimento\" "
        "cadastrado.\rProcesso abortado!");
    // One label serves all the calls up to the reprint, so the first change from refusal to pass
    // comes from the inserted rows alone.
    TEtiqueta e = valida();
    e.utilizaRendimento = true;
    e.origemProcessoLinha = "D";
    e.producao = 1;
    EXPECT_FALSE(steps.ValidaEtiqueta(conn, e, msg));
    EXPECT_EQ(msg.textos, QStringList{mensagem});
    EXPECT_EQ(msg.fontes, QList<int>{25});

    // The path has to be complete: product 3001 in group 1, group 1 in family 1, and a raw
    // material registered for family 1. The product needs no row of its own for the yield.
    sql("insert into tavro_pcp.familia values (1, 'BOVINOS')");
    sql("insert into tavro_pcp.grupo values (1, 'CORTES', 1)");
    sql("update tavro_ven.produto set id_grupo = 1 where sequencial_produto = 3001");
    sql("insert into tavro_pcp.familia_materia_prima values (1, 900)");
    Mensagens m;
    EXPECT_TRUE(steps.ValidaEtiqueta(conn, e, m)) << m.textos.join('|').toStdString();
    // Only while producing: a reprint is not asked for the parameter.
    sql("delete from tavro_pcp.familia_materia_prima");
    // The raw material row is gone again, as in the refused call at the top; producao is the only
    // difference, and it turns the refusal into a pass.
    e.producao = 0;
    EXPECT_TRUE(steps.ValidaEtiqueta(conn, e, m));
}

// Reception 700 brought 100 kg of item 701; 60 kg were produced from it.
// Returned boxes and boxes of no order do not count as produced.
TEST_F(Etapas, ReceptionBalanceLimitsWhatIsProducedFromATracedItem) {
    // The limit applies to kilograms, and the unit is stored in lower case here while the message
    // writes "Kg".
    sql("update tavro_ven.produto set codigo_unidade_medida = 'kg' where sequencial_produto = "
        "3001");
    sql("insert into tavro_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, "
        "data_recepcao) values (700, 1, '2026-12-01 08:30')");
    // Item 702 belongs to the same reception but gets no boxes, to show that the balance is kept
    // for each traced item and not for the reception.
    sql("insert into tavro_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, "
        "id_recepcao_produto, sequencial_produto) values (701, 700, 3001), (702, 700, 3001)");
    // Box 911 carries the reception item and is the 100 kg received. Boxes 912 and 913 are
    // production, 35 + 25 = 60. Box 914 was returned and 915 has no order, so neither is
    // subtracted: 100 - 60 = 40.
    sql(R"(insert into tavro_pcp.lote_entrada (id_lote_entrada, id_rastreio_origem, peso,
             id_item_recepcao_produto, id_tabela_pcp, id_item_lote_devolucao)
           values (911, 701, 100, 1, null, null), (912, 701, 35, null, 50, null),
                  (913, 701, 25, null, 50, null), (914, 701, 30, null, 50, 5),
                  (915, 701, 20, null, null, null))");

    doca::TRastreioOrigem saldo;
    doca::BuscaSaldoRecepcao(conn, saldo, 701);
    EXPECT_EQ(saldo.saldoProduzir, 40);
    EXPECT_EQ(saldo.idOrdemRecebimento, 700);
    // The same structure is passed again on purpose. The values of item 701 must not survive in
    // it, or a balance of 40 would be offered for an item that received nothing.
    doca::BuscaSaldoRecepcao(conn, saldo, 702);  // nothing received yet
    EXPECT_EQ(saldo.saldoProduzir, 0);
    EXPECT_TRUE(saldo.unidadeMedida.isEmpty());

    const QString insuficiente = QString::fromUtf8(
        "Atenção! Saldo a produzir insuficiente! Quantidade recepcionada: 100,00 Kg, Quantidade "
        "Produzida 60,00 Kg. Ordem de Recebimento 700 de 01/12/2026 ID. Rastreio: 701");
    const struct {
        const char* caso;
        double peso;
        bool retorno;
        double pesoRetorno;
        QString mensagem;
    } casos[] = {
        {"the balance", 40, false, 0, {}},
        {"over the balance", 40.5, false, 0, insuficiente},
        {"return within the balance", 50, true, 40, {}},
        {"return over the balance", 1, true, 40.01, insuficiente},
    };
    // A weight equal to the balance still passes; 40.5 does not. For a return label the returned
    // weight is checked in place of the net weight: 50 net with 40 returned passes, 1 net with
    // 40.01 returned is refused.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Mensagens m;
        TEtiqueta e = valida();
        e.idRastreioOrigem = 701;
        e.pesoLiquido = c.peso;
        e.etiquetaRetornoMateriaPrima = c.retorno;
        e.pesoRetornoMateriaPrima = c.pesoRetorno;
        EXPECT_EQ(steps.ValidaEtiqueta(conn, e, m), c.mensagem.isEmpty());
        EXPECT_EQ(m.textos, c.mensagem.isEmpty() ? QStringList{} : QStringList{c.mensagem});
    }

    // A product not weighed in kilograms is not limited.
    sql("update tavro_ven.produto set codigo_unidade_medida = 'UN' where sequencial_produto = "
        "3001");
    TEtiqueta e = valida();
    e.idRastreioOrigem = 701;
    // Far above the 40 kg left for item 701, so it can only pass because the unit is no longer
    // kilograms.
    e.pesoLiquido = 500;
    EXPECT_TRUE(steps.ValidaEtiqueta(conn, e, msg));

    // A balance that cannot be read is no refusal: it ends the run.
    sql("alter table tavro_pcp.recepcao_item_rastreado rename to recepcao_item_rastreado_x");
    EXPECT_ANY_THROW(steps.ValidaEtiqueta(conn, e, msg));
    EXPECT_TRUE(msg.textos.isEmpty());
}

// Deboning order 50 weighed 30 kg of the kind 1001 returns as and returned
// 12 kg already: 18 kg may still return.
TEST_F(Etapas, RawMaterialReturnNeedsTheOrderStartedAndItsBalance) {
    // The return parameters inserted next carry the key 1, so the parameter row of company 1 is
    // given that key to be joined with them.
    sql("update tavro_pcp.parametros set id_parametros = 1 where codigo_empresa = 1");
    sql("insert into tavro_pcp.parametros_produto_retorno values (1, 3001, 'DIANT')");
    // The kind of piece links the weighings to the product: 3001 returns as DIANT, so 3005 counts
    // and the TRAS of 3007 does not.
    sql("update tavro_ven.produto set tipo_peca = 'DIANT' where sequencial_produto = 3005");
    sql("update tavro_ven.produto set tipo_peca = 'TRAS' where sequencial_produto = 3007");
    sql("insert into tavro_pcp.ordem_producao values (60, 50), (61, 50)");
    // Only the 20 and 10 of product 3005 under order 60 make up the 30 kg. The 99 kg is of the
    // other kind and the 5 kg stands under order 61; neither may raise the balance.
    sql(R"(insert into tavro_pec.pesagem_desossa values (1, 60, 3005, 20), (2, 60, 3005, 10),
             (3, 60, 3007, 99), (4, 61, 3005, 5))");
    sql("insert into tavro_pec.entrada_desossa_retorno values (1, 60, 7), (2, 60, 5)");

    // The amount in the text is what is lacking, not what was asked for: 1018.5 - 18 gives
    // "1.000,500" and 20 - 18 gives "2,000". Unlike the weight range message, this one separates
    // thousands.
    const QString semSaldo = QString::fromUtf8(
        "Atenção! Não há saldo para realizar o Retorno de Estoque. Para esta operação é "
        "necessário que exista ao menos %1Kg lançados na Entrada da Produção !");
    const QString naoIniciada =
        QString::fromUtf8("Ordem de Produção não Iniciada pelo Controle de Produção!");
    const struct {
        const char* caso;
        double retorno;
        const char* situacao;
        // A list, because this check does not stop at the first failure: one label can be refused
        // for the order and for the balance, in that sequence.
        QStringList mensagens;
    } casos[] = {
        {"within the balance", 18, "Iniciada", {}},
        {"over the balance", 1018.5, "Iniciada", {semSaldo.arg("1.000,500")}},
        // The balance is told also after the order's refusal.
        {"order not started", 20, "Parada", {naoIniciada, semSaldo.arg("2,000")}},
        {"order not started, within the balance", 2, "Parada", {naoIniciada}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        sql("update tavro_pcp.tabela_pcp set situacao_historico = :s where id_tabela_pcp = 50",
            {{"s", c.situacao}});
        Mensagens m;
        TEtiqueta e = valida();
        e.etiquetaRetornoMateriaPrima = true;
        e.pesoRetornoMateriaPrima = c.retorno;
        EXPECT_EQ(steps.ValidaEtiqueta(conn, e, m), c.mensagens.isEmpty());
        EXPECT_EQ(m.textos, c.mensagens);
    }
}

// A reprocessed box: the new stock row, the old box cancelled with its stock
// account entry; undone, exactly that entry goes, not a later one of the box.
TEST_F(Etapas, StockRowOfAReprocessedBoxAndItsCancellation) {
    // The warehouse 5 set here is what the stock account entry of the old box must carry later.
    sql("update tavro_mat.material set codigo_almoxarifado = 5 where codigo_material = 900");
    // The old box, key 500, which the new one replaces.
    caixa(500, 4242);
    TEtiqueta e = valida();
    e.geraLoteEntrada = true;
    e.numeroCaixa = "4243";
    e.producao = 1;
    e.reprocessamento = 1;
    e.idLoteAnteriorRep = 500;
    e.codigoSif = "1234";
    // The time of day is given on purpose: the stored slaughter date must drop it.
    e.dataAbate = QDateTime(QDate(2026, 12, 10), QTime(15, 30));
    // Fills idLoteEntradaGerado, which the queries below and the cancellation depend on.
    steps.GeraLoteEntrada(conn, e, msg);
    EXPECT_TRUE(msg.textos.isEmpty()) << msg.textos.join('|').toStdString();
    // Copied before the cancellation, so that the later check for the row does not depend on what
    // that call leaves in the label.
    const QString id = e.idLoteEntradaGerado.toString();
    auto novo =
        sql(R"(select numero_caixa, peso, quantidade, codigo_sif, data_abate, id_lote_anterior,
                              reprocessamento, producao
                         from tavro_pcp.lote_entrada where id_lote_entrada = :id)",
            {{"id", e.idLoteEntradaGerado}});
    ASSERT_EQ(novo.rows(), 1);
    EXPECT_EQ(novo.text(0, 0), "4243");
    EXPECT_EQ(novo.text(0, 1), "10.500");
    EXPECT_EQ(novo.text(0, 3), "1234");
    EXPECT_EQ(novo.text(0, 4), "2026-12-10 00:00:00");  // a date
    EXPECT_EQ(novo.text(0, 5), "500");
    // Making the new row also changes the old one: it ends up both cancelled and marked as
    // reprocessed, and one exit entry is written for it.
    EXPECT_EQ(scalar("select cancelado || '/' || reprocessamento from tavro_pcp.lote_entrada "
                     "where id_lote_entrada = 500"),
              "1/1");
    EXPECT_EQ(scalar("select codigo_almoxarifado || '/' || entrada_saida from "
                     "tavro_pcp.conta_corrente_lote where id_lote_entrada = 500"),
              "5/S");

    // Another operation enters a later row for the old box the same day.
    sql("insert into tavro_pcp.conta_corrente_lote (id_lote_entrada, entrada_saida) values (500, "
        "'E')");
    e.atualizaPrateleira = true;
    // Undoes all of it in one call: the new row goes, its reason is kept as passed in, the old box
    // is valid again and its S entry disappears.
    steps.CancelaEtiqueta(conn, e, "05-motivo");
    EXPECT_EQ(scalar("select count(*) from tavro_pcp.lote_entrada where id_lote_entrada = " +
                     id.toStdString()),
              "0");
    EXPECT_EQ(scalar("select motivo from tavro_pcp.lote_entrada_nao_impresso"), "05-motivo");
    // The setting belongs to the connection and not to the box, so it has to read 0 again before
    // other work uses the same connection.
    EXPECT_EQ(scalar("select current_setting('pkg_lote_entrada.v_cancelando_impressao')"), "0");
    EXPECT_EQ(scalar("select cancelado || '/' || reprocessamento from tavro_pcp.lote_entrada "
                     "where id_lote_entrada = 500"),
              "0/0");
    EXPECT_EQ(scalar("select string_agg(entrada_saida, ',') from tavro_pcp.conta_corrente_lote "
                     "where id_lote_entrada = 500"),
              "E");
}

// The failed stock row is reported, the box cancelled, and the run ends.
TEST_F(Etapas, FailedStockRowIsReportedAndCancelled) {
    // Records the reasons and then calls the real cancellation. This works because the step calls
    // CancelaEtiqueta as a virtual method, so the override sees a call made inside
    // GeraLoteEntrada.
    struct Registra : doca::ProductionLabelSteps {
        QStringList motivos;
        void CancelaEtiqueta(doca::pq::Connection& c, TEtiqueta& e, const QString& m) override {
            motivos << m;
            ProductionLabelSteps::CancelaEtiqueta(c, e, m);
        }
    } registra;
    TEtiqueta e = valida();
    e.geraLoteEntrada = true;
    // The database refuses this text for the numeric column, which makes the insert fail without
    // touching the schema.
    e.numeroCaixa = "not a number";
    // The exception comes last: the message and the cancellation checked below have already
    // happened when it leaves the step.
    EXPECT_THROW(registra.GeraLoteEntrada(conn, e, msg), doca::FimDoTrabalho);
    ASSERT_EQ(msg.textos.size(), 1);
    EXPECT_TRUE(msg.textos[0].startsWith("Problemas ao gerar Etiqueta Testeira! \rinvalid input"))
        << msg.textos[0].toStdString();
    EXPECT_EQ(msg.fontes, QList<int>{12});
    // The stored reason is the message the operator saw with "05-" in front, so the two can be
    // matched later.
    EXPECT_EQ(registra.motivos, QStringList{"05-" + msg.textos[0]});
    EXPECT_EQ(scalar("select current_setting('pkg_lote_entrada.v_cancelando_impressao')"), "0");
}

// An entry that already has a row for the box adds its pieces; the key taken
// for it is lost.
TEST_F(Etapas, SlaughterLotsAddTheBoxPieces) {
    // Box 600 already holds 4 pieces of lot 71 under key 1; lot 72 has no row yet.
    sql("insert into tavro_pcp.lote_entrada_lote_abate values (1, 600, 71, 4)");
    TEtiqueta e;
    e.idLoteEntradaGerado = 600;
    e.listaLoteAbate = std::make_shared<TListaLoteAbate>();
    // Each entry brings 3 pieces, so lot 71 goes through the adding path and lot 72 through the
    // inserting one.
    for (int lote : {71, 72}) {
        auto l = std::make_unique<TLoteAbate>();
        l->idLoteAbate = lote;
        l->quantidadePeca = 3;
        e.listaLoteAbate->emplace_back(QString::number(lote), std::move(l));
    }
    // The next keys are 11 and 12. Lot 71 draws 11 but keeps its row 1 with 4 + 3 = 7 pieces, so
    // lot 72 is stored under 12 with 3.
    sql("select setval('tavro_pcp.sq_lote_entrada_lote_abate', 10)");
    steps.AtualizaLoteAbate(conn, e, msg);
    // The step drops the list once it is written, so a repeated call with the same label has no
    // pieces to add a second time.
    EXPECT_FALSE(e.listaLoteAbate);
    EXPECT_EQ(scalar(R"(select string_agg(id_lote_entrada_lote_abate || ':' || id_lote_abate || '='
                                          || quantidade_peca::int, ' ' order by id_lote_abate)
                          from tavro_pcp.lote_entrada_lote_abate where id_lote_entrada = 600)"),
              "1:71=7 12:72=3");
}

// Shelves: the next order after the highest taken one while no shelf number
// is full; once one is, each number's lowest empty slot, by aisle.
TEST_F(Etapas, ShelfSlotOfTheBox) {
    // Shelf 1 stands on aisle 2 and shelf 2 on aisle 1, both for product 3001. Shelf 3 has no
    // product, so its empty slot must not be offered, not even when the others run out.
    sql(R"(insert into tavro_pcp.prateleira values (1, 1, 2, 3001), (2, 2, 1, 3001), (3, 3, 1, null))");
    // Only order 1 of shelf 1 is taken, so the next order is 2. Slots 12 and 22 both have it, and
    // 22 wins by its aisle.
    sql(R"(insert into tavro_pcp.item_prateleira values
             (11, 1, 1, 9001), (12, 1, 2, null), (13, 1, 3, null),
             (21, 2, 1, null), (22, 2, 2, null), (31, 3, 1, null))");
    // The box row is inserted first because the step finds the box by its number. Its key is 1000
    // plus that number, which the query uses to see which slot received it.
    const auto aloca = [&](qint64 numero) {
        caixa(1000 + numero, numero);
        TEtiqueta e;
        e.tipoPrateleira = "P";
        e.sequencialProduto = 3001;
        e.numeroCaixa = QString::number(numero);
        // True also for the fifth box, which finds no slot: a lack of room is not a failure,
        // unlike the ambiguous number in the next test.
        EXPECT_TRUE(steps.AtualizaPrateleira(conn, e));
        return scalar(
            "select coalesce(max(id_item_prateleira)::text, '-') from "
            "tavro_pcp.item_prateleira where id_lote_entrada = :id",
            {{"id", 1000 + numero}});
    };
    EXPECT_EQ(aloca(1), "22");  // order 2, on the first aisle
    // Slot 22 was the last order of shelf 2, which makes the shelf count as full although slot 21
    // is still empty. That switches the search to the lowest empty slots, so 21 comes first and
    // then 12 and 13 from the other aisle.
    EXPECT_EQ(aloca(2), "21");  // shelf 2 is full: each number's lowest empty, by aisle
    EXPECT_EQ(aloca(3), "12");
    EXPECT_EQ(aloca(4), "13");
    EXPECT_EQ(aloca(5), "-");  // no slot left
}

// After a failed shelf allocation the box is cancelled and its label is not
// printed.
TEST_F(Etapas, FailedShelfAllocationCancelsTheBoxAndItsLabelDoesNotPrint) {
    PrinterServer printer;
    ASSERT_TRUE(printer.ok());
    sql("insert into tavro_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout, "
        "layout_etiqueta) values (7, 'Caixa', 'select :NUMERO_CAIXA as \"C\"', 1, 1, '<<C>>')");
    sql("insert into tavro_pcp.prateleira values (1, 1, 1, 3001)");
    sql("insert into tavro_pcp.item_prateleira values (11, 1, 1, null)");
    // The run adds a second row with this number, and that makes the shelf step fail.
    caixa(800, 4243);  // the same number twice: the slot cannot tell which box
    TEtiqueta e = valida();
    e.validaTesteira = false;
    e.geraLoteEntrada = true;
    e.atualizaPrateleira = true;
    e.tipoPrateleira = "P";
    e.imprimeTesteira = true;
    e.qtdEtiquetas = 1;
    e.numeroCaixa = "4243";
    e.idLayoutImpressao = 7;
    e.portaImpressora = printer.port();
    // Starts as true, so the test passes only if Terminado really reports false. The handler
    // shares ownership, so the flag stays valid for as long as the connection exists.
    auto impressa = std::make_shared<bool>(true);
    // Held until the signal is connected; otherwise the label could finish first and its result
    // would be lost.
    doca::PrintLock().lock();
    QPointer<TGeraEtiquetaTesteira> w = TGeraEtiquetaTesteira::CriarEtq(e, false);
    QObject::connect(w, &TGeraEtiquetaTesteira::Terminado, dm.get(),
                     [impressa](bool, bool p) { *impressa = p; });
    doca::PrintLock().unlock();
    // The label object deletes itself when done, and the QPointer turning null is the sign to wait
    // for.
    ASSERT_TRUE(WaitUntil([&] { return w.isNull(); }));
    EXPECT_FALSE(*impressa);
    // The one row left is box 800; the row made by this run was cancelled. Its reason starts with
    // "01-", which sets it apart from the "05-" of a failed stock row.
    EXPECT_EQ(scalar("select count(*) from tavro_pcp.lote_entrada where numero_caixa = 4243"), "1");
    EXPECT_TRUE(scalar("select motivo from tavro_pcp.lote_entrada_nao_impresso").startsWith("01-"));
    EXPECT_TRUE(dialogs->seen().empty()) << dialogs->lastText().toStdString();
    // A job would reach the printer server on its own time, so an empty list checked at once would
    // prove little.
    QThread::msleep(300);
    EXPECT_TRUE(printer.jobs().isEmpty());
}

// A second copy is marked before printing and unmarked when it did not
// print; the copy's request row stays either way.
TEST_F(Etapas, SecondCopyIsUnmarkedWhenItDoesNotPrint) {
    PrinterServer printer;
    ASSERT_TRUE(printer.ok());
    sql("insert into tavro_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout, "
        "layout_etiqueta) values (7, 'Caixa', 'select :NUMERO_CAIXA as \"C\"', 1, 1, '<<C>>')");
    caixa(700, 4244);
    // Runs one copy to its end and returns the mark on the box. No signal is connected, so the
    // lock of the previous test is not needed; the result is read from the database.
    const auto imprime = [&](const QString& porta) {
        TEtiqueta e;
        e.imprimeTesteira = true;
        e.qtdEtiquetas = 1;
        e.numeroCaixa = "4244";
        // An existing stock row is named, and the label does not ask for a new one.
        e.idLoteEntrada = 700;
        e.seta2ViaImpressa = true;
        e.idMotivoSegundaVia = 3;
        e.nomeTerminal = "TESTE01";
        e.idLayoutImpressao = 7;
        e.portaImpressora = porta;
        QPointer<TGeraEtiquetaTesteira> w = TGeraEtiquetaTesteira::CriarEtq(e, false);
        EXPECT_TRUE(WaitUntil([&] { return w.isNull(); }));
        return scalar("select segunda_via from tavro_pcp.lote_entrada where id_lote_entrada = 700");
    };
    // The same box is used twice, so the second call starts with the mark still at 1 and has to
    // bring it back to 0.
    EXPECT_EQ(imprime(printer.port()), "1");
    EXPECT_EQ(imprime("socket://127.0.0.1:1"), "0");  // nobody listens there
    // Reads as count, reason and terminal: two requests, one for each call, the failed one
    // included.
    EXPECT_EQ(scalar("select count(*) || ':' || min(id_motivo_segunda_via) || ':' || min(estacao) "
                     "from tavro_pcp.segunda_via where id_lote_entrada = 700"),
              "2:3:TESTE01");
}

TEST_F(Etapas, SlaughterRegisterMarkedPrintedOrSecondCopy) {
    // Rows 1 and 2 are the two badges of 0042 on the day, one printed and one not. Row 3 is the
    // next day and row 4 another badge, so neither may change in the two calls.
    sql(R"(insert into tavro_pec.registro_abate (id_registro_abate, cracha, data_abate, codigo_empresa, imprimiu)
           values (1, '0042A', '2026-12-10', 1, 1), (2, '0042B', '2026-12-10', 1, null),
                  (3, '0042A', '2026-12-11', 1, null), (4, '0099A', '2026-12-10', 1, 1))");
    TEtiqueta e;
    // Only the leading 0042 can match, since no row ends in ZZ: one label stands for both A and B.
    // The hour in the date below must not matter either.
    e.cracha = "0042ZZ";
    e.dataAbate = QDateTime(QDate(2026, 12, 10), QTime(8, 0));
    e.codigoEmpresa = 1;
    // Shows each row as its key, a colon, the printed digit and the second copy digit, with null
    // as 0; "1:11" is printed and copied.
    const auto estado = [&] {
        return scalar(
            R"(select string_agg(id_registro_abate || ':' || coalesce(imprimiu, 0)::text || coalesce(segunda_via, 0),
                                           ' ' order by id_registro_abate) from tavro_pec.registro_abate)");
    };
    e.seta2ViaImpressa = true;  // printed before: a second copy of those
    steps.MarcaRegistroAbateImpresso(conn, e);
    // Row 2 belongs to the badge but was never printed, so it gets no second copy mark and is not
    // marked printed either.
    EXPECT_EQ(estado(), "1:11 2:00 3:00 4:10");
    // Clears all four rows, which is why row 4 reads 00 below and not 10 as before.
    sql("update tavro_pec.registro_abate set imprimiu = null, segunda_via = null");
    // seta2ViaImpressa is still set. What decides is whether a matching row was printed: with
    // none, both rows are marked printed and neither gets the copy mark.
    steps.MarcaRegistroAbateImpresso(conn, e);  // none printed: they are marked printed
    EXPECT_EQ(estado(), "1:10 2:10 3:00 4:00");
}

}  // namespace
