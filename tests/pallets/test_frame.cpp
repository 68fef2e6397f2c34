// The palletizing frame on the demo data: lot 3 receives product 3001.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include "core/EventGuard.h"
#include "labels/U_GeraEtiquetaProducao.h"
#include "labels/test_etiqueta_support.h"
#include "pallets/U_FramePaletizar.h"
#include "support/DbTest.h"
#include "support/ModalDriver.h"

using namespace doca;
using doca::test::PrinterServer;
using doca::test::WaitUntil;

namespace {

// Drives the palletizing frame against the demo database, with the tests playing the receiving
// screen. The fixture sets capacity, label layout and parameters before it prepares the frame. A
// box then gets its pallet from RetornaPallet inside an open transaction, is written with it and
// committed, and the grid is refreshed afterwards, because the buttons and PalletCompleto are
// checked against the refreshed pallets. Labels are read back from a test printer server and
// refusals from the recorded dialogs. The closing test checks the list of printer ports and needs
// no database.
constexpr int kLote = 3;
constexpr int kProduto = 3001;

class Frame : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Comes back as nome_terminal on a pallet the frame opens, so it is set before the frame
        // exists.
        qputenv("ClientName", "TESTE01");
        // The demo's pallets of the lot stay out of the way.
        sql("DELETE FROM tavro_pcp.pallet WHERE id_lote_devolucao = 3");
        // Two boxes fill a pallet, so the second gravaCaixa call of a test completes the first
        // one.
        sql("UPDATE tavro_ven.produto SET quantidade_caixa_pallet = 2 WHERE sequencial_produto = "
            "3001");
        // Layout 102 is the one LabelRefusals deactivates; the value 1 comes back as
        // desmontar_automatico on a new pallet.
        sql("UPDATE tavro_pcp.parametros SET layout_pallet_homogeneo = 102, "
            "desmontar_pallet_ler_etq_exp = 1 WHERE codigo_empresa = 1");
        frame = std::make_unique<TF_FramePaletizar>(nullptr);
        frame->PrepararFrame(1, kProduto, 0, 1, kLote, "R");
    }
    // A printed label can outlive the test body. Its pointer is awaited until it clears, then the
    // frame goes, and the database fixture is torn down last.
    void TearDown() override {
        if (frame && frame->UltimaEtiqueta())
            WaitUntil([this] { return frame->UltimaEtiqueta().isNull(); });
        frame.reset();
        DbTest::TearDown();
    }
    // What the receiving screen does for one box: asks for its pallet,
    // writes the box with it and commits.
    double gravaCaixa() {
        // The pallet may be created by this very call, so its row and the box that refers to it
        // share one transaction and are committed together.
        sql("BEGIN");
        const double pallet = frame->RetornaPallet(kProduto, 10, 0, kLote);
        sql("INSERT INTO tavro_pcp.lote_entrada (id_lote_entrada, id_pallet, sequencial_produto) "
            "VALUES (:ID, :P, 3001)",
            {{"ID", 5000000 + ++caixas}, {"P", qlonglong(pallet)}});
        sql("COMMIT");
        // PalletCompleto takes no pallet number, so the refresh has to come before a test asks it
        // about the box just written.
        frame->AtualizaGridPallet(kProduto, 0, 1, kLote);
        return pallet;
    }
    // Writes the row directly, so a test picks the number, state and lot itself instead of getting
    // what RetornaPallet would open.
    void pallet(int id, const char* situacao, int lote = kLote) {
        sql("INSERT INTO tavro_pcp.pallet (id_pallet, sequencial_produto, situacao, origem, "
            "id_lote_devolucao, codigo_empresa) VALUES (:ID, 3001, :S, 'R', :L, 1)",
            {{"ID", id}, {"S", situacao}, {"L", lote}});
    }
    std::unique_ptr<TF_FramePaletizar> frame;
    int caixas = 0;
};

TEST_F(Frame, FirstBoxOpensAPalletInsideTheCallersTransaction) {
    sql("BEGIN");
    const double id = frame->RetornaPallet(kProduto, 10, 0, kLote);
    ASSERT_GT(id, 0);
    // Still the caller's transaction: nothing was committed half-way.
    EXPECT_TRUE(conn.inTransaction());
    auto r =
        sql("SELECT situacao, id_recepcao_produto, id_lote_devolucao, origem, tipo, "
            "desmontar_automatico, codigo_almoxarifado, nome_terminal "
            "FROM tavro_pcp.pallet WHERE id_pallet = :P",
            {{"P", qlonglong(id)}});
    ASSERT_EQ(r.rows(), 1);
    EXPECT_EQ(r.text(0, 0), "I");
    // The reception was passed as 0 and is stored as NULL, not as 0.
    EXPECT_TRUE(r.isNull(0, 1));
    EXPECT_EQ(r.text(0, 2), "3");
    EXPECT_EQ(r.text(0, 3), "R");
    EXPECT_EQ(r.text(0, 4), "N");
    EXPECT_EQ(r.text(0, 5), "1");
    EXPECT_EQ(r.text(0, 6), "10");
    EXPECT_EQ(r.text(0, 7), "TESTE01");
    sql("ROLLBACK");
    // The rollback takes the pallet with it, which shows that it was inserted in the transaction
    // opened above and not in one of its own.
    EXPECT_EQ(scalar("SELECT count(*) FROM tavro_pcp.pallet WHERE id_pallet = :P",
                     {{"P", qlonglong(id)}}),
              "0");
}

TEST_F(Frame, NewestOpenPalletOfTheLotTakesTheNextBoxes) {
    pallet(900, "I");
    pallet(901, "I");
    pallet(902, "C");
    pallet(903, "I", 1);  // another lot
    // 903 and 902 have higher numbers but belong to another lot or are closed, which leaves 901
    // ahead of 900.
    EXPECT_EQ(frame->RetornaPallet(kProduto, 10, 0, kLote), 901);
    // A reception's pallet is looked for among the reception's only.
    const double nova = frame->RetornaPallet(kProduto, 10, 77, 0);
    EXPECT_NE(nova, 901);
    EXPECT_EQ(scalar("SELECT id_recepcao_produto::text || '/' || coalesce(id_lote_devolucao::text, "
                     "'null') FROM tavro_pcp.pallet WHERE id_pallet = :P",
                     {{"P", qlonglong(nova)}}),
              "77/null");
}

TEST_F(Frame, GridListsOpenPalletsFirstAndSetsTheButtons) {
    // With no pallet in the grid there is nothing to act on, so all three buttons are off.
    frame->AtualizaGridPallet(kProduto, 0, 1, kLote);
    EXPECT_FALSE(frame->btnEncerrarPallet->isEnabled());
    EXPECT_FALSE(frame->btnEnderecarPallet->isEnabled());
    EXPECT_FALSE(frame->btnEtiquetaPallet->isEnabled());

    pallet(900, "C");
    pallet(901, "I");
    pallet(902, "C");
    pallet(903, "I");
    for (int i = 0; i < 3; ++i)
        sql("INSERT INTO tavro_pcp.lote_entrada (id_lote_entrada, id_pallet) VALUES (:I, 903)",
            {{"I", 5000 + i}});
    frame->AtualizaGridPallet(kProduto, 0, 1, kLote);
    auto& q = frame->Pallets();
    QStringList ordem;
    for (int r = 0; r < q.RecordCount(); ++r) ordem << q.ValueAt(r, "ID_PALLET").toString();
    // Open pallets come before closed ones, and each group runs from the highest number down.
    EXPECT_EQ(ordem, QStringList({"903", "901", "902", "900"}));
    EXPECT_EQ(q.ValueAt(0, "ETIQUETAS_PALLET").toInt(), 3);
    // Capacity 2 minus 3 boxes gives -1; the remainder is not cut off at 0.
    EXPECT_EQ(q.ValueAt(0, "RESTANTE").toInt(), -1);  // more boxes than its capacity
    EXPECT_TRUE(frame->btnEncerrarPallet->isEnabled());
    EXPECT_TRUE(frame->btnEnderecarPallet->isEnabled());
    EXPECT_FALSE(frame->btnEtiquetaPallet->isEnabled());
    // Moving the current record is enough to switch the buttons; the grid is not refreshed in
    // between.
    q.setRecNo(3);  // a closed pallet
    EXPECT_FALSE(frame->btnEncerrarPallet->isEnabled());
    EXPECT_TRUE(frame->btnEtiquetaPallet->isEnabled());
}

TEST_F(Frame, FullPalletIsClosedAndItsLabelReachesThePrinter) {
    PrinterServer printer;
    const double primeiro = gravaCaixa();
    EXPECT_FALSE(frame->PalletCompleto());
    // One box of two leaves the pallet open, so the second box gets the same number and fills it.
    EXPECT_EQ(gravaCaixa(), primeiro);
    ASSERT_TRUE(frame->PalletCompleto());

    // The host's part: close the pallet that took the box and print its label.
    sql("UPDATE tavro_pcp.pallet SET situacao = 'C' WHERE id_pallet = :P",
        {{"P", qlonglong(primeiro)}});
    // Sending is asynchronous, so the job is awaited before its bytes are read.
    frame->ImprimeEtiquetaPallet(primeiro, 1, printer.port());
    ASSERT_TRUE(WaitUntil([&] { return printer.jobs().size() == 1; }));
    const QByteArray etiqueta = printer.jobs().first();
    EXPECT_TRUE(etiqueta.contains("PALLET " + QByteArray::number(qlonglong(primeiro))))
        << etiqueta.constData();
    // The label counts the boxes the pallet holds, as the grid does.
    EXPECT_TRUE(etiqueta.contains("Caixas: 2 ")) << etiqueta.constData();
    frame->AtualizaGridPallet(kProduto, 0, 1, kLote);
    // A closed pallet no longer counts as complete, although it still holds its 2 boxes.
    EXPECT_FALSE(frame->PalletCompleto());

    // The next box opens the next pallet.
    EXPECT_GT(gravaCaixa(), primeiro);
}

TEST_F(Frame, ProductWithoutCapacityNeverFillsAPallet) {
    sql("UPDATE tavro_ven.produto SET quantidade_caixa_pallet = NULL WHERE sequencial_produto = "
        "3001");
    gravaCaixa();
    // Without a capacity there is no remainder to compute, so the field is NULL rather than a
    // number.
    EXPECT_TRUE(frame->Pallets().FieldByName("RESTANTE").IsNull());
    EXPECT_FALSE(frame->PalletCompleto());
    sql("UPDATE tavro_ven.produto SET quantidade_caixa_pallet = 0 WHERE sequencial_produto = 3001");
    frame->AtualizaGridPallet(kProduto, 0, 1, kLote);
    // Capacity 0 means no limit here. Taken literally, 0 minus 1 box would be -1 and the pallet
    // would look full.
    EXPECT_FALSE(frame->PalletCompleto());
}

TEST_F(Frame, ClosingByHand) {
    PrinterServer printer;
    // The label printed by the close button takes its port from here, as a click carries no
    // argument.
    frame->DefinePortaImpressora(printer.port());
    pallet(900, "I");
    frame->AtualizaGridPallet(kProduto, 0, 1, kLote);

    // Empty: refused, nothing written.
    frame->btnEncerrarPallet->click();
    EXPECT_EQ(dialogs->lastText(),
              "Atenção! Não é possível encerrar um pallet que ainda não começou a ser produzido!");
    EXPECT_EQ(scalar("SELECT situacao FROM tavro_pcp.pallet WHERE id_pallet = 900"), "I");

    sql("INSERT INTO tavro_pcp.lote_entrada (id_lote_entrada, id_pallet) VALUES (7000, 900)");
    frame->AtualizaGridPallet(kProduto, 0, 1, kLote);
    // The answer is set before the click because the question is modal and blocks until it is
    // answered.
    dialogs->answer(ModalResult::No);
    frame->btnEncerrarPallet->click();
    EXPECT_EQ(dialogs->lastText(), "Deseja encerrar o Pallet: 900 e emitir a etiqueta do mesmo?");
    EXPECT_EQ(scalar("SELECT situacao FROM tavro_pcp.pallet WHERE id_pallet = 900"), "I");

    dialogs->answer(ModalResult::Yes);
    frame->btnEncerrarPallet->click();
    EXPECT_EQ(scalar("SELECT situacao FROM tavro_pcp.pallet WHERE id_pallet = 900"), "C");
    ASSERT_TRUE(WaitUntil([&] { return printer.jobs().size() == 1; }));
    EXPECT_TRUE(printer.jobs().first().contains("PALLET 900"));
}

TEST_F(Frame, LabelRefusals) {
    pallet(900, "I");
    frame->AtualizaGridPallet(kProduto, 0, 1, kLote);
    // The handler is called directly: the button is disabled for an open pallet, and Qt ignores
    // click() on a disabled button.
    frame->btnEtiquetaPalletClick();
    EXPECT_EQ(dialogs->lastText(),
              "Atenção! Somente é possível realizar a Impressão de Pallets Completos/Encerrados.");
    EXPECT_TRUE(frame->UltimaEtiqueta().isNull());

    sql("UPDATE tavro_ven.layout_exp SET ativo = 0 WHERE id_layout_exp = 102");
    // The frame is prepared again after the layout change and before the label is requested.
    frame->PrepararFrame(1, kProduto, 0, 1, kLote, "R");
    // The reason is shown in a dialog first and Abort then stops the printing, so no label object
    // is left behind.
    EXPECT_THROW(frame->ImprimeEtiquetaPallet(900, 1, "LPT1"), Abort);
    EXPECT_EQ(dialogs->lastText(), "O Layout (102) encontra-se inativo! Por favor, verifique! ");
    EXPECT_TRUE(frame->UltimaEtiqueta().isNull());
}

TEST_F(Frame, AddressingOpensModally) {
    pallet(900, "C");
    frame->AtualizaGridPallet(kProduto, 0, 1, kLote);
    ASSERT_TRUE(frame->btnEnderecarPallet->isEnabled());
    QString aberta;
    // Registered before the click, which does not return until the modal window closes; the
    // callback notes which window opened and closes it.
    test::whenModal([&](QWidget* w) {
        aberta = w->objectName();
        w->close();
    });
    frame->btnEnderecarPallet->click();
    EXPECT_EQ(aberta, "F_EnderecamentoPallet");
}

TEST(PortasPallet, TheTerminalsConfiguredPortIsOffered) {
    // LPT1 is already one of the 8 standard ports and is not listed twice. An unlisted port goes
    // to the end, and an empty one adds nothing.
    EXPECT_EQ(PortasImpressoraPallet("LPT1").size(), 8);
    EXPECT_EQ(PortasImpressoraPallet("socket://10.0.0.5:9100").last(), "socket://10.0.0.5:9100");
    EXPECT_EQ(PortasImpressoraPallet("").size(), 8);
}

}  // namespace
