// Reading, decoding and recording of boxes on the receiving screen, through
// real widgets and the demo data: open lot 3 (bulletin 5006, order 7006,
// item 50061 of product 1001), whose order shipped boxes 10000001001 to
// 10000001010 (SIF 1234, the last two 2345; the last one cancelled), boxes
// 5 to 8 on pallet 900001.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <thread>

#include "../devices/Emulators.h"
#include "TelaProdutoFixture.h"
#include "core/EventGuard.h"
#include "returns/U_DevolucaoEntradaFisicaDetalheProduto.h"
#include "support/ModalDriver.h"

using namespace doca;

namespace {

// Runs the receiving screen itself, with its widgets, ports and message boxes. A test prepares
// tables, terminal name and port overrides, calls abre(), then sends readings through a serial
// emulator or le(), or calls a click handler under guarded(). Results are read from three places:
// the dialogs shown, the rows in the database and the grid's query. The preparation comes before
// abre() wherever the screen reads it on opening. The pointer abre() returns belongs to tela and
// is dead after tela.reset().
class Registro : public test::TelaProduto {
protected:
    // The SIF and slaughter date typed, as an operator starts.
    TF_DevolucaoEntradaFisicaDetalheProduto* abre(int idItem = 50061, int versao = 1) {
        abreTela({.item = idItem, .versao = versao});
        tela->Edit2->setText("1234");
        tela->edtDataAbate->setDate(QDate::currentDate().addDays(-2));
        return tela.get();
    }
};

// Follows one label from the serial port to the tables and the grid. The same label is sent twice,
// so a single run covers both the recording and the refusal.
TEST_F(Registro, SerialReaderRecordsAKnownBoxOnceAndShowsIt) {
    qputenv("ClientName", "DOCA01");
    // The 400 ms between the labels lets the first be recorded before the second arrives.
    test::Emulator leitor(
        "doca-barcode-reader",
        {"--labels", etiqueta(caixa(1)) + "," + etiqueta(caixa(1)), "--interval", "400"});
    ASSERT_TRUE(leitor.ok());
    // The override has to be in place before abre(), because the screen opens its reader port
    // while opening.
    devices::setPortOverride("COM2", leitor.path());
    auto* t = abre();
    ASSERT_TRUE(t->PortaLeitor()->isOpen());
    // Taken before the waits below, as the reference for the one row the reading adds.
    const int linhas = t->ItensLote().RecordCount();
    // A known box takes its shipped weight (19.600), not the label's.
    EXPECT_TRUE(test::waitFor([&] { return itens() == "10000001001:19.600L"; }, 5000))
        << itens().toStdString();
    // The second label changes no row, so its message is the only sign that it has been handled;
    // the item list is compared after that.
    EXPECT_TRUE(test::waitFor(
        [&] {
            return dialogs->lastText() ==
                   "Esta caixa já foi lida. Não será possível recepcioná-la!";
        },
        5000));
    EXPECT_EQ(itens(), "10000001001:19.600L");
    // Shown at the top of the grid without reading the lot again.
    EXPECT_EQ(t->ItensLote().RecordCount(), linhas + 1);
    // Row 0 holds the new box, so the latest reading is the first one the operator sees.
    EXPECT_EQ(t->ItensLote().ValueAt(0, "NUMERO_CAIXA").toString(), "10000001001");
    // The box record of the item, with the box's dates and tares.
    EXPECT_EQ(scalar("select count(*) from tavro_pcp.lote_entrada le join "
                     "tavro_ven.item_lote_devolucao i using (id_item_lote_devolucao) "
                     "where i.numero_caixa = 10000001001 and le.tara_total = 0.850"),
              "1");
    t->close();
    // Closing the screen must release the port, or the next screen on this terminal could not open
    // it.
    EXPECT_FALSE(t->PortaLeitor()->isOpen());
}

// No case records anything, so they do not depend on each other and the lot has to stay empty
// throughout.
TEST_F(Registro, EachCheckSaysWhyAndWritesNothing) {
    auto* t = abre();
    struct Caso {
        const char* nome;
        QString sif;
        QString leitura;
        QString mensagem;
    };
    const QString semLayout =
        "É necessário parametrizar o Código de Barras no Parâmetros de "
        "Código de Barra!\n\rCódigo de Barras lido com 5 posições.";
    // The pallet prefix is sent as a small "p" here and still counts as a pallet label. With no
    // SIF typed, the list of SIFs in the message is replaced by a notice that none was given.
    const std::vector<Caso> casos = {
        {"no layout", "1234", "12345", semLayout},
        {"pallet label unticked", "1234", "p00000000900001",
         "Para leitura de etiquetas de pallet, é necessário habilitar a opção \"Pallet\""},
        {"SIF not typed", "", etiqueta(caixa(2)),
         "Atenção! SIF não permitido!\rOs produtos vendidos pertencem ao(s) SIF(s):  Atenção SIF "
         "não informado! Vefique!"},
        {"SIF not sold", "999", etiqueta(caixa(2)),
         "Atenção! SIF não permitido!\rOs produtos vendidos pertencem ao(s) SIF(s):  1234, 2345"},
        {"box not in the order", "1234", etiqueta("30000009001"),
         "Caixa não encontrada no pedido 7006 e produto 1001 - PICANHA BOVINA RESFRIADA CX 20KG! "},
        {"cancelled box", "1234", etiqueta(caixa(10)),
         "Esta caixa está cancelada. Não será possível recepcioná-la!"},
        {"box number with letters", "1234", etiqueta("1000000A001"),
         "Número da caixa (1000000A001) inválido!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Without this, a case that shows no message could pass on the text left by the one
        // before.
        dialogs->clear();
        t->Edit2->setText(c.sif);
        le(c.leitura);
        EXPECT_EQ(dialogs->lastText(), c.mensagem);
        EXPECT_EQ(itens(), "");
    }
}

// On a lot without an order the product comes from the label's EAN, and each field of the label
// has its own refusal. The refused cases use the same box as the recorded one, so its later
// success shows they left nothing behind.
TEST_F(Registro, OutsideBoxesByBarCode) {
    // Boxes of another lot's order: not in this bulletin, found by EAN.
    // A box shipped in another order of the demo, not in this bulletin.
    sql("insert into tavro_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, "
        "numero_caixa, peso, quantidade) values (1, 70011, 30000001001, 18, 1)");
    // The box record points at the order line's box through id_item_pedido_lote = 1, so both rows
    // are needed for the box to count as shipped.
    sql("insert into tavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, "
        "id_item_pedido_lote, codigo_sif, expedido) values (2000001, 30000001001, 3001, 1, 1234, "
        "1)");
    abre();
    // A lot without an order takes a box shipped in any order.
    loteSemPedido();
    struct Caso {
        const char* nome;
        QString leitura;
        QString mensagem;  // empty: recorded
    };
    // Weight and decimals are separate fields of the label: 0018500 with decimals 3 reads as
    // 18.500. An "X" in the decimals leaves the weight without a scale, so the reading is refused.
    const std::vector<Caso> casos = {
        {"another product's EAN", etiqueta("30000001001", "7891234500021"),
         "Este produto não pertence ao Boletim de Ocorrência informado! "},
        {"unknown EAN", etiqueta("30000001001", "7890000000000"),
         "Código EAN do produto não cadastrado ou parametrizado com quantidade de dígitos "
         "diferente no cadastro de \"Parâmetros de Código de Barras\"!"},
        {"a damaged date", etiqueta("30000001001", "7891234500014", "0018500", "3", "26AB01"),
         "Data inválida!"},
        {"damaged decimals", etiqueta("30000001001", "7891234500014", "0018500", "X"),
         "Problema ao Obter os \"Decimais\" dos pesos !"},
        {"weight zero", etiqueta("30000001001", "7891234500014", "0000000"),
         "Peso do produto deve ser maior que zero!"},
        {"recorded", etiqueta("30000001001"), ""},
        {"read again", etiqueta("30000001001"),
         "Esta caixa já foi lida. Não será possível recepcioná-la!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogs->clear();
        le(c.leitura);
        EXPECT_EQ(dialogs->lastText(), c.mensagem);
    }
    // 18.500 is the label's weight; the order line inserted above says 18. Without an order on the
    // lot, the shipped weight does not replace the label's.
    EXPECT_EQ(itens(), "30000001001:18.500L");
    EXPECT_EQ(scalar("select to_char(data_producao, 'YYYY-MM-DD') from "
                     "tavro_ven.item_lote_devolucao where numero_caixa = 30000001001"),
              "2026-11-01");
}

// A pallet label stands for its boxes, which are recorded one by one; those written before a
// failure stay written.
TEST_F(Registro, PalletLabelStopsAtTheFirstFailingBox) {
    auto* t = abre();
    // Box 7 of the pallet was cancelled since.
    sql("update tavro_pcp.lote_entrada set cancelado = 1 where numero_caixa = 10000001007");
    // Without this tick the pallet label is refused before its boxes are looked up.
    t->chkPallet->setChecked(true);
    le("P00000000900001");
    EXPECT_EQ(dialogs->lastText(), "Esta caixa está cancelada. Não será possível recepcioná-la!");
    // Boxes 5 and 6 went in, 7 stopped the reading, and 8 was not tried although it is not the
    // cancelled one.
    EXPECT_EQ(itens(), "10000001005:20.000L,10000001006:20.100L");
    EXPECT_EQ(scalar("select count(*) from tavro.clausula_in where chave = 1"), "2");
    // Boxes of the pallet were read for this bulletin: the pallet once.
    dialogs->clear();
    // The repeat is refused even though boxes 7 and 8 were not recorded, so the rest of a stopped
    // pallet cannot be brought in by reading its label again.
    le("P00000000900001");
    EXPECT_EQ(dialogs->lastText(), "Atenção! O Pallet informado já foi lido!");
    dialogs->clear();
    // A well-formed label with an unknown number and a label with the wrong first letter are told
    // apart by their messages.
    le("P00000000999999");
    EXPECT_EQ(dialogs->lastText(), "Atenção! Pallet Inválido!");
    le("X00000000900001");
    EXPECT_EQ(dialogs->lastText(), "Código de barras do Pallet inválido");
}

// A weighing may give one item, one per piece on the hook rack, or one per part of the product.
// The cases give the net weight and the items expected from it.
TEST_F(Registro, WeighingsHookRacksAndCompositionSplits) {
    struct Caso {
        const char* nome;
        int item;
        int arredonda;
        int pecas;  // 0: no hook rack
        double liquido;
        QString esperado;  // product:weight of each item written
    };
    // Product 1008 splits 60 % / 40 % into 1006 and 1007.
    sql("insert into tavro_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev_item, "
        "id_boletim_ocorrencia_dev, sequencial_produto, codigo_motivo_devolucao_venda, "
        "sequencial_pedido) values (50064, 5006, 3008, 1, 7006)");
    // 10.0 over 3 pieces to the gram is 3.333 twice, and the last piece takes the remainder,
    // 3.334, so the sum stays 10.000. With rounding each piece is 3.300 and the sum is 9.900.
    const std::vector<Caso> casos = {
        {"single weighing", 50061, 0, 0, 12.5, "3001:12.500"},
        {"hook rack to the gram", 50061, 0, 3, 10.0, "3001:3.333,3001:3.333,3001:3.334"},
        {"hook rack rounded", 50061, 1, 3, 10.0, "3001:3.300,3001:3.300,3001:3.300"},
        {"composition split", 50064, 0, 0, 50.0, "3006:30.000,3007:20.000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Clears the previous case's weighings; the demo's item 3 stays.
        sql("delete from tavro_ven.item_lote_devolucao where id_item_lote_devolucao > 3");
        // Set before abre() so that the screen of this case opens with the right rounding.
        sql("update tavro_ven.parametros set arredonda_peso_gancheira = " +
            std::to_string(c.arredonda) + " where codigo_empresa = 1");
        dialogs->clear();
        auto* t = abre(c.item);
        t->SelecionaModo("B");
        if (c.pecas) {
            t->cbGancheira->setChecked(true);
            t->SpinGancheira->setValue(c.pecas);
        }
        t->NumEdit4->SetValue(c.liquido);
        guarded([&] { t->B_PesagemClick(t->B_Pesagem); });
        EXPECT_EQ(dialogs->texts(), QStringList());
        EXPECT_EQ(itens("sequencial_produto || ':' || peso"), c.esperado);
        // Each item needs a box number of its own: three weights have two commas, so "3 B" is
        // expected, three distinct numbers entered by weighing.
        EXPECT_EQ(scalar("select count(distinct numero_caixa) || ' ' || min(forma_entrada) from "
                         "tavro_ven.item_lote_devolucao where id_item_lote_devolucao > 3"),
                  QString::number(c.esperado.count(',') + 1) + " B");
        // Each case changes the parameters and may change the product, so the next one starts on a
        // new screen.
        tela.reset();
    }
}

// Calls the handlers that run when the operator leaves a field, first for a box known to the order
// and then for an item typed by hand.
TEST_F(Registro, TypedBoxAndManualEntry) {
    auto* t = abre();
    // A typed box number found in the order is written at once.
    t->Edit1->setText(caixa(3));
    // The order's 19.800 is stored although no weight was typed.
    guarded([&] { t->Edit1Exit(); });
    EXPECT_EQ(dialogs->texts(), QStringList());
    EXPECT_EQ(itens(), "10000001003:19.800L");
    dialogs->clear();
    t->Edit1->setText("55555");
    guarded([&] { t->Edit1Exit(); });
    // An unknown number gives two messages in this order, the reason first and then the short
    // notice.
    EXPECT_EQ(dialogs->texts(),
              (QStringList{"Caixa não encontrada no pedido 7006 e produto 1001 - PICANHA BOVINA "
                           "RESFRIADA CX 20KG! ",
                           "Caixa não encontrada! "}));

    // By hand: the item is written on leaving the last field.
    dialogs->clear();
    // Mode "M" needs no box number from the operator, but weight, pieces, SIF and expiry date are
    // filled in before the item is added.
    t->SelecionaModo("M");
    t->Edit2->setText("1234");
    t->NumEdit4->SetValue(7.5);
    t->NumEdit5->SetValue(2);
    t->edtDataValidade->setDate(QDate::currentDate().addDays(30));
    guarded([&] { t->AdicionaItem(); });
    EXPECT_EQ(dialogs->texts(), QStringList());
    // Weight, form of entry and pieces run together: "7.500M2.000" is 7.5 kg by hand with 2
    // pieces, after the typed box with 1 piece.
    EXPECT_EQ(itens("peso || forma_entrada || quantidade"), "19.800L1.000,7.500M2.000");
}

// An item consists of a row in the lot and a box record. When the second cannot be written, the
// first must be gone as well.
TEST_F(Registro, ADatabaseErrorInTheMiddleOfAnItemLeavesNothing) {
    // The box record of this box cannot be written.
    sql("create function pg_temp_falha() returns trigger language plpgsql as $$ begin "
        "if new.numero_caixa = 10000001004 then raise exception 'disco cheio'; end if; "
        "return new; end $$");
    // The trigger reacts to box 10000001004 alone, so other inserts into the table are left to
    // work.
    sql("create trigger falha before insert on tavro_pcp.lote_entrada for each row execute "
        "function pg_temp_falha()");
    abre();
    le(etiqueta(caixa(4)));
    // The database's own text reaches the operator, with the notice of cancellation added after
    // it.
    EXPECT_EQ(dialogs->lastText(), "disco cheio\r\rOperação Cancelada ...");
    EXPECT_EQ(itens(), "");
    // Limited to records bound to an item, because a shipped box can have a record of its own from
    // before its return.
    EXPECT_EQ(scalar("select count(*) from tavro_pcp.lote_entrada where numero_caixa = "
                     "10000001004 and id_item_lote_devolucao is not null"),
              "0");
}

// Checking for a duplicate before writing cannot see another session's uncommitted row, so the
// last word belongs to the unique index. The first part shows what the operator sees when that
// happens, the second that the index holds under load.
TEST_F(Registro, TwoTerminalsOnOneBoxRecordItOnce) {
    // The other terminal has written the box and not yet committed: this
    // terminal's checks pass, its write waits, then is refused.
    for (int vez = 0; vez < 5; ++vez) {
        SCOPED_TRACE(vez);
        sql("delete from tavro_ven.item_lote_devolucao where id_item_lote_devolucao > 3");
        dialogs->clear();
        // A connection of its own is needed: within the screen's session the uncommitted row would
        // be visible to the checks.
        pq::Connection outra = pq::Connection::open(db->conninfo());
        outra.exec("BEGIN");
        outra.exec(
            "insert into tavro_ven.item_lote_devolucao (id_item_lote_devolucao, "
            "id_lote_devolucao, sequencial_produto, peso, numero_caixa) values "
            "(nextval('tavro_ven.sq_item_lote_devolucao'), 3, 3001, 1, 10000001002)");
        // The commit comes from another thread because the screen's insert blocks this one until
        // the other transaction ends; committing from here would wait for ever.
        std::thread t([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            outra.exec("COMMIT");
        });
        // The first round opens the screen and the later ones reuse it, so a refused write must
        // leave the screen's connection usable.
        if (!tela) abre();
        le(etiqueta(caixa(2)));
        // Joined before the checks, so the other terminal's row is committed when it is counted.
        t.join();
        EXPECT_EQ(dialogs->lastText(), "Esta caixa já foi lida. Não será possível recepcioná-la!");
        // The one row is the other terminal's; the screen's own write was rolled back.
        EXPECT_EQ(scalar("select count(*) from tavro_ven.item_lote_devolucao where numero_caixa "
                         "= 10000001002"),
                  "1");
    }
    // Many connections writing the same box at once: one row.
    sql("delete from tavro_ven.item_lote_devolucao where id_item_lote_devolucao > 3");
    std::vector<std::thread> ts;
    // Atomic because the eight threads may increment it at the same time.
    std::atomic<int> ok{0};
    for (int i = 0; i < 8; ++i)
        ts.emplace_back([&] {
            pq::Connection c = pq::Connection::open(db->conninfo());
            try {
                c.exec(
                    "insert into tavro_ven.item_lote_devolucao (id_item_lote_devolucao, "
                    "id_lote_devolucao, sequencial_produto, peso, numero_caixa) values "
                    "(nextval('tavro_ven.sq_item_lote_devolucao'), 3, 3001, 1, 10000001009)");
                ++ok;
            } catch (const pq::DbError& e) {
                // 23505 is PostgreSQL's code for a unique violation; a deadlock or a lost
                // connection would fail the test here.
                EXPECT_EQ(e.sqlstate(), "23505");
            }
        });
    for (auto& t : ts) t.join();
    EXPECT_EQ(ok.load(), 1);
}

// Covers the operator's answers as well as the rules: whether the item goes, and in what state its
// pallet is left.
TEST_F(Registro, RemovalUnderThePalletAndTagRules) {
    // The lot's pallets are these three alone.
    sql("update tavro_pcp.pallet set id_lote_devolucao = null where id_lote_devolucao = 3");
    sql("insert into tavro_pcp.pallet (id_pallet, codigo_empresa, situacao, origem, "
        "id_lote_devolucao) values (71, 1, 'I', 'R', 3), (72, 1, 'C', 'R', 3), (73, 1, 'C', 'R', "
        "3)");
    struct Caso {
        const char* nome;
        int pallet;
        const char* posterior;               // situation of pallet 71 meanwhile
        std::vector<ModalResult> respostas;  // to the removal, then to the reopening
        bool removido;
        const char* situacao;  // of the item's pallet afterwards
    };
    // The last case queues a single answer: with pallet 71 open, the refusal comes in place of the
    // question about reopening. Answering No to that question keeps both the item and the closed
    // pallet.
    const std::vector<Caso> casos = {
        {"open pallet", 71, "I", {ModalResult::Yes}, true, "I"},
        {"closed, reopened", 72, "C", {ModalResult::Yes, ModalResult::Yes}, true, "I"},
        {"closed, not reopened", 73, "C", {ModalResult::Yes, ModalResult::No}, false, "C"},
        {"closed with a later open pallet", 73, "I", {ModalResult::Yes}, false, "C"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Sets all three pallets anew each round, because the second case leaves 72 open and an
        // open pallet would refuse the cases after it.
        sql("update tavro_pcp.pallet set situacao = case id_pallet when 71 then '" +
            std::string(c.posterior) + "' else 'C' end where id_pallet in (71, 72, 73)");
        sql("update tavro_ven.item_lote_devolucao set id_pallet = " + std::to_string(c.pallet) +
            " where id_item_lote_devolucao = 3");
        auto* t = abre();
        dialogs->clear();
        for (ModalResult r : c.respostas) dialogs->answer(r);
        // The removal works on the grid's current row, so item 3 has to be selected first.
        t->ItensLote().Locate("ID_ITEM_LOTE_DEVOLUCAO", 3);
        guarded([&] { t->B_ExcluiClick(); });
        EXPECT_EQ(scalar("select count(*) from tavro_ven.item_lote_devolucao where "
                         "id_item_lote_devolucao = 3"),
                  c.removido ? "0" : "1");
        EXPECT_EQ(scalar("select situacao from tavro_pcp.pallet where id_pallet = " +
                         std::to_string(c.pallet)),
                  c.situacao);
        if (std::string(c.nome) == "closed with a later open pallet") {
            EXPECT_EQ(dialogs->lastText(),
                      "Atenção! Não é possível estornar esta etiqueta pois já existe o Pallet (71) "
                      "iniciado. Encerre ou Estorne o mesmo para prosseguir!");
        }
        // Puts item 3 back under its own id for the next round. Its pallet is left out because the
        // next round assigns one before opening the screen.
        if (c.removido)
            sql("insert into tavro_ven.item_lote_devolucao (id_item_lote_devolucao, "
                "id_lote_devolucao, id_boletim_ocorrencia_dev_item, sequencial_produto, peso, "
                "numero_caixa) values (3, 3, 50061, 3001, 20, 880006)");
        tela.reset();
    }
}

// The removal has two effects, deleting the item and releasing its tag. The first attempt is made
// to fail so that the second effect can be seen undone.
TEST_F(Registro, RemovingAnRfidItemFreesItsTagInTheSameTransaction) {
    sql("update tavro_ven.produto set forma_movimentacao = 'R' where sequencial_produto = 3001");
    // Binds the tag to the box record of item 3 by selecting that record's id, so the insert adds
    // no tag if the item has no box record.
    sql("insert into tavro_pcp.tag_rfid (id_tag_rfid, codigo_empresa, rfid, id_lote_entrada) "
        "select 1, 1, 'E200AA', id_lote_entrada from tavro_pcp.lote_entrada where "
        "id_item_lote_devolucao = 3");
    auto* t = abre();
    // If the product were not treated as RFID, no tag would be released and the rest of the test
    // would prove nothing.
    ASSERT_TRUE(t->ProdutoUtilizaRfid());
    // A deletion that fails keeps the tag bound.
    sql("create function pg_temp_nao() returns trigger language plpgsql as $$ begin "
        "raise exception 'bloqueado'; end $$");
    // The deletion is blocked in the database, so whatever was done to the tag in the same
    // transaction has to roll back with it.
    sql("create trigger nao before delete on tavro_ven.item_lote_devolucao for each row "
        "execute function pg_temp_nao()");
    t->ItensLote().Locate("ID_ITEM_LOTE_DEVOLUCAO", 3);
    guarded([&] { t->B_ExcluiClick(); });
    EXPECT_EQ(scalar("select count(*) from tavro_pcp.tag_rfid where id_lote_entrada is not null"),
              "1");
    // The grid keeps its row after the failed removal, which is what lets the second click work on
    // the same item without selecting it again.
    EXPECT_EQ(t->ItensLote().RecordCount(), 1);
    sql("drop trigger nao on tavro_ven.item_lote_devolucao");
    guarded([&] { t->B_ExcluiClick(); });
    EXPECT_EQ(scalar("select count(*) from tavro_pcp.tag_rfid where id_lote_entrada is null"), "1");
    EXPECT_EQ(t->ItensLote().RecordCount(), 0);
}

TEST_F(Registro, PastingIsRefusedToUsersWithoutTheRight) {
    auto* t = abre();
    // The demo user must lack the right, or the refusals below would not be expected.
    ASSERT_FALSE(t->Recepcao().PermissaoCodigoBarrasManual());
    QApplication::clipboard()->setText(etiqueta(caixa(2)));
    for (QLineEdit* campo : {t->edtCodBar, t->Edit1}) {
        SCOPED_TRACE(campo->objectName().toStdString());
        campo->clear();
        campo->setFocus();
        // Both keyboard shortcuts and the middle button are tried; the context menu and dropping
        // are checked through the field's settings.
        QTest::keyClick(campo, Qt::Key_Insert, Qt::ShiftModifier);
        QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
        QTest::mouseClick(campo, Qt::MiddleButton);
        EXPECT_EQ(campo->text(), "");
        EXPECT_EQ(campo->contextMenuPolicy(), Qt::NoContextMenu);
        EXPECT_FALSE(campo->acceptDrops());
    }
}

}  // namespace

namespace {

// Follows palletizing from the tick box to the pallets in the tables, then repeats the tick on a
// terminal that has no printer port.
TEST_F(Registro, PalletizingFillsClosesAtCapacityAndStartsTheNext) {
    // DOCA02 prints pallet labels into a file; product 1001 holds four boxes a pallet.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("pallet.prn");
    // Pointing the station's printer port at a file in a temporary folder lets the labels print
    // without a device.
    sql("update tavro_pcp.parametro_balanca set porta_impressora_1 = '" + arquivo.toStdString() +
        "' where estacao = 'DOCA02'");
    // The query on the lot's pallets further down must find only those this test creates.
    sql("update tavro_pcp.pallet set id_lote_devolucao = null where id_lote_devolucao = 3");
    qputenv("ClientName", "DOCA02");
    auto* t = abre();
    t->cbPaletizar->setChecked(true);
    // setChecked() does not emit clicked(), so the handler has to be called for the panel to open.
    guarded([&] { t->cbPaletizarClick(); });
    ASSERT_TRUE(t->pnlPallet->isVisible());
    EXPECT_EQ(t->cmbPortaEtqPallet->currentText(), arquivo);
    EXPECT_EQ(t->F_FramePaletizar1->PortaImpressora(), arquivo);
    for (int n = 1; n <= 5; ++n) {
        // The SIF is typed again before each reading, so the test does not rely on what the last
        // reading left in the field.
        t->Edit2->setText("1234");
        le(etiqueta(caixa(n)));
    }
    // Closing the first pallet at the fourth box and opening the next at the fifth must not ask
    // the operator anything.
    EXPECT_EQ(dialogs->texts(), QStringList());
    // Four boxes on the first pallet, closed at capacity; the fifth opens the next.
    EXPECT_EQ(scalar("select string_agg(p.situacao || ':' || (select count(*) from "
                     "tavro_ven.item_lote_devolucao i where i.id_pallet = p.id_pallet), ',' "
                     "order by p.id_pallet) from tavro_pcp.pallet p where p.id_lote_devolucao = 3 "
                     "and p.origem = 'R'"),
              "C:4,I:1");
    // The box records carry their pallets.
    EXPECT_EQ(scalar("select count(*) from tavro_pcp.lote_entrada le join "
                     "tavro_ven.item_lote_devolucao i using (id_item_lote_devolucao) where "
                     "le.id_pallet = i.id_pallet and i.id_lote_devolucao = 3"),
              "5");
    // The frame's own list has to follow both pallets, not just the tables.
    EXPECT_EQ(t->F_FramePaletizar1->Pallets().RecordCount(), 2);

    // Without a printer port for the terminal there is no palletizing.
    tela.reset();
    // The terminal name is read on opening, hence the old screen is dropped, the name changed and
    // a new one opened.
    qputenv("ClientName", "TESTE");
    t = abre();
    t->cbPaletizar->setChecked(true);
    guarded([&] { t->cbPaletizarClick(); });
    // The tick is taken back, so the screen does not show palletizing as on while no pallet is
    // being filled.
    EXPECT_FALSE(t->cbPaletizar->isChecked());
    EXPECT_FALSE(t->pnlPallet->isVisible());
    EXPECT_EQ(dialogs->lastText(),
              "Atenção! É para realizar Paletização é necessário configurar a Impressora nos "
              "Parametros de Produto/Estação de Trabalho/Impressoras. Por favor, verifique!");
}

}  // namespace

namespace {

// A GS1 reading names its fields by application identifier: 01 product, 310n weight, 11 production
// date, 21 serial, used here as the box number, and 00 a pallet's SSCC. The test sends one raw
// reading through the port and the others in bracketed form.
TEST_F(Registro, Gs1ReadingsAreDecodedByApplicationIdentifier) {
    // A box shipped in another order of the demo, read on a lot without an order.
    sql("insert into tavro_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, "
        "numero_caixa, peso, quantidade) values (1, 70011, 30000001001, 18, 1), "
        "(2, 70011, 30000001002, 18, 1), (3, 70011, 30000001009, 18, 1)");
    sql("insert into tavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, "
        "id_item_pedido_lote, codigo_sif, expedido) values (2000001, 30000001001, 3001, 1, 1234, "
        "1), (2000002, 30000001002, 3001, 2, 1234, 1), (2000003, 30000001009, 3001, 3, 1234, 1)");
    qputenv("ClientName", "DOCA01");
    // "]C1" is the prefix scanners put before GS1-128 data, and character 29 is the group
    // separator. 3102 means two decimals, so 001850 is 18.50 kg; 261101 is 1 November 2026.
    test::Emulator leitor("doca-barcode-reader",
                          {"--labels", QString("]C10117891234500011310200185011261101") +
                                           QChar(29) + "2130000001002"});
    ASSERT_TRUE(leitor.ok());
    devices::setPortOverride("COM2", leitor.path());
    abre();
    loteSemPedido();
    // Through the serial reader, with a group separator after the weight's fixed fields.
    EXPECT_TRUE(test::waitFor([&] { return itens().contains("30000001002"); }, 5000))
        << dialogs->lastText().toStdString();

    struct Caso {
        const char* nome;
        QString leitura;
        QString mensagem;  // empty: recorded
    };
    // The indicator digit 1 in front changes the check digit: 789123450001 ends in 4 as an EAN-13
    // and in 1 as this GTIN, so finding the product takes more than cutting off the first digit.
    // The SSCC is pallet number 900001 followed by its check digit 8.
    const std::vector<Caso> casos = {
        {"bracketed, GTIN with its indicator digit",
         "(01)17891234500011(3102)001850(11)261101(21)30000001001", ""},
        {"read again", "(01)17891234500011(3102)001850(11)261101(21)30000001001",
         "Esta caixa já foi lida. Não será possível recepcioná-la!"},
        {"wrong check digit", "(01)17891234500012(3102)001850(21)30000001009",
         "Dígito verificador do GTIN (01) 17891234500012 não confere: leitura incorreta."},
        {"no weight", "(01)17891234500011(21)30000001009",
         "Peso do produto deve ser maior que zero!"},
        {"a pallet's SSCC without \"Pallet\"", "(00)000000000009000018",
         "Para leitura de etiquetas de pallet, é necessário habilitar a opção \"Pallet\""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogs->clear();
        le(c.leitura);
        EXPECT_EQ(dialogs->lastText(), c.mensagem);
    }
    // The box from the serial reader comes first because it was read first. Box 30000001009 is
    // absent: both of its readings were refused.
    EXPECT_EQ(itens("numero_caixa || ':' || peso || ':' || to_char(data_producao, 'YYYY-MM-DD')"),
              "30000001002:18.500:2026-11-01,30000001001:18.500:2026-11-01");
}

}  // namespace

namespace {

// Printing runs on a worker thread after the item is saved, so the test first checks the item and
// then waits for the file.
TEST_F(Registro, TheItemsLabelPrintsAfterTheCommitAndCanBeSeen) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("lpt1.prn");
    // Sends what is printed on LPT1 to a file the test can read back.
    devices::setPortOverride("LPT1", arquivo);
    auto* t = abre();
    t->SelecionaModo("M");
    t->cbImprimeEtq->setChecked(true);
    // Called by hand because setChecked() does not emit clicked().
    t->cbImprimeEtqClick();
    t->cbPortaImpressora->setCurrentText("LPT1");
    t->edtIdioma->setText("1");
    t->NumEdit4->SetValue(7.5);
    t->NumEdit5->SetValue(1);
    guarded([&] { t->AdicionaItem(); });
    EXPECT_EQ(dialogs->texts(), QStringList());
    // The number is given to the box when it is saved, so it has to be read back before it can be
    // looked for on the label.
    const QString caixa = scalar(
        "select numero_caixa from tavro_ven.item_lote_devolucao where id_item_lote_devolucao > 3");
    // An empty number would be found in any file, and the wait below would pass without a label.
    ASSERT_FALSE(caixa.isEmpty());
    // The worker prints on its own thread: the label reaches the port.
    EXPECT_TRUE(test::waitFor(
        [&] {
            // Opened again at each attempt, since the file may not exist yet or may still be
            // growing.
            QFile f(arquivo);
            return f.open(QIODevice::ReadOnly) && f.readAll().contains(caixa.toUtf8());
        },
        8000));
    // ^FD and ^FS enclose a field's data in ZPL, so the match requires the number to be a whole
    // field and not part of a longer one.
    EXPECT_TRUE(t->UltimaEtiquetaImpressa().contains("^FD" + caixa.toUtf8() + "^FS"));
    // The weight is stored as 7.5 and printed with three decimals and a comma.
    EXPECT_TRUE(t->UltimaEtiquetaImpressa().contains("Peso liquido: 7,500 kg"));
}

}  // namespace

namespace {

// Two pieces of grid state: a destination changed on the current row, and the filters that a new
// reading has to switch off.
TEST_F(Registro, TheChosenDestinationIsSavedAndFiltersEndWithTheNextReading) {
    auto* t = abre();
    ASSERT_EQ(t->ItensLote().RecordCount(), 1);
    // "Destino" of the item: the chosen one is written, not the one it had.
    guarded([&] { t->gravaDestinoItem(2); });
    EXPECT_EQ(scalar("select id_destino_devolucao from tavro_ven.item_lote_devolucao where "
                     "id_item_lote_devolucao = 3"),
              "2");
    // The grid's query shows the new description without the test opening the screen again.
    EXPECT_EQ(t->ItensLote().FieldByName("DESC_DESTINO").AsString(), "DESCARTE");

    // Dynamic filters last until the next reading.
    t->AtivarFiltros1Click();
    // Filtering takes the grid out of grid mode; the reading of box 2 has to put it back.
    EXPECT_FALSE(t->cxGrid1->model()->GridMode());
    le(etiqueta(caixa(2)));
    EXPECT_TRUE(t->cxGrid1->model()->GridMode());
}

TEST_F(Registro, AClosedLotRemovesNothing) {
    // The lot is closed before the screen opens, so the button is already disabled when it
    // appears.
    sql("update tavro_ven.lote_devolucao set data_encerramento = localtimestamp(0) where "
        "id_lote_devolucao = 3");
    auto* t = abre();
    EXPECT_FALSE(t->b_exclui->isEnabled());
    // Calling the handler directly passes round the disabled button: the handler has to stop by
    // itself, and without a message.
    guarded([&] { t->B_ExcluiClick(); });
    EXPECT_EQ(dialogs->texts(), QStringList());
    EXPECT_EQ(
        scalar("select count(*) from tavro_ven.item_lote_devolucao where id_lote_devolucao = 3"),
        "1");
}

}  // namespace

namespace {

// With DOCA_SCREENSHOTS set to a folder, saves the screen after a few
// readings, palletizing, in each language.
TEST_F(Registro, ScreenshotsInEachLanguage) {
    const QString pasta = qEnvironmentVariable("DOCA_SCREENSHOTS");
    // Skipped in ordinary runs, since its result is pictures and it checks nothing.
    if (pasta.isEmpty()) GTEST_SKIP() << "DOCA_SCREENSHOTS not set";
    QTemporaryDir impressora;
    sql("update tavro_pcp.pallet set id_lote_devolucao = null where id_lote_devolucao = 3");
    sql("update tavro_pcp.parametro_balanca set porta_impressora_1 = '" +
        impressora.filePath("pallet.prn").toStdString() + "' where estacao = 'DOCA02'");
    qputenv("ClientName", "DOCA02");
    auto* t = abre();
    t->cbPaletizar->setChecked(true);
    guarded([&] { t->cbPaletizarClick(); });
    // Three boxes stay below the capacity of four, so the pictures show a pallet still being
    // filled.
    for (int n = 1; n <= 3; ++n) {
        t->Edit2->setText("1234");
        le(etiqueta(caixa(n)));
    }
    t->resize(1100, 720);
    // Indexed by language number, which starts at 1; the empty first entry only fills place 0.
    const char* nomes[] = {"", "pt", "es", "en"};
    // Ends with 1, so "pt" is the language left active after the test.
    for (int idioma : {2, 3, 1}) {
        dm->siLangDispatcher_Main.SetActiveLanguage(idioma);
        QApplication::processEvents();
        // The new texts ask for a new layout: let it happen before the grab.
        QApplication::processEvents();
        t->grab().save(pasta + "/recepcao-leitura-" + nomes[idioma] + ".png");
    }
}

}  // namespace

namespace {

// The reader keeps sending while a message is open: every label sent is
// handled, in order, once the message is closed.
TEST_F(Registro, ReadingsSentWhileAMessageIsOpenAreAllHandled) {
    qputenv("ClientName", "DOCA01");
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("labels");
    // The file has to exist, still empty, before the emulator starts watching it.
    QFile(arquivo).open(QIODevice::WriteOnly);
    test::Emulator leitor("doca-barcode-reader", {"--watch", arquivo, "--interval", "20"});
    ASSERT_TRUE(leitor.ok());
    devices::setPortOverride("COM2", leitor.path());
    auto* t = abre();
    ASSERT_TRUE(t->PortaLeitor()->isOpen());
    // Appends one label per line. It returns nothing, which is what allows ASSERT inside it.
    auto envia = [&](const QStringList& rotulos) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::Append));
        for (const QString& r : rotulos) f.write((r + "\n").toLatin1());
    };
    // Boxes 2 to 9 once, then again: 8 items and 8 refusals, after the
    // refusal that is open while they are sent.
    QStringList rotulos;
    // Sixteen labels: the first pass gives eight items, the second eight refusals. Box 10 is left
    // out because it is cancelled and would bring a different message.
    for (int volta = 0; volta < 2; ++volta)
        for (int n = 2; n <= 9; ++n) rotulos << etiqueta(caixa(n));
    QStringList mensagens;
    bool aberta = false;
    const QString lida = "Esta caixa já foi lida. Não será possível recepcioná-la!";
    // Called while the message is open, which gives the test a moment in which to send labels
    // behind it.
    Dialogs::setResponder([&](const DialogRecord& r) {
        if (r.text != lida) return ModalResult::Ok;  // the antenna DOCA01 does not have here
        mensagens << r.text;
        // The labels are sent at the first refusal only; the eight refusals they cause would
        // otherwise each send sixteen more.
        if (!aberta) {
            aberta = true;
            envia(rotulos);
            // The message stays open while the reader sends.
            test::waitFor([] { return false; }, 2000);
        }
        return ModalResult::Ok;
    });
    // The second reading of box 1 produces the refusal that starts everything else.
    envia({etiqueta(caixa(1)), etiqueta(caixa(1))});
    // One refusal for box 1 and eight from the second pass make 9. A lost label would keep the
    // count below that until the time runs out.
    EXPECT_TRUE(test::waitFor([&] { return mensagens.size() == 9; }, 15000))
        << mensagens.join(" | ").toStdString();
    EXPECT_EQ(itens("numero_caixa::text"),
              "10000001001,10000001002,10000001003,10000001004,10000001005,10000001006,"
              "10000001007,10000001008,10000001009");
    // The responder refers to local variables of this test, so it has to be removed before they go
    // out of scope.
    Dialogs::setResponder({});
    devices::clearPortOverrides();
}

// A wrong label language, with real message boxes: one message, the
// operator in the language field, nothing written.
TEST_F(Registro, AWrongLabelLanguageSaysSoOnceAndWritesNothing) {
    QTemporaryDir pasta;
    devices::setPortOverride("LPT1", pasta.filePath("lpt1.prn"));
    auto* t = abre();
    t->cbImprimeEtq->setChecked(true);
    t->cbImprimeEtqClick();
    t->cbPortaImpressora->setCurrentText("LPT1");
    t->show();
    t->activateWindow();
    // Focus can be checked only in an active window, so the test stops here if it cannot get one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(t));
    dialogs.reset();  // real boxes: their focus changes are part of the fault
    QStringList vistos;
    QTimer fecha;
    // A real message box blocks le() in its own event loop. The timer still fires in that loop,
    // notes the text and closes the box, which lets le() return.
    QObject::connect(&fecha, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        QStringList textos;
        for (auto* l : w->findChildren<QLabel*>())
            if (!l->text().trimmed().isEmpty()) textos << l->text();
        // One entry per box closed, so a second message shows up as a second entry.
        vistos << textos.join(" ");
        w->close();
    });
    fecha.start(50);
    // An unknown language and an empty one have different messages but must end the same way.
    for (const QString idioma : {"99", ""}) {
        SCOPED_TRACE(idioma.toStdString());
        vistos.clear();
        t->edtIdioma->setText(idioma);
        // Starts from the bar code field, so finding the focus in the language field proves that
        // the refusal moved it.
        t->edtCodBar->setFocus();
        le(etiqueta(caixa(1)));
        // Leaves time for about six ticks of the timer, enough to catch a further message that
        // opens after le() has returned.
        QTest::qWait(300);
        const QString esperada = idioma == "99"
                                     ? "Idioma da Etiqueta a ser Impressa não localizado!"
                                     : "Problemas ao localizar o Idioma da Etiqueta a ser Impressa!";
        // ASSERT rather than EXPECT, because the next check reads entry 0.
        ASSERT_EQ(vistos.size(), 1) << vistos.join(" | ").toStdString();
        EXPECT_TRUE(vistos[0].contains(esperada)) << vistos[0].toStdString();
        EXPECT_EQ(t->focusWidget(), t->edtIdioma);
        EXPECT_EQ(itens(), "");
    }
    fecha.stop();
    // Port overrides are set outside the fixture's screen, so they are taken back before another
    // test opens a port.
    devices::clearPortOverrides();
}

}  // namespace
