/*
 * Creates a throwaway database for each TestDb object and drops it again, with small libpq helpers
 * for raw SQL. Creating and dropping go through a short-lived admin connection to the postgres
 * database, because a session cannot drop the database it is connected to. Failures surface as
 * std::runtime_error, except in the destructor.
 */
#include "support/TestDb.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

namespace doca::test {

namespace {
std::string env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return v && *v ? v : fallback;
}

PGconn* open(const std::string& conninfo) {
    PGconn* c = PQconnectdb(conninfo.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish frees it.
        std::string msg = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("test database: " + msg +
                                 " (run the tests through scripts/test, which starts the cluster)");
    }
    return c;
}

std::string adminInfo() {
    return "host=" + TestDb::host() + " port=" + TestDb::port() +
           " user=" + env("DOCA_PGUSER", "postgres") + " dbname=postgres";
}
}  // namespace

std::string TestDb::host() {
    return env("DOCA_PGHOST", "/tmp");
}
std::string TestDb::port() {
    return env("DOCA_PGPORT", "5432");
}

TestDb::TestDb() {
    static std::atomic<int> counter{0};
    // The process id keeps parallel test runs apart and the counter the databases within one:
    // process 4711 makes t_4711_1, then t_4711_2.
    name_ = "t_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
    PGconn* admin = open(adminInfo());
    try {
        // The server refuses to clone a template that other sessions are connected to.
        execRaw(admin, "CREATE DATABASE " + name_ + " TEMPLATE " +
                           env("DOCA_PGTEMPLATE", "doca_tpl") + " STRATEGY FILE_COPY");
    } catch (...) {
        PQfinish(admin);
        throw;
    }
    PQfinish(admin);
}

TestDb::~TestDb() {
    try {
        PGconn* admin = open(adminInfo());
        // FORCE ends sessions still connected, which would otherwise block the drop. The catch
        // below keeps a failure from leaving the destructor.
        execRaw(admin, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        PQfinish(admin);
    } catch (...) {
    }
}

std::string TestDb::conninfo(const std::string& user) const {
    return "host=" + host() + " port=" + port() + " user=" + user + " dbname=" + name_;
}

PGconn* TestDb::connect(const std::string& user) const {
    return open(conninfo(user));
}

void execRaw(PGconn* conn, const std::string& sql) {
    PGresult* r = PQexec(conn, sql.c_str());
    const auto st = PQresultStatus(r);
    PQclear(r);
    // Both statuses are success: a command without rows, or a query that returned some or none.
    // The error text is the connection's, so it outlives the cleared result.
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
        throw std::runtime_error("SQL failed: " + sql + ": " + PQerrorMessage(conn));
}

std::string queryValue(PGconn* conn, const std::string& sql) {
    PGresult* r = PQexec(conn, sql.c_str());
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::string msg = PQerrorMessage(conn);
        PQclear(r);
        throw std::runtime_error("SQL failed: " + sql + ": " + msg);
    }
    std::string v = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return v;
}

void allowConnections(const TestDb& db, bool allow) {
    // libpq takes the last value of a repeated keyword, so this dbname replaces the test
    // database's. A failed connection shows up in execRaw, whose statement then fails.
    PGconn* c = PQconnectdb((db.conninfo() + " dbname=postgres").c_str());
    try {
        execRaw(c, "ALTER DATABASE " + db.name() + " WITH ALLOW_CONNECTIONS " +
                       (allow ? "true" : "false"));
    } catch (...) {
        PQfinish(c);
        throw;
    }
    PQfinish(c);
}

void killBackend(PGconn* conn, int pid) {
    const std::string sql = "select pg_terminate_backend(" + std::to_string(pid) + ", 5000)";
    // The server waits up to 5000 ms for the process to end and answers t only when it has gone.
    if (queryValue(conn, sql) != "t")
        throw std::runtime_error("backend " + std::to_string(pid) + " still alive after 5 s");
}

}  // namespace doca::test
