// The labels of the receiving screen followed to the paper: an item recorded
// once while its label fails, the screen's widget telling it, the label drawn
// with its state, its reprint from the grid once the printer is back, and a
// full pallet's label after the label of the box that closed it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "core/EventGuard.h"
#include "devices/Rotinas.h"
#include "labels/LabelJobs.h"
#include "labels/U_EstadoEtiquetas.h"
#include "labels/U_ImpressaoEtiquetas.h"
#include "labels/U_VisualizaEtiqueta.h"
#include "support/ModalDriver.h"
#include "test_etiqueta_support.h"

// The receiving screen's fixture, shared with the screen's own tests.
#include "../returns/TelaProdutoFixture.cpp"

namespace {

using namespace doca;
using doca::test::PrinterServer;
using doca::test::WaitUntil;

class EtiquetasTela : public test::TelaProduto {
protected:
    void SetUp() override {
        TelaProduto::SetUp();
        antes = temposLimiteImpressora();
        TemposLimiteImpressora t = antes;
        t.respostaMs = 600;
        t.impressaoMs = 2000;
        t.intervaloEstadoMs = 10;
        setTemposLimiteImpressora(t);
    }
    void TearDown() override {
        setTemposLimiteImpressora(antes);
        TelaProduto::TearDown();
    }

    // A manual item with its label to `porta`.
    void itemManual(TF_DevolucaoEntradaFisicaDetalheProduto* t, const QString& porta) {
        t->Edit2->setText("1234");
        t->edtDataAbate->setDate(QDate::currentDate().addDays(-2));
        t->SelecionaModo("M");
        t->cbImprimeEtq->setChecked(true);
        t->cbImprimeEtqClick();
        t->cbPortaImpressora->addItem(porta);
        t->cbPortaImpressora->setCurrentText(porta);
        t->edtIdioma->setText("1");
        t->NumEdit4->SetValue(7.5);
        t->NumEdit5->SetValue(1);
        guarded([&] { t->AdicionaItem(); });
    }

    QString estadoJobs() {
        return scalar(
            "select coalesce(string_agg(estado, '' order by id_trabalho_etiqueta), '') "
            "from tavro_doca.trabalho_etiqueta");
    }

    TemposLimiteImpressora antes;
};

TEST_F(EtiquetasTela, AFailedLabelIsToldListedShownAndReprintedFromTheGrid) {
    PrinterServer printer({"--no-png", "--print-ms", "10", "--state", "paper-out"});
    ASSERT_TRUE(printer.ok());
    abreTela({});
    auto* estado = tela->findChild<TEstadoEtiquetas*>("EstadoEtiquetas");
    ASSERT_NE(estado, nullptr);
    QList<QString> sinais;
    QObject::connect(estado, &TEstadoEtiquetas::estadoEtiqueta,
                     [&](qlonglong, const QString& e, const QString&) { sinais << e; });
    itemManual(tela.get(), printer.port());

    // The item is kept, once; its label ends failed and the operator is told.
    EXPECT_TRUE(WaitUntil([&] { return estadoJobs() == "F"; }, 10000))
        << estadoJobs().toStdString();
    EXPECT_EQ(scalar("select count(*) from tavro_ven.item_lote_devolucao where "
                     "id_lote_devolucao = 3 and id_item_lote_devolucao > 3"),
              "1");
    EXPECT_TRUE(
        WaitUntil([&] { return dialogs->lastText().contains("Impressora sem papel."); }, 5000))
        << dialogs->lastText().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return sinais == QList<QString>{"enviada", "falhou"}; }, 3000));
    EXPECT_TRUE(estado->lblEstado->text().startsWith("Última etiqueta: não impressa, "))
        << estado->lblEstado->text().toStdString();
    EXPECT_EQ(estado->btnNaoImpressas->text(), "Etiquetas não impressas (1)");
    // The lot's list holds it, whichever terminal sent it.
    EXPECT_EQ(scalar("select id_lote_devolucao from tavro_doca.trabalho_etiqueta"), "3");
    EXPECT_EQ(EtiquetasNaoImpressas(conn, "OUTRO", 3).size(), 1);
    EXPECT_EQ(EtiquetasNaoImpressas(conn, "OUTRO", 4).size(), 0);

    // "Visualizar" draws it and says it did not print.
    QString mostrado;
    test::whenModal([&](QWidget* w) {
        if (auto* l = w->findChild<QLabel*>("lblEstadoEtiqueta")) mostrado = l->text();
        w->close();
    });
    guarded([&] { tela->btnVisualizarClick(); });
    EXPECT_TRUE(mostrado.startsWith("Etiqueta não impressa, ")) << mostrado.toStdString();

    // Back with paper: the grid's reprint sends it again, as a new job.
    ASSERT_TRUE(printer.control("state ready"));
    tela->cxGrid1->view()->setCurrentIndex(tela->cxGrid1->view()->model()->index(0, 0));
    auto* reimprimir = tela->findChild<QAction*>("ReimprimirEtiqueta");
    ASSERT_NE(reimprimir, nullptr);
    reimprimir->trigger();
    EXPECT_TRUE(WaitUntil([&] { return estadoJobs() == "FI"; }, 10000))
        << estadoJobs().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return printer.jobs().size() == 1; }, 3000));
    EXPECT_TRUE(WaitUntil(
        [&] { return estado->btnNaoImpressas->text() == "Etiquetas não impressas (0)"; }, 3000));
    EXPECT_EQ(estado->lblEstado->text(), "Última etiqueta: impressa");
    EXPECT_EQ(scalar("select count(*) from tavro_ven.item_lote_devolucao where "
                     "id_lote_devolucao = 3 and id_item_lote_devolucao > 3"),
              "1");
}

// The box that fills a pallet has its label sent before the pallet's.
TEST_F(EtiquetasTela, APalletsLabelFollowsTheLabelOfTheBoxThatClosedIt) {
    PrinterServer printer({"--no-png", "--print-ms", "5"});
    ASSERT_TRUE(printer.ok());
    sql("update tavro_pcp.pallet set id_lote_devolucao = null where id_lote_devolucao = 3");
    qputenv("ClientName", "DOCA02");
    abreTela({});
    tela->Edit2->setText("1234");
    tela->edtDataAbate->setDate(QDate::currentDate().addDays(-2));
    tela->cbPaletizar->setChecked(true);
    guarded([&] { tela->cbPaletizarClick(); });
    tela->cmbPortaEtqPallet->addItem(printer.port());
    tela->cmbPortaEtqPallet->setCurrentText(printer.port());
    tela->cbImprimeEtq->setChecked(true);
    tela->cbImprimeEtqClick();
    tela->cbPortaImpressora->addItem(printer.port());
    tela->cbPortaImpressora->setCurrentText(printer.port());
    tela->edtIdioma->setText("1");
    for (int n = 1; n <= 4; ++n) le(etiqueta(caixa(n)));
    EXPECT_EQ(dialogs->texts(), QStringList());
    ASSERT_TRUE(WaitUntil([&] { return estadoJobs() == "IIIII"; }, 15000))
        << estadoJobs().toStdString();
    EXPECT_EQ(scalar("select string_agg(tipo, '' order by id_trabalho_etiqueta) from "
                     "tavro_doca.trabalho_etiqueta"),
              "IIIIP");
    EXPECT_EQ(printer.jobs().size(), 5);
}

}  // namespace
