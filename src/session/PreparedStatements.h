// How the pq layer sends a statement: prepared once per server session
// (parsed and planned once, not on every reading), and with a BEGIN that
// waits for the transaction's first statement sent in the same round trip.
// State is kept per server session (the handle and its backend), so that a
// reconnect, or another wrapper of the same handle, starts clean.
#pragma once

#include <libpq-fe.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace doca::pq {

class NamedStatement;

namespace detail {

// One statement's values as libpq takes them.
struct Bound {
    int n = 0;
    const Oid* types = nullptr;
    const char* const* values = nullptr;
    const int* lengths = nullptr;
    const int* formats = nullptr;
};

// Runs the statement and returns its result (never null); counts the round
// trips it took in `trips`. A text seen before on this session runs
// prepared; a pending BEGIN goes ahead of it in the same round trip.
PGresult* run(PGconn* conn, const std::string& text, const Bound& b, int& trips);

// A script (no parameters): a pending BEGIN goes in front of its text.
PGresult* runScript(PGconn* conn, const std::string& sql, int& trips);

// The transaction begins with the session's next statement.
void beginLater(PGconn* conn);
bool beginPending(PGconn* conn);
// A transaction that sent nothing ends without a word; true when it was one.
bool dropPendingBegin(PGconn* conn);

// The handle is being closed: what was kept for it goes.
void forget(PGconn* conn);

// Statements prepared on this session (for tests and benchmarks).
int preparedCount(PGconn* conn);

// Every statement as sent, for a benchmark that replays them with bare
// libpq: a pending BEGIN is recorded as a script of its own.
struct Recorded {
    std::string text;
    bool script = false;
    std::vector<Oid> types;
    std::vector<std::optional<std::string>> values;  // none: NULL
    std::vector<int> formats;
};
using Recorder = std::function<void(PGconn*, Recorded&&)>;
void setRecorder(Recorder recorder);  // an empty one stops recording

}  // namespace detail
}  // namespace doca::pq
