#include "bench/load/ScLoadOptions.h"

#include "bench/load/ScLoadMessages.h"

#include <cstdlib>
#include <string_view>

namespace ZyrBench {
namespace {

bool ParseNumber(std::string_view text, double& out) {
    const std::string copy(text);
    char* end = nullptr;
    out = std::strtod(copy.c_str(), &end);
    return end != copy.c_str() && *end == '\0' && out >= 0;
}

bool ParseCount(std::string_view text, std::size_t& out) {
    double value = 0;
    if (!ParseNumber(text, value) || value != static_cast<double>(static_cast<std::size_t>(value))) {
        return false;
    }
    out = static_cast<std::size_t>(value);
    return true;
}

}  // namespace

const char* ScLoadUsage() {
    return "usage: zyr_sc_load --ca FILE --issuer-cert FILE --issuer-key FILE [options]\n"
           "  --uri wss://HOST:PORT/      the hub (default wss://127.0.0.1:4443/)\n"
           "  --mode unicast|broadcast|hold\n"
           "  --pairs N          unicast: pairs that send to each other (16)\n"
           "  --receivers N      broadcast: peers that receive one sender's broadcasts (100)\n"
           "  --idle N           more peers that only hold their connection (0)\n"
           "  --hold N           hold: peers connected and held (0)\n"
           "  --window N         messages outstanding per sender (32)\n"
           "  --npdu N           octets of each NPDU, 40 to 1497 but 266 and 267 (64)\n"
           "  --records message|window  one TLS record per message, as devices send, or\n"
           "                     a sender's whole window in one (message)\n"
           "  --rate R           messages a second of all senders together; 0 = window-bound (0)\n"
           "  --seconds S        measured time (5)\n"
           "  --heartbeat S      seconds between a peer's heartbeats (30)\n"
           "  --threads N        generator threads (4)\n"
           "  --parallel N       handshakes under way at once per thread (64)\n"
           "  --hub-pid PID      the hub's process: its memory per peer and its CPU\n"
           "  --label TEXT       names the run in the machine-readable line\n";
}

bool ParseScLoadOptions(int argc, char** argv, ScLoadOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (i + 1 >= argc) {
            error = "missing value of " + std::string(name);
            return false;
        }
        const std::string_view value = argv[++i];
        double number = 0;
        bool ok = true;
        if (name == "--uri") {
            options.uri = value;
        } else if (name == "--ca") {
            options.caFile = value;
        } else if (name == "--issuer-cert") {
            options.issuerCertFile = value;
        } else if (name == "--issuer-key") {
            options.issuerKeyFile = value;
        } else if (name == "--label") {
            options.label = value;
        } else if (name == "--records") {
            ok = value == "message" || value == "window";
            options.recordPerMessage = value == "message";
        } else if (name == "--mode") {
            ok = value == "unicast" || value == "broadcast" || value == "hold";
            options.mode = value == "broadcast" ? ScLoadMode::Broadcast
                           : value == "hold"    ? ScLoadMode::Hold
                                                : ScLoadMode::Unicast;
        } else if (name == "--pairs") {
            ok = ParseCount(value, options.pairs);
        } else if (name == "--receivers") {
            ok = ParseCount(value, options.receivers);
        } else if (name == "--idle") {
            ok = ParseCount(value, options.idle);
        } else if (name == "--hold") {
            ok = ParseCount(value, options.hold);
        } else if (name == "--window") {
            ok = ParseCount(value, options.window) && options.window > 0;
        } else if (name == "--npdu") {
            ok = ParseCount(value, options.npdu) && IsLoadNpduLength(options.npdu);
        } else if (name == "--threads") {
            ok = ParseCount(value, options.threads) && options.threads > 0;
        } else if (name == "--parallel") {
            ok = ParseCount(value, options.parallelConnects) && options.parallelConnects > 0;
        } else if (name == "--rate") {
            ok = ParseNumber(value, options.rate);
        } else if (name == "--seconds") {
            ok = ParseNumber(value, options.seconds) && options.seconds > 0;
        } else if (name == "--heartbeat") {
            ok = ParseNumber(value, options.heartbeatSeconds) && options.heartbeatSeconds > 0;
        } else if (name == "--hub-pid") {
            ok = ParseNumber(value, number);
            options.hubPid = static_cast<long>(number);
        } else {
            error = "unknown option " + std::string(name);
            return false;
        }
        if (!ok) {
            error = "bad value of " + std::string(name) + ": " + std::string(value);
            return false;
        }
    }
    if (options.caFile.empty() || options.issuerCertFile.empty() || options.issuerKeyFile.empty()) {
        error = "--ca, --issuer-cert and --issuer-key are needed";
        return false;
    }
    return true;
}

}  // namespace ZyrBench
