/*
 * Reads connection settings from the environment, makes and drops per-run databases, builds the
 * host-like session and supplies the small tools the benchmarks time and report with. Every
 * connection string comes from conninfo, which adminExec points at the postgres database and
 * Session at the one being measured. ClonedDatabase tracks in live_ whether there is something to
 * drop, so create and drop can follow each other on one object. Session publishes its data module
 * in the global DataModule_Library, which its destructor takes back before the connection closes.
 */
#include "common/BenchUtil.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace doca::bench {

std::string env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

std::string conninfo(const std::string& db) {
    // libpq takes a host that starts with a slash as the directory of a Unix socket, so the
    // default /tmp connects locally without TCP.
    return "host=" + env("DOCA_PGHOST", "/tmp") + " port=" + env("DOCA_PGPORT", "5432") +
           " user=" + env("DOCA_PGUSER", "postgres") + " dbname=" + db;
}

std::string demoConninfo() {
    return conninfo(env("DOCA_PGDEMO", "doca_demo"));
}

void adminExec(const std::string& sql) {
    auto admin = pq::Connection::open(conninfo("postgres"));
    admin.exec(sql);
}

void ClonedDatabase::create(const std::string& prefix, bool keep) {
    drop();
    name_ = prefix + "_" + std::to_string(getpid());
    keep_ = keep;
    adminExec("CREATE DATABASE " + name_ + " TEMPLATE " + env("DOCA_PGTEMPLATE", "doca_tpl") +
              " STRATEGY FILE_COPY");
    // Set only once CREATE DATABASE has returned: on a fresh object a throw above leaves nothing
    // for the destructor to drop.
    live_ = true;
}

bool ClonedDatabase::drop() {
    if (!live_ || keep_) return false;
    // Cleared before the attempt, so a failed DROP is reported once and not tried again by the
    // destructor.
    live_ = false;
    try {
        // FORCE ends sessions still connected to the clone, which would otherwise make the DROP
        // fail.
        adminExec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "drop %s: %s\n", name_.c_str(), e.what());
        return false;
    }
}

Session::Session(const std::string& db, const char* programa)
    : Session(pq::Connection::open(conninfo(db)), db, programa) {}

Session::Session(pq::Connection c, const std::string& db, const char* programa)
    : conn(std::move(c)) {
    conn.exec("CALL tavro.set_nls_parameters()");
    conn.exec("CALL tavro.pkg_tavro__set_empresa(1)");
    if (programa)
        conn.exec("CALL tavro.pkg_tavro__set_programa(:P)", {{"P", QString::fromUtf8(programa)}});
    dm = std::make_unique<TDataModule_Library>();
    DataModule_Library = dm.get();
    dm->Database1.Params = {QString::fromStdString("SERVER NAME=" + conninfo(db)),
                            "USER NAME=postgres", "DEFAULT COMPANY=1"};
    dm->Database1.AttachHandle(conn.raw());
}

Session::~Session() {
    // A later Session may have put its own module in the global; only a pointer that is still ours
    // is cleared.
    if (DataModule_Library == dm.get()) DataModule_Library = nullptr;
    dm.reset();
}

double cpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    // A double holds whole nanoseconds exactly up to 2^53, about 104 days of CPU time.
    return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

std::string load() {
    std::FILE* f = std::fopen("/proc/loadavg", "r");
    if (!f) return "?";
    char buf[32] = {};
    const bool ok = std::fscanf(f, "%31s", buf) == 1;
    std::fclose(f);
    return ok ? buf : "?";
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // With 5 samples and p = 90, ceil(4.5) gives rank 5, so index 4. Rank 0, from p = 0, is raised
    // to 1 by the clamp.
    const size_t k = size_t(std::ceil(p / 100.0 * double(v.size())));
    return v[std::clamp<size_t>(k, 1, v.size()) - 1];
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void result(const std::string& name, double value, const char* unit, int decimals) {
    std::printf("RESULT %s %.*f %s\n", name.c_str(), decimals, value, unit);
    std::fflush(stdout);
}

void runEventsFor(int msec) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < msec) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

const char* Args::value(const char* name) {
    if (std::strcmp(argv_[i_], name) != 0 || i_ + 1 >= argc_) return nullptr;
    // Steps onto the value, so that the caller's next call to next() goes past it.
    return argv_[++i_];
}

bool Args::number(const char* name, int& out, int min) {
    const char* v = value(name);
    // atoi gives 0 for text that is not a number, so "--count abc" with a min of 1 yields 1.
    if (v) out = std::max(min, std::atoi(v));
    return v;
}

bool Args::text(const char* name, std::string& out) {
    const char* v = value(name);
    if (v) out = v;
    return v;
}

bool Args::flag(const char* name, bool& out) {
    if (std::strcmp(argv_[i_], name) != 0) return false;
    out = true;
    return true;
}

int Args::usage(const char* options) const {
    std::fprintf(stderr, "usage: %s %s\n", argv_[0], options);
    return 2;
}

void offscreenByDefault() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

void quietOffscreenNotes() {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        if (!m.contains("propagateSizeHints")) std::fprintf(stderr, "%s\n", qPrintable(m));
    });
}

Pty::Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        throw std::runtime_error("posix_openpt failed");
    // ptsname returns a static buffer, hence the copy; the slave can be opened only after grantpt
    // and unlockpt.
    path = ptsname(master);
    // Held open and raw so that the line discipline neither buffers nor
    // echoes before the screen opens the port.
    slave = ::open(path.c_str(), O_RDWR | O_NOCTTY);
    termios t{};
    tcgetattr(slave, &t);
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
}

Pty::~Pty() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
}

void Pty::write(const std::string& s) const {
    if (::write(master, s.data(), s.size()) != ssize_t(s.size()))
        throw std::runtime_error("write to the pty failed");
}

}  // namespace doca::bench
