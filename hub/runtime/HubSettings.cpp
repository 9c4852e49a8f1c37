/*
 * Holds the one settings object of the process, built with its defaults on first use, and derives
 * the uptime from its start time.
 */
#include "hub/runtime/HubSettings.h"

namespace ZyrSc {

HubSettings& Settings() {
    static HubSettings settings;
    return settings;
}

std::uint64_t UptimeSeconds() {
    const HubSettings& settings = Settings();
    if (!settings.startTime) {
        return 0;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::steady_clock::now() - *settings.startTime);
    return elapsed.count() > 0 ? static_cast<std::uint64_t>(elapsed.count()) : 0;
}

}  // namespace ZyrSc
