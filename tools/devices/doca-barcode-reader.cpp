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
#include <deque>
#include <memory>

#include "emulator.h"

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
    std::unique_ptr<emu::WatchedFile> watched;
    if (watching) {
        watched = std::make_unique<emu::WatchedFile>(o.str("watch"));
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
