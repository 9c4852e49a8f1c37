#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "tests/support/ApduTestMessages.h"
#include "tests/support/ScTestDevice.h"

namespace ZyrTest {

// Whether an NPDU carries an Abort out-of-resources from a server: the
// three octets of that APDU at its end.
bool EndsWithAbortOutOfResources(const Apdu::Octets& npdu);

// What a flood of first segments was answered with.
struct FloodAnswers {
    std::atomic<int> answered{0};
    std::atomic<int> refused{0};  // with an Abort out-of-resources
};

// Streams segment 0 of a segmented ReadProperty (more to follow, invoke id
// 1, window 1) to the hub's device over `flooder`, each from a source on
// network `network` behind a router, address `tag` and a count, made up for
// it, and never a second segment: as fast as the hub takes them, `inFlight`
// unanswered at the most, until `flooding` is false or a send fails.
void FloodFirstSegments(ScTestDevice& flooder, std::uint8_t tag, std::uint16_t network, int inFlight,
                        const std::atomic<bool>& flooding, FloodAnswers& answers);

// How many of `reads` ReadProperty requests of the Object_Name of the hub's
// device `device` sends one after the other (invoke ids from `invokeId` on)
// are answered with its value, each within `timeout`.
int ReadsAnswered(ScTestDevice& device, int reads, std::uint32_t deviceInstance, std::uint8_t& invokeId,
                  std::chrono::milliseconds timeout);

}  // namespace ZyrTest
