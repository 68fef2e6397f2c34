// A serial barcode reader: sends labels over its own pseudo-terminal once
// a program opens the port.
//
//   doca-barcode-reader [--labels 0123456789,9876543210] [--prefix TEXT]
//                       [--suffix crlf|cr|none] [--interval 200] [--settle 200]
//                       [--repeat] [--linger 2000] [--timeout SECONDS]
//                       [--watch FILE]
//
// The labels go one by one, --interval ms apart, starting --settle ms after
// the port was opened. Without --repeat the reader stops --linger ms after
// the last label; it always stops at --timeout or on a signal.
// With --watch, each line appended to FILE while the reader runs is sent as
// a label too (after --labels, when given), and the reader runs until
// --timeout: a person can "read" a box while a program is using the port.
#include <sys/stat.h>

#include <deque>
#include <memory>

#include "emulator.h"

namespace {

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

}  // namespace

const char kUsage[] =
    "usage: doca-barcode-reader [--labels 0123456789012,...] [--prefix TEXT]\n"
    "                           [--suffix crlf|cr|none] [--interval 200] [--settle 200]\n"
    "                           [--repeat] [--linger 2000] [--timeout SECONDS]\n"
    "                           [--watch FILE]\n"
    "A serial barcode reader on its own pseudo-terminal (prints PTY /dev/pts/N):\n"
    "sends the labels once a program opens the port; with --watch, also each line\n"
    "appended to FILE while it runs.\n";

int main(int argc, char** argv) {
    emu::Options o(argc, argv, kUsage,
                   {{"labels", true},
                    {"prefix", true},
                    {"suffix", true},
                    {"interval", true},
                    {"settle", true},
                    {"repeat", false},
                    {"linger", true},
                    {"timeout", true},
                    {"watch", true}});
    emu::Endpoint ep;
    long long deadline = 0;
    if (!emu::start(o, ep, deadline)) return 1;

    const bool watching = o.has("watch");
    std::unique_ptr<WatchedFile> watched;
    if (watching) {
        watched = std::make_unique<WatchedFile>(o.str("watch"));
        if (!watched->ok()) {
            std::fprintf(stderr, "doca-barcode-reader: cannot open %s\n", o.str("watch").c_str());
            return 1;
        }
    }
    // Watching alone sends only what is appended.
    std::vector<std::string> labels;
    if (!watching || o.has("labels")) labels = emu::split(o.str("labels", "0123456789012"), ',');
    const std::string prefix = o.str("prefix", "");
    const std::string suffixName = o.str("suffix", "crlf");
    const std::string suffix = suffixName == "none" ? "" : suffixName == "cr" ? "\r" : "\r\n";
    const int interval = int(o.num("interval", 200)), settle = int(o.num("settle", 200));
    const int linger = int(o.num("linger", 2000));
    const bool repeat = o.has("repeat");

    size_t next = 0;
    long long openedAt = -1, due = 0, finishedAt = labels.empty() ? emu::nowMs() : -1;
    std::deque<std::string> pending;
    while (emu::running(deadline)) {
        ep.receive(20);
        if (watched) watched->poll(pending);
        if (!ep.connected()) {
            // As with a real reader, a label read while no program has the
            // port open goes nowhere.
            for (; !pending.empty(); pending.pop_front())
                std::printf("NOT SENT (port closed) %s\n", pending.front().c_str());
            std::fflush(stdout);
            openedAt = -1;
            continue;
        }
        const long long now = emu::nowMs();
        if (openedAt < 0) {
            openedAt = now;
            due = now + settle;
        }
        if (now >= openedAt + settle)
            for (; !pending.empty(); pending.pop_front()) {
                ep.send(prefix + pending.front() + suffix);
                std::printf("SENT %s\n", pending.front().c_str());
                std::fflush(stdout);
            }
        if (finishedAt >= 0) {
            if (watching) continue;
            if (now - finishedAt >= linger) break;
            continue;
        }
        if (now < due) continue;
        ep.send(prefix + labels[next] + suffix);
        due = now + interval;
        if (++next == labels.size()) {
            if (repeat)
                next = 0;
            else
                finishedAt = now;
        }
    }
    ep.drain(2000);
    return 0;
}
