// Two terminals on one lot. The other terminal is a second connection that
// changes the lot after this terminal's list read it; this terminal must
// never undo, overwrite or delete what the other did, the service must hear
// of each state change once, and a lot the other holds is reported, not
// waited for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include "ListaLotes.h"
#include "returns/U_DevolucaoEntradaFisica.h"
#include "returns/U_DevolucaoEntradaFisicaDetalhe.h"
#include "support/DbTest.h"
#include "support/ModalDriver.h"
#include "support/WebService.h"

using namespace doca;

namespace {

const QString kAlterado =
    "O registro foi alterado ou excluído por outro usuário. Os dados foram recarregados; "
    "verifique e repita a operação.";
const QString kEmUso =
    "O registro está em uso em outro terminal. Aguarde alguns instantes e tente novamente.";

class Terminais : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ASSERT_NE(service.port(), 0);
        sql("update tavro_mat.integracao_api set url = :url where nome = 'CorvintaWebhooks'",
            {{"url", service.url("ok")}});
        outro = pq::Connection::adopt(db->connect());
    }
    void TearDown() override {
        lista.reset();
        outro.reset();
        DbTest::TearDown();
    }
    TF_DevolucaoEntradaFisica* abre() {
        lista = test::abreListaLotes();
        if (!lista->cbEncerrados->isChecked()) lista->cbEncerrados->click();
        return lista.get();
    }
    void seleciona(int id) { ASSERT_TRUE(lista->MainTable.Locate("ID_LOTE_DEVOLUCAO", id)) << id; }
    // "Altera" on the selected lot: its header screen types `placa` into the
    // plate and saves.
    void alteraPlaca(const char* placa) {
        test::whenModal([placa](QWidget* w) {
            auto* d = static_cast<TF_DevolucaoEntradaFisicaDetalhe*>(w);
            d->DBEdit6->setFocus();
            d->DBEdit6->selectAll();
            d->DBEdit6->insert(placa);
            d->B_Grava->click();
            QApplication::processEvents();
        });
        lista->B_Altera->click();
    }
    // What the other terminal does, committed.
    void outroEncerra(int id) {
        outro.exec(
            "update tavro_ven.lote_devolucao set data_encerramento = localtimestamp(0), "
            "usuario_encerramento = 'outro' where id_lote_devolucao = :id",
            {{"id", id}});
    }
    QString encerramento(int id) {
        return scalar(
            "select coalesce(usuario_encerramento, 'aberto') from "
            "tavro_ven.lote_devolucao where id_lote_devolucao = :id",
            {{"id", id}});
    }
    QString logs() { return scalar("select count(*) from tavro_mat.integracao_log"); }
    // Operations the service received since the last call.
    QStringList recebidas() {
        QStringList out;
        for (const auto& r : service.requests())
            out << QJsonDocument::fromJson(r["body"].toString().toUtf8())
                       .object()["operacao"]
                       .toString();
        return out;
    }

    test::WebService service;
    pq::Connection outro;
    std::unique_ptr<TF_DevolucaoEntradaFisica> lista;
};

TEST_F(Terminais, AStaleListNeitherClosesTwiceNorReopensNorDeletes) {
    auto* l = abre();
    seleciona(3);
    outroEncerra(3);

    // Closing what the other terminal closed: refused, nothing sent.
    l->B_Encerrar->click();
    EXPECT_EQ(dialogs->lastText(), kAlterado);
    EXPECT_EQ(encerramento(3), "outro");
    EXPECT_TRUE(recebidas().isEmpty());
    EXPECT_EQ(logs(), "0");
    // The row was read again: it now shows the closing.
    seleciona(3);
    EXPECT_FALSE(l->MainTable.FieldByName("DATA_ENCERRAMENTO").IsNull());
    EXPECT_FALSE(l->MainTable.UpdatesPending());

    // Undoing what the other terminal undid: refused, nothing sent.
    outro.exec(
        "update tavro_ven.lote_devolucao set data_encerramento = null, "
        "usuario_encerramento = null where id_lote_devolucao = 3");
    dialogs->clear();
    l->B_Encerrar->click();
    EXPECT_EQ(dialogs->lastText(), kAlterado);
    EXPECT_EQ(encerramento(3), "aberto");
    EXPECT_TRUE(recebidas().isEmpty());

    // Now current, it closes once.
    seleciona(3);
    l->B_Encerrar->click();
    EXPECT_EQ(encerramento(3), QString(RetornaUsuario()));
    EXPECT_EQ(recebidas(), QStringList{"insert"});

    // Saving a header read before the other terminal closed the lot.
    sql("update tavro_ven.lote_devolucao set data_encerramento = null, usuario_encerramento = "
        "null where id_lote_devolucao = 3");
    l->B_Localiza->click();
    seleciona(3);
    outroEncerra(3);
    alteraPlaca("XYZ1234");
    EXPECT_EQ(dialogs->lastText(), kAlterado);
    EXPECT_EQ(encerramento(3), "outro");
    EXPECT_NE(scalar("select coalesce(placa_veiculo, '') from tavro_ven.lote_devolucao where "
                     "id_lote_devolucao = 3"),
              "XYZ1234");

    // Deleting a lot the other terminal closed after this list read it.
    sql("update tavro_ven.lote_devolucao set data_encerramento = null, usuario_encerramento = "
        "null where id_lote_devolucao = 3");
    l->B_Localiza->click();
    seleciona(3);
    outroEncerra(3);
    dialogs->clear();
    l->B_Exclui->click();
    EXPECT_EQ(dialogs->lastText(), kAlterado);
    EXPECT_EQ(scalar("select count(*) from tavro_ven.lote_devolucao where id_lote_devolucao = 3"),
              "1");
}

TEST_F(Terminais, ALotDeletedElsewhereSaysSoWhenSaved) {
    sql("insert into tavro_ven.lote_devolucao (id_lote_devolucao, data, "
        "id_boletim_ocorrencia_dev) values (41, localtimestamp(0)::date, 5002)");
    auto* l = abre();
    seleciona(41);
    outro.exec("delete from tavro_ven.lote_devolucao where id_lote_devolucao = 41");
    alteraPlaca("ABC1D23");
    EXPECT_EQ(dialogs->lastText(), kAlterado);
    EXPECT_FALSE(l->MainTable.Locate("ID_LOTE_DEVOLUCAO", 41));
    EXPECT_EQ(scalar("select count(*) from tavro_ven.lote_devolucao where id_lote_devolucao = 41"),
              "0");
    EXPECT_FALSE(conn.inTransaction());
}

TEST_F(Terminais, ALotHeldByAnotherTerminalIsReportedNotWaitedFor) {
    auto* l = abre();
    seleciona(3);
    outro.execScript(
        "BEGIN; SELECT 1 FROM tavro_ven.lote_devolucao WHERE id_lote_devolucao = 3 "
        "FOR UPDATE");
    l->B_Encerrar->click();  // returns at the lock's time limit, not when the other ends
    EXPECT_EQ(dialogs->lastText(), kEmUso);
    EXPECT_TRUE(recebidas().isEmpty());
    EXPECT_FALSE(conn.inTransaction());
    outro.execScript("ROLLBACK");
    EXPECT_EQ(encerramento(3), "aberto");

    // Released, the same click closes it.
    seleciona(3);
    l->B_Encerrar->click();
    EXPECT_NE(encerramento(3), "aberto");
    EXPECT_EQ(recebidas(), QStringList{"insert"});
}

}  // namespace
