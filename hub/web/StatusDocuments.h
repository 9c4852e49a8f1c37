#pragma once

#include <cstdint>
#include <string>

#include "hub/web/HealthChecks.h"
#include "hub/web/HubStatusSnapshot.h"
#include "hub/web/HubStatusSources.h"

namespace ZyrSc {

// The URIs devices dial: the one devices are told, then
// wss://127.0.0.1:<sc-port>/ when that differs.
std::vector<std::string> HubUrisForDevices(const HubStatusSources& sources);

// The snapshot the health checks judge, of one copy of the hub's state.
HubStatusSnapshot CollectStatusSnapshot(const HubStatusSources& sources, const HubStateCopy& state);

// The GET /health document, its checklist last: `healthy` (200, else 503)
// while the hub function listens and no check fails; else the document
// says why in `reason`.
std::string BuildHealthJson(const HubStatusSources& sources, bool& healthy);

// What the health checks read besides the snapshot, now.
HealthCheckInputs HealthInputs(const HubStatusSources& sources, const HubStateCopy& state);

// The sources' checklist as last judged, or judged now of `state` when they keep none.
std::vector<HealthCheck> CurrentHealthChecks(const HubStatusSources& sources, const HubStateCopy& state);

// The GET /metrics document: the uptime and the transport's counters, from one copy of them.
std::string BuildMetricsJson(const HubStatusSources& sources);

// The decimal text of a count.
std::string CountText(std::uint64_t count);

}  // namespace ZyrSc
