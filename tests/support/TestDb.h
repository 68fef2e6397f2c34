// A database of its own for each test, cloned from the template that
// scripts/db loads (schema and demo data). Dropped when the test ends.
#pragma once

#include <libpq-fe.h>

#include <string>

namespace doca::test {

class TestDb {
public:
    TestDb();
    ~TestDb();
    TestDb(const TestDb&) = delete;
    TestDb& operator=(const TestDb&) = delete;

    const std::string& name() const { return name_; }
    // libpq connection string for this database.
    std::string conninfo(const std::string& user = "postgres") const;
    // A new connection of the caller's (PQfinish it).
    PGconn* connect(const std::string& user = "postgres") const;

    static std::string host();
    static std::string port();

private:
    std::string name_;
};

// Runs SQL on a raw connection; throws std::runtime_error on failure.
void execRaw(PGconn* conn, const std::string& sql);
std::string queryValue(PGconn* conn,
                       const std::string& sql);  // first column of first row, "" for none

// Lets the database accept new connections or refuses them all (a server
// that stays away), from a connection to another database.
void allowConnections(const TestDb& db, bool allow);

// Terminates the server process pid from conn (another connection) and
// waits until it is gone, so that the next statement on the killed
// connection fails. Throws when it is still alive after 5 s.
void killBackend(PGconn* conn, int pid);

}  // namespace doca::test
