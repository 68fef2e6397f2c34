// The receiving rules without any widget: a reading in, rows and messages
// out, on the demo's lot 3 (bulletin 5006, order 7006, item 50061 of product
// 1001), whose order shipped boxes 10000001001 to 10000001010 (SIF 1234,
// the last two 2345; the last one cancelled).
#include <gtest/gtest.h>

#include <QApplication>

#include "TelaProdutoFixture.h"
#include "returns/U_RecepcaoItem.h"

using namespace doca;

namespace {

// Drives TRecepcaoItem directly, with no screen. abre() opens the lot and item queries, hands them
// to the rules as a context and fills escolha with choices a good reading passes with. A test then
// alters escolha or the tables, sends a reading through le() or calls the rules itself, and
// compares the refusal's text and the rows left in the lot. abre() may run more than once in a
// test: it rebuilds the rules and the choices but leaves rows already written.
class Recepcao : public test::TelaProduto {
protected:
    // The rules for a bulletin item, prepared as the screen prepares them,
    // and the choices an operator starts with.
    TRecepcaoItem& abre(int idItem = 50061) {
        // The context below carries raw pointers to both queries, so the fixture has to own them
        // for as long as regras is used.
        lote = std::make_unique<TQuery>();
        lote->SQL = LinhasSQL(test::kSqlLotePedido);
        lote->ParamByName("L").setValue(3);
        lote->Open();
        item = std::make_unique<TQuery>();
        item->SQL = LinhasSQL(test::kSqlItemBoletim);
        item->ParamByName("ITEM").setValue(idItem);
        item->Open();
        TContextoDevolucao c;
        c.Lote = lote.get();
        c.ItemBoletim = item.get();
        // Company and stock version are passed as functions. The company here is 1, the same value
        // bound to EMP1 when the destinations are listed.
        c.Empresa = [] { return QVariant(1); };
        c.VERSAO_CONTROLE_ESTOQUE = [] { return 1; };
        c.Base = FindDatabase(kDataBase);
        regras = std::make_unique<TRecepcaoItem>(c);
        regras->Prepara("TESTE");
        // Starts from blank choices, so a second abre() in one test drops the mode, weights and
        // box number set before it; the test has to set them again.
        escolha = {};
        escolha.sif = "1234";
        // The screen offers the bulletin item's product for the boxes.
        escolha.produto = item->FieldByName("CODIGO_PRODUTO").AsString();
        // Relative to today, so the slaughter date stays two days old whenever the test runs.
        escolha.dataAbate = QDate::currentDate().addDays(-2);
        // value() throws when there is no store room for returns, which stops the test here
        // instead of in a later and less clear refusal.
        escolha.almoxarifado = regras->AlmoxarifadoDevolucao().value().first;
        TQuery destinos;
        destinos.SQL = regras->SqlDestinos();
        destinos.ParamByName("EMP1").setValue(1);
        destinos.Open();
        // The query stands on its first row after Open, so the first destination listed becomes
        // the chosen one.
        escolha.destino = destinos.FieldByName("Código").Value();
        return *regras;
    }

    // A label reading decoded and recorded; the refusal's message, else "".
    QString le(const QString& leitura) {
        // Two outcomes give "": a recorded box and a reading for which Decodifica returns nothing
        // without throwing. That is why the callers also compare the items of the lot.
        try {
            const TLeituraClassificada c = regras->Classifica(leitura, escolha);
            // The GS1 parts go along as a pointer, null when the reading was not classified as
            // GS1; the pointer refers into c, which must outlive the call.
            if (auto d = regras->Decodifica(c.dados, escolha, c.gs1 ? &*c.gs1 : nullptr))
                regras->Registra(*d, escolha);
            return {};
        } catch (const TFalhaLeitura& f) {
            return f.message();
        }
    }

    // Replaced by each abre(); a reference returned by an earlier abre() must not be used
    // afterwards.
    std::unique_ptr<TRecepcaoItem> regras;
    TEscolhasRecepcao escolha;
};

// The cases run in order on one lot and build on each other: "read twice" needs the box of the
// first case, and the items column is cumulative.
TEST_F(Recepcao, LabelReadingsRecordOnceOrSayWhy) {
    abre();
    struct Caso {
        const char* nome;
        QString sif;
        QString leitura;
        QString mensagem;  // empty: recorded
        QString itens;     // items of the lot afterwards
    };
    // Box 2 is refused under SIF 999 and accepted under 1234 in the last case, which shows that a
    // refused reading does not mark the box as read.
    const std::vector<Caso> casos = {
        {"known box", "1234", etiqueta(caixa(1)), "", "10000001001:19.600L"},
        {"read twice", "1234", etiqueta(caixa(1)),
         "Esta caixa já foi lida. Não será possível recepcioná-la!", "10000001001:19.600L"},
        {"no layout", "1234", "12345",
         "É necessário parametrizar o Código de Barras no Parâmetros de Código de Barra!\n\r"
         "Código de Barras lido com 5 posições.",
         "10000001001:19.600L"},
        {"pallet label unticked", "1234", "P00000000900001",
         "Para leitura de etiquetas de pallet, é necessário habilitar a opção \"Pallet\"",
         "10000001001:19.600L"},
        {"SIF not sold", "999", etiqueta(caixa(2)),
         "Atenção! SIF não permitido!\rOs produtos vendidos pertencem ao(s) SIF(s):  1234, 2345",
         "10000001001:19.600L"},
        {"box not in the order", "1234", etiqueta("30000009001"),
         "Caixa não encontrada no pedido 7006 e produto 1001 - PICANHA BOVINA RESFRIADA CX 20KG! ",
         "10000001001:19.600L"},
        {"cancelled box", "1234", etiqueta(caixa(10)),
         "Esta caixa está cancelada. Não será possível recepcioná-la!", "10000001001:19.600L"},
        {"second box", "1234", etiqueta(caixa(2)), "", "10000001001:19.600L,10000001002:19.700L"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        escolha.sif = c.sif;
        EXPECT_EQ(le(c.leitura), c.mensagem);
        // Checked after refusals too: the list has to stay at 10000001001 until the last case adds
        // 10000001002.
        EXPECT_EQ(itens(), c.itens);
    }
}

// Each case spoils one choice and reads box 3, which is otherwise good, so the refusal can come
// from nothing but that choice. The exception may leave either Decodifica or Registra; the test
// accepts both as long as the lot stays empty.
TEST_F(Recepcao, ChoicesAreCheckedBeforeAnythingIsWritten) {
    abre();
    struct Caso {
        const char* nome;
        std::function<void(TEscolhasRecepcao&)> muda;
        QString mensagem;
        QString campo;  // where the operator is taken
    };
    const std::vector<Caso> casos = {
        {"no store room", [](TEscolhasRecepcao& e) { e.almoxarifado.clear(); },
         "É necessário informar um almoxarifado !", "edtAlmoxarifado"},
        {"unknown store room", [](TEscolhasRecepcao& e) { e.almoxarifado = "999"; },
         "O almoxarifado informado é inválido! Informar outro que seja válido.", "edtAlmoxarifado"},
        {"no destination", [](TEscolhasRecepcao& e) { e.destino = QVariant(); },
         "Destino da Recepção inválido!", ""},
        {"label without language",
         [](TEscolhasRecepcao& e) {
             // The language matters once a label is to be printed, so the case ticks printing and
             // gives a port before clearing it.
             e.imprimeEtiqueta = true;
             e.portaImpressora = "LPT1";
             e.idioma.clear();
         },
         "Problemas ao localizar o Idioma da Etiqueta a ser Impressa!", "edtIdioma"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Restored at the end of the round. Otherwise the cleared store room of the first case
        // would still be refused in the third, hiding the destination's message.
        const TEscolhasRecepcao antes = escolha;
        c.muda(escolha);
        try {
            if (auto d = regras->Decodifica(etiqueta(caixa(3)), escolha))
                regras->Registra(*d, escolha);
            // Reached when nothing was thrown, including the case where Decodifica returned
            // nothing.
            ADD_FAILURE() << "recorded";
        } catch (const TFalhaLeitura& f) {
            EXPECT_EQ(f.message(), c.mensagem);
            EXPECT_EQ(f.campo, c.campo);
        }
        EXPECT_EQ(itens(), "");
        escolha = antes;
    }
}

// Three ways of adding an item follow each other on the same lot, so the 12.500 weighing of the
// first part is still there when the composition is checked.
TEST_F(Recepcao, WeighingCompositionTypedBoxAndRemoval) {
    // Product 1008 splits 60 % / 40 % into 1006 and 1007.
    sql("insert into tavro_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev_item, "
        "id_boletim_ocorrencia_dev, sequencial_produto, codigo_motivo_devolucao_venda, "
        "sequencial_pedido) values (50064, 5006, 3008, 1, 7006)");

    // A weighing is read as a label of the lot's layout and recorded as "B".
    abre();
    escolha.modo = "B";
    // PesoPeca turns the rack's weight into the weight of one piece. With no piece count set here,
    // 12.5 comes back out as the 12.500 stored below.
    escolha.pesoGancheira = 12.5;
    escolha.pesoCapturado = regras->PesoPeca(12.5, escolha);
    // The weighing is turned into label text and then takes the same Decodifica and Registra path
    // as a scanned box, so the label layout has to suit both directions.
    const QString leitura = regras->LeituraPesagem(escolha.pesoCapturado, QString());
    auto d = regras->Decodifica(leitura, escolha);
    ASSERT_TRUE(d);
    const auto pesados = regras->Registra(*d, escolha);
    ASSERT_EQ(pesados.size(), 1u);
    EXPECT_EQ(itens("sequencial_produto || ':' || peso || forma_entrada"), "3001:12.500B");

    // A product of parts: one item per part, in one transaction.
    abre(50064);
    escolha.modo = "B";
    escolha.peso = 50;
    // Default choices are not in mode "B": the result is empty, not an exception, so a caller has
    // to test it before use.
    EXPECT_FALSE(regras->RegistraComposicao(50, {}, {}).has_value()) << "not a weighing";
    const auto partes = regras->RegistraComposicao(50, escolha, {});
    ASSERT_TRUE(partes);
    EXPECT_EQ(partes->size(), 2u);
    // 50 kg gives 50 x 0.60 = 30.000 for 3006 and 50 x 0.40 = 20.000 for 3007; the 12.500 in front
    // is the earlier weighing.
    EXPECT_EQ(itens("sequencial_produto || ':' || peso"), "3001:12.500,3006:30.000,3007:20.000");

    // A typed box takes the order's values.
    abre();
    // CaixaDigitada has three outcomes, all used here: values for a box of the order, empty for an
    // unknown number, and TFalhaLeitura for a box already recorded.
    const auto caixa3 = regras->CaixaDigitada(caixa(3));
    ASSERT_TRUE(caixa3);
    EXPECT_FALSE(regras->CaixaDigitada("55555"));
    escolha.numeroCaixa = caixa(3);
    // Weight and pieces are copied from the order into the choices, since AdicionaItem takes the
    // choices as well as the box found.
    escolha.peso = caixa3->peso;
    escolha.pecas = caixa3->quantidade;
    const auto digitada = regras->AdicionaItem(escolha, *caixa3);
    ASSERT_TRUE(digitada);
    EXPECT_EQ(digitada->numeroCaixa, caixa(3));
    EXPECT_THROW(regras->CaixaDigitada(caixa(3)), TFalhaLeitura) << "read already";

    // Removal: an item on an open pallet goes without a question.
    const TExclusaoItem x = regras->VerificaExclusao(0);
    EXPECT_TRUE(x.confirmacao.isEmpty());
    // The answer of VerificaExclusao about reopening is handed on to ExcluiItem, so the check has
    // to come first.
    regras->ExcluiItem(digitada->id, x.reabrirPallet, false);
    // Counted by id because the weighing and the two parts are still in the lot.
    EXPECT_EQ(scalar("select count(*) from tavro_ven.item_lote_devolucao where "
                     "id_item_lote_devolucao = " +
                     QString::number(qlonglong(digitada->id)).toStdString()),
              "0");
}

// The same pallet gets a different answer depending on the state of the lot's other pallet, so the
// updates between the checks are part of the test.
TEST_F(Recepcao, RemovalUnderThePalletRules) {
    abre();
    // Detaches the demo's pallets from the lot; one left open could refuse the removals that 71
    // and 72 are meant to decide.
    sql("update tavro_pcp.pallet set id_lote_devolucao = null where id_lote_devolucao = 3");
    sql("insert into tavro_pcp.pallet (id_pallet, codigo_empresa, situacao, origem, "
        "id_lote_devolucao) values (71, 1, 'I', 'R', 3), (72, 1, 'C', 'R', 3)");
    // An open pallet: nothing to ask.
    EXPECT_TRUE(regras->VerificaExclusao(71).confirmacao.isEmpty());
    // A closed one is reopened once confirmed, in the item's transaction.
    sql("update tavro_pcp.pallet set situacao = 'C' where id_pallet = 71");
    // Pallet 71 had to be closed just before this: while it is open, the check on 72 throws, as
    // the end of the test shows.
    const TExclusaoItem x = regras->VerificaExclusao(72);
    EXPECT_EQ(x.confirmacao, "Atenção! Esta operação irá reabrir o Pallet (72). Deseja reabrir ?");
    // Item 3 is put on pallet 72 so that its removal is the one that reopens that pallet.
    sql("update tavro_ven.item_lote_devolucao set id_pallet = 72 where id_item_lote_devolucao = 3");
    regras->ExcluiItem(3, x.reabrirPallet, false);
    EXPECT_EQ(scalar("select situacao from tavro_pcp.pallet where id_pallet = 72"), "I");
    EXPECT_EQ(scalar("select count(*) from tavro_ven.item_lote_devolucao where "
                     "id_item_lote_devolucao = 3"),
              "0");
    // A later open pallet refuses the removal.
    sql("update tavro_pcp.pallet set situacao = case id_pallet when 71 then 'I' else 'C' end "
        "where id_pallet in (71, 72)");
    // Pallet 71 has the lower number and still blocks 72, so the rule must not be read as a
    // comparison of ids.
    try {
        regras->VerificaExclusao(72);
        ADD_FAILURE() << "removal allowed";
    } catch (const TFalhaLeitura& f) {
        EXPECT_EQ(f.message(),
                  "Atenção! Não é possível estornar esta etiqueta pois já existe o Pallet (71) "
                  "iniciado. Encerre ou Estorne o mesmo para prosseguir!");
    }
}

TEST_F(Recepcao, APalletFullWithItsLastBoxClosesInThatBoxsTransaction) {
    abre();
    // With the demo's pallets detached, the first box has to start a pallet of its own.
    sql("update tavro_pcp.pallet set id_lote_devolucao = null where id_lote_devolucao = 3");
    escolha.paletizar = true;
    // Product 1001 stacks four boxes a pallet.
    for (int n = 1; n <= 4; ++n) {
        auto d = regras->Decodifica(etiqueta(caixa(n)), escolha);
        ASSERT_TRUE(d);
        const auto g = regras->Registra(*d, escolha);
        ASSERT_EQ(g.size(), 1u);
        // The flag is expected on the fourth box alone, since a caller learns from it that the
        // pallet has just closed.
        EXPECT_EQ(g[0].palletEncerrado, n == 4) << n;
    }
    // Ids above 3 leave out the demo's own item. "1:C" means the four boxes share one pallet and
    // that pallet is closed.
    EXPECT_EQ(scalar("select count(distinct id_pallet) || ':' || min(p.situacao) from "
                     "tavro_ven.item_lote_devolucao i join tavro_pcp.pallet p using (id_pallet) "
                     "where i.id_item_lote_devolucao > 3"),
              "1:C");
}

TEST_F(Recepcao, APalletNeverHoldsMoreThanItsCapacity) {
    abre();
    sql("update tavro_pcp.pallet set id_lote_devolucao = null where id_lote_devolucao = 3");
    escolha.paletizar = true;
    // A lambda that returns a value cannot use ASSERT, so an empty decode is reported with EXPECT
    // and answered with an empty list rather than dereferenced.
    const auto registra = [&](int n) {
        auto d = regras->Decodifica(etiqueta(caixa(n)), escolha);
        EXPECT_TRUE(d) << n;
        return d ? regras->Registra(*d, escolha) : std::vector<TItemGravado>{};
    };
    // Gives boxes and situation per pallet in id order: "3C,1I" is a closed pallet of three
    // followed by an open one with one box.
    const auto porPallet = [&] {
        return scalar("select string_agg(n || p.situacao, ',' order by p.id_pallet) from "
                      "(select id_pallet, count(*) n from tavro_ven.item_lote_devolucao "
                      "where id_item_lote_devolucao > 3 group by id_pallet) i "
                      "join tavro_pcp.pallet p using (id_pallet)");
    };
    for (int n = 1; n <= 3; ++n) registra(n);

    // The close fails (a connection lost between box and close): the box
    // that filled the pallet is not recorded either.
    sql("create function public.falha_encerra() returns trigger language plpgsql as "
        "$$ begin if new.situacao = 'C' then raise exception 'conexão perdida'; end if; "
        "return new; end $$");
    // The trigger raises only when the situation becomes 'C', so the box itself can be written and
    // the failure falls on the close.
    sql("create trigger falha_encerra before update on tavro_pcp.pallet for each row "
        "execute function public.falha_encerra()");
    EXPECT_ANY_THROW(registra(4));
    // "4I" here would mean the fourth box had been committed without its pallet's close.
    EXPECT_EQ(porPallet(), "3I");
    sql("drop trigger falha_encerra on tavro_pcp.pallet");

    // A pallet already full yet open (as an older build could leave it) is
    // closed, its label owed, and the box starts a new one.
    sql("update tavro_ven.produto set quantidade_caixa_pallet = 3 where sequencial_produto = 3001");
    // Lowering the capacity from 4 to 3 makes the open pallet of three boxes full without a close
    // having run.
    const auto g = registra(4);
    ASSERT_EQ(g.size(), 1u);
    // Carries the id of the old pallet closed on the way, which differs from idPallet, the new one
    // that received the box.
    EXPECT_GT(g[0].palletCheioEncerrado, 0);
    EXPECT_NE(g[0].idPallet, g[0].palletCheioEncerrado);
    EXPECT_EQ(porPallet(), "3C,1I");
}

TEST_F(Recepcao, AWeighingOfAProductWithAnEan8Records) {
    // An EAN of 8 digits is shorter than the 13 places it gets in the reading, which is the point
    // of this test.
    sql("update tavro_ven.produto_ean set codigo_ean = '78910002' "
        "where sequencial_produto = 3001 and codigo_empresa = 1");
    abre();
    escolha.modo = "B";
    escolha.pesoGancheira = 12.5;
    escolha.pesoCapturado = regras->PesoPeca(12.5, escolha);
    const QString leitura = regras->LeituraPesagem(escolha.pesoCapturado, QString());
    // 78910002 gets five leading zeros to reach 13 digits; decoding then has to match the padded
    // code with the stored short one.
    EXPECT_TRUE(leitura.contains("0000078910002")) << leitura.toStdString();
    try {
        auto d = regras->Decodifica(leitura, escolha);
        ASSERT_TRUE(d);
        regras->Registra(*d, escolha);
    } catch (const TFalhaLeitura& f) {
        // Caught here so that a refusal shows its own message in the test's result.
        ADD_FAILURE() << f.message().toStdString();
    }
    EXPECT_EQ(itens("sequencial_produto || ':' || peso || forma_entrada"), "3001:12.500B");
}

// Box numbers are stored as numbers; the company prints them with leading
// zeros. Boxes 5 to 8 of pallet 900001 made "00000001005" to "00000001008".
TEST_F(Recepcao, APalletOfZeroPaddedBoxesReadsToTheEnd) {
    // The number is held in both tables and has to change in both: 10000001005 - 10000000000 =
    // 1005.
    for (const char* tabela : {"tavro_ven.item_pedido_lote", "tavro_pcp.lote_entrada"})
        sql(std::string("update ") + tabela +
            " set numero_caixa = numero_caixa - 10000000000 "
            "where numero_caixa between 10000001005 and 10000001008");
    abre();
    // The loop below passes bare box numbers, not full labels, and this choice is what lets
    // Decodifica take them.
    escolha.leituraPallet = true;
    const QStringList caixas = regras->CaixasDoPallet("P00000000900001");
    // The numbers come back padded to 11 digits although the tables hold 1005 to 1008.
    EXPECT_EQ(caixas.join(","), "00000001005,00000001006,00000001007,00000001008");
    for (const QString& c : caixas) {
        SCOPED_TRACE(c.toStdString());
        try {
            auto d = regras->Decodifica(c, escolha);
            ASSERT_TRUE(d);
            regras->Registra(*d, escolha);
        } catch (const TFalhaLeitura& f) {
            ADD_FAILURE() << f.message().toStdString();
        }
    }
    // Stored without the zeros, so a search on the column must not use the padded text.
    EXPECT_EQ(itens("numero_caixa::text"), "1005,1006,1007,1008");
    // Shown and printed as the label had it.
    EXPECT_EQ(regras->FormataCaixa(qlonglong(1005)), "00000001005");
    // A number that already has 11 digits is returned unchanged.
    EXPECT_EQ(regras->FormataCaixa(QString("10000001005")), "10000001005");
}

}  // namespace
