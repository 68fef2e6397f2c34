/*
 * Checks the threading rules of the session helpers. The helpers that use the shared screen
 * connection, and the dialogs, must refuse a call from another thread, while the overloads that
 * take a connection must work on one the worker opened itself. Both tests hand their work to
 * onWorker, which blocks until the thread ends, so results come back through captured locals and
 * are checked on the test's thread.
 */
#include <gtest/gtest.h>

#include <QThread>
#include <functional>

#include "core/Dialogs.h"
#include "core/Error.h"
#include "session/Database.h"
#include "session/U_TAVRO.h"
#include "support/DbTest.h"

namespace {

class WorkerTest : public doca::test::DbTest {};

// Runs work on a thread of its own and waits for it.
void onWorker(const std::function<void()>& work) {
    std::unique_ptr<QThread> thread(QThread::create(work));
    thread->start();
    // A fatal assertion returns from this helper only; the calling test goes on. Waiting here is
    // also what lets work capture the caller's locals by reference.
    ASSERT_TRUE(thread->wait(30000));
}

TEST_F(WorkerTest, ScreenConnectionAndDialogsRefuseAnotherThread) {
#ifndef QT_NO_DEBUG
    GTEST_SKIP() << "a debug build asserts instead";
#endif
    // The name goes with each call so that a failure tells which helper did not refuse.
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"ConnectionOf", [] { doca::ConnectionOf(doca::kDataBase); }},
        {"Database1", [this] { dm->Database1.Connection(); }},
        {"ConnectionParamsOf", [] { doca::ConnectionParamsOf(doca::kDataBase); }},
        {"BuscaValor",
         [] { BuscaValor("TAVRO_FIS.EMPRESA", "NOME_FANTASIA", "CODIGO_EMPRESA", "", 1); }},
        {"DataHoraServidor", [] { DataHoraServidor(); }},
        {"messageDlg",
         [] {
             doca::Dialogs::messageDlg("x", doca::MsgDlgType::Information, doca::MsgDlgButtons::Ok);
         }},
    };
    for (const auto& [name, call] : calls) {
        QString failure;
        // The error is caught inside the thread because an exception that leaves a thread's
        // function ends the program. A call that throws nothing leaves failure empty, which fails
        // the check below.
        onWorker([&] {
            try {
                call();
            } catch (const doca::Error& e) {
                failure = e.message();
            }
        });
        EXPECT_TRUE(failure.endsWith("chamada fora da thread da interface"))
            << name << failure.toStdString();
    }
    EXPECT_TRUE(dialogs->seen().empty());
    // The screen connection is untouched and still serves this thread.
    EXPECT_EQ(RetornaEmpresa().toInt(), 1);
}

TEST_F(WorkerTest, WorkerRunsHelpersOnItsOwnConnection) {
    // Starting at 5 makes the expected values exact: the first call gives 5, the second 6.
    sql("create sequence tavro_ven.sq_trabalho start 5");
    sql("grant usage on sequence tavro_ven.sq_trabalho to tavro_user");
    sql("insert into tavro_ven.layout_exp (id_layout_exp, descricao) values (3, 'Caixa')");
    // Read on this thread, since ConnectionParamsOf refuses any other; the worker gets only the
    // parameters, not the connection.
    const doca::ConnectionParams params = doca::ConnectionParamsOf(doca::kDataBase);
    QVariant empresa, fantasia, faltante;
    QDateTime agora;
    double seq1 = 0, seq2 = 0;
    int pid = 0;
    QString failure;
    onWorker([&] {
        try {
            doca::pq::Connection own = doca::OpenConnection(params);
            pid = PQbackendPID(own.raw());
            empresa = RetornaEmpresa(own);
            agora = DataHoraServidor(own);
            seq1 = ProximoSequencial(own, "tavro_ven.sq_trabalho");
            // Spaces and upper case must still reach the same sequence, so this gives 6 and not an
            // error.
            seq2 = ProximoSequencial(own, " TAVRO_VEN.SQ_TRABALHO ");
            fantasia =
                BuscaValor(own, "TAVRO_FIS.EMPRESA", "NOME_FANTASIA", "CODIGO_EMPRESA", "", 2);
            faltante =
                BuscaValor(own, "TAVRO_FIS.EMPRESA", "NOME_FANTASIA", "CODIGO_EMPRESA", "", 9);
            InsereClausulaIn(own, 7, 12);
            AtualizaDataUtilizacaoLayout(own, 3);
        } catch (const std::exception& e) {
            failure = doca::messageOf(e);
        }
    });
    // Checked first, because the values below mean nothing when the worker stopped halfway.
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_NE(pid, PQbackendPID(conn.raw()));
    EXPECT_EQ(empresa.toInt(), 1);
    // The day's margin absorbs a time zone difference between the server and this process.
    EXPECT_LE(qAbs(agora.secsTo(QDateTime::currentDateTime())), 24 * 3600);
    EXPECT_EQ(seq1, 5.0);
    EXPECT_EQ(seq2, 6.0);
    EXPECT_EQ(fantasia.toString(), "Vale Verde Sul");
    EXPECT_TRUE(faltante.isNull());
    // The worker's writes are committed on its own connection (key lists
    // are per session: read the worker's row from the table behind them).
    EXPECT_EQ(scalar("select numero from tavro.clausula_in_sessao where chave = 7 and pid <> "
                     "pg_backend_pid()"),
              "12");
    // The count covers the whole table, so it also shows that no other layout was stamped.
    EXPECT_EQ(scalar("select count(*) from tavro_ven.layout_exp where data_utilizacao is not null"),
              "1");
}

}  // namespace
