/*
 * Formats the transport's counters as a block of text and writes it to standard output.
 * FormatHealthSnapshot depends only on its arguments, while PrintHealthSnapshot adds the uptime
 * and the connection limit and prints the result in one call.
 */
#include "hub/runtime/HealthSnapshot.h"

#include <cstdio>

#include "hub/runtime/HubSettings.h"
#include "hub/runtime/TextFunctions.h"

namespace ZyrSc {

namespace {

// The type behind uint64_t differs between platforms, while %llu needs exactly unsigned long long.
unsigned long long Wide(std::uint64_t value) { return static_cast<unsigned long long>(value); }

void AppendLine(std::string& text, const char* line) {
    text += line;
    text += '\n';
}

}  // namespace

std::string FormatHealthSnapshot(const HealthCounters& counters, std::uint64_t uptimeSeconds,
                                 unsigned maxHubConnections) {
    std::string text;
    // One buffer serves all lines, so each must be appended before the next is formatted. snprintf
    // would cut a longer line off; the RX line with two counters of 20 digits takes 75 characters.
    char line[160];
    AppendLine(text, "--- Health/metrics snapshot -------------------------------------------");
    std::snprintf(line, sizeof(line), "Uptime:                    %s (%llu s)",
                  FormatDuration(uptimeSeconds).c_str(), Wide(uptimeSeconds));
    AppendLine(text, line);
    std::snprintf(line, sizeof(line),
                  "BACnet/SC hub connections: %llu / %u (current / --sc-max-hub-connections)",
                  Wide(counters.openConnections), maxHubConnections);
    AppendLine(text, line);
    std::snprintf(line, sizeof(line), "BACnet/SC connects total:      %llu", Wide(counters.totalConnects));
    AppendLine(text, line);
    std::snprintf(line, sizeof(line), "BACnet/SC disconnects total:   %llu",
                  Wide(counters.totalDisconnects));
    AppendLine(text, line);
    std::snprintf(line, sizeof(line), "BACnet/SC rate-limit rejects:  %llu",
                  Wide(counters.rateLimitRejections));
    AppendLine(text, line);
    std::snprintf(line, sizeof(line), "BACnet/SC RX: %llu message(s), %llu byte(s)",
                  Wide(counters.rxMessages), Wide(counters.rxBytes));
    AppendLine(text, line);
    std::snprintf(line, sizeof(line), "BACnet/SC TX: %llu message(s), %llu byte(s)",
                  Wide(counters.txMessages), Wide(counters.txBytes));
    AppendLine(text, line);
    std::snprintf(line, sizeof(line), "BACnet/SC transmit-queue-full closes: %llu",
                  Wide(counters.txQueueOverflows));
    AppendLine(text, line);
    // The temporary string lives until the call returns, so its pointer is valid throughout
    // AppendLine.
    AppendLine(text, std::string(72, '-').c_str());
    return text;
}

void PrintHealthSnapshot(const HealthCounters& counters) {
    const std::string text =
        FormatHealthSnapshot(counters, UptimeSeconds(), Settings().maxHubConnections);
    std::fputs(text.c_str(), stdout);
}

}  // namespace ZyrSc
