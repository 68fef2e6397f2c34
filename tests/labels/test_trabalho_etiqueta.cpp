// Every label sent ends "impressa" or "falhou" with its reason: the worker's
// labels followed to the paper on the printer emulator in each of its
// states, the reprint of a failed label once the printer is back, print
// queue jobs, and the barcodes read back before sending.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "labels/LabelJobs.h"
#include "labels/PrintLock.h"
#include "labels/U_EstadoEtiquetas.h"
#include "labels/U_EtapasProducao.h"
#include "labels/U_EtiquetaEtapas.h"
#include "labels/U_EtiquetaSaida.h"
#include "labels/U_GeraEtiquetaProducao.h"
#include "labels/U_ImpressaoEtiquetas.h"
#include "support/DbTest.h"
#include "test_etiqueta_support.h"

namespace {

using doca::test::PrinterServer;
using doca::test::WaitUntil;

// Three copies of one label: a fault can strike between them.
const char kTresCopias[] = "^XA^FO20,20^A0N,30,30^FD<<CAIXA>>^FS^PQ3^XZ";
const char kUma[] = "^XA^FO20,20^A0N,30,30^FD<<CAIXA>>^FS^XZ";

class TrabalhoEtiqueta : public doca::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        qputenv("ClientName", "TESTE01");
        antes = doca::temposLimiteImpressora();
        doca::TemposLimiteImpressora t = antes;
        t.respostaMs = 600;
        t.impressaoMs = 2000;
        t.intervaloEstadoMs = 10;
        doca::setTemposLimiteImpressora(t);
        templateLayout(7, "select :NUMERO_CAIXA as \"CAIXA\"", kUma);
        templateLayout(8, "select :NUMERO_CAIXA as \"CAIXA\"", kTresCopias);
    }
    void TearDown() override {
        doca::setTemposLimiteImpressora(antes);
        DbTest::TearDown();
    }

    void templateLayout(int id, const QString& statement, const QString& zpl) {
        sql(R"SQL(
            INSERT INTO tavro_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout, layout_etiqueta)
            VALUES (:id, 'Teste', :sql, 1, 1, :zpl)
        )SQL",
            {{"id", id}, {"sql", statement}, {"zpl", zpl}});
    }

    TEtiqueta label(double layout, const QString& porta, const QString& caixa = "000123") {
        TEtiqueta e;
        e.imprimeTesteira = true;
        e.qtdEtiquetas = 1;
        e.numeroCaixa = caixa;
        e.idLayoutImpressao = layout;
        e.portaImpressora = porta;
        return e;
    }

    struct Run {
        bool printed = false;
        int ticks = 0;  // of a 10 ms timer on the user-interface thread meanwhile
    };
    // Starts a worker and answers events until it has gone.
    Run run(const TEtiqueta& e) {
        auto result = std::make_shared<Run>();
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [result] { ++result->ticks; });
        timer.start(10);
        doca::PrintLock().lock();
        QPointer<TGeraEtiquetaTesteira> w = TGeraEtiquetaTesteira::CriarEtq(
            e, false, {}, std::make_shared<doca::ProductionLabelSteps>());
        QObject::connect(w, &TGeraEtiquetaTesteira::Terminado, dm.get(),
                         [result](bool, bool p) { result->printed = p; });
        doca::PrintLock().unlock();
        EXPECT_TRUE(WaitUntil([&] { return w.isNull(); }, 30000));
        return *result;
    }

    // The one job row: state, reason, how it was confirmed, and whether it
    // ended within the time limits.
    struct Linha {
        QString estado, motivo, confirmacao;
        bool terminou = false;
    };
    Linha unica() {
        const auto r = sql(R"SQL(
            SELECT estado, coalesce(motivo, ''), coalesce(confirmacao, ''),
                   data_fim IS NOT NULL AND data_fim - data_envio < interval '5 seconds'
              FROM tavro_doca.trabalho_etiqueta)SQL");
        EXPECT_EQ(r.rows(), 1);
        if (r.rows() != 1) return {};
        return {r.text(0, 0), r.text(0, 1), r.text(0, 2), r.text(0, 3) == "t"};
    }

    doca::TemposLimiteImpressora antes;
};

// Each printer state ends the label's row as the printer left the label, and
// the operator reads why; a job that did not finish is cancelled on the
// printer, so it never comes out later behind anyone's back.
TEST_F(TrabalhoEtiqueta, EachPrinterStateEndsTheRowAsThePaperShows) {
    struct Caso {
        const char* nome;
        QStringList args;
        int layout;
        QString estado;
        QString motivo;  // in the row and in the message
        int jobs;        // stored by the printer
        bool cancelado;  // the rest of the job cancelled (~JA)
        bool ausente = false;
    };
    const std::vector<Caso> casos = {
        {"ready", {}, 8, "I", "", 1, false},
        {"printer off", {}, 7, "F", "A impressora não aceitou a conexão.", 0, false, true},
        {"paper out before the job",
         {"--state", "paper-out"},
         7,
         "F",
         "Impressora sem papel.",
         0,
         false},
        {"paper out half-way",
         {"--fault-after", "1", "--fault", "paper-out"},
         8,
         "F",
         "Impressora sem papel.",
         1,
         true},
        {"head opened half-way, silent since",
         {"--fault-after", "2", "--fault", "head-open", "--silent-on-fault"},
         8,
         "F",
         "A impressora não respondeu ao pedido de estado.",
         1,
         true},
        {"head open before the job, silent",
         {"--state", "head-open", "--silent-on-fault"},
         7,
         "F",
         "A impressora não respondeu ao pedido de estado.",
         0,
         false},
        {"ribbon out half-way",
         {"--fault-after", "1", "--fault", "ribbon-out"},
         8,
         "F",
         "Impressora sem ribbon.",
         1,
         true},
        {"paused", {"--state", "paused"}, 7, "F", "Impressora em pausa.", 0, false},
        {"paused half-way",
         {"--fault-after", "1", "--fault", "paused"},
         8,
         "F",
         "Impressora em pausa.",
         1,
         true},
        {"over temperature half-way",
         {"--fault-after", "1", "--fault", "over-temp"},
         8,
         "F",
         "Cabeça de impressão superaquecida.",
         1,
         true},
        {"a job that never finishes",
         {"--never-finish"},
         7,
         "F",
         "A impressora não terminou a etiqueta no tempo limite.",
         1,
         true},
        {"slow replies in pieces", {"--delay-ms", "150", "--split"}, 7, "I", "", 1, false},
        {"under temperature and a full buffer are no faults",
         {"--state", "under-temp,buffer-full"},
         7,
         "I",
         "",
         1,
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sql("delete from tavro_doca.trabalho_etiqueta");
        dialogs->clear();
        PrinterServer printer(QStringList(c.args) << "--no-png"
                                                  << "--print-ms"
                                                  << "40");
        ASSERT_TRUE(printer.ok());
        const QString porta = c.ausente ? "socket://127.0.0.1:1" : printer.port();
        const Run r = run(label(c.layout, porta));
        EXPECT_EQ(r.printed, c.estado == "I");
        // While a job printed, the screen's thread went on.
        if (c.jobs) {
            EXPECT_GT(r.ticks, 0);
        }
        const Linha l = unica();
        EXPECT_EQ(l.estado, c.estado);
        EXPECT_EQ(l.motivo.contains(c.motivo), true) << l.motivo.toStdString();
        EXPECT_TRUE(l.terminou);
        if (c.estado == "I") {
            EXPECT_EQ(l.confirmacao, "IMPRESSORA");
            EXPECT_TRUE(dialogs->seen().empty()) << dialogs->lastText().toStdString();
        } else {
            ASSERT_EQ(dialogs->seen().size(), 1u);
            EXPECT_TRUE(dialogs->lastText().contains(c.motivo))
                << dialogs->lastText().toStdString();
        }
        // Never sent twice: one job at most on the printer.
        EXPECT_EQ(printer.jobs().size(), c.jobs);
        if (c.cancelado) {
            EXPECT_TRUE(WaitUntil([&] { return printer.count("CANCELLED") == 1; }, 3000));
            // Cleared, the printer prints nothing more of it.
            ASSERT_TRUE(printer.control("state ready\nnever-finish off"));
            QThread::msleep(200);
            EXPECT_EQ(printer.count("DONE"), 0);
        }
    }
}

// A printer that stops answering once the job went: not ready, never ready,
// and the operator is told when the reply's time is up.
TEST_F(TrabalhoEtiqueta, AStalledReplyAfterTheJobFailsIt) {
    doca::TemposLimiteImpressora t = doca::temposLimiteImpressora();
    t.estadoValidoMs = 60000;  // the second label trusts the first one's "ready"
    doca::setTemposLimiteImpressora(t);
    PrinterServer printer({"--no-png", "--print-ms", "10"});
    ASSERT_TRUE(printer.ok());
    EXPECT_TRUE(run(label(7, printer.port())).printed);
    ASSERT_TRUE(printer.control("delay-ms 5000"));
    EXPECT_FALSE(run(label(7, printer.port(), "000124")).printed);
    const auto r = sql(
        "select estado, motivo from tavro_doca.trabalho_etiqueta order by id_trabalho_etiqueta");
    ASSERT_EQ(r.rows(), 2);
    EXPECT_EQ(r.text(0, 0), "I");
    EXPECT_EQ(r.text(1, 0), "F");
    EXPECT_EQ(r.text(1, 1), "A impressora não respondeu ao pedido de estado.");
    EXPECT_EQ(dialogs->lastText(),
              "Etiqueta não impressa, A impressora não respondeu ao pedido de estado.");
    EXPECT_EQ(printer.jobs().size(), 2);
}

// The label not printed is listed until it is reprinted; a reprint is a job
// of its own, asked once: a second click, or a second terminal, finds it
// taken.
TEST_F(TrabalhoEtiqueta, AFailedLabelIsListedAndReprintedOnceThePrinterIsBack) {
    PrinterServer printer(
        {"--no-png", "--print-ms", "10", "--fault-after", "1", "--fault", "paper-out"});
    ASSERT_TRUE(printer.ok());
    EXPECT_FALSE(run(label(8, printer.port())).printed);
    ASSERT_TRUE(WaitUntil([&] { return printer.count("CANCELLED") == 1; }, 3000));

    TEstadoEtiquetas estado;
    QList<std::tuple<qlonglong, QString, QString>> sinais;
    QObject::connect(&estado, &TEstadoEtiquetas::estadoEtiqueta,
                     [&](qlonglong id, const QString& e, const QString& m) {
                         sinais << std::make_tuple(id, e, m);
                     });
    EXPECT_EQ(estado.QuantidadeNaoImpressas(), 1);
    EXPECT_EQ(estado.btnNaoImpressas->text(), "Etiquetas não impressas (1)");

    TF_EtiquetasNaoImpressas lista(QVariant{});
    ASSERT_EQ(lista.grdEtiquetas->rowCount(), 1);
    EXPECT_EQ(lista.grdEtiquetas->item(0, 1)->text(), "000123");
    EXPECT_EQ(lista.grdEtiquetas->item(0, 4)->text(), "Impressora sem papel.");

    ASSERT_TRUE(printer.control("state ready"));
    QList<qlonglong> novos;
    QObject::connect(&lista, &TF_EtiquetasNaoImpressas::reimpressaoTerminada,
                     [&](QList<qlonglong> n) { novos = n; });
    lista.btnReimprimirTodasClick();
    EXPECT_FALSE(lista.btnReimprimirTodas->isEnabled());
    lista.btnReimprimirTodasClick();  // ignored while the first runs
    ASSERT_TRUE(WaitUntil([&] { return !lista.Reimprimindo(); }, 10000));
    ASSERT_EQ(novos.size(), 1);
    EXPECT_EQ(lista.grdEtiquetas->rowCount(), 0);
    EXPECT_EQ(lista.lblResumo->text(), "Todas as etiquetas foram impressas.");

    const auto r = sql(R"SQL(
        select n.estado, n.id_trabalho_origem = o.id_trabalho_etiqueta,
               o.id_trabalho_reimpressao = n.id_trabalho_etiqueta, n.dados = o.dados
          from tavro_doca.trabalho_etiqueta n
          join tavro_doca.trabalho_etiqueta o on o.id_trabalho_etiqueta = n.id_trabalho_origem)SQL");
    ASSERT_EQ(r.rows(), 1);
    EXPECT_EQ(r.text(0, 0), "I");
    EXPECT_EQ(r.text(0, 1), "t");
    EXPECT_EQ(r.text(0, 2), "t");
    EXPECT_EQ(r.text(0, 3), "t");
    EXPECT_EQ(printer.jobs().size(), 2);
    EXPECT_TRUE(WaitUntil([&] { return printer.count("DONE") == 1; }, 3000));
    // The banner saw the reprint go and print.
    ASSERT_GE(sinais.size(), 2);
    EXPECT_EQ(std::get<0>(sinais.back()), novos[0]);
    EXPECT_EQ(std::get<1>(sinais.back()), "impressa");
    EXPECT_EQ(estado.lblEstado->text(), "Última etiqueta: impressa");
    EXPECT_TRUE(WaitUntil([&] { return estado.QuantidadeNaoImpressas() == 0; }, 1000));

    // The list's reprint of a job reprinted already sends nothing.
    const qlonglong original = scalar(
                                   "select min(id_trabalho_etiqueta) from "
                                   "tavro_doca.trabalho_etiqueta")
                                   .toLongLong();
    bool fim = false;
    doca::ReimprimeTrabalhos({original}, true, doca::ConnectionParamsOf("Data_Base"),
                             [&](QList<qlonglong> n) {
                                 EXPECT_TRUE(n.isEmpty());
                                 fim = true;
                             });
    ASSERT_TRUE(WaitUntil([&] { return fim; }, 10000));
    EXPECT_EQ(scalar("select count(*) from tavro_doca.trabalho_etiqueta"), "2");
    EXPECT_EQ(printer.jobs().size(), 2);
}

// A file or a serial port only says it took the bytes: printed, and the row
// says how it knows.
TEST_F(TrabalhoEtiqueta, APortThatCannotTellCountsWrittenAsPrinted) {
    QTemporaryDir pasta;
    EXPECT_TRUE(run(label(7, pasta.filePath("lpt.prn"))).printed);
    const Linha l = unica();
    EXPECT_EQ(l.estado, "I");
    EXPECT_EQ(l.confirmacao, "PORTA");
}

// Print queues: a job followed to completed, and a queue the server stopped
// fails its job with the queue's reason; the job is cancelled, so it does not
// print when the queue starts again.
TEST_F(TrabalhoEtiqueta, PrintQueueJobsAreFollowedAndAStoppedQueueFails) {
    if (qEnvironmentVariable("CUPS_SERVER").isEmpty() ||
        qEnvironmentVariable("DOCA_TEST_PRINTER_JOBS").isEmpty())
        GTEST_SKIP() << "no private print server (scripts/test starts one)";
    PrinterServer printer({"--no-png", "--print-ms", "10"});
    ASSERT_TRUE(printer.ok());
    const auto lp = [](const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        return p.waitForFinished(10000) && p.exitCode() == 0;
    };
    const QString fila = QStringLiteral("Doca_Parada_%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(lp("lpadmin", {"-p", fila, "-E", "-v", printer.port()}));
    struct Remove {
        std::function<void()> f;
        ~Remove() { f(); }
    } remove{[&] { lp("lpadmin", {"-x", fila}); }};

    // Completed.
    doca::ImprimeCups(fila, "^XA^FDok^FS^XZ", "application/vnd.cups-raw");
    doca::DestinoEnvio d = doca::UltimoEnvio();
    ASSERT_EQ(d.tipo, doca::DestinoEnvio::Tipo::Fila);
    EXPECT_EQ(d.fila, fila);
    doca::TemposLimiteImpressora t = doca::temposLimiteImpressora();
    t.impressaoMs = 15000;
    doca::setTemposLimiteImpressora(t);
    doca::ResultadoImpressao r = doca::AcompanhaFila(d.fila, d.job);
    EXPECT_TRUE(r.impressa) << r.motivo.toStdString();
    EXPECT_TRUE(WaitUntil([&] { return printer.jobs().size() == 1; }, 5000));

    // Stopped by the server.
    ASSERT_TRUE(lp("cupsdisable", {"-r", "bobina trocada", fila}));
    doca::ImprimeCups(fila, "^XA^FDparada^FS^XZ", "application/vnd.cups-raw");
    d = doca::UltimoEnvio();
    r = doca::AcompanhaFila(d.fila, d.job);
    EXPECT_FALSE(r.impressa);
    EXPECT_EQ(r.motivo, "A fila de impressão " + fila + " está parada: bobina trocada");
    ASSERT_TRUE(lp("cupsenable", {fila}));
    QThread::msleep(500);
    EXPECT_EQ(printer.jobs().size(), 1);  // cancelled: it did not come out later
}

// With the terminal's setting on, each label is drawn and its barcodes read
// back before it goes: one that does not read stops the label.
TEST_F(TrabalhoEtiqueta, BarcodesReadBackBeforeSending) {
    sql("insert into tavro_doca.configuracao_etiqueta_terminal (estacao, verifica_codigos) "
        "values ('TESTE01', 1)");
    templateLayout(9, "select :NUMERO_CAIXA as \"CAIXA\"",
                   "^XA^FO40,40^BY3^BCN,120,Y,N,N^FD<<CAIXA>>^FS^XZ");
    // A filled box over the bars: nothing reads.
    templateLayout(10, "select :NUMERO_CAIXA as \"CAIXA\"",
                   "^XA^FO40,40^BY3^BCN,120,Y,N,N^FD<<CAIXA>>^FS^FO30,30^GB700,150,150^FS^XZ");
    PrinterServer printer({"--no-png", "--print-ms", "10"});
    ASSERT_TRUE(printer.ok());
    EXPECT_TRUE(run(label(9, printer.port(), "880006")).printed);
    EXPECT_TRUE(dialogs->seen().empty()) << dialogs->lastText().toStdString();
    EXPECT_FALSE(run(label(10, printer.port(), "880007")).printed);
    EXPECT_EQ(dialogs->lastText(),
              "Etiqueta não impressa, O código de barras ^BC \"880007\" da "
              "etiqueta não pôde ser lido.");
    const auto r = sql(
        "select estado, motivo from tavro_doca.trabalho_etiqueta order by id_trabalho_etiqueta");
    ASSERT_EQ(r.rows(), 2);
    EXPECT_EQ(r.text(0, 0), "I");
    EXPECT_EQ(r.text(1, 0), "F");
    EXPECT_EQ(r.text(1, 1), "O código de barras ^BC \"880007\" da etiqueta não pôde ser lido.");
    EXPECT_EQ(printer.jobs().size(), 1);  // the unreadable one never went
}

}  // namespace
