// The product receiving screen through real widgets and the demo data:
// lot 3 (open, item 50061 with one received box), lot 1 (closed).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

#include "TelaProdutoFixture.h"
#include "returns/U_DevolucaoEntradaFisica.h"
#include "returns/U_DevolucaoEntradaFisicaDetalhe.h"
#include "returns/U_DevolucaoEntradaFisicaDetalheProduto.h"
#include "support/ModalDriver.h"

using namespace doca;

namespace {

class Produto : public test::TelaProduto {
protected:
    // Opens the screen through the fixture's abreTela with the test lot query. The stock version
    // defaults to 2, so tests about version 1 pass it explicitly. The pointer belongs to the
    // screen that is open now: after tela.reset() it must not be used, which is why tests that
    // reopen assign t again.
    TF_DevolucaoEntradaFisicaDetalheProduto* abre(int idLote, int idItem, int versao = 2) {
        return abreTela(
            {.lote = idLote, .item = idItem, .versao = versao, .sqlLote = test::kSqlLote});
    }
};

TEST_F(Produto, OpensForTheContextItemInLabelMode) {
    auto* t = abre(3, 50061);
    // With DOCA_SCREENSHOTS set to a folder, saves the screen there as a PNG.
    if (const QString pasta = qEnvironmentVariable("DOCA_SCREENSHOTS"); !pasta.isEmpty()) {
        t->grab().save(pasta + "/recepcao-etiqueta.png");
        // Weighing mode is selected only for the second picture. Label mode has to come back
        // afterwards, because the checks below expect mode "L" and the title "Etiquetas" whether
        // or not pictures were taken.
        t->SelecionaModo("B");
        t->grab().save(pasta + "/recepcao-balanca.png");
        t->SelecionaModo("L");
    }
    EXPECT_EQ(t->windowTitle(),
              "Detalhe Entrada Física de Devoluções - Estação de Trabalho: TESTE");
    EXPECT_EQ(t->ItensLote().RecordCount(), 1);
    EXPECT_EQ(t->ModoAtual(), "L");
    EXPECT_EQ(t->GroupBox2->title(), "Etiquetas");
    EXPECT_FALSE(t->Panel1->isVisible());
    // The reason needs no confirmation: shown, described and locked.
    EXPECT_EQ(t->Edit3->text(), "1");
    EXPECT_EQ(t->Label2->text(), "AVARIA NA EMBALAGEM");
    EXPECT_FALSE(t->Edit3->isEnabled());
    // Not a bone-in product; stock version 2 locks the box number.
    EXPECT_FALSE(t->EdtProduto->isVisible());
    EXPECT_FALSE(t->Edit1->isEnabled());
    // The company's store room for returns, and destinations without chambers
    // nor another company's store room.
    EXPECT_EQ(t->edtAlmoxarifado->text(), "10");
    EXPECT_EQ(t->Destinos().RecordCount(), 2);
    // No scale parameter row is inserted for this station here, so both destinations are offered.
    // ChamberTerminalOffersOnlyChamberDestinations inserts one and gets a single destination.
    EXPECT_FALSE(t->PossuiParametroBalanca());
    EXPECT_FALSE(t->cbImprimeEtq->isEnabled());
    // isVisibleTo asks whether the button would show if the toolbar did, so the answer depends on
    // the button's own hidden state and not on the toolbar's ancestors.
    EXPECT_FALSE(t->B_Novo->isVisibleTo(t->ToolBar1));
    EXPECT_FALSE(t->B_Grava->isVisibleTo(t->ToolBar1));
    EXPECT_TRUE(t->SpeedButton2->isVisibleTo(t->ToolBar1));
}

// The item of a closed lot is still loaded, hence one record, while the input panels and the
// delete button are disabled.
TEST_F(Produto, ClosedLotOnlyShowsItsItems) {
    auto* t = abre(1, 50041);
    EXPECT_EQ(t->ItensLote().RecordCount(), 1);
    EXPECT_FALSE(t->pnlDados->isEnabled());
    EXPECT_FALSE(t->pnlTopoCodBar->isEnabled());
    EXPECT_FALSE(t->Panel1->isEnabled());
    EXPECT_FALSE(t->b_exclui->isEnabled());
}

TEST_F(Produto, ModesTheProductOrStockVersionForbidAreRefused) {
    auto* t = abre(3, 50061);
    // click() drives the real button handler, so this covers both the message and the mode staying
    // "L" after the refusal.
    t->rbManual->click();
    EXPECT_EQ(dialogs->lastText(),
              "Operação não permitida para a Versão 2 de Controle de Estoque!");
    EXPECT_EQ(t->ModoAtual(), "L");

    // A product moved without barcodes opens weighing and stays there.
    sql("update tavro_ven.produto set forma_movimentacao = 'S' where sequencial_produto = 3001");
    tela.reset();
    // Version 1 is needed here: under version 2 manual mode is refused for the version, as above,
    // and that would hide the refusal that comes from the product's own setting.
    t = abre(3, 50061, 1);
    EXPECT_EQ(t->ModoAtual(), "B");
    EXPECT_TRUE(t->Panel1->isVisible());
    EXPECT_EQ(t->GroupBox2->title(), "Pesagens");
    EXPECT_TRUE(t->cbImprimeEtq->isEnabled());
    for (QRadioButton* b : {t->rbEtiqueta, t->rbManual}) {
        // Clearing on each pass keeps the message of the first button from satisfying the check
        // for the second.
        dialogs->clear();
        b->click();
        EXPECT_TRUE(dialogs->lastText().startsWith("O Produto 1001 está configurado"));
        EXPECT_EQ(t->ModoAtual(), "B");
    }
    // Version 1 allows typing the items in.
    sql("update tavro_ven.produto set forma_movimentacao = 'C' where sequencial_produto = 3001");
    tela.reset();
    t = abre(3, 50061, 1);
    t->rbManual->click();
    EXPECT_EQ(t->ModoAtual(), "M");
    // Manual mode shows NumEdit4 in place of NumEdit2.
    EXPECT_TRUE(t->NumEdit4->isVisible());
    EXPECT_FALSE(t->NumEdit2->isVisible());
    EXPECT_EQ(t->GroupBox2->title(), "Itens");
}

TEST_F(Produto, StoreRoomOfAnotherCompanyOrTextIsRefused) {
    auto* t = abre(3, 50061);
    // The last text holds quotes and a condition that is true for every row. It must be handled as
    // one unknown code, with the same message and an emptied field as the plain numbers.
    for (const char* codigo : {"20", "12", "10' OR '1'='1"}) {
        dialogs->clear();
        t->edtAlmoxarifado->setText(codigo);
        // setText does not emit editingFinished, so the signal is emitted by hand to run the
        // validation that leaving the field would trigger.
        t->edtAlmoxarifado->editingFinished();
        EXPECT_EQ(dialogs->lastText(),
                  "Atenção! Almoxarifado não cadastrado ou inativo no sistema! ")
            << codigo;
        EXPECT_EQ(t->edtAlmoxarifado->text(), "") << codigo;
    }
    t->edtAlmoxarifado->setText("11");
    t->edtAlmoxarifado->editingFinished();
    EXPECT_EQ(t->lblAlmoxarifado->text(), "ALMOXARIFADO GERAL");
    // An accepted code leaves the field editable as long as no item of the lot carries a store
    // room.
    EXPECT_TRUE(t->edtAlmoxarifado->isEnabled());

    // Once the lot has items with a store room, it follows them, locked.
    sql("update tavro_ven.item_lote_devolucao set codigo_almoxarifado = 11 where id_lote_devolucao "
        "= 3");
    tela.reset();
    t = abre(3, 50061);
    EXPECT_EQ(t->edtAlmoxarifado->text(), "11");
    EXPECT_EQ(t->lblAlmoxarifado->text(), "ALMOXARIFADO GERAL");
    EXPECT_FALSE(t->edtAlmoxarifado->isEnabled());
    EXPECT_FALSE(t->btnAlmoxarifado->isEnabled());
}

TEST_F(Produto, HiddenDateRowsMoveTheStoreRoomUp) {
    auto* t = abre(3, 50061);
    // The position is copied before the screen is destroyed, so that it can be compared with the
    // one in the reopened screen.
    const int comDatas = t->Label4->y();
    EXPECT_TRUE(t->lblDataAbate->isVisible());
    tela.reset();
    sql("update tavro_ven.parametros set utiliza_data_abate_recepcao = 0, "
        "utiliza_data_validade_recepcao = 0 where codigo_empresa = 1");
    t = abre(3, 50061);
    EXPECT_FALSE(t->lblDataAbate->isVisible());
    // A smaller y is higher up. Only the direction is compared, so a change in row height does not
    // break the test.
    EXPECT_LT(t->Label4->y(), comDatas);
}

TEST_F(Produto, BoneInItemTakesOnlyPartsOfItsComposition) {
    // A bone-in product received split into its cuts, with a reason to confirm.
    sql("insert into tavro_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev_item, "
        "id_boletim_ocorrencia_dev, sequencial_produto, codigo_motivo_devolucao_venda) values "
        "(50062, 5006, 3005, 2), (50063, 5006, 3006, 2)");
    // Class 'CCO' gets product 1010 past the bone-in check, so it can reach the composition check
    // and fail there.
    sql("insert into tavro_ven.produto (sequencial_produto, codigo_produto, descricao, "
        "tipo_classificacao, codigo_material) values (3010, 1010, 'COSTELA SUINA COM OSSO', 'CCO', "
        "900)");
    auto* t = abre(3, 50062);
    EXPECT_TRUE(t->EdtProduto->isVisible());
    EXPECT_TRUE(t->EdtProduto->isEnabled());
    EXPECT_TRUE(t->Edit3->isEnabled());
    EXPECT_EQ(t->Label2->text(), "-");

    struct Caso {
        const char* codigo;
        const char* mensagem;  // "" when accepted
    };
    // The order matters: 1002 stops at the bone-in check, 1010 at the composition check, and 1007
    // passes both. The accepted code comes last, so the item record checked after the loop holds
    // its product, 3007.
    for (const Caso& c :
         {Caso{"1002", "Produto não cadastrado como carne com osso!"},
          Caso{"1010", "O Produto escolhido não é um Produto de Composição!"}, Caso{"1007", ""}}) {
        dialogs->clear();
        t->EdtProduto->setText(c.codigo);
        t->EdtProduto->editingFinished();
        EXPECT_EQ(dialogs->lastText(), c.mensagem) << c.codigo;
    }
    EXPECT_EQ(item->FieldByName("SEQUENCIAL_PRODUTO").AsInteger(), 3007);
    EXPECT_EQ(item->FieldByName("DESC_PRODUTO").AsString(), "PALETA BOVINA COM OSSO");

    t->Edit3->setText("9");
    t->Edit3->editingFinished();
    EXPECT_EQ(dialogs->lastText(), "Motivo de Devolução não cadastrado no Sistema!");
    EXPECT_EQ(t->Edit3->text(), "");
    // Reason 2 is the one inserted for bulletin item 50062; the unknown reason 9 was refused and
    // the field emptied.
    t->Edit3->setText("2");
    t->Edit3->editingFinished();
    EXPECT_EQ(t->Label2->text(), "PRODUTO FORA DA TEMPERATURA");

    // Without a composition romaneio the product shows but cannot change.
    tela.reset();
    t = abre(3, 50063);
    EXPECT_TRUE(t->EdtProduto->isVisible());
    EXPECT_FALSE(t->EdtProduto->isEnabled());
}

TEST_F(Produto, IncluiItemOpensTheReceivingOfTheFocusedBulletinItem) {
    // The list reaches the receiving screen through this replaceable hook. It is shared state, so
    // the test sets it back to null once the click returns.
    AbreRecepcaoProduto() = &TF_DevolucaoEntradaFisicaDetalheProduto::Abre;
    auto lista = std::make_unique<TF_DevolucaoEntradaFisica>();
    lista->show();
    QApplication::processEvents();
    ASSERT_TRUE(lista->MainTable.Locate("ID_LOTE_DEVOLUCAO", 3));
    QString titulo;
    // The starting values -1 and false cannot meet the expectations at the end, so the test fails
    // if the inner screen never opens.
    int itens = -1;
    bool dispositivosFechados = false;
    // Each handler is registered before the click that opens its dialog, because that click does
    // not return until the dialog closes. The outer handler gets the header screen and the inner
    // one the receiving screen; the static casts depend on this order.
    test::whenModal([&](QWidget* w) {
        auto* cabecalho = static_cast<TF_DevolucaoEntradaFisicaDetalhe*>(w);
        test::whenModal([&](QWidget* r) {
            auto* recepcao = static_cast<TF_DevolucaoEntradaFisicaDetalheProduto*>(r);
            titulo = recepcao->windowTitle();
            itens = recepcao->ItensLote().RecordCount();
            recepcao->B_Sair->click();
            // Read inside the handler, right after the exit click, while the receiving screen
            // still exists: leaving must already have closed the scale's serial port and socket.
            dispositivosFechados =
                !recepcao->PortaBalanca()->isOpen() &&
                recepcao->SocketBalanca()->state() == QAbstractSocket::UnconnectedState;
        });
        cabecalho->b_modifica->click();
        // Closing the header lets the B_Altera click below return, so the checks can run.
        cabecalho->B_Sair->click();
    });
    lista->B_Altera->click();
    AbreRecepcaoProduto() = nullptr;
    EXPECT_EQ(titulo, "Detalhe Entrada Física de Devoluções - Estação de Trabalho: TESTE");
    EXPECT_EQ(itens, 1);
    EXPECT_TRUE(dispositivosFechados);
}

TEST(SomOk, ShippedBesideTheLibraryUnlessASettingNamesAnother) {
    const QString padrao = TF_DevolucaoEntradaFisicaDetalheProduto::ArquivoSomOk();
    EXPECT_TRUE(padrao.endsWith("share/doca/Ok.wav")) << padrao.toStdString();
    EXPECT_TRUE(QFileInfo::exists(padrao));
    // QSettings outlives the object that writes it, so the key is removed again below; the last
    // check then proves that the default path is back.
    QSettings().setValue("Sons/Ok", "/tmp/outro.wav");
    EXPECT_EQ(TF_DevolucaoEntradaFisicaDetalheProduto::ArquivoSomOk(), "/tmp/outro.wav");
    QSettings().remove("Sons/Ok");
    EXPECT_EQ(TF_DevolucaoEntradaFisicaDetalheProduto::ArquivoSomOk(), padrao);
}

TEST_F(Produto, ChamberTerminalOffersOnlyChamberDestinations) {
    // The station name has to match the one the screen runs under, 'TESTE' as in its window title,
    // and the row must exist before the screen opens.
    sql("insert into tavro_pcp.parametro_balanca (estacao, codigo_empresa, "
        "permite_enderecar_camara) "
        "values ('TESTE', 1, 1)");
    auto* t = abre(3, 50061);
    EXPECT_TRUE(t->PossuiParametroBalanca());
    EXPECT_EQ(t->Recepcao().Balanca().permiteEnderecarCamara, 1);
    // An assertion rather than an expectation, since the combo text says nothing useful unless
    // exactly one destination is left.
    ASSERT_EQ(t->Destinos().RecordCount(), 1);
    EXPECT_EQ(t->DBLookupComboBox1->currentText(), "CÂMARA DE RESFRIADOS");
}

}  // namespace
