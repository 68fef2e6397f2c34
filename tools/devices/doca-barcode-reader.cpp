// A serial barcode reader: sends labels over its own pseudo-terminal once
// a program opens the port.
//
//   doca-barcode-reader [--labels 0123456789,9876543210] [--prefix TEXT]
//                       [--suffix crlf|cr|none] [--interval 200] [--settle 200]
//                       [--repeat] [--linger 2000] [--timeout SECONDS]
//
// The labels go one by one, --interval ms apart, starting --settle ms after
// the port was opened. Without --repeat the reader stops --linger ms after
// the last label; it always stops at --timeout or on a signal.
#include "emulator.h"

const char kUsage[] =
    "usage: doca-barcode-reader [--labels 0123456789012,...] [--prefix TEXT]\n"
    "                           [--suffix crlf|cr|none] [--interval 200] [--settle 200]\n"
    "                           [--repeat] [--linger 2000] [--timeout SECONDS]\n"
    "A serial barcode reader on its own pseudo-terminal (prints PTY /dev/pts/N):\n"
    "sends the labels once a program opens the port.\n";

int main(int argc, char** argv) {
    emu::Options o(argc, argv, kUsage,
                   {{"labels", true},
                    {"prefix", true},
                    {"suffix", true},
                    {"interval", true},
                    {"settle", true},
                    {"repeat", false},
                    {"linger", true},
                    {"timeout", true}});
    emu::Endpoint ep;
    long long deadline = 0;
    if (!emu::start(o, ep, deadline)) return 1;

    const auto labels = emu::split(o.str("labels", "0123456789012"), ',');
    const std::string prefix = o.str("prefix", "");
    const std::string suffixName = o.str("suffix", "crlf");
    const std::string suffix = suffixName == "none" ? "" : suffixName == "cr" ? "\r" : "\r\n";
    const int interval = int(o.num("interval", 200)), settle = int(o.num("settle", 200));
    const int linger = int(o.num("linger", 2000));
    const bool repeat = o.has("repeat");

    size_t next = 0;
    long long openedAt = -1, due = 0, finishedAt = -1;
    while (emu::running(deadline)) {
        ep.receive(20);
        if (!ep.connected()) {
            openedAt = -1;
            continue;
        }
        const long long now = emu::nowMs();
        if (openedAt < 0) {
            openedAt = now;
            due = now + settle;
        }
        if (finishedAt >= 0) {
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
