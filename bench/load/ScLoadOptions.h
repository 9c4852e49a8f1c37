#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ZyrBench {

enum class ScLoadMode { Unicast, Broadcast, Hold };

// What one run of the load generator does, from its command line.
struct ScLoadOptions {
    std::string uri = "wss://127.0.0.1:4443/";
    std::string caFile;          // trust anchor of the hub's certificate
    std::string issuerCertFile;  // signs a certificate of each peer's own
    std::string issuerKeyFile;
    ScLoadMode mode = ScLoadMode::Unicast;
    std::size_t pairs = 16;         // unicast: pairs sending to each other
    std::size_t receivers = 100;    // broadcast: peers that receive the one sender's broadcasts
    std::size_t idle = 0;           // more peers that only connect and send heartbeats
    std::size_t hold = 0;           // hold: peers connected and held
    std::size_t window = 32;        // outstanding messages per sender
    std::size_t npdu = 64;          // octets of each NPDU
    bool recordPerMessage = true;   // each message in a TLS record of its own; else a window in one
    double rate = 0;                // messages a second offered by all senders together; 0 = as fast as the window allows
    double seconds = 5;             // the measured time
    double heartbeatSeconds = 30;   // between heartbeats of a peer
    std::size_t threads = 4;
    std::size_t parallelConnects = 64;  // TCP and TLS handshakes under way at once, per thread
    long hubPid = 0;                // the hub's process, for its memory and CPU; 0 = not measured
    std::string label;              // names the run in the machine-readable line
};

// Fills `options` from the command line; false with `error` set on a bad one.
bool ParseScLoadOptions(int argc, char** argv, ScLoadOptions& options, std::string& error);
// The command line help.
const char* ScLoadUsage();

}  // namespace ZyrBench
