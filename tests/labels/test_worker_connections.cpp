#include <gtest/gtest.h>

#include <QPointer>
#include <atomic>
#include <thread>

#include "labels/PrintLock.h"
#include "labels/U_EtiquetaEtapas.h"
#include "labels/U_EtiquetaSaida.h"
#include "labels/U_GeraEtiquetaProducao.h"
#include "labels/WorkerConnections.h"
#include "session/PreparedStatements.h"
#include "support/DbTest.h"
#include "test_etiqueta_support.h"

namespace {

using doca::WorkerConnectionPool;
using doca::test::PrinterServer;
using doca::test::WaitUntil;

// Leaves a session setting and an open transaction behind on the worker's
// connection, as a failed step could.
struct UntidySteps : doca::ILabelSteps {
    void NovoNumeroCaixa(doca::pq::Connection& conn, TEtiqueta& e) override {
        conn.execScript("SELECT set_config('doca.sujo', 'sim', false); BEGIN");
        conn.exec("SELECT 1");
        e.numeroCaixa = QStringLiteral("ISENTO");
    }
};

class WorkerConnections : public doca::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        qputenv("ClientName", "TESTE01");
        params = dm->Database1.ConnectionParameters();
        // What the label shows: its server process, a setting a label before
        // may have left, and the role every connection is set up with.
        sql(R"SQL(
            INSERT INTO tavro_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout, layout_etiqueta)
            VALUES (7, 'Teste', :sql, 1, 1, '<<P>>|<<S>>|<<U>>')
        )SQL",
            {{"sql",
              "select pg_backend_pid() as \"P\", coalesce(nullif(current_setting('doca.sujo', "
              "true), ''), '-') as \"S\", current_user as \"U\""}});
    }

    // Prints one label and returns what reached the printer.
    QList<QByteArray> print(std::shared_ptr<doca::ILabelSteps> steps = {}) {
        TEtiqueta e;
        e.imprimeTesteira = true;
        e.qtdEtiquetas = 1;
        e.numeroCaixa = steps ? QString() : QStringLiteral("ISENTO");
        e.idLayoutImpressao = 7;
        e.portaImpressora = printer.port();
        const qsizetype before = printer.jobs().size();
        QPointer<TGeraEtiquetaTesteira> w =
            TGeraEtiquetaTesteira::CriarEtq(e, false, std::make_shared<doca::DefaultLabelOutput>(),
                                            steps ? steps : std::make_shared<doca::ILabelSteps>());
        EXPECT_TRUE(WaitUntil([&] { return w.isNull(); }));
        EXPECT_TRUE(WaitUntil([&] { return printer.jobs().size() > before; }, 3000));
        const QList<QByteArray> jobs = printer.jobs();
        return jobs.size() > before ? jobs.at(before).trimmed().split('|') : QList<QByteArray>{};
    }

    doca::ConnectionParams params;
    PrinterServer printer;
};

TEST_F(WorkerConnections, ParallelLoansNeverShareAConnection) {
    const int screen = PQbackendPID(conn.raw());
    for (int round = 0; round < 3; ++round) {
        std::atomic<int> holding{0};
        int pids[3] = {};
        PGconn* handles[3] = {};
        std::vector<std::thread> threads;
        for (int i = 0; i < 3; ++i)
            threads.emplace_back([&, i] {
                doca::pq::Connection c = WorkerConnectionPool::Instance().Acquire(params);
                handles[i] = c.raw();
                pids[i] = c.exec("select pg_backend_pid()").value(0, 0).toInt();
                // All three on loan at once before any goes back.
                ++holding;
                while (holding < 3) std::this_thread::yield();
                WorkerConnectionPool::Instance().Release(params, std::move(c));
            });
        for (auto& t : threads) t.join();
        EXPECT_NE(handles[0], handles[1]);
        EXPECT_NE(handles[1], handles[2]);
        EXPECT_NE(handles[0], handles[2]);
        EXPECT_TRUE(pids[0] != pids[1] && pids[1] != pids[2] && pids[0] != pids[2]);
        for (int pid : pids) EXPECT_NE(pid, screen);
        EXPECT_EQ(WorkerConnectionPool::Instance().IdleCount(params.Params), 3);
    }
    // Past the bound, the extra ones are closed.
    std::vector<doca::pq::Connection> loans;
    for (int i = 0; i < WorkerConnectionPool::kMaxIdle + 2; ++i)
        loans.push_back(WorkerConnectionPool::Instance().Acquire(params));
    for (auto& c : loans) WorkerConnectionPool::Instance().Release(params, std::move(c));
    EXPECT_EQ(WorkerConnectionPool::Instance().IdleCount(params.Params),
              WorkerConnectionPool::kMaxIdle);
}

TEST_F(WorkerConnections, ConnectionEndedWhileIdleIsReplacedAndTheLabelPrints) {
    const QByteArray first = print().value(0);
    EXPECT_EQ(print().value(0), first);  // the same server process, kept between labels
    sql("select pg_terminate_backend(:p)", {{"p", first.toInt()}});
    ASSERT_TRUE(WaitUntil([&] {
        return scalar("select count(*) from pg_stat_activity where pid = :p",
                      {{"p", first.toInt()}}) == "0";
    }));
    const QList<QByteArray> next = print();
    EXPECT_NE(next.value(0), first);
    EXPECT_EQ(next.value(2), "tavro_user");
    EXPECT_TRUE(dialogs->seen().empty()) << dialogs->lastText().toStdString();
}

// The reset between loans drops the session's prepared statements: the next
// loan prepares its own again, even for a transaction's first statement.
TEST_F(WorkerConnections, ALoanAfterTheResetRunsAStatementPreparedBefore) {
    const std::string_view texto =
        "SELECT count(*) FROM tavro_doca.trabalho_etiqueta WHERE id_trabalho_etiqueta = :id";
    doca::pq::Connection c = WorkerConnectionPool::Instance().Acquire(params);
    for (int i = 0; i < 2; ++i) c.exec(texto, {{"id", i}});
    ASSERT_GE(doca::pq::detail::preparedCount(c.raw()), 1);
    PGconn* raw = c.raw();
    WorkerConnectionPool::Instance().Release(params, std::move(c));
    c = WorkerConnectionPool::Instance().Acquire(params);
    ASSERT_EQ(c.raw(), raw);
    EXPECT_NO_THROW(doca::pq::inTransaction(c, [&] { c.exec(texto, {{"id", 3}}); }));
    EXPECT_NO_THROW(c.exec(texto, {{"id", 4}}));
    WorkerConnectionPool::Instance().Release(params, std::move(c));
}

TEST_F(WorkerConnections, NothingOfALabelReachesTheNext) {
    const QList<QByteArray> untidy = print(std::make_shared<UntidySteps>());
    EXPECT_EQ(untidy.value(1), "sim");
    const int pid = untidy.value(0).toInt();
    // Back in the pool with no transaction open.
    EXPECT_EQ(scalar("select state from pg_stat_activity where pid = :p", {{"p", pid}}), "idle");
    const QList<QByteArray> next = print();
    EXPECT_EQ(next.value(0).toInt(), pid);
    EXPECT_EQ(next.value(1), "-");
    EXPECT_EQ(next.value(2), "tavro_user");  // set up again as a new connection
    EXPECT_TRUE(dialogs->seen().empty()) << dialogs->lastText().toStdString();

    // Closing the database (LibExit frees it) closes the idle ones.
    EXPECT_GE(WorkerConnectionPool::Instance().IdleCount(params.Params), 1);
    dm->Database1.Close();
    EXPECT_EQ(WorkerConnectionPool::Instance().IdleCount(params.Params), 0);
}

}  // namespace
