#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hub/certs/HubCertPaths.h"
#include "hub/log/KeyLog.h"
#include "hub/runtime/HubSettings.h"
#include "hub/web/HealthCheck.h"
#include "hub/web/ScStatusView.h"
#include "hub/web/UpdateChecker.h"

namespace ZyrSc {

// Where the status documents, the health checks and the status page read
// the hub's state. Each must outlive its users; each may be read on any
// thread (the running hub's transport view and checklist are copies, the
// key log and the update check lock themselves). An answer reads one copy
// of the transport view.
struct HubStatusSources {
    const HubSettings& settings;
    const CertLayout::HubCertPaths& paths;
    const ScStatusView& transport;
    const KeyLog& keyLog;
    const UpdateChecker& updates;
    // The installed certificate set is usable; false with the reason.
    std::function<bool(std::string& message)> validateCertificates;
    std::function<std::uint64_t()> uptimeSeconds;
    // The URI devices dial.
    std::function<std::string()> hubUri;
    // The health checklist as last judged; none: judged afresh for every use.
    std::function<std::vector<HealthCheck>()> checklist = {};
};

}  // namespace ZyrSc
