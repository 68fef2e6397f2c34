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

struct Mensagens : TMensagensImpressao {
    QStringList textos;
    QList<int> fontes;
    void MostraMensagemSincronizada() override {
        textos << mensagemSincronizada;
        fontes << tamanhoFonteMsg;
    }
};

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
        e.dataProducao = QDateTime::currentDateTime();
        e.dataValidade = QDateTime::currentDateTime().addDays(30);
        return e;
    }

    // A stock row the steps can find by number.
    void caixa(qint64 id, qint64 numero) {
        sql(R"(insert into tavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto,
                 id_tabela_pcp, id_item_tabela_pcp, peso, quantidade, data_producao)
               values (:id, :n, 3001, 50, 51, 100, 10, localtimestamp(0)))",
            {{"id", id}, {"n", numero}});
    }

    doca::ProductionLabelSteps steps;
    Mensagens msg;
};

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
             e.qtdPcMinima = 12;
         },
         "Quantidade inferior à quantidade mínima exigida para cada caixa!\r( Mínimo: 12 )", 20},
        {"weight range",
         [](TEtiqueta& e) {
             e.validaPesoMinimoMaximo = true;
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
        TEtiqueta e = valida();
        c.muda(e);
        const bool passou = steps.ValidaEtiqueta(conn, e, m);
        EXPECT_EQ(passou, !*c.mensagem);
        if (*c.mensagem) {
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
    caixa(900, 1);
    TEtiqueta e = valida();
    e.OrdemProducaoGenerica = true;
    EXPECT_TRUE(steps.ValidaEtiqueta(conn, e, msg));
    EXPECT_EQ(
        scalar("select situacao from tavro_pcp.item_tabela_pcp where id_item_tabela_pcp = 51"),
        "C");
    EXPECT_FALSE(steps.ValidaEtiqueta(conn, e, msg));
    EXPECT_EQ(msg.textos, QStringList{"Item já concluído!"});
}

// A reprocessed box: the new stock row, the old box cancelled with its stock
// account entry; undone, exactly that entry goes, not a later one of the box.
TEST_F(Etapas, StockRowOfAReprocessedBoxAndItsCancellation) {
    sql("update tavro_mat.material set codigo_almoxarifado = 5 where codigo_material = 900");
    caixa(500, 4242);
    TEtiqueta e = valida();
    e.geraLoteEntrada = true;
    e.numeroCaixa = "4243";
    e.producao = 1;
    e.reprocessamento = 1;
    e.idLoteAnteriorRep = 500;
    e.codigoSif = "1234";
    e.dataAbate = QDateTime(QDate(2026, 12, 10), QTime(15, 30));
    steps.GeraLoteEntrada(conn, e, msg);
    EXPECT_TRUE(msg.textos.isEmpty()) << msg.textos.join('|').toStdString();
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
    steps.CancelaEtiqueta(conn, e, "05-motivo");
    EXPECT_EQ(scalar("select count(*) from tavro_pcp.lote_entrada where id_lote_entrada = " +
                     id.toStdString()),
              "0");
    EXPECT_EQ(scalar("select motivo from tavro_pcp.lote_entrada_nao_impresso"), "05-motivo");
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
    struct Registra : doca::ProductionLabelSteps {
        QStringList motivos;
        void CancelaEtiqueta(doca::pq::Connection& c, TEtiqueta& e, const QString& m) override {
            motivos << m;
            ProductionLabelSteps::CancelaEtiqueta(c, e, m);
        }
    } registra;
    TEtiqueta e = valida();
    e.geraLoteEntrada = true;
    e.numeroCaixa = "not a number";
    EXPECT_THROW(registra.GeraLoteEntrada(conn, e, msg), doca::FimDoTrabalho);
    ASSERT_EQ(msg.textos.size(), 1);
    EXPECT_TRUE(msg.textos[0].startsWith("Problemas ao gerar Etiqueta Testeira! \rinvalid input"))
        << msg.textos[0].toStdString();
    EXPECT_EQ(msg.fontes, QList<int>{12});
    EXPECT_EQ(registra.motivos, QStringList{"05-" + msg.textos[0]});
    EXPECT_EQ(scalar("select current_setting('pkg_lote_entrada.v_cancelando_impressao')"), "0");
}

// An entry that already has a row for the box adds its pieces; the key taken
// for it is lost.
TEST_F(Etapas, SlaughterLotsAddTheBoxPieces) {
    sql("insert into tavro_pcp.lote_entrada_lote_abate values (1, 600, 71, 4)");
    TEtiqueta e;
    e.idLoteEntradaGerado = 600;
    e.listaLoteAbate = std::make_shared<TListaLoteAbate>();
    for (int lote : {71, 72}) {
        auto l = std::make_unique<TLoteAbate>();
        l->idLoteAbate = lote;
        l->quantidadePeca = 3;
        e.listaLoteAbate->emplace_back(QString::number(lote), std::move(l));
    }
    sql("select setval('tavro_pcp.sq_lote_entrada_lote_abate', 10)");
    steps.AtualizaLoteAbate(conn, e, msg);
    EXPECT_FALSE(e.listaLoteAbate);
    EXPECT_EQ(scalar(R"(select string_agg(id_lote_entrada_lote_abate || ':' || id_lote_abate || '='
                                          || quantidade_peca::int, ' ' order by id_lote_abate)
                          from tavro_pcp.lote_entrada_lote_abate where id_lote_entrada = 600)"),
              "1:71=7 12:72=3");
}

// Shelves: the next order after the highest taken one while no shelf number
// is full; once one is, each number's lowest empty slot, by aisle.
TEST_F(Etapas, ShelfSlotOfTheBox) {
    sql(R"(insert into tavro_pcp.prateleira values (1, 1, 2, 3001), (2, 2, 1, 3001), (3, 3, 1, null))");
    sql(R"(insert into tavro_pcp.item_prateleira values
             (11, 1, 1, 9001), (12, 1, 2, null), (13, 1, 3, null),
             (21, 2, 1, null), (22, 2, 2, null), (31, 3, 1, null))");
    const auto aloca = [&](qint64 numero) {
        caixa(1000 + numero, numero);
        TEtiqueta e;
        e.tipoPrateleira = "P";
        e.sequencialProduto = 3001;
        e.numeroCaixa = QString::number(numero);
        EXPECT_TRUE(steps.AtualizaPrateleira(conn, e));
        return scalar(
            "select coalesce(max(id_item_prateleira)::text, '-') from "
            "tavro_pcp.item_prateleira where id_lote_entrada = :id",
            {{"id", 1000 + numero}});
    };
    EXPECT_EQ(aloca(1), "22");  // order 2, on the first aisle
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
    auto impressa = std::make_shared<bool>(true);
    doca::PrintLock().lock();
    QPointer<TGeraEtiquetaTesteira> w = TGeraEtiquetaTesteira::CriarEtq(e, false);
    QObject::connect(w, &TGeraEtiquetaTesteira::Terminado, dm.get(),
                     [impressa](bool, bool p) { *impressa = p; });
    doca::PrintLock().unlock();
    ASSERT_TRUE(WaitUntil([&] { return w.isNull(); }));
    EXPECT_FALSE(*impressa);
    EXPECT_EQ(scalar("select count(*) from tavro_pcp.lote_entrada where numero_caixa = 4243"), "1");
    EXPECT_TRUE(scalar("select motivo from tavro_pcp.lote_entrada_nao_impresso").startsWith("01-"));
    EXPECT_TRUE(dialogs->seen().empty()) << dialogs->lastText().toStdString();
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
    const auto imprime = [&](const QString& porta) {
        TEtiqueta e;
        e.imprimeTesteira = true;
        e.qtdEtiquetas = 1;
        e.numeroCaixa = "4244";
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
    EXPECT_EQ(imprime(printer.port()), "1");
    EXPECT_EQ(imprime("socket://127.0.0.1:1"), "0");  // nobody listens there
    EXPECT_EQ(scalar("select count(*) || ':' || min(id_motivo_segunda_via) || ':' || min(estacao) "
                     "from tavro_pcp.segunda_via where id_lote_entrada = 700"),
              "2:3:TESTE01");
}

TEST_F(Etapas, SlaughterRegisterMarkedPrintedOrSecondCopy) {
    sql(R"(insert into tavro_pec.registro_abate (id_registro_abate, cracha, data_abate, codigo_empresa, imprimiu)
           values (1, '0042A', '2026-12-10', 1, 1), (2, '0042B', '2026-12-10', 1, null),
                  (3, '0042A', '2026-12-11', 1, null), (4, '0099A', '2026-12-10', 1, 1))");
    TEtiqueta e;
    e.cracha = "0042ZZ";
    e.dataAbate = QDateTime(QDate(2026, 12, 10), QTime(8, 0));
    e.codigoEmpresa = 1;
    const auto estado = [&] {
        return scalar(
            R"(select string_agg(id_registro_abate || ':' || coalesce(imprimiu, 0)::text || coalesce(segunda_via, 0),
                                           ' ' order by id_registro_abate) from tavro_pec.registro_abate)");
    };
    e.seta2ViaImpressa = true;  // printed before: a second copy of those
    steps.MarcaRegistroAbateImpresso(conn, e);
    EXPECT_EQ(estado(), "1:11 2:00 3:00 4:10");
    sql("update tavro_pec.registro_abate set imprimiu = null, segunda_via = null");
    steps.MarcaRegistroAbateImpresso(conn, e);  // none printed: they are marked printed
    EXPECT_EQ(estado(), "1:10 2:10 3:00 4:00");
}

}  // namespace
