#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "tests/support/HubTestBed.h"

namespace ZyrTest {

// What one slow-peer run saw.
struct SlowPeerFigures {
    std::uint64_t broadcastsSent = 0;
    std::uint64_t unicastsSent = 0;
    std::uint64_t broadcastsReceived = 0;    // by the reader, in order
    std::uint64_t unicastsReceived = 0;      // by the reader, in order
    std::uint64_t outOfOrder = 0;            // messages the reader got out of their order, or not whole
    bool readerClosed = false;               // the hub closed the reader
    bool broadcasterClosed = false;          // the hub closed the broadcaster
    std::uint64_t sendFailures = 0;          // sends of the broadcaster that failed
    std::size_t slowJoined = 0;              // devices that read nothing which joined
    std::size_t slowClosed = 0;              // of them, closed by the hub for what they did not read
    std::size_t othersClosedForBacklog = 0;  // lines that close the reader or the broadcaster for a backlog
    double longestSendMs = 0;                // the longest one send of the broadcaster took
    double longestBroadcastGapMs = 0;        // the reader's longest wait for the next broadcast
    double seconds = 0;                      // how long the broadcaster sent
};

// Three devices on a hub, as a site where one device stops reading: one
// broadcasts `rate` messages a second and sends every `unicastEvery`th to
// the second as a unicast instead, the second reads promptly, and the third
// joins and never reads; each time the hub closes it for what it did not
// read, another such device joins. Runs for `duration` (or until `grace`
// after the hub closed the `endAfterSlowClosed`th such device, when that is
// not 0), then the broadcaster sends a last unicast, and the reader waits
// for it, so that every message sent before it has had its chance to
// arrive. The hub must write its log where `log` reads it.
class SlowPeerRun {
public:
    struct Options {
        std::chrono::milliseconds duration{20000};
        std::size_t endAfterSlowClosed = 0;
        std::chrono::milliseconds grace{3000};
        double rate = 500;
        std::size_t unicastEvery = 10;
        std::size_t npduOctets = 1400;
    };

    SlowPeerRun(HubTestBed& bed, std::function<std::string()> log, Options options)
        : bed_(bed), log_(std::move(log)), options_(options) {}

    // Empty `failure` when the devices could join and the run took place.
    SlowPeerFigures Run(std::string& failure);

private:
    HubTestBed& bed_;
    std::function<std::string()> log_;
    Options options_;
};

}  // namespace ZyrTest
