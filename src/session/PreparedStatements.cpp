#include "session/PreparedStatements.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace doca::pq::detail {

namespace {

// A text is prepared the second time it runs on a session: one-off texts
// (a filter typed once) stay unnamed. Past these bounds a session prepares
// or tracks nothing more and runs the rest unnamed, as before.
constexpr int kMaxPrepared = 512;
constexpr size_t kMaxTracked = 4096;

struct Entry {
    int uses = 0;
    bool prepared = false;
    std::string name;
};

struct Session {
    int pid = 0;  // the backend the statements were prepared on
    bool beginPending = false;
    int prepared = 0;
    std::unordered_map<std::string, Entry> texts;
};

std::mutex g_mutex;
// Nodes are stable: a session is only ever used by the thread that uses its
// handle, and only erased by it (forget).
std::unordered_map<PGconn*, std::unique_ptr<Session>> g_sessions;
std::atomic<unsigned long> g_names{0};

Session& sessionOf(PGconn* conn) {
    Session* s = nullptr;
    {
        std::lock_guard lock(g_mutex);
        auto& slot = g_sessions[conn];
        if (!slot) slot = std::make_unique<Session>();
        s = slot.get();
    }
    // Another backend behind the same handle (a reset) knows none of ours;
    // a BEGIN not yet sent still stands.
    const int pid = PQbackendPID(conn);
    if (pid != s->pid) {
        s->pid = pid;
        s->prepared = 0;
        s->texts.clear();
    }
    return *s;
}

std::string keyOf(const std::string& text, const Bound& b) {
    std::string key = text;
    key.push_back('\0');
    if (b.n > 0 && b.types)
        key.append(reinterpret_cast<const char*>(b.types), size_t(b.n) * sizeof(Oid));
    return key;
}

bool stateIs(const PGresult* r, const char* sqlstate) {
    const char* s = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return s && std::strcmp(s, sqlstate) == 0;
}

bool ok(const PGresult* r) {
    const auto st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
}

PGresult* failed(PGconn* conn) {
    // Carries no text of its own: the caller reads the connection's.
    return PQmakeEmptyPGresult(conn, PGRES_FATAL_ERROR);
}

// The first result of the command at hand, the rest of it read and dropped.
PGresult* nextCommand(PGconn* conn) {
    PGresult* first = PQgetResult(conn);
    if (!first) return nullptr;
    if (PQresultStatus(first) == PGRES_PIPELINE_SYNC) return first;
    while (PGresult* more = PQgetResult(conn)) PQclear(more);
    return first;
}

// BEGIN (when asked), PREPARE (when asked) and the statement in one round
// trip. Returns the first failure, else the statement's result.
PGresult* pipeline(PGconn* conn, bool begin, Entry* prepare, const Entry* prepared,
                   const std::string& text, const Bound& b) {
    if (!PQenterPipelineMode(conn)) return failed(conn);
    int sent = 0;
    bool good = true;
    if (begin) good = PQsendQueryParams(conn, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0);
    sent += good;
    if (good && prepare) {
        good = PQsendPrepare(conn, prepare->name.c_str(), text.c_str(), b.n, b.types);
        sent += good;
    }
    if (good) {
        const Entry* named = prepare ? prepare : prepared;
        good = named ? PQsendQueryPrepared(conn, named->name.c_str(), b.n, b.values, b.lengths,
                                           b.formats, 0)
                     : PQsendQueryParams(conn, text.c_str(), b.n, b.types, b.values, b.lengths,
                                         b.formats, 0);
        sent += good;
    }
    if (!PQpipelineSync(conn)) good = false;
    std::vector<PGresult*> results;
    if (good) {
        for (int i = 0; i < sent; ++i) {
            PGresult* r = nextCommand(conn);
            if (!r) break;
            results.push_back(r);
        }
        // The sync point.
        if (PGresult* r = PQgetResult(conn)) PQclear(r);
    }
    PQexitPipelineMode(conn);
    PGresult* answer = nullptr;
    size_t at = 0;
    if (begin && at < results.size()) {
        if (!ok(results[at])) answer = results[at];
        ++at;
    }
    if (prepare && at < results.size()) {
        if (ok(results[at]))
            prepare->prepared = true;
        else if (!answer)
            answer = results[at];
        ++at;
    }
    if (!answer && at < results.size()) answer = results[at];
    for (PGresult* r : results)
        if (r != answer) PQclear(r);
    if (prepare && !prepare->prepared) prepare->name.clear();
    return answer ? answer : failed(conn);
}

Recorder g_recorder;  // set by benchmarks only, before any statement runs

void record(PGconn* conn, const std::string& text, bool script, const Bound* b) {
    Recorded r;
    r.text = text;
    r.script = script;
    if (b)
        for (int i = 0; i < b->n; ++i) {
            r.types.push_back(b->types ? b->types[i] : 0);
            const int format = b->formats ? b->formats[i] : 0;
            r.formats.push_back(format);
            if (!b->values[i])
                r.values.emplace_back();
            else if (format == 1)
                r.values.emplace_back(std::string(b->values[i], size_t(b->lengths[i])));
            else
                r.values.emplace_back(std::string(b->values[i]));
        }
    g_recorder(conn, std::move(r));
}

}  // namespace

void setRecorder(Recorder recorder) {
    g_recorder = std::move(recorder);
}

PGresult* run(PGconn* conn, const std::string& text, const Bound& b, int& trips) {
    Session& s = sessionOf(conn);
    Entry* e = nullptr;
    const std::string key = keyOf(text, b);
    if (auto it = s.texts.find(key); it != s.texts.end())
        e = &it->second;
    else if (s.texts.size() < kMaxTracked)
        e = &s.texts.emplace(key, Entry{}).first->second;
    if (e) ++e->uses;
    const bool begin = std::exchange(s.beginPending, false);
    if (g_recorder) {
        if (begin) record(conn, "BEGIN", true, nullptr);
        record(conn, text, false, &b);
    }
    trips = 1;
    if (e && e->prepared) {
        if (begin) return pipeline(conn, true, nullptr, e, text, b);
        PGresult* r =
            PQexecPrepared(conn, e->name.c_str(), b.n, b.values, b.lengths, b.formats, 0);
        // The session lost it (DISCARD, DEALLOCATE) or a table it reads
        // changed shape: outside a transaction it is prepared again.
        const bool again = (stateIs(r, "26000") || stateIs(r, "0A000")) &&
                           PQtransactionStatus(conn) == PQTRANS_IDLE;
        if (!again) return r;
        const bool reshaped = stateIs(r, "0A000");
        PQclear(r);
        if (reshaped) {
            const std::string drop = "DEALLOCATE " + e->name;
            PQclear(PQexec(conn, drop.c_str()));
        }
        e->prepared = false;
        --s.prepared;
        ++trips;
    }
    Entry* prepare = nullptr;
    if (e && !e->prepared && e->uses >= 2 && s.prepared < kMaxPrepared) {
        prepare = e;
        prepare->name = "doca_" + std::to_string(++g_names);
    }
    if (!begin && !prepare)
        return PQexecParams(conn, text.c_str(), b.n, b.types, b.values, b.lengths, b.formats, 0);
    PGresult* r = pipeline(conn, begin, prepare, nullptr, text, b);
    if (prepare && prepare->prepared) ++s.prepared;
    return r;
}

PGresult* runScript(PGconn* conn, const std::string& sql, int& trips) {
    Session& s = sessionOf(conn);
    trips = 1;
    const bool begin = std::exchange(s.beginPending, false);
    if (g_recorder) {
        if (begin) record(conn, "BEGIN", true, nullptr);
        record(conn, sql, true, nullptr);
    }
    if (begin) return PQexec(conn, ("BEGIN;\n" + sql).c_str());
    return PQexec(conn, sql.c_str());
}

void beginLater(PGconn* conn) {
    sessionOf(conn).beginPending = true;
}

bool beginPending(PGconn* conn) {
    std::lock_guard lock(g_mutex);
    auto it = g_sessions.find(conn);
    return it != g_sessions.end() && it->second->beginPending;
}

bool dropPendingBegin(PGconn* conn) {
    std::lock_guard lock(g_mutex);
    auto it = g_sessions.find(conn);
    return it != g_sessions.end() && std::exchange(it->second->beginPending, false);
}

void forget(PGconn* conn) {
    std::lock_guard lock(g_mutex);
    g_sessions.erase(conn);
}

int preparedCount(PGconn* conn) {
    return sessionOf(conn).prepared;
}

}  // namespace doca::pq::detail
