// The screens' connection when the server ends it (a terminated backend, a
// restart): the next statement outside a transaction runs on a connection
// opened again with the host's session redone; a transaction cut off is never
// finished in autocommit, and nothing that may have been committed is re-run.
#include <gtest/gtest.h>

#include "session/Database.h"
#include "support/DbTest.h"

using namespace doca;

namespace {

// Puts the screens' database on a separate connection that tests can kill, while the fixture's
// conn stays alive to do the killing and the setup. Waits between tries are recorded instead of
// slept.
class Reconexao : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The host's session on a connection the test can end.
        host = pq::Connection::adopt(db->connect());
        // Each setting differs from what a plain new connection is expected to have, so a session
        // that was not redone shows up in sessao().
        host.execScript(
            "SET search_path = tavro_ven, tavro, public; SET TIME ZONE 'America/Sao_Paulo'; "
            "CALL tavro.set_nls_parameters(); CALL tavro.pkg_tavro__set_empresa(2); "
            "CALL tavro.pkg_tavro__set_programa('DEVOLUCAOENTRADAFISICA'); SET ROLE tavro_user");
        dm->Database1.AttachHandle(host.raw());
        dm->Database1.Reconnect.Wait = [this](int ms) { esperas << ms; };
        // Kills the backend that runs it the first time only: a statement
        // sent again on the new connection would then go through.
        sql("CREATE SEQUENCE public.vez");
        // Terminating a backend only signals it, so the sleep keeps the statement in flight until
        // the signal takes effect. Sequence values are not rolled back: the first run draws 1 and
        // dies, and a repeated one would draw 2 and write its row.
        sql("CREATE FUNCTION public.mata() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS "
            "$$ BEGIN IF nextval('public.vez') = 1 THEN PERFORM "
            "pg_terminate_backend(pg_backend_pid()); "
            "PERFORM pg_sleep(5); END IF; RETURN NEW; END $$");
        sql("CREATE FUNCTION public.mata_leitura() RETURNS int LANGUAGE plpgsql SECURITY DEFINER "
            "AS "
            "$$ BEGIN IF nextval('public.vez') = 1 THEN PERFORM "
            "pg_terminate_backend(pg_backend_pid()); "
            "PERFORM pg_sleep(5); END IF; RETURN 1; END $$");
        sql("CREATE TABLE public.gravado (n int)");
        sql("CREATE TABLE public.no_commit (n int)");
        sql("CREATE TRIGGER mata BEFORE INSERT ON public.gravado FOR EACH ROW EXECUTE FUNCTION "
            "public.mata()");
        // A deferred constraint trigger runs at commit, so here the connection is cut during
        // COMMIT and not during the INSERT.
        sql("CREATE CONSTRAINT TRIGGER mata AFTER INSERT ON public.no_commit DEFERRABLE "
            "INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION public.mata()");
        sql("GRANT ALL ON public.gravado, public.no_commit TO tavro_user; "
            "GRANT ALL ON SEQUENCE public.vez TO tavro_user");
    }
    void TearDown() override {
        // A test that stopped halfway may have left connections refused; they are allowed again
        // before the common cleanup.
        test::allowConnections(*db, true);
        // The database goes back to the fixture's connection, so it no longer points at the host's
        // or at one it opened itself.
        dm->Database1.AttachHandle(conn.raw());
        DbTest::TearDown();
    }
    pq::Connection& tela() { return dm->Database1.Connection(); }
    // The process id is read at each call because the handle changes after a reconnection.
    void mata() { test::killBackend(conn.raw(), PQbackendPID(dm->Database1.Handle())); }
    // Joins everything the reconnection has to restore into one text, so a single comparison
    // covers it all.
    QString sessao() {
        return tela()
            .exec(
                "SELECT concat_ws('|', current_setting('search_path'), "
                "current_setting('TimeZone'), current_setting('DateStyle'), "
                "tavro.pkg_tavro__get_empresa(), tavro.pkg_tavro__get_programa(), current_user)")
            .text(0, 0);
    }
    // Hides the fixture's sql() and runs on conn, which is never the connection being killed.
    void sql(const std::string& s) { conn.execScript(s); }

    pq::Connection host;
    QList<int> esperas;
};

TEST_F(Reconexao, TheNextStatementRunsOnANewConnectionWithTheHostsSession) {
    const QString antes = sessao();
    EXPECT_EQ(antes,
              "tavro_ven, tavro, public|America/Sao_Paulo|ISO, DMY|2|DEVOLUCAOENTRADAFISICA|"
              "tavro_user");
    int avisos = 0;
    dm->Database1.AddReconnectListener([&] { ++avisos; });
    const int pid = PQbackendPID(dm->Database1.Handle());
    // The second round kills the connection opened by the first, so the session must also be
    // restorable from a connection that was itself a replacement. The listener is told once per
    // round.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        mata();
        EXPECT_EQ(sessao(), antes);
        EXPECT_EQ(avisos, vez);
    }
    EXPECT_NE(PQbackendPID(dm->Database1.Handle()), pid);
    EXPECT_NE(dm->Database1.Handle(), host.raw());  // our own; the host's is left to the host
    // The first try succeeds in both rounds, and no wait comes before a first try.
    EXPECT_TRUE(esperas.isEmpty());
}

TEST_F(Reconexao, ATransactionCutOffIsNeverFinishedInAutocommit) {
    auto& c = tela();
    try {
        pq::inTransaction(c, [&] {
            c.exec("INSERT INTO public.no_commit VALUES (1)");
            // The cut falls between two statements, so the client may learn of it only when it
            // sends the next one. Reopening there would let row 2 run outside the transaction,
            // with row 1 already lost.
            mata();
            c.exec("INSERT INTO public.no_commit VALUES (2)");  // must not run on a new connection
            pq::inTransaction(c, [&] { c.exec("INSERT INTO public.no_commit VALUES (3)"); });
        });
        ADD_FAILURE() << "the transaction went on";
    } catch (const pq::DbError& e) {
        EXPECT_TRUE(e.connectionLost()) << e.what();
        // COMMIT was never sent, so it is certain that nothing was kept.
        EXPECT_EQ(e.committed(), pq::Committed::No);
    }
    EXPECT_EQ(tela().exec("SELECT count(*) FROM public.no_commit").text(0, 0), "0");
}

TEST_F(Reconexao, AStatementCutOffInFlightIsNotSentAgainAndTellsWhatIsKnown) {
    // What can be known depends on where the cut falls. A read, or a write inside an unfinished
    // transaction, surely kept nothing. An autocommit write or a COMMIT may have taken effect
    // before the answer was lost, so the result is Unknown even though the tables turn out empty
    // here.
    const struct {
        const char* caso;
        std::function<void(pq::Connection&)> faz;
        pq::Committed gravado;
        const char* linhas;  // rows afterwards: a statement sent again would add one
    } casos[] = {
        {"a read", [](pq::Connection& c) { c.exec("SELECT public.mata_leitura()"); },
         pq::Committed::No, "0"},
        {"a write in autocommit",
         [](pq::Connection& c) { c.exec("INSERT INTO public.gravado VALUES (1)"); },
         pq::Committed::Unknown, "0"},
        {"a write in a transaction",
         [](pq::Connection& c) {
             pq::inTransaction(c, [&] { c.exec("INSERT INTO public.gravado VALUES (1)"); });
         },
         pq::Committed::No, "0"},
        {"the commit",
         [](pq::Connection& c) {
             pq::inTransaction(c, [&] { c.exec("INSERT INTO public.no_commit VALUES (1)"); });
         },
         pq::Committed::Unknown, "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The next nextval must return 1 again; without the reset the second case would draw 2 and
        // nothing would be cut.
        sql("SELECT setval('public.vez', 1, false)");
        try {
            c.faz(tela());
            ADD_FAILURE() << "no error";
        } catch (const pq::DbError& e) {
            EXPECT_TRUE(e.connectionLost()) << e.what();
            EXPECT_EQ(e.committed(), c.gravado);
            EXPECT_FALSE(MensagemConexaoPerdida(e).isEmpty());
        }
        EXPECT_EQ(tela()
                      .exec("SELECT (SELECT count(*) FROM public.gravado) + (SELECT count(*) FROM "
                            "public.no_commit)")
                      .text(0, 0),
                  c.linhas);
    }
}

TEST_F(Reconexao, AServerThatStaysAwayIsToldAfterTheTriesAndTheNextOneWorks) {
    // New connections are refused before the kill, so no try can slip in between.
    test::allowConnections(*db, false);
    mata();
    try {
        tela().exec("SELECT 1");
        ADD_FAILURE() << "no error";
    } catch (const pq::DbError& e) {
        EXPECT_TRUE(e.connectionLost());
        EXPECT_EQ(MensagemConexaoPerdida(e),
                  "Não foi possível restabelecer a conexão com o banco de dados após 4 "
                  "tentativas. Nada foi gravado. Verifique a rede e o servidor e tente novamente.");
    }
    // Four tries have three waits between them, each twice the one before.
    EXPECT_EQ(esperas, (QList<int>{250, 500, 1000}));
    test::allowConnections(*db, true);
    EXPECT_EQ(sessao(),
              "tavro_ven, tavro, public|America/Sao_Paulo|ISO, DMY|2|"
              "DEVOLUCAOENTRADAFISICA|tavro_user");
}

}  // namespace
