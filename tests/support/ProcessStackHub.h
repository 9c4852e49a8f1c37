#pragma once

#include <cstdint>
#include <string>

namespace ZyrTest {

// Makes the process's stack a hub on `uri`: device `device` with BACnet/SC
// Network Port `port`, a fixed UUID, the hub function for `maxConnections`
// peers, and the host callbacks that it needs (a clock that stands still,
// listening that always succeeds, disconnects that are only noted);
// ticks it once. False when the stack refused a step.
bool StartProcessStackHub(std::uint32_t device, std::uint32_t port, const std::string& uri,
                          std::uint16_t maxConnections);

}  // namespace ZyrTest
