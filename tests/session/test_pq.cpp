/*
 * Exercises the connection layer against a real database, from rewriting named parameters to
 * binding, errors, transactions and prepared statements. The rewriting test needs no server; the
 * others run through the fixture's connection, and tables created there are the means of seeing
 * what was really written. Transactions are judged twice, by the state the connection reports and
 * by the rows left after the scope ends. The last test counts round trips and prepared statements,
 * then makes the server forget or outdate a statement to see it run again.
 */
#include <gtest/gtest.h>

#include "core/Error.h"
#include "session/PreparedStatements.h"
#include "session/pq.h"
#include "support/DbTest.h"

using doca::pq::DbError;
using doca::pq::NamedStatement;
using doca::pq::Params;
using doca::pq::Transaction;

namespace {

// One text before and after rewriting. The names are upper-cased, listed once each in the order of
// their numbers: ":a, :b, :A" becomes "$1, $2, $1" with the names A and B, so a repeated name
// reuses its number.
struct NamedCase {
    const char* sql;
    const char* expected;
    std::vector<QString> names;
};

// A colon counts only outside strings, quoted identifiers, dollar quotes and comments, and not in
// "::" or ":=". A rewrite inside any of these would change the statement's meaning or ask for a
// value nobody gives.
TEST(NamedStatement, RewritesOnlyRealParameters) {
    const NamedCase cases[] = {
        {"select :a, :b, :A", "select $1, $2, $1", {"A", "B"}},
        {"where x = :Chave and y = :CHAVE", "where x = $1 and y = $1", {"CHAVE"}},
        {"select ':a', 'it''s :b', :c", "select ':a', 'it''s :b', $1", {"C"}},
        {"select E'\\' :x', :y", "select E'\\' :x', $1", {"Y"}},
        {"select \"a:b\", :c", "select \"a:b\", $1", {"C"}},
        {"select $$ :a $$, $tag$ :b $ :c $tag$, :d",
         "select $$ :a $$, $tag$ :b $ :c $tag$, $1",
         {"D"}},
        {"select 1 -- :a\n, :b", "select 1 -- :a\n, $1", {"B"}},
        {"select /* :a /* :nested */ :b */ :c", "select /* :a /* :nested */ :b */ $1", {"C"}},
        {"select :a::integer, x::text", "select $1::integer, x::text", {"A"}},
        {"WHERE k = :1\nAND (x)", "WHERE k = $1\nAND (x)", {"1"}},
        {"do $$ begin v := 1; end $$", "do $$ begin v := 1; end $$", {}},
        {"select $1", "select $1", {}},
    };
    for (const auto& c : cases) {
        NamedStatement st(c.sql);
        EXPECT_EQ(st.text(), c.expected) << c.sql;
        EXPECT_EQ(st.names(), c.names) << c.sql;
    }
}

class PqTest : public doca::test::DbTest {};

TEST_F(PqTest, BindsEveryTypeForReal) {
    const QDateTime when(QDate(2026, 12, 15), QTime(23, 59, 58));
    // The length is given because the first byte is zero; without it the array would be built as
    // an empty C string.
    const QByteArray bytes("\x00\x01'\xff", 4);
    auto r =
        sql("select :i::int + 1 i, :f::numeric * 2 f, :t t, :d d, :b b, :n::text n, :t = :T same, "
            ":yes yes",
            {{"i", 41},
             {"f", 1.25},
             {"t", QString("O'Brien; drop table x --")},
             {"d", when},
             {"b", bytes},
             {"n", QVariant()},
             {"yes", true}});
    EXPECT_EQ(r.value(0, "i").toInt(), 42);
    EXPECT_DOUBLE_EQ(r.value(0, "f").toDouble(), 2.5);
    EXPECT_EQ(r.value(0, "t").toString(), "O'Brien; drop table x --");
    EXPECT_EQ(r.value(0, "d").toDateTime(), when);
    EXPECT_EQ(r.value(0, "b").toByteArray(), bytes);
    EXPECT_TRUE(r.value(0, "n").isNull());
    EXPECT_TRUE(r.value(0, "same").toBool());
    EXPECT_TRUE(r.value(0, "yes").toBool());
}

TEST_F(PqTest, AParameterWithoutAValueIsRefusedByName) {
    sql("create table tavro.t_bind (a int, b text)");
    try {
        // The key "codgo" is misspelled on purpose. The error must name the parameter the
        // statement lacks, not the key left over, and the row count below shows that no NULL was
        // written in its place.
        sql("insert into tavro.t_bind (a, b) values (:a, :codigo)", {{"a", 1}, {"codgo", "x"}});
        FAIL() << "no error";
    } catch (const doca::Error& e) {
        EXPECT_EQ(e.message(), "Parameter :CODIGO has no value");
    }
    EXPECT_EQ(scalar("select count(*) from tavro.t_bind"), "0");
    // NULL bound on purpose is a value; names match in any letter case.
    sql("insert into tavro.t_bind (a, b) values (:A, :codigo)", {{"a", 2}, {"CODIGO", QVariant()}});
    EXPECT_EQ(scalar("select a || '|' || coalesce(b, 'null') from tavro.t_bind"), "2|null");
}

TEST_F(PqTest, ErrorsCarryPrimaryMessageAndSqlstate) {
    try {
        sql("select * from tavro.no_such_table");
        FAIL() << "no error";
    } catch (const DbError& e) {
        // 42P01 is PostgreSQL's code for an undefined table. The primary message comes without the
        // severity prefix, so it can be shown or compared as it is.
        EXPECT_EQ(e.sqlstate(), "42P01");
        EXPECT_EQ(e.primary(), "relation \"tavro.no_such_table\" does not exist");
        EXPECT_FALSE(e.connectionLost());
    }
    try {
        sql("DO $$ BEGIN RAISE EXCEPTION 'Lote encerrado!'; END $$");
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.primary(), "Lote encerrado!");
        // P0001 is the code RAISE EXCEPTION gives when the statement names no other.
        EXPECT_EQ(e.sqlstate(), "P0001");
    }
}

TEST_F(PqTest, TransactionBeginsOnlyWhenNoneIsOpen) {
    sql("create table tavro.t_tx (v int)");
    {
        Transaction outer(conn);
        EXPECT_TRUE(outer.owner());
        sql("insert into tavro.t_tx values (1)");
        {
            // The inner object finds a transaction open, so it does not own it and its commit
            // sends no COMMIT. The outer one ends its scope uncommitted, so rows 1 and 2 are both
            // rolled back.
            Transaction inner(conn);
            EXPECT_FALSE(inner.owner());
            sql("insert into tavro.t_tx values (2)");
            inner.commit();  // leaves the end to the outer one
        }
        EXPECT_TRUE(conn.inTransaction());
    }  // rolled back
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(scalar("select count(*) from tavro.t_tx"), "0");
    {
        Transaction t(conn);
        sql("insert into tavro.t_tx values (3)");
        t.commit();
    }
    EXPECT_EQ(scalar("select count(*) from tavro.t_tx"), "1");
    // A save on the shared connection ends what someone else began.
    sql("BEGIN");
    sql("insert into tavro.t_tx values (4)");
    {
        // With AnyOpen the commit ends the open transaction even though this object did not begin
        // it. Row 4 joins row 3, which makes the count of 2.
        Transaction save(conn, Transaction::Ends::AnyOpen);
        EXPECT_FALSE(save.owner());
        save.commit();
    }
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(scalar("select count(*) from tavro.t_tx"), "2");
}

// Statements run prepared from their second use on a session, and a
// transaction's BEGIN travels with its first statement: fewer round trips,
// the same results, and a session that lost its statements recovers.
TEST_F(PqTest, StatementsArePreparedOnceAndBeginRidesWithTheFirst) {
    using doca::pq::Connection;
    sql("create table tavro.t_prep (v int, w text)");
    const char* insere = "insert into tavro.t_prep (v) values (:v)";
    // Measures a call as the difference of a counter, so trips made earlier do not matter.
    const auto trips = [&](auto&& fn) {
        const quint64 antes = Connection::roundTrips();
        fn();
        return Connection::roundTrips() - antes;
    };
    // The session may already hold prepared statements, so only the growth from this count is
    // checked.
    const int antes = doca::pq::detail::preparedCount(conn.raw());
    // The second run, the one that prepares, must also cost a single trip; three runs then leave
    // exactly one more prepared statement.
    for (int v = 1; v <= 3; ++v) EXPECT_EQ(trips([&] { sql(insere, {{"v", v}}); }), 1u) << v;
    EXPECT_EQ(doca::pq::detail::preparedCount(conn.raw()), antes + 1);
    EXPECT_EQ(scalar("select count(*) from pg_prepared_statements"),
              QString::number(doca::pq::detail::preparedCount(conn.raw())));

    // BEGIN, the statement and COMMIT: two round trips; nothing sent for an
    // empty transaction; a failure rolls back what the transaction wrote.
    EXPECT_EQ(trips([&] {
                  Transaction t(conn);
                  // The connection must report a transaction at once, although BEGIN has not
                  // travelled yet.
                  EXPECT_TRUE(conn.inTransaction());
                  sql(insere, {{"v", 4}});
                  t.commit();
              }),
              2u);
    // BEGIN was still waiting for a first statement, so the commit has nothing to end on the
    // server.
    EXPECT_EQ(trips([&] { Transaction(conn).commit(); }), 0u);
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_THROW(
        {
            Transaction t(conn);
            sql(insere, {{"v", 5}});
            sql("insert into tavro.t_prep (v) values ('x')");
            t.commit();
        },
        DbError);
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(scalar("select string_agg(v::text, ',' order by v) from tavro.t_prep"), "1,2,3,4");

    // A borrowed handle shares the session: its statements join the
    // transaction begun on the other.
    {
        // The transaction is begun on conn but its first statement goes through the borrowed
        // handle. That statement must carry the waiting BEGIN, or row 6 would be committed by
        // itself and survive the rollback.
        Connection outro = Connection::borrow(conn.raw());
        Transaction t(conn);
        outro.exec(insere, {{"v", 6}});
        EXPECT_TRUE(conn.inTransaction());
    }  // rolled back
    EXPECT_EQ(scalar("select count(*) from tavro.t_prep where v = 6"), "0");

    // The session forgets its statements, or a table changes shape: the
    // statement is prepared again and runs.
    const char* le = "select * from tavro.t_prep where v = :v";
    // Run twice so that the statement is already prepared when the server drops it.
    sql(le, {{"v", 1}});
    sql(le, {{"v", 1}});
    sql("DEALLOCATE ALL");
    EXPECT_EQ(sql(le, {{"v", 2}}).rows(), 1);
    // A prepared "select *" whose result gains a column is refused by the server, so the old
    // statement cannot be reused; three columns prove it was prepared anew.
    sql("alter table tavro.t_prep add column z int");
    EXPECT_EQ(sql(le, {{"v", 3}}).columns(), 3);
}

}  // namespace
