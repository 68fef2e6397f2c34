// The labels of the receiving screen followed to the paper: an item recorded
// once while its label fails, in each way a printer fails, the screen's
// widget telling it, the label drawn with its state, its reprint from the
// list or the grid once the printer is back (an item recorded without a
// label too), the label's choices back when the screen opens again, and a
// full pallet's label after the label of the box that closed it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <optional>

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

// A command of the print server's clients.
bool comando(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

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

    // The screen's labels widget, its states collected in `sinais`.
    TEstadoEtiquetas* observaEstados(QList<QString>& sinais) {
        auto* estado = tela->findChild<TEstadoEtiquetas*>("EstadoEtiquetas");
        if (estado)
            QObject::connect(estado, &TEstadoEtiquetas::estadoEtiqueta,
                             [&sinais](qlonglong, const QString& e, const QString&) { sinais << e; });
        return estado;
    }

    // A manual item with its label to `porta` (or, without `imprime`, no
    // label and the port left chosen).
    void itemManual(TF_DevolucaoEntradaFisicaDetalheProduto* t, const QString& porta,
                    bool imprime = true) {
        t->Edit2->setText("1234");
        t->edtDataAbate->setDate(QDate::currentDate().addDays(-2));
        t->SelecionaModo("M");
        t->cbImprimeEtq->setChecked(imprime);
        t->cbImprimeEtqClick();
        if (t->cbPortaImpressora->findText(porta) < 0) t->cbPortaImpressora->addItem(porta);
        t->cbPortaImpressora->setCurrentText(porta);
        t->edtIdioma->setText("1");
        t->NumEdit4->SetValue(7.5);
        t->NumEdit5->SetValue(1);
        guarded([&] { t->AdicionaItem(); });
    }

    QString estadoJobs(qlonglong depois = 0) {
        return scalar(
            "select coalesce(string_agg(estado, '' order by id_trabalho_etiqueta), '') "
            "from tavro_doca.trabalho_etiqueta where id_trabalho_etiqueta > :depois",
            {{"depois", depois}});
    }
    QString itensLote() {
        return scalar(
            "select count(*) from tavro_ven.item_lote_devolucao where "
            "id_lote_devolucao = 3");
    }
    // The grid's reprint of its first row.
    void reimprimeDaGrade() {
        tela->cxGrid1->view()->setCurrentIndex(tela->cxGrid1->view()->model()->index(0, 0));
        auto* reimprimir = tela->findChild<QAction*>("ReimprimirEtiqueta");
        ASSERT_NE(reimprimir, nullptr);
        reimprimir->trigger();
    }

    TemposLimiteImpressora antes;
};

TEST_F(EtiquetasTela, AFailedLabelIsToldListedShownAndReprintedFromTheGrid) {
    PrinterServer printer({"--no-png", "--print-ms", "10", "--state", "paper-out"});
    ASSERT_TRUE(printer.ok());
    abreTela({});
    QList<QString> sinais;
    auto* estado = observaEstados(sinais);
    ASSERT_NE(estado, nullptr);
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

// An item recorded with "Imprimir Etiqueta" off has no job to send again:
// the grid's reprint makes its label as the recording would have, once, as a
// job followed like any other. With no port chosen nothing can be made, and
// the operator reads why.
TEST_F(EtiquetasTela, AnItemRecordedWithoutALabelHasItMadeFromTheGrid) {
    PrinterServer printer({"--no-png", "--print-ms", "5"});
    ASSERT_TRUE(printer.ok());
    abreTela({});
    auto* estado = tela->findChild<TEstadoEtiquetas*>("EstadoEtiquetas");
    ASSERT_NE(estado, nullptr);
    itemManual(tela.get(), printer.port(), false);
    const QString item = scalar(
        "select max(id_item_lote_devolucao) from tavro_ven.item_lote_devolucao "
        "where id_lote_devolucao = 3");
    ASSERT_GT(item.toLongLong(), 3);
    EXPECT_EQ(scalar("select count(*) from tavro_pcp.lote_entrada le where "
                     "le.id_item_lote_devolucao = :i and le.id_idioma is null",
                     {{"i", item.toLongLong()}}),
              "1");
    QApplication::processEvents();
    EXPECT_EQ(estadoJobs(), "");

    tela->cbPortaImpressora->setCurrentIndex(-1);
    dialogs->clear();
    reimprimeDaGrade();
    EXPECT_EQ(dialogs->lastText(),
              "A etiqueta deste item não pode ser impressa: nenhuma porta de impressora de "
              "etiquetas foi escolhida neste terminal.");
    EXPECT_EQ(estadoJobs(), "");

    tela->cbPortaImpressora->setCurrentText(printer.port());
    dialogs->clear();
    reimprimeDaGrade();
    EXPECT_TRUE(WaitUntil([&] { return estadoJobs() == "I"; }, 10000))
        << estadoJobs().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return printer.count("DONE") == 1; }, 3000));
    QThread::msleep(100);
    EXPECT_EQ(printer.jobs().size(), 1);
    EXPECT_TRUE(dialogs->seen().empty()) << dialogs->lastText().toStdString();
    const auto r = sql(R"SQL(
        select tipo, id_item_lote_devolucao, id_trabalho_origem is null
          from tavro_doca.trabalho_etiqueta)SQL");
    ASSERT_EQ(r.rows(), 1);
    EXPECT_EQ(r.text(0, 0), "I");
    EXPECT_EQ(r.text(0, 1), item);
    EXPECT_EQ(r.text(0, 2), "t");
    // The label carries the item's own box.
    EXPECT_TRUE(printer.jobs().value(0).contains(
        scalar("select numero_caixa from tavro_ven.item_lote_devolucao where "
               "id_item_lote_devolucao = :i",
               {{"i", item.toLongLong()}})
            .toUtf8()));
    EXPECT_TRUE(
        WaitUntil([&] { return estado->lblEstado->text() == "Última etiqueta: impressa"; }, 3000));
    EXPECT_EQ(scalar("select count(*) from tavro_ven.item_lote_devolucao where "
                     "id_lote_devolucao = 3 and id_item_lote_devolucao > 3"),
              "1");
}

// The printer's failures as the operator meets them: in each, the item is
// kept once, its label's row ends "falhou" with the reason the screen shows
// (widget, banner, message) within the time limit, and once the printer is
// back the list's reprint puts the label on paper once. All along the
// screen's event loop never waits on the printer.
TEST_F(EtiquetasTela, EachFailureKeepsTheItemOnceIsToldAndPrintsOnceBack) {
    TemposLimiteImpressora t = temposLimiteImpressora();
    // A wait for the printer on the screen's thread would stall it longer
    // than the bound below.
    t.respostaMs = 1500;
    t.impressaoMs = 15000;  // a print queue's backend takes its time
    setTemposLimiteImpressora(t);
    // Two copies a label, so that a fault can strike half-way.
    sql("update tavro_ven.layout_exp set layout_etiqueta = replace(layout_etiqueta, '^XZ', "
        "'^PQ2^XZ') where id_layout_exp = 101");
    enum class Como { Emulador, Desligada, Fila };
    struct Caso {
        const char* nome;
        QStringList args;
        QString motivo;
        Como como = Como::Emulador;
        int cortados = 0;  // jobs the printer began before the fault
    };
    const QString fila = QStringLiteral("Doca_Tela_%1").arg(QCoreApplication::applicationPid());
    const std::vector<Caso> casos = {
        {"printer off", {}, "A impressora não aceitou a conexão.", Como::Desligada},
        {"paper out before the job", {"--state", "paper-out"}, "Impressora sem papel."},
        {"paper out half-way",
         {"--fault-after", "1", "--fault", "paper-out"},
         "Impressora sem papel.",
         Como::Emulador,
         1},
        {"head open", {"--state", "head-open"}, "Cabeça de impressão aberta."},
        {"paused", {"--state", "paused"}, "Impressora em pausa."},
        {"a stalled reply",
         {"--delay-ms", "5000"},
         "A impressora não respondeu ao pedido de estado."},
        {"a print queue the server stopped",
         {},
         "A fila de impressão " + fila + " está parada: bobina trocada",
         Como::Fila},
    };
    const bool cups = !qEnvironmentVariable("CUPS_SERVER").isEmpty();

    abreTela({});
    QList<QString> sinais;
    auto* estado = observaEstados(sinais);
    ASSERT_NE(estado, nullptr);
    // The longest gap between two ticks of a 10 ms timer on the screen's thread.
    QElapsedTimer relogio;
    qint64 tiqueAnterior = 0, maiorIntervalo = 0;
    QTimer tique;
    QObject::connect(&tique, &QTimer::timeout, [&] {
        const qint64 agora = relogio.elapsed();
        maiorIntervalo = std::max(maiorIntervalo, agora - tiqueAnterior);
        tiqueAnterior = agora;
    });

    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.como == Como::Fila && !cups) {
            std::printf("no private print server (scripts/test starts one): \"%s\" skipped\n",
                        c.nome);
            continue;
        }
        std::optional<PrinterServer> printer;
        printer.emplace(QStringList(c.args) << "--no-png"
                                            << "--print-ms"
                                            << "10");
        ASSERT_TRUE(printer->ok());
        const quint16 tcp = printer->tcpPort();
        QString porta = printer->port();
        struct Fim {
            std::function<void()> f;
            ~Fim() { f(); }
        } fim{[&] {
            if (c.como != Como::Fila) return;
            comando("lpadmin", {"-x", fila});
            qunsetenv("LPDEST");
        }};
        if (c.como == Como::Desligada) printer.reset();
        if (c.como == Como::Fila) {
            ASSERT_TRUE(comando("lpadmin", {"-p", fila, "-E", "-v", porta}));
            ASSERT_TRUE(comando("cupsdisable", {"-r", "bobina trocada", fila}));
            // The terminal's port is the default queue: this one, for this process.
            qputenv("LPDEST", fila.toUtf8());
            porta = "TSPRN";
        }
        const qlonglong antes =
            scalar(
                "select coalesce(max(id_trabalho_etiqueta), 0) from tavro_doca.trabalho_etiqueta")
                .toLongLong();
        const int itens = itensLote().toInt();
        dialogs->clear();
        sinais.clear();
        relogio.restart();
        tiqueAnterior = maiorIntervalo = 0;
        tique.start(10);

        itemManual(tela.get(), porta);
        EXPECT_TRUE(WaitUntil([&] { return estadoJobs(antes) == "F"; }, 20000))
            << estadoJobs(antes).toStdString();
        EXPECT_EQ(itensLote().toInt(), itens + 1);
        const auto r = sql(R"SQL(
            select motivo, data_fim - data_envio < interval '5 seconds'
              from tavro_doca.trabalho_etiqueta where id_trabalho_etiqueta > :antes)SQL",
                           {{"antes", antes}});
        ASSERT_EQ(r.rows(), 1);
        EXPECT_TRUE(r.text(0, 0).contains(c.motivo)) << r.text(0, 0).toStdString();
        EXPECT_EQ(r.text(0, 1), "t");
        EXPECT_TRUE(WaitUntil([&] { return sinais.size() >= 2; }, 3000));
        EXPECT_EQ(sinais.mid(0, 2), (QList<QString>{"enviada", "falhou"}));
        EXPECT_TRUE(estado->lblEstado->text().startsWith("Última etiqueta: não impressa, ") &&
                    estado->lblEstado->text().contains(c.motivo))
            << estado->lblEstado->text().toStdString();
        EXPECT_TRUE(tela->lblBanner->text().contains(c.motivo))
            << tela->lblBanner->text().toStdString();
        EXPECT_TRUE(WaitUntil([&] { return dialogs->lastText().contains(c.motivo); }, 3000))
            << dialogs->lastText().toStdString();
        EXPECT_TRUE(WaitUntil(
            [&] { return estado->btnNaoImpressas->text() == "Etiquetas não impressas (1)"; }, 3000))
            << estado->btnNaoImpressas->text().toStdString();

        // The printer back: the list's reprint puts the label on paper once.
        switch (c.como) {
            case Como::Desligada:
                printer.emplace(QStringList{"--no-png", "--print-ms", "10"}, false, tcp);
                ASSERT_TRUE(printer->ok());
                break;
            case Como::Fila:
                ASSERT_TRUE(comando("cupsenable", {fila}));
                break;
            case Como::Emulador:
                ASSERT_TRUE(printer->control("state ready\ndelay-ms 0"));
                break;
        }
        bool reimpresso = false;
        test::whenModal([&](QWidget* w) {
            auto* lista = qobject_cast<TF_EtiquetasNaoImpressas*>(w);
            if (lista && lista->grdEtiquetas->rowCount() == 1) {
                lista->btnReimprimirTodasClick();
                reimpresso = WaitUntil([&] { return !lista->Reimprimindo(); }, 20000);
            }
            w->close();
        });
        estado->btnNaoImpressas->click();
        EXPECT_TRUE(reimpresso);
        EXPECT_EQ(estadoJobs(antes), "FI") << dialogs->texts().join("|").toStdString();
        EXPECT_TRUE(WaitUntil(
            [&] { return estado->btnNaoImpressas->text() == "Etiquetas não impressas (0)"; },
            3000));
        EXPECT_EQ(itensLote().toInt(), itens + 1);
        if (c.como == Como::Fila) {
            EXPECT_TRUE(WaitUntil([&] { return printer->jobs().size() == 1; }, 5000));
        } else {
            EXPECT_TRUE(WaitUntil([&] { return printer->count("DONE") == 1; }, 3000));
        }
        QThread::msleep(200);
        // Nothing more: the job that failed was cancelled, not left to come out.
        EXPECT_EQ(printer->jobs().size(), c.cortados + 1);
        EXPECT_EQ(printer->count("DONE"), 1);
        tique.stop();
        std::printf("%s: longest gap of the screen's event loop %lld ms\n", c.nome,
                    static_cast<long long>(maiorIntervalo));
        EXPECT_LT(maiorIntervalo, 1000) << "the screen stalled";
    }
}

// The label's choices come back with the screen on the terminal: with
// "Imprimir Etiqueta", its port and its language, so the first item after
// reopening has its label.
TEST_F(EtiquetasTela, TheLabelsChoicesComeBackWithTheScreen) {
    PrinterServer printer({"--no-png", "--print-ms", "5"}, true);
    ASSERT_TRUE(printer.ok());
    devices::setPortOverride("LPT2", printer.pty());
    abreTela({});
    itemManual(tela.get(), "LPT2");
    emit tela->edtIdioma->editingFinished();  // the operator left the field
    EXPECT_TRUE(WaitUntil([&] { return estadoJobs() == "I"; }, 10000))
        << estadoJobs().toStdString() << dialogs->texts().join("|").toStdString();
    tela->close();
    tela.reset();

    abreTela({});
    EXPECT_TRUE(tela->cbImprimeEtq->isChecked());
    EXPECT_EQ(tela->cbPortaImpressora->currentText(), "LPT2");
    EXPECT_EQ(tela->edtIdioma->text(), "1");
    dialogs->clear();
    tela->Edit2->setText("1234");
    tela->edtDataAbate->setDate(QDate::currentDate().addDays(-2));
    tela->NumEdit4->SetValue(6.5);
    tela->NumEdit5->SetValue(1);
    guarded([&] { tela->AdicionaItem(); });
    EXPECT_TRUE(WaitUntil([&] { return estadoJobs() == "II"; }, 10000))
        << estadoJobs().toStdString() << dialogs->texts().join("|").toStdString();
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
