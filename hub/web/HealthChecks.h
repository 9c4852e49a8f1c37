#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "hub/web/HealthCheck.h"
#include "hub/web/HubStatusSnapshot.h"

namespace ZyrSc {

// What the health checks read besides the snapshot.
struct HealthCheckInputs {
    // A certificate change made over BACnet waits for its activation.
    bool stagedCertChanges = false;
    // The installed set is usable; false with the reason.
    std::function<bool(std::string& message)> validateCertificates;
    std::time_t now = 0;
    std::time_t built = 0;  // noon of the day the program was built; 0: unknown
};

// The health checklist of a snapshot, in its fixed order: certificates,
// chain, expiry, listening, connections, clock, then keylog while the TLS
// key log is on and update while the update check has a verdict. The
// certificate files are read afresh.
std::vector<HealthCheck> BuildHealthChecks(const HubStatusSnapshot& snapshot, const HealthCheckInputs& inputs);

// Why a hub with this checklist is not healthy: the failing checks' names
// and findings, "; " between them; empty when none fails. A hub whose
// certificate has expired or is not trusted listens, yet no device can
// connect: it is as unhealthy as one that does not listen.
std::string UnhealthyReason(const std::vector<HealthCheck>& checks);

// "pass", "warn", "fail" and "Pass", "Warning", "Fail".
const char* CheckStateName(CheckState state);
const char* CheckStateLabel(CheckState state);

// Noon (local time) of the day this program was built.
std::time_t ProgramBuildTime();

}  // namespace ZyrSc
