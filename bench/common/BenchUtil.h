// What the benchmark programs share: the private cluster's connection
// settings, a database cloned for one run, a session set up as the host
// does it, the figures (percentile, median, the RESULT line) and the loops
// that time or wait on the event loop.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "session/U_Datamodule_Library.h"
#include "session/pq.h"

namespace doca::bench {

using Clock = std::chrono::steady_clock;

// ---- environment and databases

// The variable's value, or fallback when it is unset or empty.
std::string env(const char* name, const char* fallback);

// Connection string for database db of the cluster that `scripts/db env`
// describes (DOCA_PGHOST, DOCA_PGPORT, DOCA_PGUSER).
std::string conninfo(const std::string& db);

// The demo database (DOCA_PGDEMO, doca_demo).
std::string demoConninfo();

// One statement on the cluster's maintenance database (CREATE or DROP
// DATABASE cannot run inside the database they name).
void adminExec(const std::string& sql);

// A database cloned from the template (DOCA_PGTEMPLATE, doca_tpl) for one
// run, named <prefix>_<pid> so that runs side by side do not collide, and
// dropped on destruction unless kept.
class ClonedDatabase {
public:
    ClonedDatabase() = default;
    ~ClonedDatabase() { drop(); }
    ClonedDatabase(const ClonedDatabase&) = delete;
    ClonedDatabase& operator=(const ClonedDatabase&) = delete;

    void create(const std::string& prefix, bool keep);
    // True when it dropped the database; a failure is reported on stderr,
    // never thrown (it runs from destructors).
    bool drop();
    const std::string& name() const { return name_; }
    bool created() const { return live_; }

private:
    std::string name_;
    bool keep_ = false;
    bool live_ = false;
};

inline constexpr const char* kPrograma = "DEVOLUCAOENTRADAFISICA";

// One process's database session as the host sets it up: NLS parameters,
// company 1, the program (none when programa is null) and the data module
// the screens find through DataModule_Library.
struct Session {
    explicit Session(const std::string& db, const char* programa = kPrograma);
    // On a connection already open, to database db.
    Session(pq::Connection c, const std::string& db, const char* programa = kPrograma);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    pq::Connection conn;
    std::unique_ptr<TDataModule_Library> dm;  // after conn: goes first
};

// ---- figures

// Nearest rank: the smallest sample with at least p percent of the samples
// at or below it; p = 0 gives the minimum, 100 the maximum, none 0.
double percentile(std::vector<double> v, double p);

// The middle sample, or the mean of the two middle ones; none gives 0.
double median(std::vector<double> v);

// `RESULT <name> <value> <unit>`, the line scripts read, flushed at once so
// that a run cut short keeps what it measured.
void result(const std::string& name, double value, const char* unit, int decimals = 3);

// ---- timing and waiting

inline double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}
inline double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// CPU time of this process so far (user and system, every thread), in ns:
// unlike wall time it does not count the time other programs on the shared
// machine took the processor.
double cpuNs();

// The 1-minute load average, as /proc/loadavg gives it ("?" when unknown),
// printed beside figures so that a reader knows how busy the machine was.
std::string load();

// Wall and CPU time of one of n calls fn(i), in ns.
struct Mean {
    double wallNs = 0, cpuNs = 0;
};
template <class F>
Mean meanTimes(long n, F&& fn) {
    QElapsedTimer t;
    const double cpu0 = cpuNs();
    t.start();
    for (long i = 0; i < n; ++i) fn(i);
    return {double(t.nsecsElapsed()) / double(n), (cpuNs() - cpu0) / double(n)};
}

// Mean wall time of one of n calls fn(i), in ns.
template <class F>
double meanNs(long n, F&& fn) {
    return meanTimes(n, std::forward<F>(fn)).wallNs;
}

// Whether a wait also deletes the objects scheduled with deleteLater at
// each turn, as a running event loop would; outside one they stay.
enum class Deferred { Keep, Delete };

// Runs events until cond() holds or timeoutMs pass; false on timeout.
template <class F>
bool waitFor(F&& cond, int timeoutMs, Deferred deferred = Deferred::Keep) {
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        if (deferred == Deferred::Delete)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Runs events for msec, as a screen does between two readings.
void runEventsFor(int msec);

// ---- processes and devices

// The command line's `--name value` and `--flag` options, in any order:
//   Args a(argc, argv);
//   while (a.next())
//       if (!a.number("--count", o.count, 1) && !a.flag("--keep", o.keep))
//           return a.usage("[--count N] [--keep]");
class Args {
public:
    Args(int argc, char** argv) : argc_(argc), argv_(argv) {}
    // Moves to the next argument; false past the last.
    bool next() { return ++i_ < argc_; }
    // The value after the current argument when it is name and a value
    // follows (taken), null otherwise.
    const char* value(const char* name);
    // The same, read as a whole number no smaller than min.
    bool number(const char* name, int& out, int min = INT_MIN);
    bool text(const char* name, std::string& out);
    bool flag(const char* name, bool& out);
    // Prints "usage: <program> <options>" on stderr; the exit code to return.
    int usage(const char* options) const;

private:
    int argc_;
    char** argv_;
    int i_ = 0;
};

// Offscreen unless QT_QPA_PLATFORM says otherwise; before the application.
void offscreenByDefault();

// Qt's messages on stderr, without the offscreen platform's note on every
// window.
void quietOffscreenNotes();

// A pseudo-terminal whose slave a screen opens as its serial port; this
// process writes on the master, so both ends read the same clock.
struct Pty {
    Pty();
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    void write(const std::string& s) const;

    int master = -1, slave = -1;
    std::string path;
};

}  // namespace doca::bench
