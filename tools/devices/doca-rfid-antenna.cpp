// An RFID antenna on a loopback TCP port: each client receives the tags,
// each enclosed in the delimiter.
//
//   doca-rfid-antenna --tcp PORT [--tags E200341201,E200341202] [--delimiter #]
//                     [--interval 500] [--repeat] [--linger 2000] [--timeout SECONDS]
//                     [--watch FILE]
//
// Whatever the client sends (the terminal announces its address) is echoed
// on stderr. Stops after the last tag plus --linger ms (unless --repeat), at
// --timeout or on a signal. With --watch, each line appended to FILE is a tag
// that comes near the antenna: it goes to the connected client (or nowhere,
// with none), and the antenna runs until --timeout.
#include <deque>
#include <memory>

#include "emulator.h"

const char kUsage[] =
    "usage: doca-rfid-antenna --tcp PORT [--tags E2003412012345678,...] [--delimiter #]\n"
    "                         [--interval 500] [--repeat] [--linger 2000] [--timeout SECONDS]\n"
    "                         [--watch FILE]\n"
    "An RFID antenna on 127.0.0.1:PORT (0 picks a free port; prints TCP 127.0.0.1:PORT):\n"
    "each client receives the tags, each enclosed in the delimiter.\n";

int main(int argc, char** argv) {
    emu::Options o(argc, argv, kUsage,
                   {{"tcp", true},
                    {"tags", true},
                    {"delimiter", true},
                    {"interval", true},
                    {"repeat", false},
                    {"linger", true},
                    {"timeout", true},
                    {"watch", true}});
    if (!o.has("tcp")) {
        fprintf(stderr, "--tcp PORT is required\n%s", kUsage);
        return 2;
    }
    emu::Endpoint ep;
    long long deadline = 0;
    if (!emu::start(o, ep, deadline)) return 1;

    std::unique_ptr<emu::WatchedFile> watched;
    if (o.has("watch")) {
        watched = std::make_unique<emu::WatchedFile>(o.str("watch"));
        if (!watched->ok()) {
            fprintf(stderr, "doca-rfid-antenna: cannot open %s\n", o.str("watch").c_str());
            return 1;
        }
    }
    // Watching alone sends only what is appended.
    std::vector<std::string> tags;
    if (!watched || o.has("tags")) tags = emu::split(o.str("tags", "E2003412012345678"), ',');
    const std::string delim = o.str("delimiter", "#");
    const int interval = int(o.num("interval", 500)), linger = int(o.num("linger", 2000));
    const bool repeat = o.has("repeat");

    size_t next = 0;
    long long due = 0, finishedAt = tags.empty() ? emu::nowMs() : -1, client = -1;
    std::deque<std::string> pending;
    while (emu::running(deadline)) {
        const std::string in = ep.receive(20);
        if (!in.empty()) fprintf(stderr, "received: %s\n", in.c_str());
        if (watched) watched->poll(pending);
        if (!ep.connected()) {
            // A tag near an antenna nobody listens to is not read.
            for (; !pending.empty(); pending.pop_front())
                printf("NOT SENT (no client) %s\n", pending.front().c_str());
            fflush(stdout);
            continue;
        }
        for (; !pending.empty(); pending.pop_front()) {
            ep.send(delim + pending.front() + delim + "\r\n");
            printf("SENT %s\n", pending.front().c_str());
            fflush(stdout);
        }
        const long long now = emu::nowMs();
        if (ep.connectedAt() != client) {
            client = ep.connectedAt();
            due = now + interval;
        }
        if (finishedAt >= 0) {
            if (watched) continue;
            if (now - finishedAt >= linger) break;
            continue;
        }
        if (now < due) continue;
        ep.send(delim + tags[next] + delim + "\r\n");
        due = now + interval;
        if (++next == tags.size()) {
            if (repeat)
                next = 0;
            else
                finishedAt = now;
        }
    }
    return 0;
}
