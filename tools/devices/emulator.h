// Shared plumbing of the device emulators: options, a pseudo-terminal or a
// loopback TCP endpoint, and stopping by itself or on a signal.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace emu {

inline volatile sig_atomic_t stopRequested = 0;
inline void onSignal(int) {
    stopRequested = 1;
}

inline long long nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

// One option a program accepts: "--name value", or "--name" alone for a flag.
struct Known {
    const char* name;
    bool takesValue;
};

// "--name value" and "--flag" options, checked against the known ones:
// --help prints the usage and exits 0; anything else unknown, a missing
// value or a stray word prints the usage on stderr and exits 2.
class Options {
public:
    Options(int argc, char** argv, const char* usage, std::initializer_list<Known> known) {
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            if (a == "--help" || a == "-h") {
                fputs(usage, stdout);
                exit(0);
            }
            const Known* k = nullptr;
            if (a.rfind("--", 0) == 0)
                for (const Known& c : known)
                    if (a.compare(2, std::string::npos, c.name) == 0) k = &c;
            if (!k) refuse(usage, "unknown option " + a);
            if (!k->takesValue) {
                values_[k->name] = "";
            } else if (i + 1 < argc) {
                values_[k->name] = argv[++i];
            } else {
                refuse(usage, a + " needs a value");
            }
        }
    }
    bool has(const std::string& k) const { return values_.count(k) != 0; }
    std::string str(const std::string& k, const std::string& def = "") const {
        auto it = values_.find(k);
        return it == values_.end() ? def : it->second;
    }
    long num(const std::string& k, long def) const {
        auto it = values_.find(k);
        return it == values_.end() || it->second.empty() ? def
                                                         : strtol(it->second.c_str(), nullptr, 0);
    }
    double real(const std::string& k, double def) const {
        auto it = values_.find(k);
        return it == values_.end() || it->second.empty() ? def
                                                         : strtod(it->second.c_str(), nullptr);
    }

private:
    [[noreturn]] static void refuse(const char* usage, const std::string& why) {
        fprintf(stderr, "%s\n%s", why.c_str(), usage);
        exit(2);
    }

    std::map<std::string, std::string> values_;
};

inline std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty() || !out.empty()) out.push_back(cur);
    return out;
}

// One endpoint: our pseudo-terminal's master side, or one client at a time
// of a listening socket on 127.0.0.1.
class Endpoint {
public:
    ~Endpoint() {
        if (client_ >= 0) close(client_);
        if (listen_ >= 0) close(listen_);
        if (master_ >= 0) close(master_);
    }

    bool openPty() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return false;
        const char* name = ptsname(master_);
        if (!name) return false;
        path_ = name;
        // Open the slave once in raw mode: afterwards the master reports a
        // hang-up whenever nobody holds the port, so we never queue stale data.
        int s = open(name, O_RDWR | O_NOCTTY);
        if (s < 0) return false;
        termios t{};
        if (tcgetattr(s, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(s, TCSANOW, &t);
        }
        close(s);
        printf("PTY %s\n", path_.c_str());
        fflush(stdout);
        return true;
    }

    bool listenTcp(int port) {
        listen_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (listen_ < 0) return false;
        int one = 1;
        setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // loopback only
        a.sin_port = htons(uint16_t(port));
        if (bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(listen_, 4) != 0)
            return false;
        socklen_t len = sizeof a;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        printf("TCP 127.0.0.1:%d\n", ntohs(a.sin_port));
        fflush(stdout);
        return true;
    }

    // Whether someone is at the other end now (accepts a waiting client).
    bool connected() {
        if (master_ >= 0) {
            pollfd p{master_, POLLOUT, 0};
            poll(&p, 1, 0);
            return !(p.revents & POLLHUP);
        }
        if (client_ < 0 && listen_ >= 0) {
            client_ = accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK);
            if (client_ >= 0) connectedAt_ = nowMs();
        }
        return client_ >= 0;
    }
    long long connectedAt() const { return connectedAt_; }

    // Before stopping: gives the program at the other end of the
    // pseudo-terminal up to ms to read what was sent, as closing the master
    // side drops what is still queued. Sockets deliver after close anyway.
    void drain(int ms) {
        if (master_ < 0 || path_.empty()) return;
        const int s = open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (s < 0) return;
        const long long until = nowMs() + ms;
        usleep(10000);  // let the last write reach the other side's queue
        int queued = 0;
        while (nowMs() < until && ioctl(s, FIONREAD, &queued) == 0 && queued > 0) usleep(5000);
        close(s);
    }

    void send(const std::string& bytes) {
        const int fd = master_ >= 0 ? master_ : client_;
        if (fd < 0) return;
        ssize_t n = send_(fd, bytes);
        if (n < 0 && errno != EAGAIN && master_ < 0) dropClient();
    }

    // Bytes that arrived, waiting up to ms for them.
    std::string receive(int ms) {
        const int fd = master_ >= 0 ? master_ : client_;
        if (fd < 0) {
            if (listen_ >= 0) {
                pollfd p{listen_, POLLIN, 0};
                poll(&p, 1, ms);
                connected();
            } else {
                usleep(useconds_t(ms) * 1000);
            }
            return {};
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return {};
        if (p.revents & POLLHUP) {
            if (master_ >= 0) {
                usleep(useconds_t(ms) * 1000);  // nobody holds the port
                return {};
            }
            dropClient();
            return {};
        }
        char buf[512];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) {
            if (master_ < 0 && (n == 0 || errno != EAGAIN)) dropClient();
            return {};
        }
        return std::string(buf, size_t(n));
    }

private:
    static ssize_t send_(int fd, const std::string& b) {
        return ::send(fd, b.data(), b.size(), MSG_NOSIGNAL | MSG_DONTWAIT) >= 0
                   ? ssize_t(b.size())
                   : (errno == ENOTSOCK ? write(fd, b.data(), b.size()) : -1);
    }
    void dropClient() {
        if (client_ >= 0) close(client_);
        client_ = -1;
    }

    int master_ = -1, listen_ = -1, client_ = -1;
    long long connectedAt_ = 0;
    std::string path_;
};

// Opens the endpoint from --tcp PORT (loopback) or a pseudo-terminal, and
// installs the signal handlers. --timeout SECONDS bounds the whole run.
inline bool start(const Options& o, Endpoint& ep, long long& deadline) {
    signal(SIGINT, onSignal);
    signal(SIGTERM, onSignal);
    signal(SIGHUP, onSignal);
    signal(SIGPIPE, SIG_IGN);
    deadline = nowMs() + o.num("timeout", 600) * 1000;
    const bool ok = o.has("tcp") ? ep.listenTcp(int(o.num("tcp", 0))) : ep.openPty();
    if (!ok) fprintf(stderr, "cannot open the endpoint: %s\n", strerror(errno));
    return ok;
}

inline bool running(long long deadline) {
    return !stopRequested && nowMs() < deadline;
}

// Lines appended to a file since the last look. A file that shrank was
// rewritten: it is read again from its start.
class WatchedFile {
public:
    explicit WatchedFile(const std::string& path) : path_(path) {
        // Created when missing; what it already holds was sent before.
        if (FILE* f = std::fopen(path.c_str(), "a")) std::fclose(f);
        struct stat st {};
        if (stat(path.c_str(), &st) == 0) offset_ = st.st_size;
    }
    bool ok() const { return offset_ >= 0; }
    void poll(std::deque<std::string>& out) {
        struct stat st {};
        if (stat(path_.c_str(), &st) != 0) return;
        if (st.st_size < offset_) {
            offset_ = 0;
            partial_.clear();
        }
        if (st.st_size == offset_) return;
        FILE* f = std::fopen(path_.c_str(), "rb");
        if (!f) return;
        std::fseek(f, long(offset_), SEEK_SET);
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
            offset_ += off_t(n);
            for (size_t i = 0; i < n; ++i) {
                if (buf[i] != '\n') {
                    partial_ += buf[i];
                    continue;
                }
                // A line as an editor or echo writes it: no CR, no blanks around.
                std::string line = partial_;
                partial_.clear();
                const auto b = line.find_first_not_of(" \t\r");
                const auto e = line.find_last_not_of(" \t\r");
                if (b != std::string::npos) out.push_back(line.substr(b, e - b + 1));
            }
        }
        std::fclose(f);
    }

private:
    std::string path_;
    off_t offset_ = -1;
    std::string partial_;  // a line still being written
};

}  // namespace emu
