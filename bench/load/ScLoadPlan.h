#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/load/ScLoadMessages.h"
#include "bench/load/ScLoadOptions.h"

// Who the generator's peers are and what they send, shared by its threads.
namespace ZyrBench {

// Where the run is; the main thread moves it on, the threads follow.
enum class ScLoadPhase : int { Connect, Traffic, Drain, Stop };

// One sender and the peers that receive what it sends.
struct ScLoadStream {
    std::size_t sender = 0;
    std::vector<std::size_t> receivers;
    ScVmac destination{};
    std::atomic<std::uint64_t> sent{0};  // messages written so far; the next one's sequence number
};

// A peer of the run: its identity and its part in the streams.
struct ScPlannedPeer {
    ScVmac vmac{};
    std::array<std::uint8_t, 16> uuid{};
    long sendStream = -1;     // the stream it sends, -1 none
    long receiveStream = -1;  // the stream it receives, -1 none
    std::size_t thread = 0;
    std::atomic<std::uint64_t> received{0};  // valid messages of its receive stream so far
};

struct ScLoadPlan {
    ScLoadOptions options;
    std::vector<std::unique_ptr<ScPlannedPeer>> peers;
    std::vector<std::unique_ptr<ScLoadStream>> streams;
    std::atomic<ScLoadPhase> phase{ScLoadPhase::Connect};
    std::int64_t trafficStartNs = 0;  // set before the phase turns to Traffic

    // Peers, streams and threads of the options' mode; `runTag` keeps the
    // VMACs and UUIDs of one run apart from another's.
    static std::unique_ptr<ScLoadPlan> Make(const ScLoadOptions& options, std::uint8_t runTag);
};

}  // namespace ZyrBench
