// A label printer: takes raw jobs on a loopback TCP port (9100 by default)
// and on its own pseudo-terminal, stores each job as a file and prints its
// labels one after the other, taking time for each, as a real printer does.
//
//   doca-printer [--tcp PORT] [--no-pty] [--jobs DIR] [--no-png] [--dpi DPI]
//                [--state LIST] [--silent] [--silent-on-fault]
//                [--print-ms MS] [--fault-after N] [--fault STATE]
//                [--delay-ms MS] [--split] [--never-finish]
//                [--drop-after BYTES] [--stall] [--control FILE]
//                [--timeout SECONDS]
//
// A job on TCP is what one connection sends until the host closes its side;
// the printer then closes too. A job on the pseudo-terminal is what arrives
// until the host closes the port or sends nothing for half a second. Each job
// is written to DIR/job-NNNN.prn and announced as "JOB <path>"; a job whose
// connection was reset or dropped is kept as DIR/job-NNNN-cut.prn. Numbers go
// on from the highest job already in DIR. A connection that holds nothing but
// status requests and commands (~HS, ~JA) is not a job.
//
// Each complete format (^XA ... ^XZ) of a job is queued and printed, its ^PQ
// copies one label every --print-ms; "DONE <job>" follows its last label.
// "~HS" (host status) is answered with the printer language's three status
// strings: formats waiting in the receive buffer, labels remaining in the
// batch being printed, and the flags of --state; "~JA" cancels every label
// not printed yet. See README.md for the states and the control file.
#include <dirent.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <fstream>
#include <memory>
#include <sstream>

#include "../devices/emulator.h"
#include "labels/U_RenderizaZPL.h"

namespace {

const char kUsage[] =
    "usage: doca-printer [--tcp PORT] [--no-pty] [--jobs DIR] [--no-png] [--dpi DPI]\n"
    "                    [--state LIST] [--silent] [--silent-on-fault]\n"
    "                    [--print-ms MS] [--fault-after N] [--fault STATE]\n"
    "                    [--delay-ms MS] [--split] [--never-finish]\n"
    "                    [--drop-after BYTES] [--stall] [--control FILE]\n"
    "                    [--timeout SECONDS]\n"
    "A label printer on 127.0.0.1:PORT (default 9100, 0 picks a free port) and on\n"
    "its own pseudo-terminal. Prints TCP 127.0.0.1:PORT and PTY /dev/pts/N, then\n"
    "JOB <file> for each job stored in DIR (default ./printer-jobs) and PNG <file>\n"
    "for each label of it drawn at DPI (default 203) beside it, unless --no-png;\n"
    "DONE <file> once its labels printed. STATE: ready, paper-out, head-open,\n"
    "ribbon-out, paused, buffer-full, over-temp, under-temp, partial-format (LIST:\n"
    "comma separated). The control file (default DIR/control) takes the same\n"
    "settings as lines, applied whenever it changes; see README.md.\n";

// What the status reply can say.
struct Flags {
    bool paperOut = false, headOpen = false, ribbonOut = false, paused = false;
    bool bufferFull = false, overTemp = false, underTemp = false, partialFormat = false;

    // Printing stops while one of these holds.
    bool stopsPrinting() const { return paperOut || headOpen || ribbonOut || paused || overTemp; }
    // A printer out of media or ribbon or with its head open may not answer.
    bool mediaFault() const { return paperOut || headOpen || ribbonOut; }
    void merge(const Flags& o) {
        paperOut |= o.paperOut;
        headOpen |= o.headOpen;
        ribbonOut |= o.ribbonOut;
        paused |= o.paused;
        bufferFull |= o.bufferFull;
        overTemp |= o.overTemp;
        underTemp |= o.underTemp;
        partialFormat |= o.partialFormat;
    }
};

// "paper-out,paused" into flags; false on an unknown word.
bool parseFlags(const std::string& list, Flags& f) {
    f = Flags{};
    for (const std::string& w : emu::split(list, ',')) {
        if (w == "ready" || w.empty()) continue;
        if (w == "paper-out")
            f.paperOut = true;
        else if (w == "head-open")
            f.headOpen = true;
        else if (w == "ribbon-out")
            f.ribbonOut = true;
        else if (w == "paused")
            f.paused = true;
        else if (w == "buffer-full")
            f.bufferFull = true;
        else if (w == "over-temp")
            f.overTemp = true;
        else if (w == "under-temp")
            f.underTemp = true;
        else if (w == "partial-format")
            f.partialFormat = true;
        else
            return false;
    }
    return true;
}

struct Settings {
    std::string jobs;
    std::string control;
    Flags flags;
    bool silent = false;         // never answers ~HS
    bool silentOnFault = false;  // no answer while out of paper or ribbon or head open
    bool stall = false;
    long dropAfter = 0;
    bool png = true;
    int dpi = 203;
    long printMs = 20;    // per label
    long faultAfter = 0;  // the fault strikes after this many labels of a job
    Flags fault;
    long delayMs = 0;             // before each status reply
    bool split = false;           // the reply goes in two pieces
    bool neverFinish = false;     // labels stay queued, no fault said
    bool resetNext = false;       // the next connection is reset on arrival
    bool faultNextReply = false;  // the next status reply alone carries nextFault
    Flags nextFault;
};

// One format waiting or printing.
struct Format {
    int job = 0;
    int copies = 1;
    int printed = 0;
};

int jobCount = 0;
std::deque<Format> queue;
long long nextLabelAt = 0;  // when the label being printed comes out
std::map<int, int> printedOfJob;
std::map<int, std::string> jobPath;

void say(const std::string& line) {
    printf("%s\n", line.c_str());
    fflush(stdout);
}

// The highest job number already in the folder, so a restart goes on from it.
int lastJobNumber(const std::string& dir) {
    int last = 0;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            int n = 0;
            if (sscanf(e->d_name, "job-%d", &n) == 1 && n > last) last = n;
        }
        closedir(d);
    }
    return last;
}

// The complete formats of a job, each with its ^PQ copies.
std::vector<int> formatsOf(const std::string& bytes) {
    std::vector<int> out;
    size_t from = 0;
    for (size_t start; (start = bytes.find("^XA", from)) != std::string::npos;) {
        const size_t end = bytes.find("^XZ", start);
        if (end == std::string::npos) break;
        int copies = 1;
        const size_t pq = bytes.find("^PQ", start);
        if (pq != std::string::npos && pq < end) copies = std::max(1, atoi(bytes.c_str() + pq + 3));
        out.push_back(copies);
        from = end + 3;
    }
    return out;
}

// ~HS and ~JA are commands, not labels.
std::string withoutCommands(std::string rest) {
    for (const char* c : {"~HS", "~JA"})
        for (size_t at; (at = rest.find(c)) != std::string::npos;) rest.erase(at, 3);
    return rest;
}

void cancelAll() {
    int n = 0;
    for (const Format& f : queue) n += f.copies - f.printed;
    queue.clear();
    say("CANCELLED " + std::to_string(n));
}

void storeJob(const Settings& s, const std::string& bytes, bool cut) {
    if (withoutCommands(bytes).find_first_not_of(" \r\n") == std::string::npos) return;
    char name[64];
    snprintf(name, sizeof name, "/job-%04d%s.prn", ++jobCount, cut ? "-cut" : "");
    const std::string path = s.jobs + name;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) {
        fprintf(stderr, "cannot write %s: %s\n", path.c_str(), strerror(errno));
        return;
    }
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    say("JOB " + path);
    // The formats go to the print queue at once: the printer counts them as
    // soon as they are in its buffer.
    const std::vector<int> formats = formatsOf(bytes);
    for (int copies : formats) queue.push_back({jobCount, copies, 0});
    if (formats.empty())
        say("DONE " + path);
    else
        jobPath[jobCount] = path;
    if (!s.png) return;
    // The raw bytes are kept first: whatever the drawing does, the job is there.
    const doca::TRenderizacaoZPL r =
        doca::RenderizaZPL(QByteArray(bytes.data(), qsizetype(bytes.size())), s.dpi);
    const std::string base = path.substr(0, path.size() - 4);
    for (size_t i = 0; i < r.etiquetas.size(); ++i) {
        const std::string png = base + (i ? "-" + std::to_string(i + 1) : std::string()) + ".png";
        if (!r.etiquetas[i]
                 .imagem.convertToFormat(QImage::Format_Grayscale8)
                 .save(QString::fromStdString(png))) {
            fprintf(stderr, "cannot write %s\n", png.c_str());
            continue;
        }
        say("PNG " + png);
    }
    if (!r.comandosIgnorados.isEmpty())
        fprintf(stderr, "%s: not drawn: %s\n", path.c_str(),
                r.comandosIgnorados.join(' ').toUtf8().constData());
    for (const QString& aviso : r.avisos)
        fprintf(stderr, "%s: %s\n", path.c_str(), aviso.toUtf8().constData());
}

// Prints what is due; returns how long until the next label is due (-1: none).
long printDue(Settings& s, long long now) {
    while (!queue.empty()) {
        if (s.flags.stopsPrinting() || s.neverFinish) {
            nextLabelAt = 0;  // the label in the head starts again when it clears
            return -1;
        }
        if (nextLabelAt == 0) nextLabelAt = now + s.printMs;
        if (now < nextLabelAt) return long(nextLabelAt - now);
        Format& f = queue.front();
        ++f.printed;
        const int job = f.job;
        const int printed = ++printedOfJob[job];
        nextLabelAt = 0;
        if (f.printed >= f.copies) queue.pop_front();
        bool more = false;
        for (const Format& g : queue) more |= g.job == job;
        if (!more) {
            say("DONE " + jobPath[job]);
            jobPath.erase(job);
            printedOfJob.erase(job);
        }
        if (s.faultAfter > 0 && printed == s.faultAfter && more) {
            s.flags.merge(s.fault);
            s.faultAfter = 0;
            say("FAULT after " + std::to_string(printed));
        }
    }
    return -1;
}

// The answer to ~HS: three strings, each STX ... ETX CR LF, the fields where
// the printer language puts them.
std::string hostStatus(const Flags& f) {
    int waiting = 0, remaining = 0;
    for (size_t i = 0; i < queue.size(); ++i) {
        const Format& q = queue[i];
        // The head format is the batch being printed once it has started;
        // until then it still waits in the buffer.
        if (i == 0 && (q.printed > 0 || nextLabelAt != 0))
            remaining = q.copies - q.printed;
        else
            ++waiting;
    }
    char a[96], b[96];
    snprintf(a, sizeof a, "030,%d,%d,1245,%03d,%d,0,%d,000,0,%d,%d", f.paperOut, f.paused,
             std::min(waiting, 999), f.bufferFull, f.partialFormat, f.underTemp, f.overTemp);
    snprintf(b, sizeof b, "000,0,%d,%d,0,2,4,0,%08d,1,000", f.headOpen, f.ribbonOut,
             std::min(remaining, 99999999));
    std::string out;
    for (const std::string& part : {std::string(a), std::string(b), std::string("1234,0")})
        out += "\x02" + part + "\x03\r\n";
    return out;
}

// Bytes to write to a channel at a given time (delayed and split replies).
struct Pending {
    long long at;
    std::string bytes;
};

// One job in progress on one channel.
struct Job {
    int fd = -1;
    std::string bytes;
    size_t scanned = 0;  // where the search for ~HS and ~JA goes on
    long long lastData = 0;
    bool eof = false;  // the host closed its side; a reply is still due
    std::deque<Pending> out;

    // Answers each ~HS and runs each ~JA that arrived since the last call.
    void commands(Settings& s, long long now) {
        for (;;) {
            const size_t hs = bytes.find("~HS", scanned), ja = bytes.find("~JA", scanned);
            const size_t at = std::min(hs, ja);
            if (at == std::string::npos) break;
            scanned = at + 3;
            if (at == ja) {
                cancelAll();
                continue;
            }
            Flags f = s.flags;
            if (s.faultNextReply) {
                f.merge(s.nextFault);
                s.faultNextReply = false;
            }
            if (s.silent || (s.silentOnFault && f.mediaFault())) continue;
            const std::string st = hostStatus(f);
            const long long when = now + s.delayMs;
            if (s.split) {
                out.push_back({when, st.substr(0, 17)});
                out.push_back({when + std::max(30L, s.delayMs / 2), st.substr(17)});
            } else {
                out.push_back({when, st});
            }
        }
        if (bytes.size() > 2) scanned = std::max(scanned, bytes.size() - 2);
    }
    // Writes what is due; how long until the next piece is (-1: nothing).
    long flush(long long now) {
        while (!out.empty() && out.front().at <= now) {
            (void)!write(fd, out.front().bytes.data(), out.front().bytes.size());
            out.pop_front();
        }
        return out.empty() ? -1 : long(out.front().at - now);
    }
};

void resetAndClose(int fd) {
    linger l{1, 0};  // an abortive close: the host sees the connection reset
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    close(fd);
}

std::string trim(const std::string& t) {
    const size_t b = t.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return t.substr(b, t.find_last_not_of(" \t\r\n") - b + 1);
}

// One setting, from the command line or a line of the control file.
bool apply(Settings& s, const std::string& name, const std::string& value) {
    const bool on = value.empty() || value == "on" || value == "1";
    if (name == "state") return parseFlags(value, s.flags);
    if (name == "silent")
        s.silent = on;
    else if (name == "silent-on-fault")
        s.silentOnFault = on;
    else if (name == "print-ms")
        s.printMs = strtol(value.c_str(), nullptr, 10);
    else if (name == "delay-ms")
        s.delayMs = strtol(value.c_str(), nullptr, 10);
    else if (name == "split")
        s.split = on;
    else if (name == "never-finish")
        s.neverFinish = on;
    else if (name == "stall")
        s.stall = on;
    else if (name == "drop-after")
        s.dropAfter = strtol(value.c_str(), nullptr, 10);
    else if (name == "fault-after")
        s.faultAfter = strtol(value.c_str(), nullptr, 10);
    else if (name == "fault")
        return parseFlags(value, s.fault);
    else if (name == "reset-next")
        s.resetNext = on;
    else if (name == "fault-next") {
        s.faultNextReply = true;
        return parseFlags(value, s.nextFault);
    } else if (name == "cancel")
        cancelAll();
    else
        return false;
    return true;
}

// The control file: one "name value" per line, applied in order whenever
// the file's text changes ("CONTROL <line>" for each, "CONTROL ok" after).
void readControl(Settings& s, std::string& last) {
    std::ifstream in(s.control);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    if (text.str() == last) return;
    last = text.str();
    std::istringstream lines(last);
    for (std::string line; std::getline(lines, line);) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        const size_t sp = line.find(' ');
        const std::string name = line.substr(0, sp);
        const std::string value = sp == std::string::npos ? "" : trim(line.substr(sp));
        say(std::string(apply(s, name, value) ? "CONTROL " : "CONTROL refused ") + line);
    }
    say("CONTROL ok");
}

}  // namespace

int main(int argc, char** argv) {
    emu::Options o(argc, argv, kUsage,
                   {{"tcp", true},
                    {"no-pty", false},
                    {"jobs", true},
                    {"state", true},
                    {"silent", false},
                    {"silent-on-fault", false},
                    {"print-ms", true},
                    {"fault-after", true},
                    {"fault", true},
                    {"delay-ms", true},
                    {"split", false},
                    {"never-finish", false},
                    {"drop-after", true},
                    {"stall", false},
                    {"control", true},
                    {"no-png", false},
                    {"dpi", true},
                    {"timeout", true}});
    Settings s;
    s.jobs = o.str("jobs", "printer-jobs");
    mkdir(s.jobs.c_str(), 0755);
    s.control = o.str("control", s.jobs + "/control");
    if (!parseFlags(o.str("state", "ready"), s.flags) ||
        !parseFlags(o.str("fault", "paper-out"), s.fault)) {
        fprintf(stderr, "unknown state\n%s", kUsage);
        return 2;
    }
    s.silent = o.has("silent");
    s.silentOnFault = o.has("silent-on-fault");
    s.stall = o.has("stall");
    s.dropAfter = o.num("drop-after", 0);
    s.png = !o.has("no-png");
    s.dpi = int(o.num("dpi", 203));
    s.printMs = o.num("print-ms", 20);
    s.faultAfter = o.num("fault-after", 0);
    s.delayMs = o.num("delay-ms", 0);
    s.split = o.has("split");
    s.neverFinish = o.has("never-finish");
    jobCount = lastJobNumber(s.jobs);
    // Fonts for the drawing; nothing is ever shown.
    std::unique_ptr<QGuiApplication> app;
    if (s.png) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }

    signal(SIGINT, emu::onSignal);
    signal(SIGTERM, emu::onSignal);
    signal(SIGHUP, emu::onSignal);
    signal(SIGPIPE, SIG_IGN);
    const long long deadline = emu::nowMs() + o.num("timeout", 600) * 1000;

    // The TCP side: one listening socket on loopback.
    const int lfd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    int one = 1;
    setsockopt(lfd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(o.num("tcp", 9100)));
    if (lfd < 0 || bind(lfd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        listen(lfd, 16) != 0) {
        fprintf(stderr, "cannot listen: %s\n", strerror(errno));
        return 1;
    }
    socklen_t len = sizeof a;
    getsockname(lfd, reinterpret_cast<sockaddr*>(&a), &len);
    say("TCP 127.0.0.1:" + std::to_string(ntohs(a.sin_port)));

    // The serial side: our pseudo-terminal, raw, held open by nobody, so the
    // master reports a hang-up whenever the host closes the port.
    Job pty;
    std::string ptyPath;
    if (!o.has("no-pty")) {
        pty.fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        const char* name = pty.fd >= 0 && grantpt(pty.fd) == 0 && unlockpt(pty.fd) == 0
                               ? ptsname(pty.fd)
                               : nullptr;
        if (!name) {
            fprintf(stderr, "cannot open a pseudo-terminal: %s\n", strerror(errno));
            return 1;
        }
        ptyPath = name;
        const int slave = open(name, O_RDWR | O_NOCTTY);
        termios t{};
        if (slave >= 0 && tcgetattr(slave, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(slave, TCSANOW, &t);
        }
        if (slave >= 0) close(slave);
        say("PTY " + ptyPath);
    }

    std::string control;
    std::vector<Job> clients;
    long wait = 50;
    while (emu::running(deadline)) {
        std::vector<pollfd> fds;
        fds.push_back({lfd, POLLIN, 0});
        if (pty.fd >= 0) fds.push_back({pty.fd, short(s.stall ? 0 : POLLIN), 0});
        if (!s.stall)
            for (const Job& c : clients)
                if (!c.eof) fds.push_back({c.fd, POLLIN, 0});
        poll(fds.data(), fds.size(), int(std::clamp(wait, 1L, 50L)));
        long long now = emu::nowMs();
        readControl(s, control);

        for (int c; (c = accept4(lfd, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;) {
            if (s.resetNext) {
                s.resetNext = false;
                resetAndClose(c);
                say("RESET");
                continue;
            }
            Job j;
            j.fd = c;
            j.lastData = now;
            clients.push_back(std::move(j));
        }

        if (pty.fd >= 0 && !s.stall) {
            // The hang-up first: what was written before the close is read below.
            pollfd p{pty.fd, POLLOUT, 0};
            poll(&p, 1, 0);
            const bool hungUp = p.revents & POLLHUP;
            char buf[4096];
            ssize_t n;
            while ((n = read(pty.fd, buf, sizeof buf)) > 0) {
                pty.bytes.append(buf, size_t(n));
                pty.lastData = now;
                pty.commands(s, now);
            }
            pty.flush(now);
            if (!pty.bytes.empty() && (hungUp || now - pty.lastData > 500)) {
                storeJob(s, pty.bytes, false);
                pty.bytes.clear();
                pty.scanned = 0;
            }
            if (hungUp) usleep(20000);  // nobody holds the port: do not spin
        }

        wait = 50;
        if (!s.stall)
            for (size_t i = 0; i < clients.size();) {
                Job& c = clients[i];
                bool done = false, cut = false;
                char buf[4096];
                ssize_t n = 0;
                while (!c.eof && (n = read(c.fd, buf, sizeof buf)) > 0) {
                    c.bytes.append(buf, size_t(n));
                    c.commands(s, now);
                    if (s.dropAfter > 0 && long(c.bytes.size()) >= s.dropAfter) {
                        c.bytes.resize(size_t(s.dropAfter));
                        cut = true;
                        break;
                    }
                }
                if (c.eof)
                    done = true;
                else if (n < 0 && errno == ECONNRESET)
                    cut = done = true;
                else if (!cut && (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)))
                    done = true;
                // A status reply still to go keeps the connection open.
                const long due = c.flush(now);
                if (due >= 0 && !cut) {
                    wait = std::min(wait, due);
                    if (done && !c.eof) {
                        c.eof = true;
                        if (!c.bytes.empty()) storeJob(s, c.bytes, false);
                        c.bytes.clear();
                    }
                    ++i;
                    continue;
                }
                if (cut || done) {
                    if (!c.bytes.empty()) storeJob(s, c.bytes, cut);
                    (cut && !done) ? resetAndClose(c.fd) : void(close(c.fd));
                    clients.erase(clients.begin() + long(i));
                } else {
                    ++i;
                }
            }
        now = emu::nowMs();
        const long next = printDue(s, now);
        if (next >= 0) wait = std::min(wait, next);
    }
    for (Job& c : clients) {
        if (!c.bytes.empty()) storeJob(s, c.bytes, false);
        close(c.fd);
    }
    if (!pty.bytes.empty()) storeJob(s, pty.bytes, false);
    return 0;
}
