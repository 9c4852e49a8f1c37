#pragma once

#include <cstdint>
#include <string>

namespace ZyrSc {

// The transport counters the health snapshot shows, copied from the
// BACnet/SC transport's counters by the caller.
struct HealthCounters {
    std::uint64_t totalConnects = 0;
    std::uint64_t totalDisconnects = 0;
    std::uint64_t rateLimitRejections = 0;
    std::uint64_t rxMessages = 0;
    std::uint64_t rxBytes = 0;
    std::uint64_t txMessages = 0;
    std::uint64_t txBytes = 0;
    std::uint64_t txQueueOverflows = 0;
    std::uint64_t openConnections = 0;
};

// The snapshot the console key m prints.
std::string FormatHealthSnapshot(const HealthCounters& counters, std::uint64_t uptimeSeconds,
                                 unsigned maxHubConnections);

// Prints the snapshot with the uptime and the connection limit of the settings.
void PrintHealthSnapshot(const HealthCounters& counters);

}  // namespace ZyrSc
