#pragma once

#include <cstdint>
#include <string>

#include "hub/transport/ScTransportTypes.h"

namespace ZyrSc {

// The snapshot shows the BACnet/SC transport's counters.
using HealthCounters = ScTransportCounters;

// The snapshot the console key m prints.
std::string FormatHealthSnapshot(const HealthCounters& counters, std::uint64_t uptimeSeconds,
                                 unsigned maxHubConnections);

// Prints the snapshot with the uptime and the connection limit of the settings.
void PrintHealthSnapshot(const HealthCounters& counters);

}  // namespace ZyrSc
