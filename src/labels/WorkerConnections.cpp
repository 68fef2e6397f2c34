#include "labels/WorkerConnections.h"

#include <poll.h>

#include <cstdlib>

#include "session/PreparedStatements.h"

namespace doca {

namespace {

// An idle connection the server has ended (terminated, restarted) still
// reads CONNECTION_OK until libpq reads the closed socket. Nothing is due
// on an idle connection (no LISTEN survives the reset): anything to read
// there is the server's farewell, or close enough to drop it.
bool alive(PGconn* c) {
    if (PQstatus(c) != CONNECTION_OK || PQtransactionStatus(c) != PQTRANS_IDLE) return false;
    pollfd p{PQsocket(c), POLLIN, 0};
    return p.fd >= 0 && poll(&p, 1, 0) == 0;
}

void closeAtExit() {
    WorkerConnectionPool::Instance().CloseAll();
}

void databaseClosed(const QStringList& params) {
    WorkerConnectionPool::Instance().Close(params);
}

}  // namespace

WorkerConnectionPool& WorkerConnectionPool::Instance() {
    // Never destroyed: a worker may still hand a connection back while the
    // process exits; the idle ones are closed by the exit handler.
    static WorkerConnectionPool* pool = [] {
        auto* p = new WorkerConnectionPool;
        SetDatabaseClosedListener(&databaseClosed);
        std::atexit(&closeAtExit);
        return p;
    }();
    return *pool;
}

pq::Connection WorkerConnectionPool::Acquire(const ConnectionParams& params) {
    std::vector<pq::Connection> dead;
    {
        std::lock_guard lock(mutex_);
        Entry& e = entries_[params.Params];
        // The most recently used first: its server process is the warmest.
        while (!e.idle.empty()) {
            pq::Connection c = std::move(e.idle.back());
            e.idle.pop_back();
            if (alive(c.raw())) {
                e.onLoan[c.raw()] = e.generation;
                return c;
            }
            dead.push_back(std::move(c));
        }
    }
    dead.clear();  // closed outside the lock
    pq::Connection c = OpenConnection(params);
    std::lock_guard lock(mutex_);
    Entry& e = entries_[params.Params];
    e.onLoan[c.raw()] = e.generation;
    return c;
}

void WorkerConnectionPool::Release(const ConnectionParams& params, pq::Connection conn) {
    if (!conn.valid()) return;
    PGconn* raw = conn.raw();
    bool keep = conn.owned();
    {
        std::lock_guard lock(mutex_);
        Entry& e = entries_[params.Params];
        auto it = e.onLoan.find(raw);
        if (it == e.onLoan.end() || it->second != e.generation) keep = false;
        if (it != e.onLoan.end()) e.onLoan.erase(it);
    }
    // Reset here, by the worker that used it, so the next one starts at once.
    if (keep) try {
            const auto status = PQtransactionStatus(raw);
            if (PQstatus(raw) != CONNECTION_OK || status == PQTRANS_ACTIVE ||
                status == PQTRANS_UNKNOWN) {
                keep = false;
            } else {
                if (status != PQTRANS_IDLE) conn.execScript("ROLLBACK");
                // Settings, role, temporary tables and package state of the
                // label just made must not reach the next one.
                conn.execScript("DISCARD ALL");
                // That dropped the session's prepared statements too: the
                // next loan prepares its own instead of running ones the
                // server no longer has (which a transaction's first
                // statement could not recover from).
                pq::detail::forget(raw);
                if (params.AfterConnect) params.AfterConnect(conn, params.Params);
                keep = PQtransactionStatus(raw) == PQTRANS_IDLE;
            }
        } catch (...) {
            keep = false;
        }
    if (!keep) return;  // closed by conn's destructor
    std::lock_guard lock(mutex_);
    Entry& e = entries_[params.Params];
    if (int(e.idle.size()) < kMaxIdle) e.idle.push_back(std::move(conn));
}

void WorkerConnectionPool::Close(const QStringList& params) {
    std::vector<pq::Connection> closing;
    {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(params);
        if (it == entries_.end()) return;
        closing.swap(it->second.idle);
        ++it->second.generation;
    }
}

void WorkerConnectionPool::CloseAll() {
    std::vector<pq::Connection> closing;
    std::lock_guard lock(mutex_);
    for (auto& [key, e] : entries_) {
        for (auto& c : e.idle) closing.push_back(std::move(c));
        e.idle.clear();
        ++e.generation;
    }
}

int WorkerConnectionPool::IdleCount(const QStringList& params) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(params);
    return it == entries_.end() ? 0 : int(it->second.idle.size());
}

}  // namespace doca
