// A scale that sends weight readings over its own pseudo-terminal or a
// loopback TCP port.
//
//   doca-scale [--tcp PORT] [--format positional|numbered|protocol2]
//              [--weights 12.340,8.500] [--moving 3] [--stable 10] [--empty 2]
//              [--interval 100] [--decimals 3] [--width 6] [--start 2] [--end 3]
//              [--stable-char S] [--moving-char M] [--crlf] [--request CODE]
//              [--count N] [--timeout SECONDS]
//
// Each weighing: --moving readings that climb to the weight, --stable
// readings of the weight, --empty readings of zero. Positional frames are
// START, stability character, weight digits (--width, --decimals implied),
// END. Numbered frames carry a four-digit weighing number and a blank
// before the weight. Protocol 2 frames are "[U1.250]" while moving and
// "[1.250]" when stable. With --request CODE a reading is sent only when
// that byte arrives. Stops after --count readings, at --timeout or on a signal.
#include <cmath>

#include "emulator.h"

namespace {

std::string digits(double kg, int decimals, int width) {
    long long v = std::llround(std::fabs(kg) * std::pow(10.0, decimals));
    std::string s = std::to_string(v);
    if (int(s.size()) < width) s.insert(0, size_t(width) - s.size(), '0');
    return s;
}

struct Reading {
    double kg;
    bool stable;
    int weighing;
};

}  // namespace

const char kUsage[] =
    "usage: doca-scale [--tcp PORT] [--format positional|numbered|protocol2]\n"
    "                  [--weights 12.340,8.500] [--moving 3] [--stable 10] [--empty 2]\n"
    "                  [--interval 100] [--decimals 3] [--width 6] [--start 2] [--end 3]\n"
    "                  [--stable-char S] [--moving-char M] [--crlf] [--request CODE]\n"
    "                  [--count N] [--timeout SECONDS]\n"
    "A scale: weight readings on its own pseudo-terminal, or on 127.0.0.1:PORT\n"
    "with --tcp (0 picks a free port). Prints PTY /dev/pts/N or TCP 127.0.0.1:PORT.\n";

int main(int argc, char** argv) {
    emu::Options o(argc, argv, kUsage,
                   {{"tcp", true},
                    {"format", true},
                    {"weights", true},
                    {"moving", true},
                    {"stable", true},
                    {"empty", true},
                    {"interval", true},
                    {"decimals", true},
                    {"width", true},
                    {"start", true},
                    {"end", true},
                    {"stable-char", true},
                    {"moving-char", true},
                    {"crlf", false},
                    {"request", true},
                    {"count", true},
                    {"timeout", true}});
    emu::Endpoint ep;
    long long deadline = 0;
    if (!emu::start(o, ep, deadline)) return 1;

    const std::string format = o.str("format", "positional");
    std::vector<double> weights;
    for (const auto& w : emu::split(o.str("weights", "12.340"), ','))
        weights.push_back(strtod(w.c_str(), nullptr));
    if (weights.empty()) weights.push_back(12.34);
    const int moving = int(o.num("moving", 3)), stable = int(o.num("stable", 10)),
              empty = int(o.num("empty", 2));
    const int interval = int(o.num("interval", 100));
    const int decimals = int(o.num("decimals", 3)), width = int(o.num("width", 6));
    const bool protocol2 = format == "protocol2";
    const int startCode = int(o.num("start", protocol2 ? 0 : 2)),
              endCode = int(o.num("end", protocol2 ? 0 : 3));
    const std::string stableChar = o.str("stable-char", "S"),
                      movingChar = o.str("moving-char", "M");
    const bool crlf = o.has("crlf") || protocol2;
    const long request = o.num("request", -1);
    const long count = o.num("count", -1);

    // The cycle of readings, repeated.
    std::vector<Reading> cycle;
    int weighing = 0;
    for (double w : weights) {
        ++weighing;
        for (int i = 1; i <= moving; ++i) cycle.push_back({w * i / (moving + 1), false, weighing});
        for (int i = 0; i < stable; ++i) cycle.push_back({w, true, weighing});
        ++weighing;
        for (int i = 0; i < empty; ++i) cycle.push_back({0.0, true, weighing});
    }
    if (cycle.empty()) cycle.push_back({weights[0], true, 1});

    auto frame = [&](const Reading& r) {
        std::string f;
        if (startCode > 0) f += char(startCode);
        if (protocol2) {
            char buf[64];
            snprintf(buf, sizeof buf, "[%s%.*f]", r.stable ? "" : "U", decimals, r.kg);
            f += buf;
        } else if (format == "numbered") {
            char seq[16];
            snprintf(seq, sizeof seq, "%04d ", r.weighing % 10000);
            f += seq + digits(r.kg, decimals, width);
        } else {
            f += (r.stable ? stableChar : movingChar) + digits(r.kg, decimals, width);
        }
        if (endCode > 0) f += char(endCode);
        if (crlf) f += "\r\n";
        return f;
    };

    size_t next = 0;
    long sent = 0;
    long long due = emu::nowMs();
    while (emu::running(deadline) && (count < 0 || sent < count)) {
        if (request >= 0) {
            // Answer each request byte with the current reading.
            const std::string in = ep.receive(50);
            for (char c : in) {
                if ((unsigned char)c != request) continue;
                ep.send(frame(cycle[next]));
                next = (next + 1) % cycle.size();
                ++sent;
            }
            continue;
        }
        const long long wait = due - emu::nowMs();
        if (wait > 0) {
            ep.receive(int(std::min<long long>(wait, 50)));
            continue;
        }
        due += interval;
        if (!ep.connected()) continue;
        ep.send(frame(cycle[next]));
        next = (next + 1) % cycle.size();
        ++sent;
    }
    ep.drain(2000);
    return 0;
}
