#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hub/transport/ScTransportTypes.h"
#include "hub/web/HealthCheck.h"
#include "hub/web/UpdateCheckResult.h"

namespace ZyrSc {

// One row of a key-value table of the status page.
struct StatusRow {
    std::string key;  // the row's stable identifier (data-row)
    std::string label;
    std::string value;  // a pill value may explain itself after " - "
    bool mono = false;
    std::string pill;  // empty for a plain value, else "pass", "warn" or "fail"
};

// Everything the status page shows, built afresh for every request.
struct StatusPageModel {
    std::vector<HealthCheck> checks;
    std::uint32_t passCount = 0;
    std::uint32_t warnCount = 0;
    std::uint32_t failCount = 0;
    bool healthy = true;  // the hub-function listener is open and no check fails
    std::vector<StatusRow> systemRows;
    std::vector<StatusRow> trafficRows;
    std::vector<ScPeerInfo> peers;
    UpdateCheckResult update;
};

}  // namespace ZyrSc
