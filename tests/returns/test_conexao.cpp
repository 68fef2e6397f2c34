// The lot header after the database connection was lost: the operator can
// always leave, is told that unsaved changes are gone, and the focus is
// never held in a control whose exit can no longer pass.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "returns/U_DevolucaoEntradaFisica.h"
#include "returns/U_DevolucaoEntradaFisicaDetalhe.h"
#include "support/DbTest.h"
#include "support/ModalDriver.h"

using namespace doca;

namespace {

class ConexaoPerdida : public test::DbTest {
protected:
    void TearDown() override {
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
        dm->Database1.AttachHandle(conn.raw());
        lista.reset();
    }
    EXPECT_EQ(scalar("select coalesce(placa_veiculo, '') from tavro_ven.lote_devolucao where "
                     "id_lote_devolucao = 3"),
              "");
}

}  // namespace
