/*
 * Drives label workers from CriarEtq to the emulated printer against a database, and checks the
 * bytes that arrive, the dialogs shown and the cancellations asked for. A test stores a layout,
 * fills a TEtiqueta, starts a worker and spins the event loop until the QPointer to it goes null;
 * no test deletes the worker itself. The fixture's steps and output objects record what the worker
 * asked of them and are read after it has gone. The emulator is a separate process, so its jobs
 * have to be waited for on their own.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

#include "framework/DataSet.h"
#include "labels/PrintLock.h"
#include "labels/U_EtiquetaEtapas.h"
#include "labels/U_EtiquetaSaida.h"
#include "labels/U_GeraEtiquetaProducao.h"
#include "labels/U_ImpressaoEtiquetas.h"
#include "support/DbTest.h"
#include "test_etiqueta_support.h"

namespace {

using doca::test::PrinterServer;
using doca::test::WaitUntil;

// Steps that only record the cancellations asked for.
struct RecordingSteps : doca::ILabelSteps {
    QStringList cancelled;
    int numbered = 0;
    void NovoNumeroCaixa(doca::pq::Connection&, TEtiqueta& e) override {
        // Counts before formatting, so the first number handed out is N1.
        e.numeroCaixa = QStringLiteral("N%1").arg(++numbered);
    }
    void CancelaEtiqueta(doca::pq::Connection&, TEtiqueta&, const QString& motivo) override {
        cancelled << motivo;
    }
};

// The network printer, keeping a copy of each print file as it was written.
struct FileKeepingOutput : doca::DefaultLabelOutput {
    QList<QByteArray> files;
    bool EnviaArquivoPorta(TMensagensImpressao& m, const QString& arquivo,
                           const QString& porta) override {
        // The copy is taken before the base class sends the file, because the file is not expected
        // to outlive the run.
        QFile f(arquivo);
        if (f.open(QIODevice::ReadOnly)) files << f.readAll();
        return DefaultLabelOutput::EnviaArquivoPorta(m, arquivo, porta);
    }
};

class EtiquetaTest : public doca::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The environment belongs to the whole process and DemoLayoutsPrint changes this value, so
        // it is set again before each test.
        qputenv("ClientName", "TESTE01");
        steps = std::make_shared<RecordingSteps>();
        output = std::make_shared<FileKeepingOutput>();
    }

    // Stores a layout for the template engine: novo_layout is 1 and the label text sits in the row
    // itself. RegistroTest stores 0 and describes its lines in record and field rows instead.
    void templateLayout(int id, const QString& statement, const QString& zpl) {
        sql(R"SQL(
            INSERT INTO tavro_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout, layout_etiqueta)
            VALUES (:id, 'Teste', :sql, 1, 1, :zpl)
        )SQL",
            {{"id", id}, {"sql", statement}, {"zpl", zpl}});
    }

    TEtiqueta label(double layout) {
        TEtiqueta e;
        e.imprimeTesteira = true;
        e.qtdEtiquetas = 1;
        // ISENTO keeps the numbering step out of the run, so tests that do not care about box
        // numbers see no N1 in their output.
        e.numeroCaixa = QStringLiteral("ISENTO");
        e.idLayoutImpressao = layout;
        e.portaImpressora = printer.port();
        return e;
    }

    // All three stay false if Terminado never arrives, so finished tells a run that reported
    // failure from one that reported nothing.
    struct Run {
        bool finished = false;
        bool validated = false;
        bool printed = false;
    };
    // Starts a worker and waits, answering events, until it has gone.
    Run run(const TEtiqueta& e, std::shared_ptr<doca::ILabelOutput> out = {}) {
        // Shared with the handler below, so a signal delivered after a timed-out wait still writes
        // to live memory.
        auto result = std::make_shared<Run>();
        // Held until the end signal is connected, so the worker cannot end first.
        doca::PrintLock().lock();
        // Without an output of its own the run uses the fixture's, which is where the print files
        // are collected.
        QPointer<TGeraEtiquetaTesteira> w =
            TGeraEtiquetaTesteira::CriarEtq(e, false, out ? out : output, steps);
        // With dm as the context object, Qt runs the handler on the thread dm lives in and drops
        // the connection when dm is destroyed.
        QObject::connect(w, &TGeraEtiquetaTesteira::Terminado, dm.get(), [result](bool v, bool p) {
            result->finished = true;
            result->validated = v;
            result->printed = p;
        });
        // Must come before the wait: a worker still held by the lock could not end, and WaitUntil
        // would use up its whole 20 seconds.
        doca::PrintLock().unlock();
        // EXPECT rather than ASSERT, because the fatal form cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(WaitUntil([&] { return w.isNull(); }));
        return *result;
    }

    // Built with the fixture, so every test has its own emulator process and starts with an empty
    // job list.
    PrinterServer printer;
    std::shared_ptr<RecordingSteps> steps;
    std::shared_ptr<FileKeepingOutput> output;
};

TEST_F(EtiquetaTest, WorkerPrintsOnItsOwnConnectionWhileTheScreenAnswers) {
    // The label shows the server process that ran the statement.
    templateLayout(
        7, "select pg_backend_pid() as \"PID\", :NUMERO_CAIXA as \"CAIXA\" from pg_sleep(0.4)",
        "^XA^FD<<CAIXA>>:<<PID>>^FS^XZ");
    templateLayout(8, "select 2 as \"N\"", "^XA^FD<<N>>^FS^XZ");
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    // The statement of layout 7 sleeps 0.4 s, room for about twenty ticks of 20 ms. Asking for
    // five leaves slack for a slow machine, while a blocked event loop would give next to none.
    timer.start(20);

    TEtiqueta e = label(7);
    e.numeroCaixa = QStringLiteral("isento");  // any case: no new box number
    e.idLayoutImpressaoSecundaria = 8;
    const Run r = run(e);
    EXPECT_TRUE(r.finished && r.validated && r.printed);
    EXPECT_GE(ticks, 5);  // the user-interface thread kept running
    EXPECT_TRUE(dialogs->seen().empty()) << dialogs->lastText().toStdString();
    // The worker being gone does not mean the emulator has stored and announced the jobs, hence
    // the second wait.
    ASSERT_TRUE(WaitUntil([&] { return printer.jobs().size() == 2; }, 3000));
    const QByteArray first = printer.jobs().at(0);
    EXPECT_TRUE(first.startsWith("^XA^FDisento:")) << first.toStdString();
    // The prefix "^XA^FDisento:" is 13 characters long, so the text from there to the next caret
    // is the process id. A text that is no number becomes 0, which the next check catches.
    const int pid = first.mid(13).split('^').first().toInt();
    EXPECT_NE(pid, 0);
    // A different server process from the fixture's connection means the worker did not borrow
    // that connection.
    EXPECT_NE(pid, PQbackendPID(conn.raw()));
    EXPECT_EQ(printer.jobs().at(1), "^XA^FD2^FS^XZ\r\n");  // then the secondary layout
    // The worker's connection is kept for the next worker, outside any
    // transaction, and closed with the database.
    EXPECT_EQ(scalar("select state from pg_stat_activity where pid = :p", {{"p", pid}}), "idle");
    dm->Database1.Close();
    // (the server process ends a moment after the connection is closed)
    EXPECT_TRUE(WaitUntil(
        [&] {
            return scalar("select count(*) from pg_stat_activity where pid = :p", {{"p", pid}}) ==
                   "0";
        },
        3000));
}

TEST_F(EtiquetaTest, ScreenIsUpdatedOnItsOwnThread) {
    templateLayout(7, "select 1 as \"X\"", "<<X>>");
    QProgressBar progress;
    QStatusBar status;
    // Reopened after each label on the screen's connection, which refuses
    // any other thread: the count shows that it ran.
    doca::TQuery resumo;
    resumo.SQL = QStringList{
        "select count(*) as N from tavro_ven.layout_exp where data_utilizacao is not null"};
    resumo.Open();
    doca::TQuery saldo;
    saldo.SQL =
        QStringList{"select codigo_produto as CODIGO_PRODUTO from tavro_ven.produto order by 1"};
    saldo.Open();
    // Parks the cursor on a known row, so a change of row left behind by the run shows in the last
    // check on this query.
    saldo.Locate("CODIGO_PRODUTO", 1003);
    TEtiqueta e = label(7);
    e.qtdEtiquetas = 2;
    // The label holds plain pointers to these local widgets and queries, so they have to outlive
    // the worker. That holds because run() waits for it to be gone.
    e.BarraProgressao = &progress;
    e.BarraStatus = &status;
    e.Q_Resumo = &resumo;
    e.Q_SaldoProducao = &saldo;
    EXPECT_TRUE(run(e).printed);
    EXPECT_EQ(progress.maximum(), 2);
    EXPECT_EQ(progress.value(), 2);
    EXPECT_EQ(status.currentMessage(), "Etiquetas Impressas: 2 de 2");
    // N counts layouts that have a usage date, not labels, so two labels of the one layout give 1.
    EXPECT_EQ(resumo.FieldByName("N").AsInteger(), 1);
    ASSERT_TRUE(saldo.Active());
    EXPECT_EQ(saldo.FieldByName("CODIGO_PRODUTO").AsInteger(), 1003);  // back on its product
    EXPECT_TRUE(dialogs->seen().empty()) << dialogs->lastText().toStdString();
}

TEST_F(EtiquetaTest, InternalLabelIsOneLabelWithItsExtraVariables) {
    templateLayout(7, "select :QUANTIDADE_ETIQUETAS as \"Q\", :EMPRESA as \"E\", :LOTE as \"L\"",
                   "<<Q>>|<<E>>|<<L>>");
    doca::TQuery extras;
    // Each row adds a statement variable: parametro is its name and valor its value, so :LOTE
    // becomes L-77.
    extras.SQL = QStringList{"select 'LOTE' as parametro, 'L-77' as valor"};
    extras.Open();
    TEtiqueta e = label(7);
    // An internal label prints once whatever the quantity. The 5 reaches the statement as
    // :QUANTIDADE_ETIQUETAS and shows up as the first value of the single job.
    e.qtdEtiquetas = 5;
    e.codigoProduto = "1001";
    e.Q_ParametrosAdicionais = &extras;
    doca::PrintLock().lock();
    // Called directly because run() passes false as the second argument. No end signal is
    // connected, so the printed job is the evidence that it worked.
    QPointer<TGeraEtiquetaTesteira> w = TGeraEtiquetaTesteira::CriarEtq(e, true, output, steps);
    doca::PrintLock().unlock();
    ASSERT_TRUE(WaitUntil([&] { return w.isNull(); }));
    ASSERT_TRUE(WaitUntil([&] { return printer.jobs().size() == 1; }, 3000));
    EXPECT_EQ(printer.jobs(), QList<QByteArray>{"5|1001|L-77\r\n"});
    EXPECT_TRUE(dialogs->seen().empty()) << dialogs->lastText().toStdString();
}

TEST_F(EtiquetaTest, FailuresCountAsNotPrinted) {
    // The statement is valid and has its column but yields no row, which is a different failure
    // from a missing layout.
    templateLayout(7, "select 1 as \"X\" where false", "^XA^FD<<X>>^FS^XZ");
    Run r = run(label(7));
    EXPECT_TRUE(r.finished);
    EXPECT_FALSE(r.printed);
    EXPECT_FALSE(r.validated);
    EXPECT_EQ(
        dialogs->texts(),
        QStringList{
            "O Comando SQL do Layout Etiqueta (7) não retornou dados. Etiqueta não impressa."});

    // A missing layout stops the whole run after one message.
    dialogs->clear();
    TEtiqueta e = label(999);
    e.qtdEtiquetas = 3;
    r = run(e);
    EXPECT_FALSE(r.printed);
    EXPECT_EQ(dialogs->texts(), QStringList{"Verifique a existência do Layout Informado(999)!"});
    // Covers both runs above: neither may have sent a single byte.
    EXPECT_TRUE(printer.jobs().isEmpty());
}

TEST_F(EtiquetaTest, TwoWorkersOnOnePortNeverInterleave) {
    // The short sleep in each statement gives the other worker time to slip in between two labels
    // if nothing held it back.
    templateLayout(7, "select :CODIGO_PRODUTO as \"P\" from pg_sleep(0.05)", "<<P>>");
    TEtiqueta a = label(7), b = label(7);
    a.codigoProduto = "A";
    b.codigoProduto = "B";
    a.qtdEtiquetas = b.qtdEtiquetas = 4;
    QPointer<TGeraEtiquetaTesteira> wa = TGeraEtiquetaTesteira::CriarEtq(a, false, output, steps);
    QPointer<TGeraEtiquetaTesteira> wb = TGeraEtiquetaTesteira::CriarEtq(b, false, output, steps);
    ASSERT_TRUE(WaitUntil([&] { return wa.isNull() && wb.isNull(); }));
    ASSERT_TRUE(WaitUntil([&] { return printer.jobs().size() == 8; }, 3000));
    QByteArray order;
    for (const QByteArray& job : printer.jobs()) order += job.left(1);
    // Either worker may get the port first, so both orders pass. A mix such as ABABABAB fails.
    EXPECT_TRUE(order == "AAAABBBB" || order == "BBBBAAAA") << order.toStdString();
}

TEST_F(EtiquetaTest, BoxNumbers) {
    templateLayout(7, "select :NUMERO_CAIXA as \"C\"", "<<C>>");
    const struct {
        const char* given;
        int labels;
        const char* printed;
    } cases[] = {
        {"555", 3, "555 N1 N2"},  // a given number serves the first label only
        {"", 1, "N1"},
        {"ISENTO", 2, "ISENTO ISENTO"},  // pallet labels are never numbered
    };
    for (const auto& c : cases) {
        steps->numbered = 0;
        // The cases share one emulator, so each looks only at the jobs added since it began;
        // before is 0, then 3, then 4.
        const qsizetype before = printer.jobs().size();
        TEtiqueta e = label(7);
        e.numeroCaixa = c.given;
        e.qtdEtiquetas = c.labels;
        EXPECT_TRUE(run(e).printed);
        ASSERT_TRUE(WaitUntil([&] { return printer.jobs().size() == before + c.labels; }, 3000));
        QStringList got;
        // Trimming removes the line end of each job, so the first case joins to "555 N1 N2".
        for (const QByteArray& job : printer.jobs().mid(before)) got << QString(job).trimmed();
        EXPECT_EQ(got.join(' '), c.printed);
    }
}

// Adds layout 20 for the record engine, with two records and no fields. Each test supplies the
// fields it needs before it prints.
class RegistroTest : public EtiquetaTest {
protected:
    void SetUp() override {
        EtiquetaTest::SetUp();
        // Box number VAZIA makes the statement return no row, which gives a test its empty result
        // without another layout. The product name ends in a blank so that trimming can be seen.
        sql(R"SQL(
            INSERT INTO tavro_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout)
            VALUES (20, 'Registros', :sql, 1, 0)
        )SQL",
            {{"sql", R"(select 'ALCATRA ÇÃ ' as "PRODUTO", 1.5::numeric as "PESO",
                       timestamp '2026-12-15 10:00' as "DATA", :NUMERO_CAIXA as "CAIXA"
                 where :NUMERO_CAIXA <> 'VAZIA')"}});
        sql(R"SQL(
            INSERT INTO tavro_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)
            VALUES (201, 20, 1, 1), (202, 20, 2, 0)
        )SQL");
    }
    // Type C takes conteudo as literal text, V as the name of a result column, and U as a column
    // holding hexadecimal text. An empty QVariant stores a null format.
    void field(int registro, int ordem, const char* tipo, const QVariant& formato, int tamanho,
               const char* conteudo, int trim = 0) {
        sql(R"SQL(
            INSERT INTO tavro_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, formato, tamanho,
                                                    conteudo, elimina_espaco_vazio)
            VALUES (:r, :o, :t, :f, :s, :c, :e)
        )SQL",
            {{"r", registro},
             {"o", ordem},
             {"t", tipo},
             {"f", formato},
             {"s", tamanho},
             {"c", conteudo},
             {"e", trim}});
    }
};

TEST_F(RegistroTest, PrintFileHasOneLinePerRecord) {
    // Record 1 (fixed): X1, X1_1, X1_2 joined; record 2 (delimited): X2, X2_1.
    field(201, 1, "C", {}, 4, "AB");
    // The fixed record pads its fields: AB fills 4 places and 1,50 fills 8. The date has 12
    // places, but the blanks at the end of the line are not in the file.
    field(201, 2, "V", "990D00", 8, "PESO");
    field(201, 3, "V", "DD/MM/YYYY", 12, "DATA");
    field(202, 1, "V", {}, 30, "PRODUTO", 1);
    field(202, 2, "V", {}, 10, "CAIXA");
    TEtiqueta e = label(20);
    e.numeroCaixa = "123";
    const Run r = run(e);
    EXPECT_TRUE(r.printed);
    EXPECT_TRUE(dialogs->seen().empty()) << dialogs->lastText().toStdString();
    ASSERT_EQ(output->files.size(), 1);
    // The file holds one byte per accented letter. The literal is split before 123 because those
    // digits would otherwise be read as part of the hex escape.
    EXPECT_EQ(output->files[0], QByteArray("AB  1,50    15/12/2026\r\nALCATRA \xC7\xC3"
                                           "123\r\n"));
    ASSERT_TRUE(WaitUntil([&] { return printer.jobs().size() == 1; }, 3000));
    // On a port the lines are joined into one, with one line end.
    EXPECT_EQ(printer.jobs()[0], QByteArray("AB  1,50    15/12/2026ALCATRA \xC7\xC3"
                                            "123\r\n"));
    EXPECT_TRUE(steps->cancelled.isEmpty());
    EXPECT_FALSE(QFile::exists(QDir::tempPath() + "/TAVRO/etiqueta_123"));
}

TEST_F(RegistroTest, UnicodeFieldSendsTextWithoutAFile) {
    field(201, 1, "C", {}, 1, "X");
    field(201, 2, "U", {}, 8, "CAIXA");  // UTF-16LE in hexadecimal: "Aç"
    TEtiqueta e = label(20);
    // Read in byte pairs, low byte first: 41 00 is U+0041 and E7 00 is U+00E7.
    e.numeroCaixa = "4100E700";
    EXPECT_TRUE(run(e).printed);
    ASSERT_TRUE(WaitUntil([&] { return printer.jobs().size() == 1; }, 3000));
    EXPECT_EQ(printer.jobs()[0], QString("XAç\r\n").toUtf8());
    // An empty list means EnviaArquivoPorta was not called, so the text went out by another route,
    // here as UTF-8.
    EXPECT_TRUE(output->files.isEmpty());
    EXPECT_TRUE(steps->cancelled.isEmpty());
}

TEST_F(RegistroTest, NoFileIsNotSentAndIsCancelledOnce) {
    field(201, 1, "V", {}, 10, "PRODUTO");
    TEtiqueta e = label(20);
    e.numeroCaixa = "VAZIA";
    Run r = run(e);
    EXPECT_FALSE(r.printed);
    ASSERT_EQ(dialogs->texts().size(), 1);
    const QString msg = dialogs->lastText();
    EXPECT_TRUE(
        msg.startsWith("Etiqueta não impressa, faça a pesagem novamente.Layout (20) ! Parametros: "
                       "NUMERO_CAIXA = VAZIA"))
        << msg.toStdString();
    EXPECT_TRUE(msg.endsWith("Total parametros: 1"));
    // The cancellation repeats the dialog's text behind a code: 02 for an empty result here, 03
    // for the failing layout below.
    EXPECT_EQ(steps->cancelled, QStringList{"02-" + msg});

    // A layout whose statement fails: one message, one cancellation.
    dialogs->clear();
    steps->cancelled.clear();
    // The statement has no such column. The box number is then set to 1 so that a row does come
    // back and the missing column is what fails.
    field(201, 2, "V", {}, 10, "FALTANTE");
    e.numeroCaixa = "1";
    r = run(e);
    EXPECT_FALSE(r.printed);
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->lastText().startsWith(
        "Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r20 - Registros!\r\r"));
    ASSERT_EQ(steps->cancelled.size(), 1);
    EXPECT_TRUE(steps->cancelled[0].startsWith("03-Erro ao Imprimir Etiqueta."));
    EXPECT_TRUE(output->files.isEmpty());
    EXPECT_TRUE(printer.jobs().isEmpty());
}

TEST_F(EtiquetaTest, DemoLayoutsPrint) {
    qputenv("ClientName", "DOCA02");  // a 300 dpi terminal
    // Layouts 101 and 103 are not stored here; they come with the test database.
    TEtiqueta e = label(101);
    e.numeroCaixa = "880006";
    EXPECT_TRUE(run(e).printed);
    ASSERT_TRUE(WaitUntil([&] { return printer.jobs().size() == 1; }, 3000));
    const QByteArray box = printer.jobs()[0];
    EXPECT_TRUE(box.contains("^FO45,45^A0N,48,48^FDPICANHA BOVINA RESFRIADA CX 20KG^FS"))
        << box.toStdString();
    EXPECT_TRUE(box.contains("^FDPeso liquido: 20,000 kg^FS"));
    EXPECT_TRUE(box.contains("^BCN,135,Y,N,N^FD880006^FS"));

    e.idLayoutImpressao = 103;  // the same box through the record engine
    EXPECT_TRUE(run(e).printed);
    // One file after two runs, because the template run before it does not pass through
    // EnviaArquivoPorta.
    ASSERT_EQ(output->files.size(), 1);
    const QList<QByteArray> lines = output->files[0].split('\n');
    // Two lines ending in CR LF split at LF into three parts, the last one empty. That is also why
    // the line compared below still ends in CR.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("CAIXA 880006      20,000    ")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "PICANHA BOVINA RESFRIADA CX 20KG | 1001\r");
    EXPECT_TRUE(dialogs->seen().empty()) << dialogs->lastText().toStdString();
}

}  // namespace
