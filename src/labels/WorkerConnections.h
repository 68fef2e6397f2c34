// Database connections kept for the label workers between labels: opening
// one (a new server process and the session set-up) costs more than
// printing the label. Each connection is on loan to one worker at a time
// and is never the screens' one.
#pragma once

#include <QStringList>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "session/Database.h"
#include "session/pq.h"

namespace doca {

class WorkerConnectionPool {
public:
    // Idle connections kept per set of parameters; more are closed.
    static constexpr int kMaxIdle = 4;

    // The process's pool. Its idle connections are closed when the database
    // they were opened for is closed or destroyed (LibExit frees the data
    // module) and at process exit.
    static WorkerConnectionPool& Instance();

    // An idle connection opened from the same parameters, alive and outside
    // any transaction, else a new one. Any thread; throws pq::DbError.
    pq::Connection Acquire(const ConnectionParams& params);
    // Takes back a connection from Acquire (on the thread that used it).
    // An open transaction is rolled back and the session set back to a new
    // connection's state; a broken one, one whose database was closed while
    // it was on loan, or one past the bound is closed instead.
    void Release(const ConnectionParams& params, pq::Connection conn);

    // Closes the idle connections of these parameters; those on loan are
    // closed when they come back.
    void Close(const QStringList& params);
    void CloseAll();
    int IdleCount(const QStringList& params);

private:
    WorkerConnectionPool() = default;

    struct Entry {
        std::vector<pq::Connection> idle;
        // Raised by Close: a loan from an earlier generation is not kept.
        quint64 generation = 0;
        std::map<PGconn*, quint64> onLoan;
    };
    std::mutex mutex_;
    std::map<QStringList, Entry> entries_;
};

}  // namespace doca
