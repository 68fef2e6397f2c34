// The lot header after the database connection was lost for good (the
// server stays away): the operator can always leave, is told that unsaved changes are gone, and the
// focus is never held in a control whose exit can no longer pass.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "../devices/Emulators.h"
#include "TelaProdutoFixture.h"
#include "core/EventGuard.h"
#include "framework/U_Erro.h"
#include "returns/U_DevolucaoEntradaFisica.h"
#include "returns/U_DevolucaoEntradaFisicaDetalhe.h"
#include "support/DbTest.h"
#include "support/ModalDriver.h"

using namespace doca;

namespace {

class ConexaoPerdida : public test::DbTest {
protected:
    void TearDown() override {
        test::allowConnections(*db, true);
        dm->Database1.AttachHandle(conn.raw());
        lista.reset();
        DbTest::TearDown();
    }
    std::unique_ptr<TF_DevolucaoEntradaFisica> lista;
};

TEST_F(ConexaoPerdida, TheHeaderCanBeLeft) {
    const QString descartadas =
        "A conexão com o banco de dados foi perdida. As alterações não gravadas foram "
        "descartadas.";
    const struct {
        const char* caso;
        bool altera;  // types into the plate and the driver first
        bool grava;   // a save fails before leaving
        bool esc;     // leaves with Esc instead of "Sair"
        QString mensagem;
    } casos[] = {
        {"unsaved change, Sair", true, false, false, descartadas},
        {"failed save, Sair", true, true, false, descartadas},
        {"unsaved change, Esc", true, false, true, descartadas},
        {"nothing changed, Esc", false, false, true, "A conexão com o banco de dados foi perdida."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        auto perdida = pq::Connection::adopt(db->connect());
        for (const char* set :
             {"CALL tavro.set_nls_parameters()", "CALL tavro.pkg_tavro__set_empresa(1)",
              "CALL tavro.pkg_tavro__set_programa('DEVOLUCAOENTRADAFISICA')"})
            perdida.exec(set);
        dm->Database1.AttachHandle(perdida.raw());
        dm->Database1.Reconnect.Wait = [](int) {};
        lista = std::make_unique<TF_DevolucaoEntradaFisica>();
        lista->show();
        QApplication::processEvents();
        ASSERT_TRUE(lista->MainTable.Locate("ID_LOTE_DEVOLUCAO", 3));

        bool fechou = false;
        QWidget* foco = nullptr;
        QStringList textos;
        test::whenModal([&](QWidget* w) {
            auto* d = static_cast<TF_DevolucaoEntradaFisicaDetalhe*>(w);
            if (c.altera) {
                d->DBEdit6->setFocus();
                d->DBEdit6->selectAll();
                QTest::keyClicks(d->DBEdit6, "ZZZ9999");
                // The driver's exit reads the database when the focus leaves it.
                d->DBEdit3->setFocus();
                QTest::keyClicks(d->DBEdit3, "1");
            }
            // The server stays away: nothing can be saved on a new connection either.
            test::allowConnections(*db, false);
            test::killBackend(conn.raw(), PQbackendPID(perdida.raw()));
            if (c.grava) d->B_Grava->click();
            dialogs->clear();
            if (c.esc)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d,
                                Qt::Key_Escape);
            else
                d->B_Sair->click();
            QApplication::processEvents();
            fechou = !d->isVisible();
            foco = QApplication::focusWidget();
            for (const auto& r : dialogs->seen()) textos << r.text;
            if (!fechou) d->hide();  // ends the modal loop so that the test can report
        });
        lista->B_Altera->click();
        EXPECT_TRUE(fechou);
        EXPECT_EQ(textos.join(" | "), c.mensagem);
        EXPECT_TRUE(foco == nullptr || foco->window() != lista->F_DevolucaoEntradaFisicaDetalhe);
        test::allowConnections(*db, true);
        dm->Database1.AttachHandle(conn.raw());
        lista.reset();
    }
    EXPECT_EQ(scalar("select coalesce(placa_veiculo, '') from tavro_ven.lote_devolucao where "
                     "id_lote_devolucao = 3"),
              "");
}

}  // namespace

namespace {

// The receiving screen on a connection of the host's that the server ends
// (a terminated backend, as a restart does to every session), with the
// error screen as the library's exception handler.
class LeituraSemConexao : public test::TelaProduto {
protected:
    void SetUp() override {
        TelaProduto::SetUp();
        host = pq::Connection::adopt(db->connect());
        host.execScript(
            "CALL tavro.set_nls_parameters(); CALL tavro.pkg_tavro__set_empresa(1); "
            "CALL tavro.pkg_tavro__set_programa('DEVOLUCAOENTRADAFISICA')");
        dm->Database1.AttachHandle(host.raw());
        erro = std::make_unique<TF_Erro>();
        setExceptionHandler([this](const std::exception& e) { erro->Translate(nullptr, e); });
    }
    void TearDown() override {
        setExceptionHandler({});
        tela.reset();
        erro.reset();
        dm->Database1.AttachHandle(conn.raw());
        TelaProduto::TearDown();
    }
    void abre() {
        abreTela({});
        tela->Edit2->setText("1234");
        tela->edtDataAbate->setDate(QDate::currentDate().addDays(-2));
    }
    void mata() { test::killBackend(conn.raw(), PQbackendPID(dm->Database1.Handle())); }

    pq::Connection host;
    std::unique_ptr<TF_Erro> erro;
};

TEST_F(LeituraSemConexao, TheNextReadingWorksWithoutLeavingTheScreen) {
    abre();
    le(etiqueta(caixa(1)));
    ASSERT_EQ(itens(), "10000001001:19.600L");
    for (int n = 2; n <= 3; ++n) {
        SCOPED_TRACE(n);
        mata();
        le(etiqueta(caixa(n)));
        EXPECT_EQ(dialogs->texts(), QStringList());
        dialogs->clear();
    }
    EXPECT_EQ(itens(), "10000001001:19.600L,10000001002:19.700L,10000001003:19.800L");
    EXPECT_EQ(tela->ItensLote().RecordCount(), 4);
}

TEST_F(LeituraSemConexao, AReadingCutOffSaysWhetherTheBoxWasRecorded) {
    // The server ends the session while box 2 is written, and while box 3's
    // transaction commits.
    conn.execScript(R"(
        CREATE FUNCTION public.mata() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS $$
        BEGIN
          PERFORM pg_terminate_backend(pg_backend_pid());
          PERFORM pg_sleep(5);
          RETURN NEW;
        END $$;
        CREATE TRIGGER mata_gravando BEFORE INSERT ON tavro_ven.item_lote_devolucao
          FOR EACH ROW WHEN (NEW.numero_caixa = 10000001002) EXECUTE FUNCTION public.mata();
        CREATE CONSTRAINT TRIGGER mata_confirmando AFTER INSERT ON tavro_ven.item_lote_devolucao
          DEFERRABLE INITIALLY DEFERRED
          FOR EACH ROW WHEN (NEW.numero_caixa = 10000001003) EXECUTE FUNCTION public.mata();
    )");
    abre();
    const struct {
        int caixa;
        QString mensagem;
    } casos[] = {
        {2,
         "A conexão com o banco de dados foi perdida e a operação não foi concluída: nada foi "
         "gravado. A conexão será refeita na próxima operação; tente novamente.\n\n"
         "Operação Cancelada ..."},
        {3,
         "A conexão com o banco de dados foi perdida durante a gravação: não é possível saber se "
         "ela foi concluída. Confira os dados antes de repetir a operação."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caixa);
        dialogs->clear();
        le(etiqueta(caixa(c.caixa)));
        EXPECT_EQ(dialogs->texts(), QStringList{c.mensagem});
        EXPECT_EQ(itens(), "");
        // The screen's grid says what the lot holds.
        EXPECT_EQ(tela->ItensLote().RecordCount(), 1);
    }
    dialogs->clear();
    le(etiqueta(caixa(4)));
    EXPECT_EQ(dialogs->texts(), QStringList());
    EXPECT_EQ(itens(), "10000001004:19.900L");
}

// After the connection is opened again the screen reads what the lot holds:
// a box recorded when the loss cut its answer off shows up by itself.
TEST_F(LeituraSemConexao, AfterAReconnectTheGridShowsWhatTheLotHolds) {
    abre();
    ASSERT_EQ(tela->ItensLote().RecordCount(), 1);
    mata();
    // The box whose commit went through while its answer was lost.
    sql("INSERT INTO tavro_ven.item_lote_devolucao (id_item_lote_devolucao, id_lote_devolucao, "
        "id_boletim_ocorrencia_dev_item, sequencial_produto, peso, quantidade, numero_caixa, "
        "codigo_sif, data_producao, forma_entrada) VALUES (nextval("
        "'tavro_ven.sq_item_lote_devolucao'), 3, 50061, 3001, 19.7, 1, 10000001002, 1234, "
        "localtimestamp(0)::date - 20, 'L')");
    // The next reading is refused (a cancelled box): it records nothing of
    // its own, yet its statements open the connection again.
    le(etiqueta(caixa(10)));
    EXPECT_EQ(dialogs->lastText(), "Esta caixa está cancelada. Não será possível recepcioná-la!");
    EXPECT_TRUE(test::waitFor([&] { return tela->ItensLote().RecordCount() == 2; }, 3000));
    EXPECT_EQ(tela->ItensLote().ValueAt(0, "NUMERO_CAIXA").toString(), "10000001002");
}

}  // namespace
