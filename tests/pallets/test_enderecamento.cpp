// Pallet addressing on the demo's chambers, addresses and pallets
// (db/demo/60-pallets.sql): labels are read as the reader hands them over.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QTest>
#include <functional>
#include <thread>

#include "core/EventGuard.h"
#include "devices/Emulators.h"
#include "devices/Rotinas.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/DataSetModel.h"
#include "pallets/U_ConsultaPallet.h"
#include "pallets/U_EnderecamentoPallet.h"
#include "support/DbTest.h"
#include "support/ModalDriver.h"

using namespace doca;

namespace {

// Drives the addressing screen on terminal TESTE01 by calling its packet handler directly, with no
// serial port between. The dialogs are cleared once the screen is open, so seen() holds what a
// test caused and nothing from the opening. The screen is destroyed before the base class takes
// the database down, because it works on that database.
class Enderecamento : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        qputenv("ClientName", "TESTE01");
        tela = std::make_unique<TF_EnderecamentoPallet>(nullptr);
        tela->show();
        QApplication::processEvents();
        dialogs->clear();
    }
    void TearDown() override {
        tela.reset();
        DbTest::TearDown();
    }
    // One reading; a refusal that ends the event is what the operator sees.
    void le(const QString& leitura) {
        // Abort ends an event after the operator has been told why, so it is swallowed here. Any
        // other exception goes through to the test.
        try {
            tela->ComDataPacketLeitorPacket(leitura);
        } catch (const Abort&) {
        }
    }
    void le(const QStringList& leituras) {
        for (const QString& l : leituras) le(l);
    }
    // Gives "address/chamber" by their ids, as in "13/1", and "/" when the pallet is stored
    // nowhere. Both halves matter: a pallet with an address but no chamber would read "13/".
    QString endereco(int pallet) {
        return scalar(
            "SELECT coalesce(id_endereco_almoxarifado::text, '') || '/' || "
            "coalesce(id_camara::text, '') FROM tavro_pcp.pallet WHERE id_pallet = :P",
            {{"P", pallet}});
    }
    // One string of all stored pallets, as in "9002@17", ordered by pallet. Comparing it before
    // and after a reading shows a change to any pallet, not just to the one read.
    QString enderecados() {
        return scalar(
            "SELECT string_agg(id_pallet || '@' || id_endereco_almoxarifado, ' ' "
            "ORDER BY id_pallet) FROM tavro_pcp.pallet "
            "WHERE id_endereco_almoxarifado IS NOT NULL");
    }
    QStringList lista() {
        QStringList out;
        auto& q = tela->Q_EnderecamentoPallet;
        for (int r = 0; r < q.RecordCount(); ++r) out << q.ValueAt(r, "ID_PALLET").toString();
        return out;
    }
    std::unique_ptr<TF_EnderecamentoPallet> tela;
};

// Each refusal: what was read, what the operator is told and where; nothing is stored.
struct Falha {
    // Becomes the end of the test's name, so it holds plain letters: GoogleTest does not accept
    // spaces or accents there.
    const char* nome;
    const char* preparo;  // SQL run first, or ""
    QStringList leituras;
    const char* onde;  // "Label1", "Panel1" (message screen) or "" (error box)
    QString texto;
};

class Falhas : public Enderecamento, public ::testing::WithParamInterface<Falha> {};

TEST_P(Falhas, AreShownAndStoreNothing) {
    const Falha& f = GetParam();
    if (*f.preparo) sql(f.preparo);
    // The snapshot is taken after the preparatory SQL, which may store pallets itself; otherwise
    // the comparison at the end would blame the reading for them.
    const QString antes = enderecados();
    le(f.leituras);
    ASSERT_FALSE(dialogs->seen().empty());
    const DialogRecord& d = dialogs->seen().back();
    EXPECT_EQ(d.text, f.texto);
    // A message screen is recorded as Other, with the control's name as its caption; an empty
    // place stands for an ordinary message box, whose caption is not checked.
    if (*f.onde) {
        EXPECT_EQ(d.kind, DialogKind::Other);
        EXPECT_EQ(d.caption, f.onde);
    } else {
        EXPECT_EQ(d.kind, DialogKind::MessageDlg);
    }
    EXPECT_EQ(enderecados(), antes);
    EXPECT_FALSE(conn.inTransaction());
}

// Puts a pallet of product 1002 at address 17, which does not allow products to be mixed. The
// direct update does not go through the allocation procedure and leaves the address's own row as
// it was.
const char* const kGuardaEm17 =
    "UPDATE tavro_pcp.pallet SET id_endereco_almoxarifado = 17, id_camara = 1 WHERE id_pallet = "
    "9002";

// "1,5" and "1E3" are there because a conversion to a number could accept them, while a pallet
// number is plain digits. In ColetivoCheio the SQL adds one pallet and the message counts 2, so
// address 12 holds one from the start. MisturaComPalletVazio stores a pallet without adding boxes;
// its product 3002 is the internal number of the one shown as 1002. MercadoDeDestino gives pallet
// 9001 market 6, and address 16 belongs to market 5.
INSTANTIATE_TEST_SUITE_P(
    Tabela, Falhas,
    ::testing::Values(
        Falha{"SemEndereco",
              "",
              {"P9001"},
              "Label1",
              "Atenção!\rÉ necessário informar o Endereço antes de realizar a leitura do Pallet."},
        Falha{"NaoEPallet",
              "",
              {"C1", "X9001"},
              "Label1",
              "Etiqueta fora do Padrão de Pallet!\rA 1° posição deve ser \"P\" e foi lido \"X\""},
        Falha{"NumeroComVirgula",
              "",
              {"C1", "P1,5"},
              "Label1",
              "Etiqueta fora do Padrão de Pallet!\rO N° do Pallet lido \"1,5\" deve ser numérico!"},
        Falha{"NumeroComExpoente",
              "",
              {"C1", "P1E3"},
              "Label1",
              "Etiqueta fora do Padrão de Pallet!\rO N° do Pallet lido \"1E3\" deve ser numérico!"},
        Falha{"PalletDesconhecido",
              "",
              {"C1", "P123456"},
              "Panel1",
              "Pallet \"123456\" não encontrado!"},
        Falha{"PalletAberto",
              "",
              {"C1", "P9004"},
              "Panel1",
              "Operação não permitida! O Pallet \"9004\" está \"ABERTO\" !"},
        Falha{"PalletEncerrado",
              "",
              {"C1", "P9005"},
              "Panel1",
              "Operação não permitida! O Pallet \"9005\" está \"ENCERRADO\" !"},
        Falha{"MisturaDeProdutos",
              kGuardaEm17,
              {"C1", "E17", "P9001"},
              "Label1",
              "Já existem 1 Pallets do Produto 1002 - ALCATRA BOVINA RESFRIADA CX 20KG "
              "endereçadas neste endereço, e não é permitido misturar Produtos! Por favor, "
              "verifique!"},
        Falha{"MisturaComPalletVazio",
              "INSERT INTO tavro_pcp.pallet (id_pallet, codigo_empresa, sequencial_produto, "
              "situacao, origem, tipo, id_endereco_almoxarifado, id_camara) "
              "VALUES (9101, 1, 3002, 'C', 'E', 'N', 17, 1)",
              {"C1", "E17", "P9001"},
              "Label1",
              "Já existem 1 Pallets do Produto 1002 - ALCATRA BOVINA RESFRIADA CX 20KG "
              "endereçadas neste endereço, e não é permitido misturar Produtos! Por favor, "
              "verifique!"},
        Falha{"PalletMistoSemMistura",
              "",
              {"C1", "E17", "P9006"},
              "Label1",
              "Em endereços que não permitem misturar produtos, não é permitido endereçar "
              "pallets mistos! Por favor, verifique"},
        Falha{"MercadoDeDestino",
              "UPDATE tavro_pcp.pallet SET id_destino_abate = 6 WHERE id_pallet = 9001",
              {"C1", "E16", "P9001"},
              "Panel1",
              "Mercado de Destino do Pallet difere do Mercado de Destino do Endereço."},
        Falha{"CamaraInativa",
              "",
              {"C3"},
              "",
              "Atenção! Câmara não encontrada ou não pertence a Empresa conectada. Por favor, "
              "verifique!"},
        Falha{"CamaraDeOutraEmpresa",
              "",
              {"C4"},
              "",
              "Atenção! Câmara não encontrada ou não pertence a Empresa conectada. Por favor, "
              "verifique!"},
        Falha{"EnderecoInativo",
              "",
              {"C1", "E15"},
              "Panel1",
              "Endereço não encontrado ou não disponível!"},
        Falha{"EnderecoDeOutraCamara",
              "",
              {"C1", "E21"},
              "Panel1",
              "Endereço não encontrado ou não disponível!"},
        Falha{"UnicoOcupado",
              "UPDATE tavro_pcp.pallet SET id_endereco_almoxarifado = 1, id_camara = 1 "
              "WHERE id_pallet = 9002",
              {"C1", "E1"},
              "Label1",
              "OPERAÇÃO NÃO PERMITIDA!\rEndereço Almoxarifado é do tipo Único e já existe um "
              "pallet endereçado."},
        Falha{"UnicoAlocado",
              "UPDATE tavro_mat.endereco_almoxarifado SET alocado = 1 "
              "WHERE id_endereco_almoxarifado = 1",
              {"C1", "E1"},
              "Label1",
              "OPERAÇÃO NÃO PERMITIDA!\rEndereço Almoxarifado já alocado."},
        Falha{"ColetivoCheio",
              "UPDATE tavro_pcp.pallet SET id_endereco_almoxarifado = 12, id_camara = 1 "
              "WHERE id_pallet = 9002",
              {"C1", "E12"},
              "Label1",
              "OPERAÇÃO NÃO PERMITIDA!\rEndereço Almoxarifado é do tipo Coletivo com "
              "Capacidade para 2 Pallets\re já existe(m) 2 Pallets endereçados."},
        Falha{"Bloqueado",
              "",
              {"C1", "E14"},
              "",
              "Endereço não pode ser utilizado porque ele está bloqueado pelo Motivo: "
              "\"MANUTENÇÃO DO PISO\" !"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Enderecamento, SaidaIgnoresChamberAndAddressLabels) {
    // "S" is taking out, "E" storing. A pallet taken out needs no destination, so the labels for
    // one have no effect and draw no message.
    tela->SelecionaOperacao("S");
    le(QStringList{"C1", "E13"});  // ignored
    EXPECT_TRUE(dialogs->seen().empty());
    EXPECT_EQ(tela->nEdtEndereco->Value(), 0);
}

// An address that is refused has to clear the one read before it. If 13 stayed in force, the next
// pallet would be stored there while the operator believes the new address was read.
TEST_F(Enderecamento, RefusedAddressLeavesNoAddressToReadAgainst) {
    le(QStringList{"C1", "E13"});
    ASSERT_EQ(tela->IdEndereco().toInt(), 13);
    for (const char* recusado : {"E14", "E15"}) {
        SCOPED_TRACE(recusado);
        le(QStringList{"E13", recusado});
        EXPECT_EQ(tela->nEdtEndereco->Value(), 0);
        EXPECT_EQ(tela->IdEndereco().toInt(), 0);
        EXPECT_TRUE(tela->lblEndereco->text().isEmpty());
        le("P9001");
        EXPECT_EQ(dialogs->lastText(),
                  "Atenção!\rÉ necessário informar o Endereço antes de realizar a leitura do "
                  "Pallet.");
        EXPECT_EQ(endereco(9001), "/");
    }
}

TEST_F(Enderecamento, EntradaThenSaidaOfSeveralPallets) {
    EXPECT_TRUE(lista().isEmpty());  // an empty list shows nothing
    le(QStringList{"C1"});
    // The chamber proposes its first available address.
    EXPECT_EQ(tela->lblCamara->text(), "CÂMARA 01 - RESFRIADOS");
    EXPECT_GT(tela->nEdtEndereco->Value(), 0);
    le(QStringList{"E13", "P9001", "P9002", "P9007", "P9001"});
    EXPECT_TRUE(dialogs->seen().empty()) << dialogs->lastText().toStdString();
    EXPECT_EQ(lista(), QStringList({"9001", "9002", "9007"}));  // read twice, listed once
    EXPECT_EQ(endereco(9001), "13/1");
    EXPECT_EQ(endereco(9002), "13/1");
    EXPECT_EQ(endereco(9007), "13/1");  // an address without a market takes any market
    EXPECT_FALSE(conn.inTransaction());
    // The label carries the id of the address, 13, while screen and list show its code, 104. Keep
    // the two apart when adding cases: E labels and the pallet rows use ids, the address field and
    // the search use codes.
    EXPECT_EQ(tela->Q_EnderecamentoPallet.FieldByName("ENDERECO").AsString(), "104 - C01-LIVRE");

    // Re-entering the same address keeps the list; another address starts it again.
    le("E13");
    EXPECT_EQ(lista().size(), 3);
    le("E16");
    EXPECT_TRUE(lista().isEmpty());

    tela->SelecionaOperacao("S");
    le(QStringList{"P9001", "P9002"});
    EXPECT_EQ(lista(), QStringList({"9001", "9002"}));
    EXPECT_EQ(endereco(9001), "/");
    EXPECT_EQ(endereco(9002), "/");
    EXPECT_EQ(endereco(9007), "13/1");
    // The address stays marked as allocated as long as a pallet is left in it. 9001 and 9002 are
    // out but 9007 is still there; once that one goes, the mark falls to 0.
    EXPECT_EQ(scalar("SELECT alocado FROM tavro_mat.endereco_almoxarifado "
                     "WHERE id_endereco_almoxarifado = 13"),
              "1");
    le("P9007");
    EXPECT_EQ(scalar("SELECT alocado FROM tavro_mat.endereco_almoxarifado "
                     "WHERE id_endereco_almoxarifado = 13"),
              "0");
}

TEST_F(Enderecamento, WithoutChamberEntryTheAddressBringsItsChamber) {
    sql("UPDATE tavro_pcp.parametros SET informa_camara_enderecamento = 0 WHERE codigo_empresa = "
        "1");
    // A second screen is needed: the one from SetUp() was opened before the parameter changed.
    TF_EnderecamentoPallet semCamara(nullptr);
    semCamara.show();
    QApplication::processEvents();
    EXPECT_FALSE(semCamara.pnlCamara->isVisible());
    semCamara.ComDataPacketLeitorPacket("C2");  // ignored
    EXPECT_EQ(semCamara.nEdtCamara->Value(), 0);
    // With no chamber entered, the address alone decides: E21 lies in chamber 2, so the chamber
    // field goes from 0 to 2 and the pallet ends at "21/2".
    semCamara.ComDataPacketLeitorPacket("E21");
    EXPECT_EQ(semCamara.nEdtCamara->Value(), 2);
    EXPECT_EQ(semCamara.lblEndereco->text(), "C02-A01");
    semCamara.ComDataPacketLeitorPacket("P9001");
    EXPECT_EQ(endereco(9001), "21/2");
    semCamara.close();
}

TEST_F(Enderecamento, AddressOfAMarketTakesItsOwnAndUnmarkedPallets) {
    // Address 16 belongs to market 5. 9007 carries that market and 9001 carries none, and both are
    // accepted; a pallet of another market is refused, as the table of refusals shows.
    le(QStringList{"C1", "E16", "P9007", "P9001"});
    EXPECT_TRUE(dialogs->seen().empty()) << dialogs->lastText().toStdString();
    EXPECT_EQ(endereco(9007), "16/1");
    EXPECT_EQ(endereco(9001), "16/1");
}

TEST_F(Enderecamento, CancelledBoxesDoNotHideAProductFromTheMixingRule) {
    // A cancelled box on the read pallet no longer switches the check off.
    sql(kGuardaEm17);
    // Adds a cancelled box to pallet 9001, the one about to be read. The rule against mixing must
    // give the same refusal with it as without it, which is the MisturaDeProdutos case.
    sql("INSERT INTO tavro_pcp.lote_entrada (id_lote_entrada, id_pallet, sequencial_produto, "
        "cancelado) VALUES (990100, 9001, 3001, 1)");
    le(QStringList{"C1", "E17", "P9001"});
    EXPECT_TRUE(dialogs->lastText().startsWith("Já existem 1 Pallets do Produto 1002"));
    EXPECT_EQ(endereco(9001), "/");
    // A stored pallet whose boxes are all cancelled still keeps the address to its product.
    sql("UPDATE tavro_pcp.lote_entrada SET cancelado = 1 WHERE id_pallet = 9002");
    dialogs->clear();
    le("P9001");
    EXPECT_TRUE(dialogs->lastText().startsWith("Já existem 1 Pallets do Produto 1002"));
    EXPECT_EQ(endereco(9001), "/");
    // Once it is taken out, the address takes another product.
    sql("CALL tavro_pcp.pkg_pallet__desalocar_pallet(9002)");
    dialogs->clear();
    le(QStringList{"E17", "P9001"});
    EXPECT_TRUE(dialogs->seen().empty()) << dialogs->lastText().toStdString();
    EXPECT_EQ(endereco(9001), "17/1");
}

TEST_F(Enderecamento, AnotherTerminalTakingTheAddressCancelsTheConfirmation) {
    // Address 1 holds a single pallet. It goes to 9003 first, then is freed and filled by 9002
    // from a second connection, so the screen still shows an address that is no longer free when
    // P9001 arrives.
    le(QStringList{"C1", "E1"});
    ASSERT_EQ(tela->IdEndereco().toInt(), 1);
    le("P9003");
    ASSERT_EQ(endereco(9003), "1/1");
    // Meanwhile a pallet is taken out here and another terminal stores its own.
    pq::Connection outro = pq::Connection::adopt(db->connect());
    sql("CALL tavro_pcp.pkg_pallet__desalocar_pallet(9003)");
    outro.exec("CALL tavro_pcp.pkg_pallet__alocar_pallet(9002, 1, 1)");
    try {
        tela->ComDataPacketLeitorPacket("P9001");
        FAIL() << "the confirmation did not fail";
    } catch (const Error& e) {
        // The refusal itself comes first and "Operação cancelada!" follows after a blank line, so
        // the operator learns both the reason and that nothing was stored.
        EXPECT_EQ(e.message(),
                  QString("OPERAÇÃO NÃO PERMITIDA!\rEndereço Almoxarifado é do tipo Único e já "
                          "existe um pallet endereçado.\r\rOperação cancelada!"));
    }
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(endereco(9003), "/");  // rolled back with the rest
    EXPECT_EQ(endereco(9001), "/");
    EXPECT_EQ(endereco(9002), "1/1");
    EXPECT_TRUE(lista().isEmpty());
}

// A release that fails in the database must clear the list as well as roll back. If the refused
// pallet stayed listed, a later confirmation could try it again and fail for a pallet that has
// nothing wrong.
TEST_F(Enderecamento, FailedReleaseResetsTheList) {
    tela->SelecionaOperacao("S");
    le("P9008");
    ASSERT_EQ(endereco(9008), "/");
    // A pallet the database refuses to release.
    sql("CALL tavro_pcp.pkg_pallet__alocar_pallet(9001, 13, 1)");
    // The constraint forbids pallet 9001 to be without an address, so the update that releases it
    // fails. PostgreSQL checks the existing rows when the constraint is added, which is why 9001
    // is stored first.
    sql("ALTER TABLE tavro_pcp.pallet ADD CONSTRAINT fica CHECK "
        "(id_pallet <> 9001 OR id_endereco_almoxarifado IS NOT NULL)");
    sql("CALL tavro_pcp.pkg_pallet__alocar_pallet(9002, 21, 2)");
    EXPECT_THROW(tela->ComDataPacketLeitorPacket("P9001"), Error);
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_TRUE(lista().isEmpty());
    EXPECT_EQ(endereco(9001), "13/1");
    // The next confirmation no longer carries the refused pallet.
    le("P9002");
    EXPECT_EQ(endereco(9002), "/");
    EXPECT_EQ(lista(), QStringList({"9002"}));
}

TEST_F(Enderecamento, LabelsFromTheSerialReader) {
    // Terminal DOCA01 has its reader on COM2.
    test::TempDirGuard temp;
    // The labels come a reading apart, as a reader's operator waits for the beep.
    test::Emulator leitor("doca-barcode-reader", {"--labels", "C1,E13,P9001,P9002", "--interval",
                                                  "700", "--settle", "150"});
    ASSERT_TRUE(leitor.ok());
    devices::setPortOverride("COM2", leitor.path());
    qputenv("ClientName", "DOCA01");
    TF_EnderecamentoPallet serial(nullptr);
    serial.show();
    QApplication::processEvents();
    EXPECT_FALSE(serial.pnlCodBar->isEnabled());
    EXPECT_TRUE(serial.B_CodBarManual->isVisible());
    // Waits for the last label. The four come in order, so once 9002 is stored the one before it
    // has been handled too, and the checks after this need no wait.
    EXPECT_TRUE(test::waitFor([&] { return endereco(9002) == "13/1"; }, 15000))
        << dialogs->lastText().toStdString();
    EXPECT_EQ(endereco(9001), "13/1");
    EXPECT_EQ(serial.Q_EnderecamentoPallet.RecordCount(), 2);
    serial.close();
    devices::clearPortOverrides();
}

// Labels that arrive together (one serial write, or while the one before is
// handled) are each handled, in order.
TEST_F(Enderecamento, LabelsArrivingTogetherAreEachHandled) {
    test::TempDirGuard temp;
    // An interval of 0 sends the four labels without a pause. Were E13 lost or handled after the
    // pallets, they would not end at "13/1"; were P9001 lost, the check after the wait would show
    // it.
    test::Emulator leitor("doca-barcode-reader",
                          {"--labels", "C1,E13,P9001,P9002", "--interval", "0", "--settle", "150"});
    ASSERT_TRUE(leitor.ok());
    devices::setPortOverride("COM2", leitor.path());
    qputenv("ClientName", "DOCA01");
    TF_EnderecamentoPallet serial(nullptr);
    serial.show();
    EXPECT_TRUE(test::waitFor([&] { return endereco(9002) == "13/1"; }, 15000))
        << dialogs->lastText().toStdString();
    EXPECT_EQ(endereco(9001), "13/1");
    serial.close();
    devices::clearPortOverrides();
}

TEST_F(Enderecamento, KeysAndTypedReadings) {
    tela->activateWindow();
    QApplication::setActiveWindow(tela.get());
    tela->EdtCodBar->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), tela->EdtCodBar);
    // F7 switches between storing and taking out. Taking out hides the address panel, so the
    // second F7 goes to whatever has the focus by then, not to a fixed field.
    QTest::keyClick(tela->EdtCodBar, Qt::Key_F7);
    EXPECT_EQ(tela->Operacao(), "S");
    EXPECT_FALSE(tela->pnlEndereco->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    EXPECT_EQ(tela->Operacao(), "E");
    EXPECT_TRUE(tela->pnlCamara->isVisible());

    // Typed text is read in upper case.
    tela->EdtCodBar->setFocus();
    QTest::keyClicks(tela->EdtCodBar, "c1");
    QTest::keyClick(tela->EdtCodBar, Qt::Key_Return);
    EXPECT_EQ(tela->lblCamara->text(), "CÂMARA 01 - RESFRIADOS");
    EXPECT_TRUE(tela->EdtCodBar->text().isEmpty());

    QString aberta;
    // Has to be set up before the key press: the search window is modal, so keyClick() does not
    // return until it is closed.
    test::whenModal([&](QWidget* w) {
        aberta = w->objectName();
        w->close();
    });
    tela->EdtCodBar->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), tela->EdtCodBar);
    QTest::keyClick(tela->EdtCodBar, Qt::Key_F2);
    EXPECT_EQ(aberta, "F_ConsultaPallet");
}

// The searches list what the company may use and hand the choice over.
TEST_F(Enderecamento, SearchesForChamberAndAddress) {
    // Arms the next modal search to note what it lists and pick one row. The inner lambda runs
    // after escolhe() has returned, so the choice is captured by value; the list is a reference to
    // a variable of the test, which outlives the search.
    const auto escolhe = [](QStringList& listados, const QString& escolha) {
        test::whenModal([&listados, escolha](QWidget* w) {
            auto* d = qobject_cast<TF_PesquisaGlobal5*>(w);
            ASSERT_NE(d, nullptr);
            int linha = -1;
            for (int r = 0; r < d->Query.RecordCount(); ++r) {
                listados << d->Query.ValueAt(r, 0).toString();
                if (listados.last() == escolha) linha = r;
            }
            listados.sort();
            d->DBGrid1->view()->setCurrentIndex(d->DBGrid1->model()->index(linha, 0));
            d->B_OK->click();
        });
    };
    QStringList camaras, enderecos;
    escolhe(camaras, "1");
    tela->b_CamaraClick();
    EXPECT_EQ(camaras, QStringList({"1", "2"}));
    EXPECT_EQ(tela->lblCamara->text(), "CÂMARA 01 - RESFRIADOS");

    escolhe(enderecos, "104");
    tela->b_enderecoClick();
    // Chamber 1's available addresses: not the inactive one nor chamber 2's.
    EXPECT_EQ(enderecos, QStringList({"101", "102", "103", "104", "105", "107", "108"}));
    // Code 104 chosen in the search becomes id 13, the same address that label E13 names. The list
    // above includes 105, which is blocked: that is told when the address is used, not by leaving
    // it out.
    EXPECT_EQ(tela->nEdtEndereco->Value(), 104);
    EXPECT_EQ(tela->IdEndereco().toInt(), 13);
    EXPECT_EQ(tela->lblEndereco->text(), "C01-LIVRE");
}

// Terminal DOCA01 with its reader on COM2, fed one label at a time.
class EnderecamentoLeitor : public test::DbTest {
protected:
    // The order matters: the emulator has to run before its port path is known, and both the
    // override and the terminal name have to stand before the screen is built, since it takes its
    // reader from them. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        DbTest::SetUp();
        arquivo = temp.path() + "/etiquetas";
        leitor = std::make_unique<test::Emulator>(
            "doca-barcode-reader", QStringList{"--watch", arquivo, "--settle", "100"});
        ASSERT_TRUE(leitor->ok());
        devices::setPortOverride("COM2", leitor->path());
        qputenv("ClientName", "DOCA01");
        tela = std::make_unique<TF_EnderecamentoPallet>(nullptr);
        tela->show();
        tela->activateWindow();
        QApplication::setActiveWindow(tela.get());
        QApplication::processEvents();
        // With the reading row the reader's, the focus rests in the chamber field.
        ASSERT_EQ(QApplication::focusWidget(), tela->nEdtCamara);
    }
    void TearDown() override {
        // The screen goes first so that it lets go of the port while the emulator's end still
        // exists.
        tela.reset();
        leitor.reset();
        devices::clearPortOverrides();
        DbTest::TearDown();
    }
    // One label from the reader, handled once `lida` holds.
    void le(const QString& etiqueta, const std::function<bool()>& lida) {
        QFile f(arquivo);
        // Opened for appending, because the emulator follows the file and takes the new line as
        // the next label. It is closed before the wait so that the line has left the buffer.
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write((etiqueta + "\n").toUtf8());
        f.close();
        EXPECT_TRUE(test::waitFor(lida, 10000)) << "reading " << etiqueta.toStdString();
    }
    // A pallet label, handled once the pallet moved or the operator was told something.
    void lePallet(int pallet) {
        // Both values are taken before the label is written, or a quick handling could be missed.
        // A pallet read again at the address it already has, without a message, changes neither
        // and would run into the time limit.
        const QString antes = endereco(pallet);
        const size_t vistos = dialogs->seen().size();
        le(QString("P%1").arg(pallet),
           [&] { return endereco(pallet) != antes || dialogs->seen().size() > vistos; });
    }
    // Chamber 1 and its address 104 (C01-LIVRE) read, as the operator sees them.
    void leCamara1Endereco104() {
        le("C1", [&] { return !tela->lblCamara->text().isEmpty(); });
        // Waits for id 13 itself: the chamber label already proposes an address, so any non-zero
        // value could be that proposal.
        le("E13", [&] { return tela->IdEndereco().toInt() == 13; });
        ASSERT_EQ(tela->nEdtEndereco->Value(), 104);
        ASSERT_EQ(tela->lblEndereco->text(), "C01-LIVRE");
    }
    QString endereco(int pallet) {
        return scalar(
            "SELECT coalesce(id_endereco_almoxarifado::text, '') || '/' || "
            "coalesce(id_camara::text, '') FROM tavro_pcp.pallet WHERE id_pallet = :P",
            {{"P", pallet}});
    }
    // What the destination rows show: chamber code, address code and description.
    QString mostrado() {
        // With no address the text is "1 0 ", with the space before the empty description kept;
        // expected values must end in that space.
        return QString("%1 %2 %3")
            .arg(tela->nEdtCamara->Value())
            .arg(tela->nEdtEndereco->Value())
            .arg(tela->lblEndereco->text());
    }
    test::TempDirGuard temp;
    QString arquivo;
    std::unique_ptr<test::Emulator> leitor;
    std::unique_ptr<TF_EnderecamentoPallet> tela;
};

// Leaving the chamber field must not act like reading a chamber, which proposes its first address:
// 104 could be replaced and the next pallet would go elsewhere without a word. The last part reads
// a new chamber, where the proposal is wanted: C2 gives id 21, code 201.
TEST_F(EnderecamentoLeitor, LeavingTheChamberFieldKeepsTheAddressRead) {
    leCamara1Endereco104();
    // The operator turns to the list: the chamber field loses the focus.
    tela->grdEndPallet->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(mostrado(), "1 104 C01-LIVRE");
    lePallet(9001);
    EXPECT_EQ(endereco(9001), "13/1");
    // Coming back to the chamber and leaving it again changes nothing either.
    tela->nEdtCamara->setFocus();
    tela->grdEndPallet->setFocus();
    QApplication::processEvents();
    lePallet(9003);
    EXPECT_EQ(endereco(9003), "13/1");
    EXPECT_EQ(mostrado(), "1 104 C01-LIVRE");
    // Another chamber read shows its first address, and the next pallet goes there.
    le("C2", [&] { return tela->IdEndereco().toInt() == 21; });
    EXPECT_EQ(mostrado(), "2 201 C02-A01");
    lePallet(9002);
    EXPECT_EQ(endereco(9002), "21/2");
    EXPECT_TRUE(dialogs->seen().empty()) << dialogs->lastText().toStdString();
}

TEST_F(EnderecamentoLeitor, CodBarManualReadsAgainstTheAddressShown) {
    const auto digita = [&](const QString& etiqueta) {
        test::whenModal([etiqueta](QWidget* w) {
            auto* d = qobject_cast<QInputDialog*>(w);
            ASSERT_NE(d, nullptr);
            d->setTextValue(etiqueta);
            d->accept();
        });
        tela->B_CodBarManual->click();
        // The window manager hands the screen its activation back, and the focus
        // returns to where it was.
        QApplication::setActiveWindow(tela.get());
        QApplication::processEvents();
        // The focus ends in the chamber field after every entry, so each later label starts with
        // that field in use. That is where an unwanted new proposal could replace 104 between E13
        // and the pallets.
        EXPECT_EQ(QApplication::focusWidget(), tela->nEdtCamara);
    };
    digita("C1");
    digita("E13");
    EXPECT_EQ(mostrado(), "1 104 C01-LIVRE");
    digita("P9001");
    digita("P9003");
    EXPECT_TRUE(dialogs->seen().empty()) << dialogs->lastText().toStdString();
    EXPECT_EQ(endereco(9001), "13/1");
    EXPECT_EQ(endereco(9003), "13/1");
    EXPECT_EQ(mostrado(), "1 104 C01-LIVRE");
}

// A chamber or address typed over the one read, and the reader's pallet label
// comes before the field is left: what the field shows is checked first, and
// the pallet goes there or nowhere.
struct CampoDigitado {
    const char* nome;
    bool camara;  // the chamber field, else the address field
    int valor;
    QString enderecoDoPallet;
    QString mostrado;  // chamber, address code and description afterwards
    QString mensagem;  // the last thing the operator was told, "" for nothing
};

class CamposDigitados : public EnderecamentoLeitor,
                        public ::testing::WithParamInterface<CampoDigitado> {};

TEST_P(CamposDigitados, AreCheckedBeforeThePallet) {
    const CampoDigitado& c = GetParam();
    leCamara1Endereco104();
    lePallet(9003);
    ASSERT_EQ(endereco(9003), "13/1");
    TNumEdit* campo = c.camara ? tela->nEdtCamara : tela->nEdtEndereco;
    campo->setFocus();
    QApplication::processEvents();
    campo->selectAll();
    QTest::keyClicks(campo, QString::number(c.valor));
    ASSERT_EQ(campo->Value(), c.valor);
    // The field still has the focus, so leaving it has not triggered a check. The reading itself
    // has to make the screen check the typed value before the pallet is stored.
    lePallet(9001);
    EXPECT_EQ(endereco(9001), c.enderecoDoPallet);
    EXPECT_EQ(mostrado(), c.mostrado);
    EXPECT_EQ(dialogs->lastText(), c.mensagem);
    EXPECT_EQ(endereco(9003), "13/1");  // stored before, and left there
}

// 107 is the code of address 16, so the pallet ends at "16/1". A refused address clears to 0 and
// an empty description. With a new chamber its proposal, 201, is shown but the pallet is refused,
// so nothing goes to an address the operator has not seen. An unknown chamber keeps the typed 9
// and the old address on the screen, yet the pallet is stored nowhere.
INSTANTIATE_TEST_SUITE_P(
    Tabela, CamposDigitados,
    ::testing::Values(
        CampoDigitado{"OutroEndereco", false, 107, "16/1", "1 107 C01-MERCADO 5", ""},
        CampoDigitado{"EnderecoBloqueado", false, 105, "/", "1 0 ",
                      "Endereço não pode ser utilizado porque ele está bloqueado pelo Motivo: "
                      "\"MANUTENÇÃO DO PISO\" !"},
        CampoDigitado{"EnderecoDesconhecido", false, 999, "/", "1 0 ",
                      "Endereço não encontrado ou não disponível!"},
        // Another chamber shows its own first address before any pallet goes there.
        CampoDigitado{"OutraCamara", true, 2, "/", "2 201 C02-A01",
                      "Atenção!\rÉ necessário informar o Endereço antes de realizar a leitura do "
                      "Pallet."},
        CampoDigitado{"CamaraDesconhecida", true, 9, "/", "9 104 C01-LIVRE",
                      "Atenção! Câmara não encontrada ou não pertence a Empresa conectada. Por "
                      "favor, verifique!"}),
    [](const auto& info) { return std::string(info.param.nome); });

// Without the chamber entered first, an address from the search brings its
// own chamber, as one read or typed does.
TEST_F(Enderecamento, AddressFromTheSearchBringsItsChamber) {
    sql("UPDATE tavro_pcp.parametros SET informa_camara_enderecamento = 0 WHERE codigo_empresa = "
        "1");
    TF_EnderecamentoPallet semCamara(nullptr);
    semCamara.show();
    QApplication::processEvents();
    // Starts in chamber 2 so that the search has a chamber to replace. Code 104 lies in chamber 1;
    // if the 2 remained, the screen would show an address and a chamber that do not belong
    // together.
    semCamara.ComDataPacketLeitorPacket("E21");
    ASSERT_EQ(semCamara.nEdtCamara->Value(), 2);
    test::whenModal([](QWidget* w) {
        auto* d = qobject_cast<TF_PesquisaGlobal5*>(w);
        ASSERT_NE(d, nullptr);
        for (int r = 0; r < d->Query.RecordCount(); ++r)
            if (d->Query.ValueAt(r, 0).toString() == "104")
                d->DBGrid1->view()->setCurrentIndex(d->DBGrid1->model()->index(r, 0));
        d->B_OK->click();
    });
    semCamara.b_enderecoClick();
    EXPECT_EQ(semCamara.lblEndereco->text(), "C01-LIVRE");
    EXPECT_EQ(semCamara.nEdtCamara->Value(), 1);
    semCamara.ComDataPacketLeitorPacket("P9001");
    EXPECT_EQ(endereco(9001), "13/1");
    semCamara.close();
}

// Two terminals storing into the last place of one address at the same
// moment: the address row lock lets exactly one through.
struct Corrida {
    const char* nome;
    int endereco;
    QString texto;
};

class Corridas : public test::DbTest, public ::testing::WithParamInterface<Corrida> {};

TEST_P(Corridas, OneTerminalWins) {
    const Corrida& c = GetParam();
    pq::Connection outro = pq::Connection::adopt(db->connect());
    sql("BEGIN");
    // Stores the first pallet and keeps the transaction open, so the row lock on the address is
    // held while the second terminal tries.
    sql("CALL tavro_pcp.pkg_pallet__alocar_pallet(9001, :E, 1)", {{"E", c.endereco}});
    outro.exec("BEGIN");
    // Asked before the thread starts: from then on this connection belongs to the thread, and a
    // libpq connection must not be used by two threads at once.
    const QString pid = outro.exec("SELECT pg_backend_pid()").text(0, 0);
    std::string erro;
    std::thread segundo([&] {
        try {
            outro.exec("CALL tavro_pcp.pkg_pallet__alocar_pallet(9002, :E, 1)",
                       {{"E", c.endereco}});
            outro.exec("COMMIT");
        } catch (const pq::DbError& e) {
            // Written in the thread and read after join(), so it needs no lock. It stays empty
            // when the second call succeeds, which would fail the comparison.
            erro = e.primary().toStdString();
            outro.exec("ROLLBACK");
        }
    });
    // The second waits for the first one's lock.
    bool esperando = false;
    // Looks up to 500 times with pauses of 10 ms, about 5 s, for the second session to wait on a
    // lock. Without this the COMMIT could come before the second call, and the test would pass
    // without any race.
    for (int i = 0; i < 500 && !esperando; ++i) {
        esperando = scalar(
                        "SELECT count(*) FROM pg_stat_activity WHERE pid = :PID "
                        "AND wait_event_type = 'Lock'",
                        {{"PID", pid}}) == "1";
        if (!esperando) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(esperando);
    // Frees the lock, and the waiting call goes on with the first pallet in view. It has to come
    // before join(), which would otherwise wait for a thread that waits for this transaction.
    sql("COMMIT");
    segundo.join();
    EXPECT_EQ(QString::fromStdString(erro), c.texto);
    EXPECT_EQ(scalar("SELECT count(*) FROM tavro_pcp.pallet WHERE id_pallet IN (9001, 9002) "
                     "AND id_endereco_almoxarifado = :E",
                     {{"E", c.endereco}}),
              "1");
}

// Address 1 takes a single pallet. Address 12 has room for 2 and holds one from the start, so the
// winner fills it and the loser's message counts 2.
INSTANTIATE_TEST_SUITE_P(
    Enderecos, Corridas,
    ::testing::Values(Corrida{"Unico", 1,
                              "OPERAÇÃO NÃO PERMITIDA!\rEndereço Almoxarifado é do tipo Único e "
                              "já existe um pallet endereçado."},
                      Corrida{"UltimaPosicaoDoColetivo", 12,
                              "OPERAÇÃO NÃO PERMITIDA!\rEndereço Almoxarifado é do tipo Coletivo "
                              "com Capacidade para 2 Pallets\re já existe(m) 2 Pallets "
                              "endereçados."}),
    [](const auto& info) { return std::string(info.param.nome); });

// What the database refuses by itself, whoever calls it.
struct Recusa {
    const char* nome;
    const char* preparo;
    int pallet, endereco;
    QString texto;
};

class Recusas : public test::DbTest, public ::testing::WithParamInterface<Recusa> {};

TEST_P(Recusas, LeaveThePalletWhereItWas) {
    const Recusa& r = GetParam();
    if (*r.preparo) sql(r.preparo);
    try {
        sql("CALL tavro_pcp.pkg_pallet__alocar_pallet(:P, :E, NULL)",
            {{"P", r.pallet}, {"E", r.endereco}});
        ADD_FAILURE() << "stored";
    } catch (const pq::DbError& e) {
        EXPECT_EQ(e.primary(), r.texto);
    }
    EXPECT_EQ(scalar("SELECT coalesce(id_endereco_almoxarifado, 0) FROM tavro_pcp.pallet "
                     "WHERE id_pallet = :P",
                     {{"P", r.pallet}}),
              "0");
}

// The texts match those the operator sees on the screen except for an open pallet: the procedure
// names the state by its code "A", where the screen says "ABERTO".
INSTANTIATE_TEST_SUITE_P(
    Banco, Recusas,
    ::testing::Values(
        Recusa{"Inativo", "", 9001, 15, "Endereço não encontrado ou não disponível!"},
        Recusa{"Bloqueado", "", 9001, 14,
               "Endereço não pode ser utilizado porque ele está bloqueado pelo Motivo: "
               "\"MANUTENÇÃO DO PISO\" !"},
        Recusa{"PalletAberto", "", 9004, 13,
               "Operação não permitida! O Pallet \"9004\" está \"A\" !"},
        Recusa{"Misto", "", 9006, 17,
               "Em endereços que não permitem misturar produtos, não é permitido endereçar pallets "
               "mistos! Por favor, verifique"},
        Recusa{
            "OutroProduto",
            "UPDATE tavro_pcp.pallet SET id_endereco_almoxarifado = 17, id_camara = 1 "
            "WHERE id_pallet = 9002",
            9001, 17,
            "Já existem 1 Pallets do Produto 1002 - ALCATRA BOVINA RESFRIADA CX 20KG endereçadas "
            "neste endereço, e não é permitido misturar Produtos! Por favor, verifique!"}),
    [](const auto& info) { return std::string(info.param.nome); });

class Consulta : public test::DbTest {};

TEST_F(Consulta, ByPalletAndByProduct) {
    sql("CALL tavro_pcp.pkg_pallet__alocar_pallet(9001, 13, 1)");
    sql("CALL tavro_pcp.pkg_pallet__alocar_pallet(9003, 13, 1)");
    sql("CALL tavro_pcp.pkg_pallet__alocar_pallet(9002, 21, 2)");
    // Stored, but at an address that is not marked allocated: not listed.
    sql("UPDATE tavro_pcp.pallet SET id_endereco_almoxarifado = 16 WHERE id_pallet = 9007");
    TF_ConsultaPallet tela(nullptr);
    const auto enderecos = [&] {
        QStringList out;
        for (int r = 0; r < tela.Q_Pallet.RecordCount(); ++r)
            out << tela.Q_Pallet.ValueAt(r, "ENDERECO").toString();
        out.sort();
        return out;
    };
    struct Caso {
        double pallet, produto;
        QStringList esperado;
        QString descricao;
    };
    const Caso casos[] = {
        {0, 0, {"C01-COLETIVO 2 POSIÇÕES", "C01-LIVRE", "C01-LIVRE", "C02-A01"}, "<Todos>"},
        {9003, 0, {"C01-LIVRE"}, "<Todos>"},
        {0, 1001, {"C01-LIVRE", "C01-LIVRE"}, "PICANHA BOVINA RESFRIADA CX 20KG"},
        {9002, 1001, {}, "PICANHA BOVINA RESFRIADA CX 20KG"},
        {9007, 0, {}, "<Todos>"},
        {0, 999999, {}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString("%1/%2").arg(c.pallet).arg(c.produto).toStdString());
        tela.NumEdit1->SetValue(c.pallet);
        tela.NumEdit2->SetValue(c.produto);
        tela.NumEdit1Exit();
        tela.NumEdit2Exit();
        EXPECT_EQ(enderecos(), c.esperado);
        EXPECT_EQ(tela.Label3->text(), c.descricao);
    }
}

// Pallet numbers and product codes are codes: plain digits whatever the
// language, in the query's fields and in the pallet search's grid.
TEST_F(Consulta, CodesShowAsPlainDigitsInEveryLanguage) {
    sql("CALL tavro_pcp.pkg_pallet__alocar_pallet(9003, 13, 1)");
    TF_ConsultaPallet tela(nullptr);
    tela.show();
    QApplication::processEvents();
    const char* const sufixos[] = {"", "pt", "es", "en"};
    for (int idioma : {1, 2, 3}) {
        SCOPED_TRACE(idioma);
        dm->siLangDispatcher_Main.SetActiveLanguage(idioma);
        QApplication::processEvents();
        tela.NumEdit1->SetValue(9003);
        tela.NumEdit2->SetValue(1001);
        tela.NumEdit2Exit();
        EXPECT_EQ(tela.NumEdit1->DisplayText(), "9003");
        EXPECT_EQ(tela.NumEdit2->DisplayText(), "1001");
        const QString pasta = qEnvironmentVariable("DOCA_SCREENSHOTS");
        if (!pasta.isEmpty())
            tela.grab().save(pasta + "/consulta-pallet-" + sufixos[idioma] + ".png");
        QString mostrado;
        test::whenModal([&](QWidget* w) {
            auto* d = qobject_cast<TF_PesquisaGlobal5*>(w);
            ASSERT_NE(d, nullptr);
            auto* m = d->DBGrid1->model();
            // The row is found by its raw value and compared by the text the model shows, since a
            // thousands separator would appear in the latter.
            for (int r = 0; r < m->rowCount(); ++r)
                if (d->Query.ValueAt(r, 0).toString() == "9003")
                    mostrado = m->data(m->index(r, 0)).toString();
            if (!pasta.isEmpty())
                d->grab().save(pasta + "/pesquisa-pallet-" + sufixos[idioma] + ".png");
            d->B_Cancela->click();
        });
        tela.b_pallet->click();
        EXPECT_EQ(mostrado, "9003");
    }
    dm->siLangDispatcher_Main.SetActiveLanguage(1);
}

// A reading confirms what it added to the list, not the whole list again;
// the outcome of a list of 50 pallets is the one the whole list gives.
TEST_F(Enderecamento, AListOf50EndsAsTheWholeListConfirmedEachTimeWould) {
    // Two like sets: 9201.. at the market-5 address 16, 9301.. at a copy of
    // it (18). Every 9th pallet belongs to market 6 (refused, the list starts
    // again), every 7th is still open, every 11th was stored elsewhere.
    sql("INSERT INTO tavro_mat.endereco_almoxarifado (id_endereco_almoxarifado, "
        "codigo_almoxarifado, id_camara, descricao, busca, tipo_endereco, alocado, "
        "numero_posicoes, ativo, permite_misturar_produtos, situacao, id_destino_abate) "
        "VALUES (18, 10, 1, 'C01-MERCADO 5 B', 109, 'L', 0, NULL, 1, 1, 'L', 5)");
    // No two of 7, 9 and 11 share a multiple up to 50, so the special cases do not overlap: 7
    // pallets in situation 'I', 5 of market 6 and 4 already at address 12. The products alternate
    // between 3001 and 3002.
    for (int base : {9200, 9300})
        sql("INSERT INTO tavro_pcp.pallet (id_pallet, codigo_empresa, sequencial_produto, "
            "situacao, origem, tipo, data_abertura, usuario_abertura, codigo_almoxarifado, "
            "id_destino_abate, id_endereco_almoxarifado, id_camara, nome_terminal) "
            "SELECT :B + g, 1, 3001 + g % 2, CASE WHEN g % 7 = 0 THEN 'I' ELSE 'C' END, 'E', "
            "'N', LOCALTIMESTAMP(0), 'operador', 10, CASE WHEN g % 9 = 0 THEN 6 END, "
            "CASE WHEN g % 11 = 0 THEN 12 END, CASE WHEN g % 11 = 0 THEN 1 END, 'DOCA01' "
            "FROM generate_series(1, 50) g",
            {{"B", base}});
    // Runs one set and returns its messages and its end state in a form that both sets share. The
    // first two digits of the pallet numbers become "#", so 9209 and 9309 both read "#09", and
    // address 18 is written as 16.
    const auto corre = [&](int base, const char* endereco) {
        dialogs->clear();
        le(QStringList{"C1", endereco});
        for (int g = 1; g <= 50; ++g) le("P" + QString::number(base + g));
        QStringList mensagens;
        for (const auto& d : dialogs->seen())
            mensagens << QString(d.text).replace(QString::number(base / 100), "#");
        const QString estado = scalar(
            "SELECT string_agg((id_pallet - :B) || ':' || coalesce(id_endereco_almoxarifado "
            "::text, '-') || '/' || situacao, ' ' ORDER BY id_pallet) FROM tavro_pcp.pallet "
            "WHERE id_pallet BETWEEN :B + 1 AND :B + 50",
            {{"B", base}});
        return std::make_pair(mensagens.join(" | "), QString(estado).replace(":18/", ":16/"));
    };
    const auto parte = corre(9200, "E16");
    // From here each reading confirms the whole list again. This run is the yardstick; the first
    // one, with the flag at its default, has to give the same messages and the same state.
    tela->ConfirmaListaInteira = true;
    const auto inteira = corre(9300, "E18");
    EXPECT_EQ(parte.first, inteira.first);
    EXPECT_EQ(parte.second, inteira.second);
    // 50 pallets less the 5 of market 6 give 45, so those in situation 'I' and the four moved from
    // address 12 are stored here too.
    EXPECT_EQ(scalar("SELECT count(*) FROM tavro_pcp.pallet WHERE id_endereco_almoxarifado = 16 "
                     "AND id_pallet BETWEEN 9201 AND 9250"),
              "45");  // market 6's (9, 18, .., 45) stay out
    // Two runs without a message would be equal as well; the refused pallets must have left some.
    EXPECT_FALSE(parte.first.isEmpty());
}

}  // namespace
