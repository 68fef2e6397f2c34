// The returns lot list and header through real widgets and the demo data:
// lots 1 (closed, invoice closed), 2 (closed, automatic), 3 (open, one item
// read); bulletins 5001 (integral, two items), 5002 (partial), 5003 (all
// weight break), 5007 (not for physical receiving).
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "ListaLotes.h"
#include "core/EventGuard.h"
#include "framework/C_PesquisaGlobal5.h"
#include "integration/Webhooks_API_RecebimentoProdutos.h"
#include "returns/U_DevolucaoEntradaFisica.h"
#include "returns/U_DevolucaoEntradaFisicaDetalhe.h"
#include "support/DbTest.h"
#include "support/ModalDriver.h"
#include "support/WebService.h"

using namespace doca;

namespace {

using Detalhe = TF_DevolucaoEntradaFisicaDetalhe;

// The base class supplies the connection, the SQL helpers and the recorded dialogs. This fixture
// owns the list screen and adds helpers that write lots straight to the tables, select them in the
// list and read back what was stored, so a test can compare the screen with the database.
class Lotes : public test::DbTest {
protected:
    // The list is destroyed before the base class tears down. Left to the fixture's destructor it
    // would go only afterwards, with its queries still tied to the test's connection.
    void TearDown() override {
        // A test may have stored a lambda here that captures its own local variables by reference.
        // Left in place, it would dangle once that test is over.
        AbreRecepcaoProduto() = nullptr;
        lista.reset();
        DbTest::TearDown();
    }
    // The fixture keeps ownership, so the returned pointer is valid until teardown or until abre
    // is called again.
    TF_DevolucaoEntradaFisica* abre() {
        lista = test::abreListaLotes();
        return lista.get();
    }
    // A lot of its own for a bulletin, with items for the given bulletin items.
    void novoLote(int id, int boletim, std::initializer_list<int> itens = {},
                  const char* veiculo = "NULL") {
        // Customer and invoice are copied from the bulletin, so a bulletin number that does not
        // exist inserts nothing and raises no error. Today's date puts the lot inside the list's
        // default period. The vehicle is spliced in as SQL text, which is why its default is the
        // word NULL.
        sql("insert into tavro_ven.lote_devolucao (id_lote_devolucao, data, "
            "id_boletim_ocorrencia_dev, codigo_cliente, sequencial_nota_entrada, codigo_veiculo) "
            "select " +
            std::to_string(id) +
            ", localtimestamp(0)::date, id_boletim_ocorrencia_dev, "
            "codigo_cliente, sequencial_nota_entrada, " +
            veiculo + " from tavro_ven.boletim_ocorrencia_dev where id_boletim_ocorrencia_dev = " +
            std::to_string(boletim));
        for (int item : itens) item_(id, item, "NULL");
    }
    // Adds one received box of weight 20. A produto of 0 keeps the product of the bulletin item,
    // while another number lets one pallet hold several products. The pallet is SQL text, so
    // "NULL" means none. As the row is selected from the bulletin item, an unknown item adds
    // nothing.
    void item_(int lote, int item, const char* pallet, int produto = 0) {
        sql("insert into tavro_ven.item_lote_devolucao (id_item_lote_devolucao, id_lote_devolucao, "
            "id_boletim_ocorrencia_dev_item, sequencial_produto, peso, id_pallet) "
            "select nextval('tavro_ven.sq_item_lote_devolucao'), " +
            std::to_string(lote) + ", " + std::to_string(item) + ", " +
            (produto ? std::to_string(produto) : std::string("sequencial_produto")) + ", 20, " +
            pallet +
            " from tavro_ven.boletim_ocorrencia_dev_item where id_boletim_ocorrencia_dev_item = " +
            std::to_string(item));
    }
    // Shows every state and selects the lot.
    void seleciona(int id) {
        // A click toggles the box, so it is made only when the box is off. The open and period
        // boxes are left alone: a lot outside the period is still not found. The ASSERT below ends
        // only this helper, and the calling test goes on after a failure.
        if (!lista->cbEncerrados->isChecked()) lista->cbEncerrados->click();
        if (!lista->cbFinalizado->isChecked()) lista->cbFinalizado->click();
        ASSERT_TRUE(lista->MainTable.Locate("ID_LOTE_DEVOLUCAO", id)) << id;
    }
    // "Encerrar" on the lot, with no dialog seen yet.
    void clicaEncerrar(int id) {
        seleciona(id);
        // Clearing after the selection and before the click means that seen() holds just the
        // dialogs of this closing or undoing, in the order they came up.
        dialogs->clear();
        lista->B_Encerrar->click();
    }
    // Gives the closing year or the word "aberto", so tests can ask whether a lot is closed
    // without knowing the exact time.
    QString encerramento(int id) {
        return scalar(
            "select coalesce(to_char(data_encerramento, 'YYYY'), 'aberto') from "
            "tavro_ven.lote_devolucao where id_lote_devolucao = " +
            std::to_string(id));
    }
    // The ids are sorted as text, so "100" would come before "3". Comparisons with this list say
    // which lots are loaded and nothing about the order of the grid.
    QStringList ids() {
        QStringList r;
        for (int i = 0; i < lista->MainTable.RecordCount(); ++i)
            r << lista->MainTable.ValueAt(i, "ID_LOTE_DEVOLUCAO").toString();
        std::sort(r.begin(), r.end());
        return r;
    }
    std::unique_ptr<TF_DevolucaoEntradaFisica> lista;
};

TEST_F(Lotes, FiltersByStateAndPeriod) {
    // Lot 2 moves from closed to finished, which puts it under the third state box, so that each
    // of the three demo lots stands for one state.
    sql("update tavro_ven.lote_devolucao set data_fim_processo = localtimestamp(0) where "
        "id_lote_devolucao = 2");
    // At 200 days back, lot 1 is outside the 90 days the list starts with. It can appear only once
    // the period is switched off.
    sql("update tavro_ven.lote_devolucao set data = data - interval '200 days' where "
        "id_lote_devolucao = 1");
    auto* l = abre();
    EXPECT_EQ(l->windowTitle(), "Entrada Física de Devoluções");
    EXPECT_TRUE(l->cbPeriodo->isChecked());
    EXPECT_FALSE(l->B_Print->isVisibleTo(l->ToolBar1));
    EXPECT_EQ(ids(), QStringList{"3"});  // open lots of the last 90 days
    EXPECT_EQ(l->B_Encerrar->text(), "En&cerrar");
    EXPECT_TRUE(l->B_Encerrar->isEnabled());

    l->cbEncerrados->click();
    EXPECT_EQ(ids(), QStringList{"3"});  // lot 1 is older than the period
    l->cbPeriodo->click();               // unchecking refreshes at once
    EXPECT_EQ(ids(), (QStringList{"1", "3"}));
    ASSERT_TRUE(l->MainTable.Locate("ID_LOTE_DEVOLUCAO", 1));
    // RecNo counts from 1 and the row argument from 0, hence the subtraction. The three colours
    // checked in this test are black for closed, green for finished and blue for open.
    EXPECT_EQ(CorEstadoLote(l->MainTable, l->MainTable.RecNo() - 1), QColor(Qt::black));
    EXPECT_FALSE(l->dedtDataInicial->isEnabled());

    l->cbPeriodo->click();  // checking waits for the end date
    EXPECT_EQ(ids(), (QStringList{"1", "3"}));
    // With a start 30 days back, lot 1 drops out again once the search runs. Setting the dates
    // alone does not start it.
    l->dedtDataInicial->setDate(QDate::currentDate().addDays(-30));
    l->dedtDataFinal->setDate(QDate::currentDate());
    // The search hangs on the end date losing the focus, so the focus must first be there and then
    // move. The events are processed so that the change takes effect before the ids are compared.
    l->dedtDataFinal->setFocus();
    l->cbAbertos->setFocus();  // leaving the end date searches
    QApplication::processEvents();
    EXPECT_EQ(ids(), QStringList{"3"});

    l->cbFinalizado->click();
    EXPECT_EQ(ids(), (QStringList{"2", "3"}));
    ASSERT_TRUE(l->MainTable.Locate("ID_LOTE_DEVOLUCAO", 2));
    EXPECT_EQ(CorEstadoLote(l->MainTable, l->MainTable.RecNo() - 1), QColor(0, 128, 0));
    ASSERT_TRUE(l->MainTable.Locate("ID_LOTE_DEVOLUCAO", 3));
    EXPECT_EQ(CorEstadoLote(l->MainTable, l->MainTable.RecNo() - 1), QColor(0, 0, 255));
    // A finished lot is also closed, so the button offers to undo, but neither the button nor its
    // menu entry can be used.
    ASSERT_TRUE(l->MainTable.Locate("ID_LOTE_DEVOLUCAO", 2));
    EXPECT_EQ(l->B_Encerrar->text(), "Desfaz En&cerrar");
    EXPECT_FALSE(l->B_Encerrar->isEnabled());  // process finished
    EXPECT_FALSE(l->Encerrar1->isEnabled());

    // Another company: no search until asked; the company query follows.
    l->cbEmpresa->setKeyValue(2);
    EXPECT_EQ(ids(), (QStringList{"2", "3"}));
    EXPECT_EQ(l->Q_Empresa.FieldByName("CODIGO_EMPRESA").AsInteger(), 2);
    l->B_Localiza->click();
    EXPECT_TRUE(ids().isEmpty());
    // Going back to company 1 starts no search either; the clicks on the state boxes do. All three
    // are on at this point, so each click switches one off, and with no state chosen the list is
    // empty rather than unfiltered.
    l->cbEmpresa->setKeyValue(1);

    for (QCheckBox* c : {l->cbAbertos, l->cbEncerrados, l->cbFinalizado}) c->click();
    EXPECT_TRUE(ids().isEmpty());
    EXPECT_FALSE(l->B_Encerrar->isEnabled());
}

TEST_F(Lotes, ClosingRules) {
    novoLote(20, 5002);           // partial, nothing received
    novoLote(21, 5003);           // every item a weight break
    novoLote(22, 5001, {50011});  // integral, one item never read
    // Bulletin 5007 is turned into a partial one with physical receiving, giving a partial
    // bulletin whose lot has received something.
    sql("update tavro_ven.boletim_ocorrencia_dev set operacao = 'P' where "
        "id_boletim_ocorrencia_dev = 5007");
    sql("update tavro_ven.boletim_ocorrencia_dev set gera_recepcao_fisica = 1 where "
        "id_boletim_ocorrencia_dev = 5007");
    novoLote(23, 5007, {});  // partial with an item read below
    // Written directly because item_ copies its values from a bulletin item, and this box refers
    // to item 0 with a product of its own. It shows that a partial lot may close on an item that
    // matches no line of the bulletin.
    sql("insert into tavro_ven.item_lote_devolucao (id_item_lote_devolucao, id_lote_devolucao, "
        "id_boletim_ocorrencia_dev_item, sequencial_produto, peso) values (900, 23, 0, 3001, 20)");
    // Lot 20 fails for having no items and lot 22 because only one of the two items of an integral
    // bulletin was read. Lot 21 closes with nothing received, since weight breaks bring no goods
    // to read.
    const struct {
        int lote;
        const char* mensagem;  // nullptr: closes
    } casos[] = {
        {20, "Operação não permitida! Para encerrar a recepção devem haver itens recepcionados."},
        {21, nullptr},
        {22,
         "Operação não permitida! Para encerrar a recepção todos Items da Devolucao, Precisam "
         "ter Etiquetas Lidas."},
        {23, nullptr},
    };
    auto* l = abre();
    for (const auto& c : casos) {
        SCOPED_TRACE("lote " + std::to_string(c.lote));
        clicaEncerrar(c.lote);
        if (c.mensagem) {
            // The single dialog is the refusal, so these two rules are checked before the operator
            // is asked to confirm.
            EXPECT_EQ(dialogs->seen().size(), 1u) << c.lote;
            // Leaving only this case, instead of using a fatal check, lets the remaining lots be
            // tested and keeps seen()[0] from being read when it does not exist.
            if (dialogs->seen().size() != 1u) continue;
            EXPECT_EQ(dialogs->lastText(), c.mensagem);
            EXPECT_EQ(dialogs->seen()[0].type, MsgDlgType::Error);
            EXPECT_EQ(encerramento(c.lote), "aberto");
        } else {
            // One dialog here is the confirmation itself, answered yes; a successful closing adds
            // no message after it.
            EXPECT_EQ(dialogs->seen().size(), 1u) << c.lote;
            // The Part's question, then the lot and what it received against the bulletin.
            EXPECT_EQ(dialogs->lastText().section('\n', 0, 0), "Confirma encerramento ?");
            // Section 1 onwards is the text after the first line break, so this tests the start of
            // the summary under the question.
            EXPECT_TRUE(dialogs->lastText().section('\n', 1).startsWith(
                QString("Lote %1: ").arg(c.lote)))
                << dialogs->lastText().toStdString();
            EXPECT_TRUE(dialogs->lastText().contains(" caixas, ")) << dialogs->lastText().toStdString();
            EXPECT_NE(encerramento(c.lote), "aberto") << c.lote;
            // The closing user is the database session's user, so it is compared with what the
            // server reports and not with a fixed name.
            EXPECT_EQ(scalar("select usuario_encerramento from tavro_ven.lote_devolucao where "
                             "id_lote_devolucao = " +
                             std::to_string(c.lote)),
                      scalar("select session_user"));
            // The lot is located again before the button is read, because the button speaks for
            // the current row and the closing may have moved it.
            EXPECT_TRUE(l->MainTable.Locate("ID_LOTE_DEVOLUCAO", c.lote));
            EXPECT_EQ(l->B_Encerrar->text(), "Desfaz En&cerrar");
        }
        // Nothing may stay cached in the list after either outcome, or a later closing would send
        // this lot's change along with its own.
        EXPECT_FALSE(l->MainTable.UpdatesPending());
    }
}

// The button names what it does to the selected lot, also when the list read
// again after a closing or an undoing has another lot in the changed one's
// place (the filter no longer shows it).
TEST_F(Lotes, ClosingButtonFollowsTheSelectedLotAfterTheListIsReadAgain) {
    novoLote(40, 5002, {50021});
    auto* l = abre();
    // Reads the toolbar button and the menu entry together, text and state, so one comparison
    // catches the two going out of step.
    const auto botao = [&] {
        return QStringList{l->B_Encerrar->text(), l->Encerrar1->text(),
                           l->B_Encerrar->isEnabled() ? "on" : "off",
                           l->Encerrar1->isEnabled() ? "on" : "off"};
    };
    const QStringList encerrar{"En&cerrar", "Encerrar", "on", "on"};
    const QStringList desfaz{"Desfaz En&cerrar", "Desfaz Encerrar", "on", "on"};
    const auto atual = [&] { return l->MainTable.FieldByName("ID_LOTE_DEVOLUCAO").AsInteger(); };

    ASSERT_EQ(ids(), (QStringList{"3", "40"}));  // open lots only
    ASSERT_TRUE(l->MainTable.Locate("ID_LOTE_DEVOLUCAO", 40));
    // Closing lot 40 takes it out of a list that shows open lots only, and lot 3 becomes the
    // current row. The button must then go back from undoing to closing.
    l->B_Encerrar->click();
    ASSERT_NE(encerramento(40), "aberto");
    ASSERT_EQ(ids(), QStringList{"3"});
    EXPECT_EQ(atual(), 3);
    EXPECT_EQ(botao(), encerrar);
    // And so in every language.
    const std::pair<int, const char*> idiomas[] = {
        {2, "&Cerrar recepción"}, {3, "&Close receiving"}, {1, "En&cerrar"}};
    // Portuguese comes last so that the language is restored for the rest of the test, whose texts
    // are compared in it.
    for (const auto& [idioma, texto] : idiomas) {
        dm->siLangDispatcher_Main.SetActiveLanguage(idioma);
        QApplication::processEvents();
        EXPECT_EQ(l->B_Encerrar->text(), texto);
        const QString pasta = qEnvironmentVariable("DOCA_SCREENSHOTS");
        if (!pasta.isEmpty())
            l->grab().save(QString("%1/lista-encerrado-%2.png").arg(pasta).arg(idioma));
    }

    l->B_Encerrar->click();  // lot 3: nothing left to show
    ASSERT_NE(encerramento(3), "aberto");
    EXPECT_TRUE(ids().isEmpty());
    EXPECT_FALSE(l->B_Encerrar->isEnabled());
    EXPECT_FALSE(l->Encerrar1->isEnabled());

    // Closed lots only; undoing one puts the next closed lot in its place.
    l->cbEncerrados->click();
    // The closed box was switched on before the open one goes off, so at least one state is chosen
    // throughout. Lots 3 and 40 are both closed by now and appear here with the demo's closed
    // lots.
    l->cbAbertos->click();
    ASSERT_TRUE(ids().contains("40"));
    ASSERT_TRUE(l->MainTable.Locate("ID_LOTE_DEVOLUCAO", 40));
    EXPECT_EQ(botao(), desfaz);
    l->B_Encerrar->click();
    ASSERT_EQ(encerramento(40), "aberto");
    ASSERT_FALSE(ids().contains("40"));
    // Lot 40 is open again and leaves the closed list. Lot 3 takes its place and is itself closed,
    // so the button must still offer to undo, although the action just done was an undoing.
    EXPECT_EQ(atual(), 3);
    EXPECT_EQ(botao(), desfaz);
}

TEST_F(Lotes, ClosingDeclinedOrWithOpenPalletsChangesNothing) {
    auto* l = abre();
    seleciona(3);
    // Declining has to stop everything: no second dialog and no closing date. The second click
    // further down is answered yes again and so reaches the pallet check.
    dialogs->answer(ModalResult::No);
    l->B_Encerrar->click();
    EXPECT_EQ(dialogs->seen().size(), 1u);
    EXPECT_EQ(encerramento(3), "aberto");

    // Two open pallets holding two products each: four ids.
    sql("insert into tavro_pcp.pallet (id_pallet, situacao) values (91, 'I'), (92, 'I'), (93, "
        "'C')");
    // Pallets 91 and 92 are open and hold two products each, while 93 is closed. The refusal must
    // name 91 and 92 and leave out 93.
    item_(3, 50061, "91");
    item_(3, 50061, "91", 3002);
    item_(3, 50061, "92");
    item_(3, 50061, "92", 3003);
    item_(3, 50061, "93");
    dialogs->clear();
    l->B_Encerrar->click();
    // The question comes first and the pallet refusal second, so this rule, unlike the one about
    // missing items, is checked only after the operator confirms.
    ASSERT_EQ(dialogs->seen().size(), 2u);
    const QString texto = dialogs->lastText();
    const QString inicio =
        "É necessário Encerrar os seguintes Pallets antes de Encerrar a Entrada Física: ";
    ASSERT_TRUE(texto.startsWith(inicio)) << texto.toStdString();
    ASSERT_TRUE(texto.endsWith(". Por favor, verifique!")) << texto.toStdString();
    // The closing words ". Por favor, verifique!" are 23 characters long, so cutting the known
    // start and 23 characters from the end leaves just the ids. They are sorted because the
    // message promises no order.
    QStringList lista_ = texto.mid(inicio.size()).chopped(23).split(", ");
    std::sort(lista_.begin(), lista_.end());
    // An id appears once per product on the pallet, not once per pallet, which is why both are
    // doubled.
    EXPECT_EQ(lista_, (QStringList{"91", "91", "92", "92"}));
    EXPECT_EQ(encerramento(3), "aberto");
}

TEST_F(Lotes, RefusedClosingPostLeavesTheRowAsStored) {
    novoLote(30, 5002, {50021}, "12");  // the lot's vehicle is inactive
    auto* l = abre();
    seleciona(30);
    l->B_Encerrar->click();
    EXPECT_EQ(dialogs->lastText(), "Atenção! Veículo encontra-se Inativo no sistema. Verifique!");
    // The refusal comes from posting the row after the closing date was already set on it. The
    // edit must be undone completely, back to browsing with no date and nothing pending, or the
    // screen would show a closing that the table does not have.
    EXPECT_EQ(l->MainTable.State(), DataSetState::Browse);
    EXPECT_TRUE(l->MainTable.FieldByName("DATA_ENCERRAMENTO").IsNull());
    EXPECT_FALSE(l->MainTable.UpdatesPending());
    EXPECT_EQ(l->B_Encerrar->text(), "En&cerrar");
    EXPECT_EQ(encerramento(30), "aberto");
}

TEST_F(Lotes, FailedNotificationKeepsTheLotOpen) {
    test::WebService service;
    ASSERT_NE(service.port(), 0);
    // Sets the address the screen calls to a path of the test service. Its mode decides the
    // answer: "erro" refuses the document and "ok" accepts it.
    const auto aponta = [&](const QString& modo) {
        sql("update tavro_mat.integracao_api set url = :url where nome = 'CorvintaWebhooks'",
            {{"url", service.url(modo)}});
    };
    // The lot and the document's operation ("insert" for I, "delete" for D)
    // of each request the service received.
    const auto chamadas = [&] {
        std::vector<QStringList> out;
        for (const auto& r : service.requests()) {
            // The document travels as text in the request's body and is parsed again here. Going
            // through a variant gives the id as text whether the JSON holds a number or a string.
            const QJsonObject doc = QJsonDocument::fromJson(r["body"].toString().toUtf8()).object();
            out.push_back(
                {doc["id_integracao"].toVariant().toString(), doc["operacao"].toString()});
        }
        return out;
    };
    novoLote(31, 5002, {50021});
    aponta("erro");
    auto* l = abre();
    seleciona(31);
    l->B_Encerrar->click();
    auto c = chamadas();
    // Fatal, because the next line reads the first request. The counts in this test stay at 1
    // through three calls, so each call must see only what arrived since the one before.
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0], (QStringList{"31", "insert"}));
    EXPECT_EQ(dialogs->lastText(),
              "Erro ao comunicar com o WebHooks \rProduto 1010 sem cadastro no ERP.");
    EXPECT_EQ(dialogs->seen().back().type, MsgDlgType::Error);
    // The service is asked before the closing is kept. Its refusal has to clear the date in the
    // row as well, and with it the button goes back to offering the closing.
    EXPECT_TRUE(l->MainTable.FieldByName("DATA_ENCERRAMENTO").IsNull());
    EXPECT_EQ(l->B_Encerrar->text(), "En&cerrar");

    // A later closing of another lot does not carry the first one along.
    aponta("ok");
    seleciona(3);
    l->B_Encerrar->click();
    EXPECT_NE(encerramento(3), "aberto");
    // If the refused change of lot 31 were still cached, closing lot 3 would write both, and lot
    // 31 would end up closed without the service having accepted it.
    EXPECT_EQ(encerramento(31), "aberto");
    c = chamadas();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c.back(), (QStringList{"3", "insert"}));

    // Undoing notifies "D".
    seleciona(3);
    // Lot 3 is closed now, so the same button undoes the closing, and the service is sent the
    // opposite operation for the same lot.
    l->B_Encerrar->click();
    c = chamadas();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c.back(), (QStringList{"3", "delete"}));
    EXPECT_EQ(encerramento(3), "aberto");
}

// The real notification over HTTP: a refusal keeps the lot open, a
// success closes it and the service has the lot's document.
TEST_F(Lotes, NotificationOverHttpDecidesTheClosing) {
    test::WebService service;
    ASSERT_NE(service.port(), 0);
    sql("update tavro_mat.integracao_api set url = :url where nome = 'CorvintaWebhooks'",
        {{"url", service.url("erro")}});
    auto* l = abre();
    seleciona(3);
    l->B_Encerrar->click();
    EXPECT_EQ(encerramento(3), "aberto");
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro ao comunicar com o WebHooks"))
        << dialogs->lastText();
    EXPECT_TRUE(l->MainTable.FieldByName("DATA_ENCERRAMENTO").IsNull());
    EXPECT_EQ(service.requests().size(), 1u);

    // Only the service's answer changes between the two attempts, so the second also shows that a
    // refused closing can simply be tried again.
    sql("update tavro_mat.integracao_api set url = :url where nome = 'CorvintaWebhooks'",
        {{"url", service.url("ok")}});
    seleciona(3);
    l->B_Encerrar->click();
    EXPECT_NE(encerramento(3), "aberto");
    // The list is read once into a variable because the service hands over its requests only once;
    // a second call would not return the same ones.
    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0]["path"].toString().startsWith("/ok")) << requests[0]["path"].toString();
    EXPECT_FALSE(requests[0]["body"].toString().isEmpty());
    // Both exchanges are logged, the failure and the success.
    EXPECT_GE(scalar("select count(*) from tavro_mat.integracao_log").toInt(), 2);
}

// The exchange log cannot take the row: the service must not hear of a
// closing the lot does not keep, nor hear of it again on the next try.
TEST_F(Lotes, WithoutTheExchangeLogTheServiceIsNotToldAndTheLotStaysOpen) {
    test::WebService service;
    ASSERT_NE(service.port(), 0);
    sql("update tavro_mat.integracao_api set url = :url where nome = 'CorvintaWebhooks'",
        {{"url", service.url("ok")}});
    // Each case breaks one thing the log needs, its sequence or its table, and names the statement
    // that repairs it. Both are renames, so nothing is lost and the cases cannot affect each
    // other.
    const struct {
        const char* quebra;
        const char* conserta;
        const char* mensagem;
    } casos[] = {
        {"alter sequence tavro_mat.sq_integracao_log rename to sq_integracao_log_x",
         "alter sequence tavro_mat.sq_integracao_log_x rename to sq_integracao_log",
         "Sequence tavro_mat.sq_integracao_log não existe!"},
        {"alter table tavro_mat.integracao_log rename to integracao_log_x",
         "alter table tavro_mat.integracao_log_x rename to integracao_log",
         "Tabela tavro_mat.integracao_log não existe!"},
    };
    auto* l = abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.quebra);
        sql(c.quebra);
        // The second try has to fail in the same way as the first, which shows that the refused
        // one left nothing behind that would be sent or stored later.
        for (int vez = 0; vez < 2; ++vez) {
            clicaEncerrar(3);
            EXPECT_EQ(encerramento(3), "aberto");
            EXPECT_TRUE(l->MainTable.FieldByName("DATA_ENCERRAMENTO").IsNull());
            EXPECT_EQ(dialogs->lastText(),
                      QString("Erro ao comunicar com o WebHooks \r") + c.mensagem);
            EXPECT_TRUE(service.requests().empty()) << "the service heard of an open lot";
        }
        // Repaired before the next case, so that each message has just one possible cause and the
        // closing after the loop finds the log complete.
        sql(c.conserta);
    }
    // With the log back, the closing goes through and is logged.
    clicaEncerrar(3);
    EXPECT_NE(encerramento(3), "aberto");
    EXPECT_EQ(service.requests().size(), 1u);
    // One row for five attempts: the four made while the log was broken left none.
    EXPECT_EQ(scalar("select count(*) from tavro_mat.integracao_log"), "1");
}

// The log row fails only after the service took the document: the lot
// follows the service (closed) and the operator is told the log is missing.
TEST_F(Lotes, ALogRowThatFailsAfterTheServiceTookItKeepsTheClosing) {
    test::WebService service;
    ASSERT_NE(service.port(), 0);
    sql("update tavro_mat.integracao_api set url = :url where nome = 'CorvintaWebhooks'",
        {{"url", service.url("ok")}});
    // The sequence and the table both exist here, so a check made before the call passes. The
    // trigger fails only when the row itself is inserted, which is after the service has answered.
    sql("create function tavro_mat.recusa_log() returns trigger language plpgsql as $$ "
        "begin raise exception 'log recusado'; end $$");
    sql("create trigger recusa_log before insert on tavro_mat.integracao_log "
        "for each row execute function tavro_mat.recusa_log()");
    auto* l = abre();
    clicaEncerrar(3);
    EXPECT_EQ(service.requests().size(), 1u);
    EXPECT_NE(encerramento(3), "aberto");
    // The closing was written and is not waiting in the cache, even though an error was raised
    // along the way.
    EXPECT_FALSE(l->MainTable.UpdatesPending());
    ASSERT_TRUE(l->MainTable.Locate("ID_LOTE_DEVOLUCAO", 3));
    EXPECT_FALSE(l->MainTable.FieldByName("DATA_ENCERRAMENTO").IsNull());
    EXPECT_EQ(l->B_Encerrar->text(), "Desfaz En&cerrar");
    // The first dialog is the question and the second the missing log, a warning and not an error
    // because the closing itself went through.
    ASSERT_EQ(dialogs->seen().size(), 2u) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs->seen()[1].type, MsgDlgType::Warning);
    EXPECT_EQ(dialogs->lastText(),
              "O WebHooks recebeu a notificação do lote 3, mas o log da integração não foi "
              "gravado:\rlog recusado");
    EXPECT_EQ(scalar("select count(*) from tavro_mat.integracao_log"), "0");
}

// A pallet is open whatever its items' product: one the product table does
// not hold still stops the closing, with the same refusal.
TEST_F(Lotes, AnOpenPalletOfAnUnknownProductStopsTheClosing) {
    // The suite's database need not tie an item to a product row.
    sql("alter table tavro_ven.item_lote_devolucao "
        "drop constraint item_lote_devolucao_sequencial_produto_fkey");
    // Both pallets hold the unknown product 999999. Only 94 is open, so only 94 may be named,
    // which shows that the state of the pallet decides and not the product.
    sql("insert into tavro_pcp.pallet (id_pallet, situacao) values (94, 'I'), (95, 'C')");
    item_(3, 50061, "94", 999999);
    item_(3, 50061, "95", 999999);
    auto* l = abre();
    clicaEncerrar(3);
    EXPECT_EQ(dialogs->lastText(),
              "É necessário Encerrar os seguintes Pallets antes de Encerrar a Entrada Física: "
              "94. Por favor, verifique!");
    EXPECT_EQ(dialogs->seen().back().type, MsgDlgType::Error);
    EXPECT_EQ(encerramento(3), "aberto");
    EXPECT_TRUE(l->MainTable.FieldByName("DATA_ENCERRAMENTO").IsNull());
}

TEST_F(Lotes, UndoingRules) {
    // Lot 3 is closed in the table and not through the screen, so no notification or dialog comes
    // before the undoing. This has to happen before the list is opened, or the list would hold the
    // old row.
    sql("update tavro_ven.lote_devolucao set data_encerramento = localtimestamp(0), "
        "usuario_encerramento = 'x' where id_lote_devolucao = 3");
    const struct {
        int lote;
        const char* mensagem;
    } casos[] = {
        {1, "Não é possível desfazer o Encerramento, pois a Nota de Entrada já esta Fechada!"},
        {2,
         "Não é possível desfazer o Encerramento, pois a Recepção Física foi gerada "
         "automaticamente pelo cadastro de Boletim de Ocorrência!"},
        {3, nullptr},
    };
    abre();
    for (const auto& c : casos) {
        SCOPED_TRACE("lote " + std::to_string(c.lote));
        clicaEncerrar(c.lote);
        // The question is asked even when undoing will be refused; the rule is checked after the
        // answer, so a refusal makes two dialogs.
        EXPECT_EQ(dialogs->seen()[0].text, "Confirma desfazer encerramento ?");
        if (c.mensagem) {
            EXPECT_EQ(dialogs->seen().size(), 2u);
            EXPECT_EQ(dialogs->lastText(), c.mensagem);
            EXPECT_NE(encerramento(c.lote), "aberto");
        } else {
            EXPECT_EQ(dialogs->seen().size(), 1u);
            EXPECT_EQ(encerramento(c.lote), "aberto");
            // Undoing clears the closing date but leaves a trace of its own, the user and the time
            // of the undoing. PostgreSQL gives a true boolean as the text t.
            EXPECT_EQ(scalar("select usuario_desfaz_encerramento is not null and "
                             "data_desfaz_encerramento is not null from tavro_ven.lote_devolucao "
                             "where id_lote_devolucao = 3"),
                      "t");
        }
    }
}

TEST_F(Lotes, DeletingAClosedLotIsRefused) {
    // An open lot without items is the counterpart: the same button must really delete it, so the
    // refusal depends on the lot being closed.
    novoLote(40, 5002);
    auto* l = abre();
    seleciona(1);
    l->B_Exclui->click();  // the question is answered yes
    EXPECT_EQ(dialogs->lastText(),
              "Não é permitido excluir uma Entrada Física de Devolução já encerrada!");
    EXPECT_EQ(scalar("select count(*) from tavro_ven.lote_devolucao where id_lote_devolucao = 1"),
              "1");
    // The refused row must stay in the list as well, not only in the table.
    EXPECT_TRUE(l->MainTable.Locate("ID_LOTE_DEVOLUCAO", 1));
    seleciona(40);
    l->B_Exclui->click();
    EXPECT_EQ(scalar("select count(*) from tavro_ven.lote_devolucao where id_lote_devolucao = 40"),
              "0");
}

TEST_F(Lotes, LotDateAgainstTheInvoiceEntry) {
    // Invoice 9001 entered three days ago at 08:30.
    novoLote(50, 5001);
    auto* l = abre();
    seleciona(50);
    // Tries a lot date and reports whether the post was accepted. guarded turns the refusal into a
    // dialog and a false result, and Cancel then takes the table out of edit mode so that the next
    // attempt can start.
    auto grava = [&](int diasAtras) {
        dialogs->clear();
        l->MainTable.Edit();
        // A lot date carries midnight as its time. Three days ago at 00:00 is therefore before an
        // invoice entered that day at 08:30, while two days ago is after it.
        l->MainTable.FieldByName("DATA").setValue(
            QDateTime(QDate::currentDate().addDays(-diasAtras), QTime(0, 0)));
        const bool ok = guarded([&] { l->MainTable.Post(); });
        if (!ok) l->MainTable.Cancel();
        return ok;
    };
    EXPECT_FALSE(grava(3));  // the entry's own day: the time of day makes it later
    EXPECT_TRUE(dialogs->lastText().startsWith(
        "Atenção! Não é possível gravar a Entrada Física de Devoluções com a Data inferior a "
        "Data Entrada da Nota Fiscal! Nota Entrada 1501 Data Entrada: "));
    EXPECT_TRUE(dialogs->lastText().endsWith(" 08:30:00. Verifique!"));
    EXPECT_TRUE(grava(2));
    // The accepted date is still only cached. Dropping it lets the next attempts start from the
    // stored row.
    l->MainTable.CancelUpdates();
    // With the entry cut to midnight, the same day gives two equal moments. Equal is accepted, and
    // only an earlier date is refused.
    sql("update tavro_mat.nota_entrada set data_entrada = date_trunc('day', data_entrada) where "
        "sequencial_nota_entrada = 9001");
    EXPECT_TRUE(grava(3));  // midnight of the same day is accepted
    EXPECT_TRUE(dialogs->seen().empty());
    EXPECT_FALSE(grava(4));
}

// Checking for an existing lot first cannot settle a race between two terminals, so the table
// itself must refuse a second lot. The inserts here skip the screen and its checks altogether.
TEST_F(Lotes, TwoConnectionsRacingForOneBulletinMakeOneLot) {
    auto outra = pq::Connection::adopt(db->connect());
    outra.exec("BEGIN");
    conn.exec("BEGIN");
    auto insere = [](pq::Connection& c, int id) {
        c.exec(("insert into tavro_ven.lote_devolucao (id_lote_devolucao, data, "
                "id_boletim_ocorrencia_dev) values (" +
                std::to_string(id) + ", localtimestamp(0), 5002)")
                   .c_str());
    };
    insere(outra, 60);
    // The first lot has to be committed before the second is tried. PostgreSQL makes an insert
    // that clashes on a unique key wait for the other transaction, and both connections run on
    // this one thread.
    outra.exec("COMMIT");
    EXPECT_THROW(insere(conn, 61), pq::DbError);
    // After an error PostgreSQL refuses all further commands in the transaction, so it must be
    // rolled back before the count can be read.
    conn.exec("ROLLBACK");
    EXPECT_EQ(scalar("select count(*) from tavro_ven.lote_devolucao where "
                     "id_boletim_ocorrencia_dev = 5002"),
              "1");
}

// The header screen, driven inside its modal loop.
class Cabecalho : public Lotes {
protected:
    // With DOCA_SCREENSHOTS set to a folder, saves the screen there as a PNG.
    static void foto(QWidget* w, const QString& nome) {
        const QString pasta = qEnvironmentVariable("DOCA_SCREENSHOTS");
        if (!pasta.isEmpty()) w->grab().save(pasta + "/" + nome + ".png");
    }
    // Types into a field as an operator would: focus, replace the old text, leave with Return.
    // Leaving is what runs the field's checks, so their dialogs and changes can be examined as
    // soon as this returns.
    static void digita(TDBEdit* e, const QString& texto) {
        // Only the active window can give a widget the keyboard focus. Without this the ASSERT on
        // the focus below could fail when another window is in front.
        if (!e->window()->isActiveWindow()) {
            e->window()->activateWindow();
            QApplication::processEvents();
        }
        e->setFocus();
        ASSERT_TRUE(e->hasFocus()) << e->objectName().toStdString();
        e->selectAll();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Return);  // leaves the edit
    }
};

TEST_F(Cabecalho, BulletinExitRules) {
    auto* l = abre();
    int lotesDepois = -1;
    QString aposAceito, itens, soma, nota, cliente;
    bool emEdicao = false;
    // The function is registered before the click on B_Novo further down, because that click opens
    // the screen and returns only once it is closed. The steps run while it is open and copy what
    // they see into the locals above, which are compared afterwards.
    test::whenModal([&](QWidget* w) {
        auto* d = static_cast<Detalhe*>(w);
        const struct {
            const char* numero;
            const char* mensagem;
        } recusas[] = {
            {"5007",
             "Atenção! Boletim de Ocorrência não encontrado ou não esta marcado que "
             "possui Recepção Física. Por favor, verifique!"},
            {"9999",
             "Atenção! Boletim de Ocorrência não encontrado ou não esta marcado que "
             "possui Recepção Física. Por favor, verifique!"},
            {"5004", "Recepção Física já cadastrada para este Boletim de Ocorrência!"},
        };
        for (const auto& r : recusas) {
            dialogs->clear();
            digita(d->DBEdit12, r.numero);
            EXPECT_EQ(dialogs->lastText(), r.mensagem) << r.numero;
            // A refused number keeps the focus in the field, so the operator cannot carry on with
            // a bulletin that was not accepted.
            EXPECT_EQ(QApplication::focusWidget(), d->DBEdit12) << r.numero;
        }
        dialogs->clear();
        digita(d->DBEdit12, "5001");
        aposAceito = dialogs->lastText();
        // Counted while the screen is still open and before B_Grava is clicked, so the one lot
        // found was written when the field was left.
        lotesDepois = scalar(
                          "select count(*) from tavro_ven.lote_devolucao where "
                          "id_boletim_ocorrencia_dev = 5001")
                          .toInt();
        itens = QString::number(d->Q_boletim_ocorrencia_dev_item.RecordCount());
        soma = d->cxGrid1->footerText(5);
        nota = d->txtNotaDevolucao->text();
        cliente = d->DBText2->text();
        // Writing the lot ends the insertion, and the row must be open again for editing so that
        // the remaining fields can be filled in.
        emEdicao = l->MainTable.State() == DataSetState::Edit;
        // The same bulletin again for this lot is accepted.
        dialogs->clear();
        // The lot exists by now, so a check that only asked whether the bulletin has a lot would
        // refuse the screen's own.
        digita(d->DBEdit12, "5001");
        EXPECT_TRUE(dialogs->seen().empty()) << dialogs->lastText().toStdString();
        // This click also closes the screen, without which the click on B_Novo would never return.
        d->B_Grava->click();
    });
    l->B_Novo->click();
    EXPECT_EQ(aposAceito, "");
    EXPECT_EQ(lotesDepois, 1);  // written at once
    EXPECT_EQ(itens, "2");
    EXPECT_EQ(soma, "40,020");
    EXPECT_EQ(nota, "1501");
    EXPECT_EQ(cliente, "Bom Preço");
    EXPECT_TRUE(emEdicao);
    EXPECT_EQ(scalar("select sequencial_nota_entrada from tavro_ven.lote_devolucao where "
                     "id_boletim_ocorrencia_dev = 5001"),
              "9001");
}

TEST_F(Cabecalho, ASecondTerminalTakingTheBulletinIsRefusedByTheDatabase) {
    auto* l = abre();
    auto outra = pq::Connection::adopt(db->connect());
    // The other terminal writes its lot after this screen's checks ran.
    auto checks = l->MainTable.BeforePost;
    bool feito = false;
    // Wrapping the handler puts the other terminal's insert in the narrow gap between the checks,
    // which still find no lot, and the write that follows them. Only the database can refuse the
    // lot at that point.
    l->MainTable.BeforePost = [&](TQuery& q) {
        checks(q);
        if (feito) return;
        // The handler runs for later posts too. The flag lets the other terminal write once, so
        // the post for bulletin 5003 meets no rival.
        feito = true;
        outra.exec(
            "insert into tavro_ven.lote_devolucao (id_lote_devolucao, data, "
            "id_boletim_ocorrencia_dev) values (nextval('tavro_ven.sq_lote_devolucao'), "
            "localtimestamp(0), 5002)");
    };
    QString texto;
    test::whenModal([&](QWidget* w) {
        auto* d = static_cast<Detalhe*>(w);
        digita(d->DBEdit12, "5002");
        texto = dialogs->lastText();
        digita(d->DBEdit12, "5003");  // another bulletin goes through
        d->B_Grava->click();
    });
    l->B_Novo->click();
    EXPECT_EQ(texto, "Recepção Física já cadastrada para este Boletim de Ocorrência!");
    EXPECT_EQ(scalar("select count(*) from tavro_ven.lote_devolucao where "
                     "id_boletim_ocorrencia_dev = 5002"),
              "1");
    EXPECT_EQ(scalar("select count(*) from tavro_ven.lote_devolucao where "
                     "id_boletim_ocorrencia_dev = 5003"),
              "1");
    // The refused write must not leave its transaction open, because the next statements on this
    // connection would fail or go uncommitted.
    EXPECT_FALSE(conn.inTransaction());
}

TEST_F(Cabecalho, VehicleChecks) {
    auto* l = abre();
    QStringList mensagens;
    QString placaNaInclusao, placaDepois, descricao;
    test::whenModal([&](QWidget* w) {
        auto* d = static_cast<Detalhe*>(w);
        // Vehicle 99 does not exist and 12 is inactive. Each has a message of its own, collected
        // here and compared in the same order below.
        for (const char* v : {"99", "12"}) {
            dialogs->clear();
            digita(d->DBEdit5, v);
            mensagens << dialogs->lastText();
        }
        digita(d->DBEdit5, "10");  // still being inserted: checked, plate not filled
        placaNaInclusao = d->DBEdit6->text();
        // Entering the bulletin writes the lot and turns the insertion into an edit. The same
        // vehicle code typed again after that does fill in the plate.
        digita(d->DBEdit12, "5002");
        d->DBEdit5->setFocus();
        digita(d->DBEdit5, "10");
        placaDepois = d->DBEdit6->text();
        descricao = d->DBText7->text();
        d->B_Grava->click();
    });
    l->B_Novo->click();
    EXPECT_EQ(mensagens, (QStringList{"Atenção! Veículo não localizado. Verifique!",
                                      "Atenção! Veículo encontra-se Inativo no sistema. "
                                      "Verifique!"}));
    EXPECT_EQ(placaNaInclusao, "");
    EXPECT_EQ(placaDepois, "ABC1D23");
    EXPECT_TRUE(descricao.startsWith("CAMINHÃO BAÚ")) << descricao.toStdString();
    // Plate and code are joined into one text, ABC1D23 followed by 10, so a single query checks
    // both. Either one being null would make the whole text null.
    EXPECT_EQ(scalar("select placa_veiculo || codigo_veiculo from tavro_ven.lote_devolucao where "
                     "id_boletim_ocorrencia_dev = 5002"),
              "ABC1D2310");
}

TEST_F(Cabecalho, VehicleLookupOffersActiveVehiclesAndRunsTheExit) {
    auto pesquisa = std::make_unique<TF_PesquisaGlobal5>();
    // The lookup works through this global pointer, while the test owns the form. The pointer is
    // set back to null further down, before the form is destroyed at the end of the test.
    F_PesquisaGlobal5 = pesquisa.get();
    auto* l = abre();
    seleciona(3);
    QStringList codigos;
    QString placa;
    test::whenModal([&](QWidget* w) {
        auto* d = static_cast<Detalhe*>(w);
        // Registered from inside the first function, so it waits for the search window that
        // SpeedButton7 opens on top of the header screen. It must be in place before that click,
        // which returns only when the search is closed.
        test::whenModal([&](QWidget* p) {
            auto* q = static_cast<TF_PesquisaGlobal5*>(p);
            int escolhido = 0;
            for (int i = 0; i < q->Query.RecordCount(); ++i) {
                codigos << q->Query.ValueAt(i, 1).toString();
                // The loop index starts at 0 and the record number at 1. If vehicle 11 were not
                // offered, escolhido would stay 0 and the plate compared below would not match.
                if (codigos.back() == "11") escolhido = i + 1;
            }
            q->Query.setRecNo(escolhido);
            q->B_OK->click();
        });
        d->SpeedButton7->click();
        // Choosing from the lookup has to do the same as typing the code: the plate is already
        // filled in when the search closes.
        placa = d->DBEdit6->text();
        d->B_Grava->click();
    });
    l->B_Altera->click();
    F_PesquisaGlobal5 = nullptr;
    codigos.sort();
    EXPECT_EQ(codigos, (QStringList{"10", "11"}));  // the inactive vehicle is not offered
    EXPECT_EQ(placa, "DEF4G56");
    EXPECT_EQ(scalar("select codigo_veiculo || placa_veiculo from tavro_ven.lote_devolucao where "
                     "id_lote_devolucao = 3"),
              "11DEF4G56");
}

TEST_F(Cabecalho, LotWithItemsKeepsBulletinAndDateAndReceivesItems) {
    auto* l = abre();
    seleciona(3);
    int aberturas = 0;
    TContextoDevolucao contexto;
    QVariant itemAberto, loteAberto, empresa;
    // Stands in for the receiving screen and records what it would be given. The context is
    // copied, so its pointers and functions can still be compared once the header has closed.
    AbreRecepcaoProduto() = [&](TF_DetailGrid5*, const TContextoDevolucao& c) {
        ++aberturas;
        contexto = c;
        // What the receiving screen reads, taken while it would be open.
        itemAberto = c.ItemBoletim->FieldByName("ID_BOLETIM_OCORRENCIA_DEV_ITEM").Value();
        loteAberto = c.Lote->FieldByName("ID_LOTE_DEVOLUCAO").Value();
        empresa = c.Empresa();
    };
    // Both start as true while false is expected, so the checks below also fail if the steps in
    // the modal screen never ran.
    bool boletim = true, data = true;
    QWidget* foco = nullptr;
    QString quebra;
    test::whenModal([&](QWidget* w) {
        auto* d = static_cast<Detalhe*>(w);
        QApplication::processEvents();
        boletim = d->DBEdit12->isEnabled();
        data = d->cxDBDateEdit2->isEnabled();
        foco = QApplication::focusWidget();
        foto(d, "cabecalho-lote3");
        d->b_modifica->click();  // an ordinary reason: the receiving opens
        // A weight-break item is refused.
        sql("update tavro_ven.boletim_ocorrencia_dev_item set codigo_motivo_devolucao_venda = 3 "
            "where id_boletim_ocorrencia_dev_item = 50061");
        // The reason was changed directly in the table, so the items are read again; otherwise the
        // grid would still hold the old reason and the receiving would open a second time.
        d->AbreItensBoletim();
        dialogs->clear();
        d->b_modifica->click();
        quebra = dialogs->lastText();
        d->B_Sair->click();
    });
    l->B_Altera->click();
    EXPECT_FALSE(boletim);
    EXPECT_FALSE(data);
    // The bulletin field is disabled for a lot that has items, so the focus goes to DBEdit3 when
    // the screen opens.
    EXPECT_EQ(foco, l->F_DevolucaoEntradaFisicaDetalhe->DBEdit3);
    // b_modifica was clicked twice. Only the first click opened the receiving, so the refusal of
    // the weight-break item comes before the call.
    EXPECT_EQ(aberturas, 1);
    // The receiving screen gets the list's lot row and the chosen item.
    EXPECT_EQ(contexto.Lote, &l->MainTable);
    EXPECT_EQ(contexto.ItemBoletim,
              &l->F_DevolucaoEntradaFisicaDetalhe->Q_boletim_ocorrencia_dev_item);
    EXPECT_EQ(loteAberto.toInt(), 3);
    EXPECT_EQ(itemAberto.toInt(), 50061);
    EXPECT_EQ(empresa.toInt(), 1);
    EXPECT_EQ(contexto.VERSAO_CONTROLE_ESTOQUE(), l->VERSAO_CONTROLE_ESTOQUE);
    EXPECT_EQ(quebra,
              "O Motivo da devolução informado neste item é referente a quebra de peso. Não é "
              "possível \nfazer a recepção física. Confirme este motivo nos itens do Boletim de "
              "Ocorrência!");
}

TEST_F(Cabecalho, ClosedLotIsOnlyShown) {
    auto* l = abre();
    seleciona(1);
    // Starting from true makes these two checks fail if the screen never opened, instead of
    // passing unnoticed.
    bool painel = true, grava = true;
    test::whenModal([&](QWidget* w) {
        auto* d = static_cast<Detalhe*>(w);
        painel = d->Panel1->isEnabled();
        grava = d->B_Grava->isEnabled();
        d->B_Sair->click();
    });
    l->B_Altera->click();
    ASSERT_FALSE(dialogs->seen().empty());
    EXPECT_EQ(dialogs->seen()[0].caption, ".:: Informação ::.");
    EXPECT_EQ(dialogs->seen()[0].text,
              "Entrada Física de Devolução Encerrada !!!\rSerá possível somente visualizar os "
              "dados.");
    EXPECT_FALSE(painel);
    EXPECT_FALSE(grava);
    // A closed lot is never put into edit mode, so leaving the screen has nothing to save or to
    // undo.
    EXPECT_EQ(l->MainTable.State(), DataSetState::Browse);
}

}  // namespace

namespace {

// Both screens as the .ui lays them out, in the three languages.
TEST_F(Cabecalho, LayoutAndLanguages) {
    auto* l = abre();
    // The expected label texts for one language, with the suffix used in the screenshot names. The
    // steps in the screen only collect texts, which are compared in this same order after it
    // closes.
    struct Idioma {
        int codigo;
        const char* sufixo;
        const char* empresa;
        const char* boletim;
        const char* incluiItem;
    };
    const Idioma idiomas[] = {{1, "pt", "Empresa", "Boletim de Ocorrência", "Inclui Item"},
                              {2, "es", "Empresa", "Boletín de Ocurrencia", "Incluye Ítem"},
                              {3, "en", "Company", "Occurrence Bulletin", "Add Item"}};
    QStringList boletins, titulos, empresas, incluiItens;
    test::whenModal([&](QWidget* w) {
        auto* d = static_cast<Detalhe*>(w);
        QApplication::processEvents();
        // An empty item grid shows every column without a scroll bar.
        EXPECT_EQ(d->Q_boletim_ocorrencia_dev_item.RecordCount(), 0);
        EXPECT_FALSE(d->cxGrid1->view()->horizontalScrollBar()->isVisible());
        // The width of the code field is kept so it can be compared after the window grows to
        // 1600: the extra room must go to the descriptions and not to the codes.
        const int codigo = d->DBEdit12->width();
        EXPECT_LE(codigo, 100);
        EXPECT_LE(d->cxDBDateEdit2->width(), 110);
        EXPECT_GT(d->DBText17->width(), 3 * codigo);  // descriptions take the rest
        // "Série" sits next to "Espécie", not at the far right.
        EXPECT_LT(d->lblSerie->x() - (d->txtEspecie->x() + d->txtEspecie->width()), 40);
        d->resize(1600, d->height());
        QApplication::processEvents();
        EXPECT_EQ(d->DBEdit12->width(), codigo);
        // The language round runs at this smaller size, where a longer translated label is the
        // first thing to be cut off or to force a scroll bar.
        d->resize(900, 560);
        QApplication::processEvents();
        for (const Idioma& i : idiomas) {
            dm->siLangDispatcher_Main.SetActiveLanguage(i.codigo);
            QApplication::processEvents();  // the language change
            QApplication::processEvents();  // the layouts it asked for
            boletins << d->lblBoletim->text();
            // "Inclui Item" reads in full beside its icon, and the item grid
            // still shows every column.
            QToolButton* inclui = d->b_modifica;
            // A text is added only when the button shows text and is at least as wide as the text
            // plus the icon. One cut label makes the list shorter, so the comparison after the
            // screen closes fails.
            if (inclui->toolButtonStyle() != Qt::ToolButtonIconOnly &&
                inclui->width() >= inclui->fontMetrics().horizontalAdvance(inclui->text()) +
                                       inclui->iconSize().width())
                incluiItens << inclui->text();
            EXPECT_FALSE(d->cxGrid1->view()->horizontalScrollBar()->isVisible()) << i.sufixo;
            // The label belongs to the list behind the open header, so this checks that a language
            // change reaches both screens.
            empresas << l->lblEmpresa->text();
            titulos << d->windowTitle();
            foto(l, QString("lista-") + i.sufixo);
            foto(d, QString("cabecalho-") + i.sufixo);
        }
        // Portuguese is set again before leaving, since the last check of the test expects the
        // list's label in it.
        dm->siLangDispatcher_Main.SetActiveLanguage(1);
        QApplication::processEvents();
        dialogs->clear();
        dialogs->answer(ModalResult::No);  // nothing of the new lot is kept
        d->B_Sair->click();
    });
    l->B_Novo->click();
    EXPECT_EQ(boletins, (QStringList{idiomas[0].boletim, idiomas[1].boletim, idiomas[2].boletim}));
    EXPECT_EQ(incluiItens,
              (QStringList{idiomas[0].incluiItem, idiomas[1].incluiItem, idiomas[2].incluiItem}));
    EXPECT_EQ(titulos[0], "Detalhe Entrada Física de Devoluções");
    EXPECT_NE(titulos[2], titulos[0]);
    EXPECT_EQ(empresas, (QStringList{idiomas[0].empresa, idiomas[1].empresa, idiomas[2].empresa}));
    EXPECT_EQ(l->lblEmpresa->text(), idiomas[0].empresa);
}

}  // namespace

namespace {

using Regras = test::DbTest;

// The bulletin a lot's post checks, without any screen.
TEST_F(Regras, BulletinOfALot) {
    // lote is the lot that asks, which is left out when looking for another lot of the bulletin.
    // So 5004 is free for lot 1, its own, but taken for lot 77. A bulletin of another lot still
    // counts as found and still gives its invoice.
    const struct {
        int boletim, lote;
        bool encontrado, deOutroLote;
        const char* nota;
    } casos[] = {
        {9999, 0, false, false, ""},      // no such bulletin
        {5007, 0, false, false, ""},      // not for physical receiving
        {5001, 77, true, false, "9001"},  // no lot yet
        {5004, 1, true, false, "9004"},   // its own lot
        {5004, 77, true, true, "9004"},   // another lot's
        {5003, 77, true, false, ""},      // no invoice
    };
    for (const auto& c : casos) {
        const TBoletimDoLote b = ConfereBoletimLote(conn, c.boletim, c.lote);
        EXPECT_EQ(b.Encontrado, c.encontrado) << c.boletim;
        EXPECT_EQ(b.DeOutroLote, c.deOutroLote) << c.boletim << " " << c.lote;
        EXPECT_EQ(b.SEQUENCIAL_NOTA_ENTRADA.toString(), c.nota) << c.boletim;
    }
}

TEST_F(Regras, VehicleCheckRefusesMissingAndInactive) {
    const struct {
        int codigo;
        const char* mensagem;  // nullptr: accepted
        // Compared only for refusals; the accepted vehicle carries a value just to fill the row.
        MsgDlgType tipo;
    } casos[] = {
        {99, "Atenção! Veículo não localizado. Verifique!", MsgDlgType::Warning},
        {12, "Atenção! Veículo encontra-se Inativo no sistema. Verifique!",
         MsgDlgType::Information},
        {10, nullptr, MsgDlgType::Information},
    };
    for (const auto& c : casos) {
        dialogs->clear();
        QString placa;
        // ConsultaVeiculo refuses by raising an error, which guarded shows as a dialog and reports
        // as false. For an accepted vehicle the assignment inside completes, and the plate comes
        // from the first row of the result.
        const bool aceito = guarded(
            [&] { placa = ConsultaVeiculo(conn, c.codigo).value(0, "numero_placa").toString(); });
        EXPECT_EQ(aceito, c.mensagem == nullptr) << c.codigo;
        if (c.mensagem) {
            ASSERT_EQ(dialogs->seen().size(), 1u) << c.codigo;
            EXPECT_EQ(dialogs->lastText(), c.mensagem);
            EXPECT_EQ(dialogs->seen()[0].type, c.tipo);
        } else {
            EXPECT_TRUE(dialogs->seen().empty());
            EXPECT_EQ(placa, "ABC1D23");
        }
    }
}

}  // namespace

namespace {

TEST_F(Lotes, AnInvalidPeriodDateIsReportedNotSearched) {
    auto* l = abre();
    ASSERT_TRUE(l->cbPeriodo->isChecked());
    // Kept before typing, so the comparison at the end shows that the refused search neither
    // emptied nor changed the list.
    const QStringList antes = ids();
    l->dedtDataFinal->setFocus();
    l->dedtDataFinal->selectAll();
    // The digits fall into the field's day, month and year places as 99/99/9999. That is complete
    // but no real date, and it must be reported instead of being replaced by some other date.
    QTest::keyClicks(l->dedtDataFinal, "99999999");
    dialogs->clear();
    l->B_Localiza->click();
    EXPECT_EQ(dialogs->lastText(), "Data inválida: 99/99/9999. Verifique!");
    EXPECT_EQ(ids(), antes);  // the list keeps what it showed
}

}  // namespace

namespace {

// Typed codes that do not fit their column are refused where they are
// typed, never wrapped around to another record's code.
TEST_F(Cabecalho, TypedCodesOutsideTheirColumnAreRefused) {
    auto* l = abre();
    ASSERT_TRUE(l->MainTable.Locate("ID_LOTE_DEVOLUCAO", 3));
    QStringList mensagens, motoristas;
    test::whenModal([&](QWidget* w) {
        auto* d = static_cast<Detalhe*>(w);
        // The first number is 2 to the power 32 plus 501 and would wrap to 501 in 32 bits; the
        // second would wrap to 10. 5.01e2 is 501 in floating-point notation, and inf is also read
        // as a number by common conversions.
        for (const char* typed :
             {"4294967797", "-4294967286", "5.01e2", "99999999999999999999", "inf"}) {
            dialogs->clear();
            digita(d->DBEdit3, typed);
            mensagens << dialogs->lastText();
            // The field is read as well as the message, because a refusal that still stored a
            // converted value would be just as wrong.
            motoristas << l->MainTable.FieldByName("CODIGO_MOTORISTA").AsString();
        }
        // The rejected text is removed and the changes are dropped, so hiding the screen ends its
        // modal loop with nothing left to check or save.
        d->DBEdit3->setText({});
        d->MainTable->CancelUpdates();
        d->hide();
    });
    l->B_Altera->click();
    EXPECT_EQ(mensagens,
              (QStringList{
                  "Valor informado excede o tamanho do campo.",
                  "Valor informado excede o tamanho do campo.", "'5.01e2' não é um número válido.",
                  "Valor informado excede o tamanho do campo.", "'inf' não é um número válido."}));
    for (const QString& m : motoristas) EXPECT_NE(m, "501");
}

}  // namespace

namespace {

// More lots than one page of the list: 250 of company 1 besides the demo's,
// by id modulo 10 open (0-1), receiving closed (2-3) or finished (4-9).
class ListaLonga : public Lotes {
protected:
    void SetUp() override {
        Lotes::SetUp();
        // Every lot gets a bulletin of its own, because a bulletin can have only one lot.
        sql("insert into tavro_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, data, "
            "codigo_empresa, operacao) "
            "select 2000000 + g, localtimestamp(0)::date, 1, 'P' from generate_series(1, 250) g");
        // The lots are numbered 100001 to 100250 and dated within the last 60 days, so the default
        // period holds them all. Each remainder occurs 25 times, which gives 50 open, 50 closed
        // and 150 finished lots.
        sql("insert into tavro_ven.lote_devolucao (id_lote_devolucao, data, "
            "id_boletim_ocorrencia_dev, data_encerramento, data_fim_processo) "
            "select 100000 + g, localtimestamp(0)::date - g % 60, 2000000 + g, "
            "case when g % 10 >= 2 then localtimestamp(0) end, "
            "case when g % 10 >= 4 then localtimestamp(0) end from generate_series(1, 250) g");
    }
    // The list shown, without handling events: only its first page is in.
    TF_DevolucaoEntradaFisica* mostra() {
        lista = std::make_unique<TF_DevolucaoEntradaFisica>();
        lista->show();
        return lista.get();
    }
    // Meant for a screen just opened, where the open and period boxes are on and the other two are
    // off. The clicks toggle, so a second call would reverse them.
    void todos() {
        lista->cbEncerrados->click();
        lista->cbFinalizado->click();
        lista->cbPeriodo->click();  // unchecked: searches at once
    }
    // Later pages come in while events are handled, so the loop keeps handling them until the
    // table stops fetching. The limit of 10 seconds turns a stuck fetch into a failure instead of
    // a hang.
    void esperaTodas() {
        QElapsedTimer t;
        t.start();
        while (lista->MainTable.Fetching() && t.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_FALSE(lista->MainTable.Fetching());
    }
    // The list's rows in their order, and the server's, newest first.
    QStringList naLista() {
        QStringList r;
        for (int i = 0; i < lista->MainTable.RecordCount(); ++i)
            r << lista->MainTable.ValueAt(i, "ID_LOTE_DEVOLUCAO").toString();
        return r;
    }
    // The condition is SQL text that may use the aliases l and b, and "true" takes every lot.
    // Company 1 is fixed because it is the one the list shows in these tests.
    QStringList noServidor(const std::string& where) {
        QStringList r;
        pq::Result q = sql(
            "select l.id_lote_devolucao from tavro_ven.lote_devolucao l join "
            "tavro_ven.boletim_ocorrencia_dev b using (id_boletim_ocorrencia_dev) where "
            "b.codigo_empresa = 1 and " +
            where + " order by 1 desc");
        for (int i = 0; i < q.rows(); ++i) r << q.text(i, 0);
        return r;
    }
};

TEST_F(ListaLonga, FirstScreenfulThenEveryLotNewestFirst) {
    auto* l = mostra();
    todos();
    // One page is 100 rows, and it is there as soon as the search returns. The grid shows just
    // those rows while the table reports that it is still fetching.
    EXPECT_EQ(l->MainTable.RecordCount(), 100);
    EXPECT_EQ(l->cxGrid1->model()->rowCount(), 100);
    EXPECT_EQ(l->MainTable.FieldByName("ID_LOTE_DEVOLUCAO").AsInteger(), 100250);
    EXPECT_TRUE(l->MainTable.Fetching());
    esperaTodas();
    EXPECT_EQ(naLista(), noServidor("true"));  // in order, none doubled or missing
    // The 250 added lots plus the three of the demo data.
    EXPECT_EQ(l->cxGrid1->model()->rowCount(), 253);
    // Rows added by later pages must not move the current row, which stays on the first.
    EXPECT_EQ(l->MainTable.RecNo(), 1);
}

TEST_F(ListaLonga, FiltersAndReopeningMidwayListOnlyTheNewSearch) {
    auto* l = mostra();
    todos();
    ASSERT_TRUE(l->MainTable.Fetching());
    l->cbFinalizado->click();  // reopens before the other pages came in
    // The 100 unfinished lots among the added ones fill the first page again. Pages of the
    // abandoned search must not be added to this one, which the full comparison below would show.
    EXPECT_EQ(l->MainTable.RecordCount(), 100);
    esperaTodas();
    EXPECT_EQ(naLista(), noServidor("l.data_fim_processo is null"));

    // The filter screen's WHERE on the list's output columns, read in pages too.
    TQuery& c = l->Q_Criterio_Filtro2;
    c.Close();
    c.Open();
    c.Append();
    // The criterion reads "and ID_LOTE_DEVOLUCAO less than 100240", so the newest lot left is
    // 100239.
    c.FieldByName("CONECTOR").setValue("E");
    c.FieldByName("CAMPO").setValue("ID_LOTE_DEVOLUCAO");
    c.FieldByName("OPERADOR").setValue("MENOR");
    c.FieldByName("VALOR1").setValue("100240");
    c.Post();
    // Registered first because B_Filtro opens the filter screen as a modal window, and this
    // accepts it with the criterion already stored.
    test::whenModal([](QWidget* w) { w->findChild<QToolButton*>("B_OK")->click(); });
    l->cbFinalizado->click();  // every state again, then filtered before its pages came
    l->B_Filtro->click();
    EXPECT_EQ(l->MainTable.FieldByName("ID_LOTE_DEVOLUCAO").AsInteger(), 100239);
    EXPECT_TRUE(l->MainTable.Fetching());
    esperaTodas();
    EXPECT_EQ(naLista(), noServidor("l.id_lote_devolucao < 100240"));
    // Lots 100001 to 100239 and the three demo lots make 242.
    EXPECT_EQ(l->cxGrid1->model()->rowCount(), 242);

    // "Localiza" keeps the filter and reopens from the first page.
    l->B_Localiza->click();
    EXPECT_EQ(l->MainTable.RecordCount(), 100);
    esperaTodas();
    EXPECT_EQ(naLista(), noServidor("l.id_lote_devolucao < 100240"));
}

TEST_F(ListaLonga, RefreshKeepsALotOfALaterPage) {
    auto* l = mostra();
    todos();
    esperaTodas();
    // With the newest first, lot 100012 is row 250 - 12 + 1 = 239, which is on the third page of
    // 100.
    ASSERT_TRUE(l->MainTable.Locate("ID_LOTE_DEVOLUCAO", 100012));
    const int linha = l->MainTable.RecNo();
    ASSERT_GT(linha, 200);
    sql("update tavro_ven.lote_devolucao set data_encerramento = null where id_lote_devolucao = "
        "100012");
    // No events are handled between the refresh and the checks below, so Refresh itself must read
    // as far as the current lot and not stop at the first page.
    l->MainTable.Refresh();
    EXPECT_EQ(l->MainTable.FieldByName("ID_LOTE_DEVOLUCAO").AsInteger(), 100012);
    EXPECT_EQ(l->MainTable.RecNo(), linha);
    EXPECT_TRUE(l->MainTable.FieldByName("DATA_ENCERRAMENTO").IsNull());
    // The grid counts rows from 0 and the table from 1; both must point to the same lot.
    EXPECT_EQ(l->cxGrid1->model()->currentRow(), linha - 1);
    esperaTodas();
    EXPECT_EQ(naLista(), noServidor("true"));
    // Checked again once all pages are in, since the rows that arrive after the refresh must not
    // move the selection either.
    EXPECT_EQ(l->MainTable.FieldByName("ID_LOTE_DEVOLUCAO").AsInteger(), 100012);
}

}  // namespace
