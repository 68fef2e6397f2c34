/*
 * Tests the session helpers the screens share: workstation and user names, text conversion,
 * sequences, lookups, IN-clause rows, the label log, integration calls and session parameters. The
 * pure functions run as plain tests; the rest use the fixture, whose conn and dm->Database1 serve
 * the same database. Several tests swap the attached handle, kill its backend or drop a table, and
 * check the outcome with separate queries. Names and values containing quotes or extra SQL are
 * passed on purpose and must be treated as plain data.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <QSysInfo>

#include "core/Error.h"
#include "plugin/Library.h"
#include "session/U_TAVRO.h"
#include "support/DbTest.h"

using doca::pq::DbError;

namespace {

class TavroTest : public doca::test::DbTest {};

TEST(RetornaEstacao, FallsBackToTheComputerName) {
    // The fallback is cut to 15 characters and upper-cased, so a long host name does not fail the
    // comparison.
    const QString computer = QSysInfo::machineHostName().left(15).toUpper();
    const struct {
        const char* client;
        QString expected;
    } cases[] = {
        {"", computer},
        {"ab", computer},
        {"  Console  ", computer},
        {"MS Sans Serif", computer},
        {"doca?1", computer},
        {"term\xc3\xbf"
         "x",
         computer},  // contains character 255
        {"doca01", "DOCA01"},
        {" doca01 ", " DOCA01 "},  // a used name keeps its blanks
    };
    // The name is read from the environment at each call, so changing the variable is enough to
    // switch cases.
    for (const auto& c : cases) {
        qputenv("ClientName", c.client);
        EXPECT_EQ(RetornaEstacao(), c.expected) << c.client;
    }
    // The variable belongs to the whole process and would otherwise reach later tests.
    qunsetenv("ClientName");
}

TEST(SubstituiTexto, NeverSearchesWhatItProduced) {
    // The first two letters become "a" and the search goes on after them, leaving "aa"; searching
    // the result again would shrink it to "a".
    EXPECT_EQ(SubstituiTexto("aaa", "aa", "a"), "aa");
    EXPECT_EQ(SubstituiTexto("abcabc", "b", "bb"), "abbcabbc");
    // An empty search text matches nothing and the input comes back unchanged.
    EXPECT_EQ(SubstituiTexto("abc", "", "x"), "abc");
    EXPECT_EQ(SubstituiTexto("ABC", "b", "x"), "ABC");  // case-sensitive
    QStringList lines{"select 1", "/* Clausula WHERE */", "x"};
    // Changes the list in place, and the other lines keep their text and position.
    SubstituiTextoSQL(lines, "/* Clausula WHERE */", "where a = 1");
    EXPECT_EQ(lines, (QStringList{"select 1", "where a = 1", "x"}));
}

TEST(ConverteHexParaTexto, ReadsUtf16LittleEndian) {
    // Each character takes two bytes with the low one first: 41 00 is A and 42 00 is B.
    EXPECT_EQ(ConverteHexParaTexto("41004200"), "AB");
    EXPECT_EQ(ConverteHexParaTexto("4"), "");
    EXPECT_EQ(ConverteHexParaTexto("410042"), "A");         // odd last byte dropped
    // Eight digits announce two characters. The first converts, "zz" is not hexadecimal, and the
    // second position stays in the result.
    EXPECT_EQ(ConverteHexParaTexto("4100zz00").size(), 2);  // conversion stops, length kept
    EXPECT_EQ(ConverteHexParaTexto("4100zz00").at(0), QChar('A'));
}

TEST(RelogioServidor, ThreeHoursEitherWayStillOpens) {
    const QDateTime local(QDate(2026, 12, 15), QTime(12, 0, 0));
    // The limit is inclusive: 10800 seconds are exactly three hours and still pass, while one
    // second more in either direction diverges.
    const struct {
        qint64 serverOffset;
        bool diverges;
    } cases[] = {{0, false}, {10800, false}, {-10800, false}, {10801, true}, {-10801, true}};
    for (const auto& c : cases)
        EXPECT_EQ(RelogioServidorDivergente(local.addSecs(c.serverOffset), local), c.diverges)
            << c.serverOffset;
}

TEST(LanguageFromParams, MissingOrNotANumberIsPortuguese) {
    EXPECT_EQ(doca::plugin::LanguageFromParams("USER NAME=x\r\nLANGUAGE=3"), 3);
    EXPECT_EQ(doca::plugin::LanguageFromParams("LANGUAGE=abc"), 1);
    EXPECT_EQ(doca::plugin::LanguageFromParams("LANGUAGE="), 1);
    EXPECT_EQ(doca::plugin::LanguageFromParams(""), 1);
}

TEST_F(TavroTest, SessionAndCompany) {
    EXPECT_EQ(RetornaEmpresa().toInt(), 1);
    EXPECT_EQ(RetornaUsuario(), "postgres");
    // A full day of tolerance leaves room for differing time zones and still catches a meaningless
    // date.
    EXPECT_LE(qAbs(DataHoraServidor().secsTo(QDateTime::currentDateTime())), 24 * 3600);
    EXPECT_EQ(RetornaNomeEmpresa(1), "FRIGORÍFICO VALE VERDE LTDA");
    EXPECT_EQ(RetornaNomeEmpresa(77), "");
    conn.reset();  // "<Todas>" never touches the database
    EXPECT_EQ(RetornaNomeEmpresa(0), "<Todas>");
    EXPECT_EQ(RetornaNomeEmpresa(-1), "<Todas>");
}

TEST_F(TavroTest, LogoIsTheCompanysBitmapOrNothing) {
    auto logo = RetornaLogotipoEmpresa();
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->size(), QSize(8, 4));
    // The logo follows the session's current company, so switching company is enough to change the
    // result.
    sql("CALL tavro.pkg_tavro__set_empresa(2)");  // no logo
    EXPECT_FALSE(RetornaLogotipoEmpresa().has_value());
    // The column now holds bytes that are no image; decoding fails and gives nothing instead of an
    // error.
    sql("update tavro_fis.empresa set logotipo = 'not a bitmap' where codigo_empresa = 1");
    sql("CALL tavro.pkg_tavro__set_empresa(1)");
    EXPECT_FALSE(RetornaLogotipoEmpresa().has_value());
    sql("drop table tavro_fis.empresa cascade");  // any error gives nothing
    EXPECT_FALSE(RetornaLogotipoEmpresa().has_value());
}

TEST_F(TavroTest, ProximoSequencialNamesAMissingSequence) {
    sql("create sequence tavro_ven.sq_teste start 7");
    // Blanks around the name are ignored, and the first call returns the sequence's start value.
    EXPECT_EQ(ProximoSequencial(" tavro_ven.sq_teste "), 7.0);
    // Upper case reaches the same sequence, which therefore goes on to 8.
    EXPECT_EQ(ProximoSequencial("TAVRO_VEN.SQ_TESTE"), 8.0);
    // The second name closes a quote and adds a DROP. It must be reported as a missing sequence
    // like the first, with the name unchanged in the message.
    for (const char* name : {"tavro_ven.sq_nao_existe", "x'); drop table tavro.clausula_in; --"}) {
        SCOPED_TRACE(name);
        try {
            ProximoSequencial(name);
            ADD_FAILURE() << name;
        } catch (const doca::Error& e) {
            EXPECT_EQ(e.message(), QString("Sequence %1 não existe!").arg(name));
        }
    }
    // The query would itself fail if the table had been dropped.
    EXPECT_EQ(scalar("select count(*) from tavro.clausula_in"), "0");
}

TEST_F(TavroTest, ProximoSequencialReportsALostConnection) {
    // The server stays away: the connection cannot be opened again.
    dm->Database1.Reconnect.Wait = [](int) {};
    // The second connection has to be opened before new ones are refused; it is what ends the
    // backend of conn.
    PGconn* other = db->connect();
    doca::test::allowConnections(*db, false);
    doca::test::killBackend(other, PQbackendPID(conn.raw()));
    PQfinish(other);
    try {
        ProximoSequencial("tavro.sq_log_leitura_etiqueta");
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        // A lost connection must arrive as such and not as the message about a missing sequence.
        EXPECT_TRUE(e.connectionLost()) << e.what();
    }
    // Back again: the next one works on a new connection.
    doca::test::allowConnections(*db, true);
    EXPECT_GT(ProximoSequencial("tavro.sq_log_leitura_etiqueta"), 0.0);
}

TEST_F(TavroTest, BuscaValorAndConfiguracao) {
    // The arguments are table, wanted column, key column, extra condition and key value; an empty
    // condition adds nothing.
    EXPECT_EQ(BuscaValor("TAVRO_FIS.EMPRESA", "NOME_FANTASIA", "CODIGO_EMPRESA", "", 2).toString(),
              "Vale Verde Sul");
    EXPECT_TRUE(BuscaValor("TAVRO_FIS.EMPRESA", "NOME_FANTASIA", "CODIGO_EMPRESA", "", 9).isNull());
    // Company 2 exists but has no logo, so the extra condition filters out its row and the result
    // is null.
    EXPECT_TRUE(BuscaValor("TAVRO_FIS.EMPRESA", "NOME_FANTASIA", "CODIGO_EMPRESA",
                           "LOGOTIPO IS NOT NULL", 2)
                    .isNull());
    // Several rows: the first one's value.
    EXPECT_EQ(
        BuscaValor("(select 1 k, 'a' v union all select 1, 'b') x", "V", "K", "", 1).toString(),
        "a");
    // The quote stays inside the value, so no company matches; pasted into the SQL it would have
    // matched every row.
    EXPECT_EQ(BuscaValor("TAVRO_FIS.EMPRESA", "CODIGO_EMPRESA", "RAZAO_SOCIAL", "",
                         QString("x' or '1'='1"))
                  .isNull(),
              true);
    EXPECT_EQ(BuscaConfiguracao("GERAR_ESTOQUE_ABATE").toString(), "A");
    sql("delete from tavro.config_tavro");
    EXPECT_TRUE(BuscaConfiguracao("GERAR_ESTOQUE_ABATE").isNull());
}

// Numbers, dates and texts each go to their own column and leave the other two null, under a key
// that groups one list.
TEST_F(TavroTest, InsereClausulaInChoosesTheColumnByType) {
    LimpaClausulaIn(5);
    InsereClausulaIn(5, 12);
    InsereClausulaIn(5, 1.5);
    InsereClausulaIn(5, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    InsereClausulaIn(5, QString("O'Neil"));
    // Ascending order puts nulls last in PostgreSQL: first the numbers, 1.5 before 12, then the
    // date row, and last the text row, which has neither.
    EXPECT_EQ(
        scalar(
            "select string_agg(coalesce(numero::text,'-') || '|' || coalesce(data::text,'-') || "
            "'|' || "
            "coalesce(caracter,'-'), ';' order by numero, data, caracter) from tavro.clausula_in "
            "where chave = 5"),
        "1.5|-|-;12|-|-;-|2026-01-02 03:04:05|-;-|-|O'Neil");
    // A boolean, a 64-bit integer and a list are refused although the first two could pass for
    // numbers; a caller holding a qlonglong must convert it first.
    for (const QVariant& bad :
         {QVariant(true), QVariant(qlonglong(1)), QVariant(QStringList{"x"})}) {
        SCOPED_TRACE(bad.typeName());
        try {
            InsereClausulaIn(6, bad);
            ADD_FAILURE() << bad.typeName();
        } catch (const doca::Error& e) {
            EXPECT_EQ(e.message(), "Tipo de dado inválido!");
        }
    }
    EXPECT_EQ(scalar("select count(*) from tavro.clausula_in where chave = 6"), "0");
    LimpaClausulaIn(5);
    EXPECT_EQ(scalar("select count(*) from tavro.clausula_in"), "0");
}

TEST_F(TavroTest, LabelLogNeverCommitsTheCallersTransaction) {
    GravaLogLeituraEtiqueta("42", "0001234", "DOCA01", TLogEtiquetaProcesso::DEVOLUCAO);
    EXPECT_EQ(
        scalar(
            "select usuario || '|' || terminal || '|' || codbar || '|' || chave || '|' || processo "
            "from tavro.log_leitura_etiqueta"),
        "postgres|DOCA01|0001234|42|DEVOLUCAO");
    sql("create table tavro.t_pendente (v int)");
    sql("BEGIN");
    sql("insert into tavro.t_pendente values (1)");
    // Written while the caller's transaction is open, the log row must neither end that
    // transaction nor depend on it. After the ROLLBACK the caller's row is gone and both log rows
    // remain.
    GravaLogLeituraEtiqueta("43", "0005678", "DOCA01", TLogEtiquetaProcesso::RECEPCAO);
    EXPECT_TRUE(conn.inTransaction());
    sql("ROLLBACK");
    EXPECT_EQ(scalar("select count(*) from tavro.t_pendente"),
              "0");  // the caller's work was not committed
    EXPECT_EQ(scalar("select count(*) from tavro.log_leitura_etiqueta"),
              "2");  // the log row stayed
}

TEST_F(TavroTest, IntegrationResources) {
    // With no integration registered, the check is false and running a resource returns false with
    // a dialog instead of throwing.
    EXPECT_FALSE(IntegracaoProtheusAtiva());
    EXPECT_FALSE(
        ExecutaRecursoIntegracao(TRecursoIntegracaoProtheus::riDEVOLUCAOFISICA, "1", 0, ""));
    EXPECT_EQ(
        dialogs->lastText(),
        "Recurso (DEVOLUCAOFISICA) não lozalizado no Console de Integração. Por favor verifique.");

    // The procedure only records its arguments, so the test can see exactly what each call passed.
    sql("create table tavro_mat.t_chamadas (chave text, operacao text, complemento text)");
    sql("create procedure tavro_mat.pkg_protheus__recebe(p_chave varchar, p_op varchar, p_comp "
        "varchar default null) "
        "language sql as $$ insert into tavro_mat.t_chamadas values (p_chave, p_op, p_comp) $$");
    sql("insert into tavro_mat.integracao_api (id_integracao_api, nome, url) values (1, 'ERP "
        "Protheus', "
        "'https://erp.example/api')");
    // Resource 1 names its procedure in upper case with a dot between package and routine, which
    // must lead to the same pkg_protheus__recebe that resource 2 names directly. Resource 3 holds
    // text that is no procedure name.
    sql("insert into tavro_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, "
        "nome_recurso, "
        "stored_procedure) values (1, 1, 'DEVOLUCAOFISICA', 'TAVRO_MAT.PKG_PROTHEUS.RECEBE'), "
        "(2, 1, 'RECLASSIFICACAO', 'tavro_mat.pkg_protheus__recebe'), (3, 1, 'ABATE', 'x; drop "
        "table y')");
    EXPECT_TRUE(IntegracaoProtheusAtiva());
    // API and resource names are matched in any letter case, and "protheus" finds the API
    // registered as "ERP Protheus".
    EXPECT_TRUE(ExisteRecursoIntegracao("protheus", "devolucaofisica"));
    EXPECT_FALSE(ExisteRecursoIntegracao("outro", "DEVOLUCAOFISICA"));

    EXPECT_TRUE(ExecutaRecursoIntegracao(TRecursoIntegracaoProtheus::riDEVOLUCAOFISICA, "7'; --", 2,
                                         "ignored"));
    EXPECT_TRUE(
        ExecutaRecursoIntegracao(TRecursoIntegracaoProtheus::riRECLASSIFICACAO, "8", 1, "comp"));
    EXPECT_TRUE(
        ExecutaRecursoIntegracao(TRecursoIntegracaoProtheus::riDEVOLUCAOFISICA, "9", 5, ""));
    // Operation 2 arrives as D, 1 as U and the unknown 5 as an empty text; a null there would make
    // the whole entry null and string_agg would skip it. The dash marks a null complement: the one
    // given to the first call was not passed on, while "comp" was.
    EXPECT_EQ(
        scalar(
            "select string_agg(chave || '|' || operacao || '|' || coalesce(complemento, '-'), ';' "
            "order by chave) from tavro_mat.t_chamadas"),
        "7'; --|D|-;8|U|comp;9||-");
    dialogs->clear();
    // The unusable procedure name ends in false and a single dialog.
    EXPECT_FALSE(ExecutaRecursoIntegracao(TRecursoIntegracaoProtheus::riABATE, "1", 0, ""));
    EXPECT_EQ(dialogs->seen().size(), 1u);
}

TEST_F(TavroTest, LayoutUseDateOnTheGivenAlias) {
    sql("insert into tavro_ven.layout_exp (id_layout_exp, descricao) values (3, 'Caixa')");
    AtualizaDataUtilizacaoLayout("DATA_BASE", 3);
    EXPECT_EQ(scalar("select count(*) from tavro_ven.layout_exp where data_utilizacao is not null"),
              "1");
}

TEST_F(TavroTest, SessionRowsAreConsumed) {
    sql("insert into tavro.tavro_session (name, c_value, n_value) values "
        "('*BDE*USER NAME', 'operador', 2), ('*BDE*SERVER NAME', 'dbname=x', 1), ('*BDE*PASSWORD', "
        "NULL, 3), "
        "('OTHER', 'kept', 4)");
    // The rows come in n_value order, not in the order inserted, without the "*BDE*" prefix. A
    // null value gives an empty text after the equals sign, and no line break follows the last
    // entry.
    EXPECT_EQ(CarregaParametrosSessao(), "SERVER NAME=dbname=x\r\nUSER NAME=operador\r\nPASSWORD=");
    // The first call deleted what it read, so the parameters can be taken only once. The row
    // without the prefix is not touched.
    EXPECT_EQ(CarregaParametrosSessao(), "");
    EXPECT_EQ(scalar("select string_agg(name, ',') from tavro.tavro_session"), "OTHER");
    // Another session's rows are neither read nor deleted.
    PGconn* other = db->connect();
    doca::test::execRaw(
        other,
        "insert into tavro.tavro_session (name, c_value, n_value) values ('*BDE*X', 'y', 1)");
    EXPECT_EQ(CarregaParametrosSessao(), "");
    // Counted through the other connection, because each session sees only its own rows.
    EXPECT_EQ(doca::test::queryValue(other, "select count(*) from tavro.tavro_session"), "1");
    PQfinish(other);
}

TEST_F(TavroTest, SessionRowsAreDeletedEvenWhenReadingFails) {
    // Roles belong to the whole server and not to one database, so the process id keeps parallel
    // runs from colliding.
    const std::string role = "t_limitado_" + std::to_string(getpid());
    auto run = [&](const std::string& s) { sql(s); };
    run("create role " + role + " login");
    run("grant usage on schema tavro to " + role);
    // Only the name column is readable: reading whole rows fails, while deleting them is still
    // permitted.
    run("grant select (name), insert, delete on tavro.tavro_session to " + role);
    run("grant select, insert, delete on tavro.tavro_session_data to " + role);
    doca::pq::Connection limited = doca::pq::Connection::adopt(db->connect(role));
    limited.exec(
        "insert into tavro.tavro_session (name, c_value, n_value) values ('*BDE*PASSWORD', "
        "'segredo', 1)");
    dm->Database1.AttachHandle(limited.raw());
    EXPECT_THROW(CarregaParametrosSessao(), DbError);  // select * needs c_value
    // Looks at the underlying table, since conn would not see the limited session's rows through
    // tavro_session.
    EXPECT_EQ(scalar("select count(*) from tavro.tavro_session_data"), "0");
    // The shared database lets go of the limited handle before that connection is closed.
    dm->Database1.AttachHandle(conn.raw());
    limited.reset();
    // A role that still holds grants cannot be dropped, so they are removed first.
    run("drop owned by " + role);
    run("drop role " + role);
}

// A connection opened from Params must end up with the same company, role and date style the
// screens rely on. A company that is missing or not a number falls back to 1.
TEST_F(TavroTest, OwnConnectionRunsTheAfterConnectStatements) {
    for (const auto& [company, expected] :
         {std::pair{"2", "2"}, std::pair{"abc", "1"}, std::pair{"", "1"}}) {
        SCOPED_TRACE(std::string("DEFAULT COMPANY=") + company);
        dm->Database1.Params = {QString::fromStdString("SERVER NAME=" + db->conninfo("operador")),
                                "USER NAME=operador", QString("DEFAULT COMPANY=") + company};
        doca::pq::Connection own = dm->Database1.OpenNewConnection();
        auto r = own.exec(
            "select tavro.pkg_tavro__get_empresa(), current_user, current_setting('DateStyle')");
        EXPECT_EQ(r.text(0, 0), expected) << company;
        // The login is operador, so this role can only come from a statement run after connecting.
        EXPECT_EQ(r.text(0, 1), "tavro_user");
        EXPECT_EQ(r.text(0, 2), "ISO, DMY");
    }
}

}  // namespace
