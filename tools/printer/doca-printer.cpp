// A label printer: takes raw jobs on a loopback TCP port (9100 by default)
// and on its own pseudo-terminal, and stores each job as a file.
//
//   doca-printer [--tcp PORT] [--no-pty] [--jobs DIR] [--no-png] [--dpi DPI]
//                [--state ready|paper-out|head-open|paused] [--silent]
//                [--drop-after BYTES] [--stall] [--timeout SECONDS]
//
// A job on TCP is what one connection sends until the host closes its side;
// the printer then closes too. A job on the pseudo-terminal is what arrives
// until the host closes the port or sends nothing for half a second. Each job
// is written to DIR/job-NNNN.prn and announced as "JOB <path>" on stdout;
// one that holds nothing but status requests is not a job.
// Unless --no-png, each label of a job is drawn at --dpi (203) into
// DIR/job-NNNN.png (job-NNNN-2.png ... for further labels), announced as
// "PNG <path>". A job that draws nothing keeps its raw bytes all the same.
// "~HS" (host status) is answered with three framed status strings carrying
// --state, unless --silent. --drop-after resets a TCP connection once that
// many bytes of a job arrived (the job is stored cut short); --stall accepts
// connections and the port but never reads from them.
#include <sys/stat.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <memory>

#include "../devices/emulator.h"
#include "labels/U_RenderizaZPL.h"

namespace {

const char kUsage[] =
    "usage: doca-printer [--tcp PORT] [--no-pty] [--jobs DIR] [--no-png] [--dpi DPI]\n"
    "                    [--state ready|paper-out|head-open|paused] [--silent]\n"
    "                    [--drop-after BYTES] [--stall] [--timeout SECONDS]\n"
    "A label printer on 127.0.0.1:PORT (default 9100, 0 picks a free port) and on\n"
    "its own pseudo-terminal. Prints TCP 127.0.0.1:PORT and PTY /dev/pts/N, then\n"
    "JOB <file> for each job stored in DIR (default ./printer-jobs) and PNG <file>\n"
    "for each label of it drawn at DPI (default 203) beside it, unless --no-png.\n";

struct Settings {
    std::string jobs;
    bool paperOut = false, headOpen = false, paused = false;
    bool silent = false, stall = false;
    long dropAfter = 0;
    bool png = true;
    int dpi = 203;
};

int jobCount = 0;

void storeJob(const Settings& s, const std::string& bytes) {
    // A connection that only asked for the status printed nothing.
    std::string rest = bytes;
    for (size_t at; (at = rest.find("~HS")) != std::string::npos;) rest.erase(at, 3);
    if (rest.find_first_not_of(" \r\n") == std::string::npos) return;
    char name[64];
    snprintf(name, sizeof name, "/job-%04d.prn", ++jobCount);
    const std::string path = s.jobs + name;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) {
        fprintf(stderr, "cannot write %s: %s\n", path.c_str(), strerror(errno));
        return;
    }
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    printf("JOB %s\n", path.c_str());
    fflush(stdout);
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
        printf("PNG %s\n", png.c_str());
    }
    if (!r.comandosIgnorados.isEmpty())
        fprintf(stderr, "%s: not drawn: %s\n", path.c_str(),
                r.comandosIgnorados.join(' ').toUtf8().constData());
    for (const QString& aviso : r.avisos)
        fprintf(stderr, "%s: %s\n", path.c_str(), aviso.toUtf8().constData());
    fflush(stdout);
}

// The answer to ~HS: three strings, each STX ... ETX CR LF. The flags sit
// where the printer language puts them: paper out and pause in the first
// string, head up in the second.
std::string hostStatus(const Settings& s) {
    char a[64], b[64];
    snprintf(a, sizeof a, "030,%d,%d,1245,000,0,0,0,000,0,0,0", s.paperOut, s.paused);
    snprintf(b, sizeof b, "000,0,%d,0,0,2,4,0,00000000,1,000", s.headOpen);
    std::string out;
    for (const std::string& part : {std::string(a), std::string(b), std::string("1234,0")})
        out += "\x02" + part + "\x03\r\n";
    return out;
}

// One job in progress on one channel.
struct Job {
    int fd = -1;
    std::string bytes;
    size_t scanned = 0;  // where the search for ~HS goes on
    long long lastData = 0;

    // Answers each ~HS that arrived since the last call.
    void answerStatus(const Settings& s) {
        if (s.silent) return;
        for (size_t at; (at = bytes.find("~HS", scanned)) != std::string::npos;) {
            scanned = at + 3;
            const std::string st = hostStatus(s);
            if (write(fd, st.data(), st.size()) < 0) return;
        }
        if (bytes.size() > 2) scanned = std::max(scanned, bytes.size() - 2);
    }
};

void resetAndClose(int fd) {
    linger l{1, 0};  // an abortive close: the host sees the connection reset
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    emu::Options o(argc, argv, kUsage,
                   {{"tcp", true},
                    {"no-pty", false},
                    {"jobs", true},
                    {"state", true},
                    {"silent", false},
                    {"drop-after", true},
                    {"stall", false},
                    {"no-png", false},
                    {"dpi", true},
                    {"timeout", true}});
    Settings s;
    s.jobs = o.str("jobs", "printer-jobs");
    mkdir(s.jobs.c_str(), 0755);
    const std::string state = o.str("state", "ready");
    if (state == "paper-out") {
        s.paperOut = true;
    } else if (state == "head-open") {
        s.headOpen = true;
    } else if (state == "paused") {
        s.paused = true;
    } else if (state != "ready") {
        fprintf(stderr, "unknown state %s\n%s", state.c_str(), kUsage);
        return 2;
    }
    s.silent = o.has("silent");
    s.stall = o.has("stall");
    s.dropAfter = o.num("drop-after", 0);
    s.png = !o.has("no-png");
    s.dpi = int(o.num("dpi", 203));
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
        listen(lfd, 8) != 0) {
        fprintf(stderr, "cannot listen: %s\n", strerror(errno));
        return 1;
    }
    socklen_t len = sizeof a;
    getsockname(lfd, reinterpret_cast<sockaddr*>(&a), &len);
    printf("TCP 127.0.0.1:%d\n", ntohs(a.sin_port));
    fflush(stdout);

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
        printf("PTY %s\n", ptyPath.c_str());
        fflush(stdout);
    }

    std::vector<Job> clients;
    while (emu::running(deadline)) {
        std::vector<pollfd> fds;
        fds.push_back({lfd, POLLIN, 0});
        if (pty.fd >= 0) fds.push_back({pty.fd, short(s.stall ? 0 : POLLIN), 0});
        if (!s.stall)
            for (const Job& c : clients) fds.push_back({c.fd, POLLIN, 0});
        poll(fds.data(), fds.size(), 50);
        const long long now = emu::nowMs();

        for (int c; (c = accept4(lfd, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;)
            clients.push_back({c, {}, 0, now});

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
                pty.answerStatus(s);
            }
            if (!pty.bytes.empty() && (hungUp || now - pty.lastData > 500)) {
                storeJob(s, pty.bytes);
                pty.bytes.clear();
                pty.scanned = 0;
            }
            if (hungUp) usleep(20000);  // nobody holds the port: do not spin
        }

        if (s.stall) continue;
        for (size_t i = 0; i < clients.size();) {
            Job& c = clients[i];
            bool done = false, reset = false;
            char buf[4096];
            ssize_t n;
            while ((n = read(c.fd, buf, sizeof buf)) > 0) {
                c.bytes.append(buf, size_t(n));
                c.answerStatus(s);
                if (s.dropAfter > 0 && long(c.bytes.size()) >= s.dropAfter) {
                    c.bytes.resize(size_t(s.dropAfter));
                    reset = true;
                    break;
                }
            }
            if (!reset && (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)))
                done = true;
            if (reset || done) {
                if (!c.bytes.empty()) storeJob(s, c.bytes);
                reset ? resetAndClose(c.fd) : void(close(c.fd));
                clients.erase(clients.begin() + long(i));
            } else {
                ++i;
            }
        }
    }
    for (Job& c : clients) {
        if (!c.bytes.empty()) storeJob(s, c.bytes);
        close(c.fd);
    }
    if (!pty.bytes.empty()) storeJob(s, pty.bytes);
    return 0;
}
