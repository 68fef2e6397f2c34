/*
 * Checks how inTransaction frames a piece of work, against a real table in the test's own
 * database. The work runs on conn, and each framing test then looks at whether conn still reports
 * an open transaction and how many rows t_frame holds, since the row count tells a commit from a
 * rollback. The last test covers the message that MensagemOperacaoCancelada builds from a caught
 * exception.
 */
#include <gtest/gtest.h>

#include "core/Error.h"
#include "core/EventGuard.h"
#include "session/Database.h"
#include "session/pq.h"
#include "support/DbTest.h"

using doca::pq::DbError;
using doca::pq::inTransaction;
using doca::pq::Transaction;

namespace {

class InTransactionTest : public doca::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Created outside a transaction, so the table is committed at once and outlasts the
        // rollbacks under test.
        sql("create table tavro.t_frame (v int)");
    }
    QString count() { return scalar("select count(*) from tavro.t_frame"); }
    void insert(int v) { sql("insert into tavro.t_frame values (:v)", {{"v", v}}); }
};

TEST_F(InTransactionTest, CommitsWhenWorkReturnsAndPassesItsValueOn) {
    const int got = inTransaction(conn, [&] {
        EXPECT_TRUE(conn.inTransaction());
        insert(1);
        return 7;
    });
    EXPECT_EQ(got, 7);
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(count(), "1");
}

TEST_F(InTransactionTest, RollsBackAndRethrowsWhateverWasThrown) {
    EXPECT_THROW(inTransaction(conn,
                               [&] {
                                   insert(1);
                                   throw doca::Error("falhou");
                               }),
                 doca::Error);
    EXPECT_THROW(inTransaction(conn,
                               [&] {
                                   insert(2);
                                   doca::abortEvent();
                               }),
                 doca::Abort);
    // A failed statement leaves the transaction aborted: the rollback still ends it.
    EXPECT_THROW(inTransaction(conn,
                               [&] {
                                   insert(3);
                                   sql("select 1/0");
                               }),
                 DbError);
    EXPECT_FALSE(conn.inTransaction());
    // Each attempt inserts a row before it fails, so a count of 0 means all three were rolled
    // back.
    EXPECT_EQ(count(), "0");
}

TEST_F(InTransactionTest, JoinsAnOpenTransactionAndLeavesItsEndToItsOwner) {
    {
        Transaction outer(conn);
        inTransaction(conn, [&] { insert(1); });
        EXPECT_TRUE(conn.inTransaction());
        // A failure inside leaves the outer transaction open for its owner too.
        EXPECT_THROW(inTransaction(conn, [] { throw doca::Error("x"); }), doca::Error);
        EXPECT_TRUE(conn.inTransaction());
        // The lambda above threw without sending SQL, so the server's transaction is still healthy
        // and this commit keeps row 1.
        outer.commit();
    }
    EXPECT_EQ(count(), "1");
    // AnyOpen ends what someone else began: the save of the shared connection.
    sql("BEGIN");
    insert(2);
    // Joining alone would leave the hand-made BEGIN open. With AnyOpen rows 2 and 3 are committed
    // together, which makes 3 with the earlier row.
    inTransaction(
        conn, [&] { insert(3); }, Transaction::Ends::AnyOpen);
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(count(), "3");
}

TEST_F(InTransactionTest, CancelledOperationMessage) {
    sql(R"SQL(
        CREATE FUNCTION tavro.t_falha() RETURNS void LANGUAGE plpgsql AS $$
        BEGIN
            RAISE EXCEPTION 'Lote encerrado!' USING DETAIL = 'detalhe';
        END $$
    )SQL");
    try {
        inTransaction(conn, [&] { sql("select tavro.t_falha()"); });
        FAIL() << "no error";
    } catch (const std::exception& e) {
        // The expected text holds the server's primary message but not its DETAIL.
        EXPECT_EQ(doca::MensagemOperacaoCancelada(e), "Lote encerrado!\r\rOperação Cancelada ...");
    }
    EXPECT_EQ(doca::MensagemOperacaoCancelada(doca::Error("Balança desligada.")),
              "Balança desligada.\r\rOperação Cancelada ...");
    EXPECT_EQ(doca::MensagemOperacaoCancelada(std::runtime_error("sem papel")),
              "sem papel\r\rOperação Cancelada ...");
    // An Abort yields no text at all, unlike the two errors above.
    EXPECT_TRUE(doca::MensagemOperacaoCancelada(doca::Abort()).isEmpty());
}

}  // namespace
