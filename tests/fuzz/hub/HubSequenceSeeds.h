#pragma once

#include <cstdint>
#include <vector>

namespace ZyrFuzz {

// Seed candidates of the stateful harnesses (HubRelayFuzz, HubDeviceFuzz),
// which read the same form (SequenceInput): the runs of the end-to-end tests
// as sequences, made with the same builders of the same frames. Peers
// join, relay to each other, ask the hub's device, misbehave, leave and
// come back; the clock moves where the tests wait.
std::vector<std::vector<std::uint8_t>> HubSequenceSeeds();

}  // namespace ZyrFuzz
