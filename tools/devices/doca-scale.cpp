// A scale that sends weight readings over its own pseudo-terminal or a
// loopback TCP port.
//
//   doca-scale [--tcp PORT] [--model NAME | --format positional|numbered|protocol2]
//              [--weights 12.340,8.500 | --weights-file FILE] [--moving 3] [--stable 10]
//              [--empty 2] [--state cycle|stable|moving|negative|overload|silent]
//              [--interval 100] [--split MS] [--decimals 3] [--width 6] [--start 2] [--end 3]
//              [--stable-char S] [--moving-char M] [--crlf] [--request CODE]
//              [--count N] [--timeout SECONDS]
//
// Each weighing: --moving readings that climb to the weight, --stable
// readings of the weight, --empty readings of zero; --state holds every
// reading in one state instead (silent: nothing is sent, nothing answered).
//
// Without --model: positional frames are START, stability character,
// weight digits (--width, --decimals implied), END. Numbered frames carry a
// four-digit weighing number and a blank before the weight. Protocol 2
// frames are "[U1.250]" while moving and "[1.250]" when stable. With
// --request CODE a reading is sent only when that byte arrives.
//
// With --model the scale speaks that indicator's protocol (see README.md):
// toledo-prix, toledo-p03, toledo-8217, filizola, urano, alfa, digitron,
// mt-sics. Request-driven models answer their own request only. --split MS
// sends each frame in two halves MS apart. --weights-file FILE reads the
// weights (comma separated) from FILE and again whenever it changes.
// Every byte received is printed as "RX <hex>". Stops after --count
// readings, at --timeout or on a signal.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include "emulator.h"

namespace {

std::string digits(double kg, int decimals, int width) {
    long long v = std::llround(std::fabs(kg) * std::pow(10.0, decimals));
    std::string s = std::to_string(v);
    if (int(s.size()) < width) s.insert(0, size_t(width) - s.size(), '0');
    return s;
}

std::string fixed(double v, int decimals, int width, char decimalPoint = '.') {
    char buf[64];
    snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
    std::string s = buf;
    std::replace(s.begin(), s.end(), '.', decimalPoint);
    return s;
}

struct Reading {
    double kg;
    bool stable;
    int weighing;
    bool overload = false;
};

std::string hex(const std::string& s) {
    static const char* d = "0123456789abcdef";
    std::string h;
    for (unsigned char c : s) {
        h += d[c >> 4];
        h += d[c & 15];
    }
    return h;
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower((unsigned char)c));
    std::replace(s.begin(), s.end(), '_', '-');
    return s;
}

const char STX = 2, ETX = 3, CR = '\r';

// One frame of an indicator's protocol for a reading.
std::string modelFrame(const std::string& model, const Reading& r) {
    const bool neg = r.kg < 0, over = r.overload, moving = !r.stable;
    std::string f;
    if (model == "toledo-prix") {
        const std::string d = digits(r.kg, 3, 5);
        f = std::string(1, STX) +
            (over || d.size() > 5 ? "SSSSS"
             : moving             ? "IIIII"
             : neg                ? "NNNNN"
                                  : d) +
            ETX;
    } else if (model == "filizola") {
        const std::string d = digits(r.kg, 3, 6);
        f = std::string(1, STX) +
            (over || d.size() > 6 ? "SSSSSS"
             : moving             ? "IIIIII"
             : neg                ? "NNNNNN"
                                  : d) +
            ETX;
    } else if (model == "alfa") {
        const double kg = over ? 99.999 : std::min(std::fabs(r.kg), 99.999);
        f = std::string(1, STX) + (neg ? '-' : '+') + fixed(kg, 3, 6) +
            (over     ? 'S'
             : moving ? 'I'
                      : 'E') +
            ETX;
    } else if (model == "digitron") {
        f = std::string(1, STX) +
            (over     ? 'S'
             : neg    ? 'N'
             : moving ? 'I'
                      : 'E') +
            digits(std::min(std::fabs(r.kg), 9999.99), 2, 6) + ETX;
    } else if (model == "toledo-p03") {
        // Status A: three decimals (5), increment x1; B: kg, and the flags.
        const char swa = char(0x20 | 0x08 | 0x05);
        const char swb =
            char(0x20 | 0x10 | (neg ? 0x02 : 0) | (over ? 0x04 : 0) | (moving ? 0x08 : 0));
        const char swc = 0x20;
        f = std::string(1, STX) + swa + swb + swc +
            digits(std::min(std::fabs(r.kg), 999.999), 3, 6) + digits(0, 3, 6) + CR;
        int sum = 0;
        for (unsigned char c : f) sum += c;
        f += char((-sum) & 0x7F);  // the optional checksum
    } else if (model == "toledo-8217") {
        if (!moving && !neg && !over)
            f = std::string(1, STX) + fixed(r.kg, 3, 6) + CR;
        else
            f = std::string(1, STX) + '?' +
                char(0x40 | (moving ? 0x01 : 0) | (over ? 0x02 : 0) | (neg ? 0x04 : 0)) + CR;
    } else if (model == "urano") {
        f = "PESO:" + (over ? std::string("  -----") : fixed(r.kg, 2, 7, ',')) + "kg" +
            (moving || over ? "" : " *") + "\r\n";
    } else if (model == "mt-sics") {
        if (over)
            f = "S +\r\n";
        else
            f = std::string(moving ? "S D" : "S S") + fixed(r.kg, 3, 11) + " kg\r\n";
    }
    return f;
}

bool requestDriven(const std::string& model) {
    return model == "toledo-prix" || model == "filizola" || model == "alfa" || model == "urano" ||
           model == "toledo-8217" || model == "mt-sics";
}
char requestByte(const std::string& model) {
    return model == "toledo-8217" ? 'W' : '\x05';
}

std::vector<double> parseWeights(const std::string& text) {
    std::vector<double> w;
    std::string clean;
    for (char c : text)
        if (!std::isspace((unsigned char)c)) clean += c;
    for (const auto& s : emu::split(clean, ','))
        if (!s.empty()) w.push_back(strtod(s.c_str(), nullptr));
    return w;
}

}  // namespace

const char kUsage[] =
    "usage: doca-scale [--tcp PORT] [--model NAME | --format positional|numbered|protocol2]\n"
    "                  [--weights 12.340,8.500 | --weights-file FILE] [--moving 3] [--stable 10]\n"
    "                  [--empty 2] [--state cycle|stable|moving|negative|overload|silent]\n"
    "                  [--interval 100] [--split MS] [--decimals 3] [--width 6] [--start 2]\n"
    "                  [--end 3] [--stable-char S] [--moving-char M] [--crlf] [--request CODE]\n"
    "                  [--count N] [--timeout SECONDS]\n"
    "A scale: weight readings on its own pseudo-terminal, or on 127.0.0.1:PORT\n"
    "with --tcp (0 picks a free port). Prints PTY /dev/pts/N or TCP 127.0.0.1:PORT.\n"
    "Models: toledo-prix toledo-p03 toledo-8217 filizola urano alfa digitron mt-sics.\n";

int main(int argc, char** argv) {
    emu::Options o(
        argc, argv, kUsage,
        {{"tcp", true},          {"format", true},   {"model", true},   {"weights", true},
         {"weights-file", true}, {"moving", true},   {"stable", true},  {"empty", true},
         {"state", true},        {"interval", true}, {"split", true},   {"decimals", true},
         {"width", true},        {"start", true},    {"end", true},     {"stable-char", true},
         {"moving-char", true},  {"crlf", false},    {"request", true}, {"count", true},
         {"timeout", true}});
    const std::string model = lower(o.str("model", ""));
    static const char* models[] = {"toledo-prix", "toledo-p03", "toledo-8217", "filizola",
                                   "urano",       "alfa",       "digitron",    "mt-sics"};
    if (!model.empty() &&
        std::find(std::begin(models), std::end(models), model) == std::end(models)) {
        fprintf(stderr, "unknown model %s\n%s", model.c_str(), kUsage);
        return 2;
    }
    const std::string state = o.str("state", "cycle");
    if (state != "cycle" && state != "stable" && state != "moving" && state != "negative" &&
        state != "overload" && state != "silent") {
        fprintf(stderr, "unknown state %s\n%s", state.c_str(), kUsage);
        return 2;
    }
    emu::Endpoint ep;
    long long deadline = 0;
    if (!emu::start(o, ep, deadline)) return 1;

    const std::string format = o.str("format", "positional");
    const std::string weightsFile = o.str("weights-file", "");
    const int moving = int(o.num("moving", 3)), stable = int(o.num("stable", 10)),
              empty = int(o.num("empty", 2));
    const int interval = int(o.num("interval", 100));
    const int split = int(o.num("split", 0));
    const int decimals = int(o.num("decimals", 3)), width = int(o.num("width", 6));
    const bool protocol2 = format == "protocol2";
    const int startCode = int(o.num("start", protocol2 ? 0 : 2)),
              endCode = int(o.num("end", protocol2 ? 0 : 3));
    const std::string stableChar = o.str("stable-char", "S"),
                      movingChar = o.str("moving-char", "M");
    const bool crlf = o.has("crlf") || protocol2;
    const long request = o.num("request", -1);
    const long count = o.num("count", -1);

    // The cycle of readings, repeated; rebuilt when the weights file changes.
    std::vector<Reading> cycle;
    auto build = [&](std::vector<double> weights) {
        if (weights.empty()) weights.push_back(12.34);
        cycle.clear();
        int weighing = 0;
        for (double w : weights) {
            ++weighing;
            if (state == "cycle") {
                for (int i = 1; i <= moving; ++i)
                    cycle.push_back({w * i / (moving + 1), false, weighing});
                for (int i = 0; i < stable; ++i) cycle.push_back({w, true, weighing});
                ++weighing;
                for (int i = 0; i < empty; ++i) cycle.push_back({0.0, true, weighing});
            } else if (state == "moving") {
                cycle.push_back({w, false, weighing});
            } else if (state == "negative") {
                cycle.push_back({-std::fabs(w), true, weighing});
            } else if (state == "overload") {
                cycle.push_back({w, true, weighing, true});
            } else {
                cycle.push_back({w, true, weighing});
            }
        }
    };
    // The file is read again every check: its text, not its time stamp,
    // says whether it changed (two writes within a clock tick look alike).
    std::string seen;
    auto readWeightsFile = [&]() -> bool {
        std::ifstream in(weightsFile);
        if (!in) return false;
        std::stringstream text;
        text << in.rdbuf();
        if (text.str() == seen) return false;
        seen = text.str();
        const auto w = parseWeights(seen);
        if (w.empty()) return false;
        build(w);
        return true;
    };
    if (weightsFile.empty() || !readWeightsFile()) build(parseWeights(o.str("weights", "12.340")));

    auto frame = [&](const Reading& r) {
        if (!model.empty()) return modelFrame(model, r);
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
    auto send = [&](const std::string& f) {
        if (split > 0 && f.size() > 1) {
            ep.send(f.substr(0, f.size() / 2));
            usleep(useconds_t(split) * 1000);
            ep.send(f.substr(f.size() / 2));
        } else {
            ep.send(f);
        }
    };

    const bool silent = state == "silent";
    const bool asked = model.empty() ? request >= 0 : requestDriven(model);
    size_t next = 0;
    long sent = 0;
    long long due = emu::nowMs(), nextFileCheck = 0;
    std::string line;  // MT-SICS commands arrive as lines
    while (emu::running(deadline) && (count < 0 || sent < count)) {
        if (!weightsFile.empty() && emu::nowMs() >= nextFileCheck) {
            nextFileCheck = emu::nowMs() + 100;
            if (readWeightsFile()) next = 0;
        }
        if (asked) {
            const std::string in = ep.receive(50);
            if (in.empty()) continue;
            printf("RX %s\n", hex(in).c_str());
            fflush(stdout);
            for (char c : in) {
                bool answer = false;
                if (model == "mt-sics") {
                    if (c != '\n') {
                        if (c != '\r') line += c;
                        continue;
                    }
                    const std::string cmd = line;
                    line.clear();
                    if (cmd != "SI" && cmd != "S") {
                        if (!silent) ep.send("ES\r\n");  // not a command this scale knows
                        continue;
                    }
                    answer = true;
                } else {
                    const int want = model.empty() ? int(request) : requestByte(model);
                    answer = (unsigned char)c == want;
                }
                if (!answer || silent) continue;
                send(frame(cycle[next % cycle.size()]));
                next = (next + 1) % cycle.size();
                ++sent;
            }
            continue;
        }
        const long long wait = due - emu::nowMs();
        if (wait > 0) {
            const std::string in = ep.receive(int(std::min<long long>(wait, 50)));
            if (!in.empty()) {
                printf("RX %s\n", hex(in).c_str());
                fflush(stdout);
            }
            continue;
        }
        due += interval;
        if (!ep.connected() || silent) continue;
        send(frame(cycle[next % cycle.size()]));
        next = (next + 1) % cycle.size();
        ++sent;
    }
    ep.drain(2000);
    return 0;
}
