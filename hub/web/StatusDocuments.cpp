/*
 * Builds the health and metrics JSON documents and the snapshot and checklist they and the status
 * page rest on. Each document takes one copy of the hub's state from the transport, so its figures
 * belong together. For health, that copy goes to CurrentHealthChecks, which asks the sources' own
 * checklist or else judges a snapshot made by CollectStatusSnapshot together with HealthInputs.
 * Uptime, key log and update status are not part of the copy and are asked of the sources at the
 * call.
 */
#include "hub/web/StatusDocuments.h"

#include <ctime>

#include "hub/runtime/JsonWriter.h"
#include "hub/runtime/TextFunctions.h"

namespace ZyrSc {
namespace {

const char* Bool(bool value) {
    return value ? "true" : "false";
}

}  // namespace

// The result also serves as a JSON number, so it must stay plain digits without grouping.
std::string CountText(std::uint64_t count) {
    return std::to_string(count);
}

std::vector<std::string> HubUrisForDevices(const HubStatusSources& sources) {
    std::vector<std::string> uris{sources.hubUri()};
    const std::string loopback = "wss://127.0.0.1:" + CountText(sources.settings.scPort) + "/";
    if (loopback != uris.front()) {
        uris.push_back(loopback);
    }
    return uris;
}

// The listener, key and connection fields come from the copy handed in and so agree with one
// another.
HubStatusSnapshot CollectStatusSnapshot(const HubStatusSources& sources, const HubStateCopy& state) {
    HubStatusSnapshot snapshot;
    snapshot.paths = sources.paths;
    snapshot.listening = state.listening;
    snapshot.listenUri = state.listeningUri;
    snapshot.keyLocked = state.keyLocked;
    snapshot.failedOtherwise = state.failedOtherwise;
    snapshot.hubUris = HubUrisForDevices(sources);
    snapshot.connections = state.counters.openConnections;
    snapshot.maxConnections = sources.settings.maxHubConnections;
    snapshot.keyLogEnabled = sources.keyLog.Enabled();
    snapshot.keyLogPath = sources.keyLog.Path();
    // One call to Status() feeds the state, version, address and time below, so they describe the
    // same result.
    const UpdateCheckResult update = sources.updates.Status();
    // The snapshot holds the state as a number: 1 for up to date, 2 for an update available, 0 for
    // every other state.
    snapshot.updateState = update.state == UpdateCheckState::UpToDate    ? 1
                           : update.state == UpdateCheckState::Available ? 2
                                                                         : 0;
    snapshot.version = sources.settings.productVersion;
    snapshot.latestVersion = update.latest;
    snapshot.downloadUrl = update.url;
    snapshot.checkedAt = update.checkedAt;
    return snapshot;
}

std::string BuildHealthJson(const HubStatusSources& sources, bool& healthy) {
    // The shared pointer keeps this copy alive until the document is finished, even if the
    // transport publishes a newer one meanwhile.
    const std::shared_ptr<const HubStateCopy> state = sources.transport.Current();
    const std::vector<HealthCheck> checklist = CurrentHealthChecks(sources, *state);
    const std::string reason = UnhealthyReason(checklist);
    const bool listening = state->listening;
    // Either condition alone makes the hub degraded. When both fail, the failed check's text is
    // the reason given; the text about not listening appears only when no check offers one.
    healthy = listening && reason.empty();
    std::string members;
    // Values are passed as finished JSON: a literal carries its own quotes, other text goes
    // through JsonString, and numbers and booleans go in bare.
    JsonAppendMember(members, "status", healthy ? "\"ok\"" : "\"degraded\"");
    if (!healthy) {
        JsonAppendMember(members, "reason",
                         JsonString(reason.empty() ? "the BACnet/SC hub function is not listening" : reason));
    }
    JsonAppendMember(members, "version", JsonString(sources.settings.productVersion));
    JsonAppendMember(members, "uptime_seconds", CountText(sources.uptimeSeconds()));
    JsonAppendMember(members, "sc_hub_function_listening", Bool(listening));
    JsonAppendMember(members, "sc_hub_connections_current", CountText(state->counters.openConnections));
    JsonAppendMember(members, "staged_certificate_changes", Bool(state->stagedCertChanges));
    JsonAppendMember(members, "tls_keylog", Bool(sources.keyLog.Enabled()));
    std::string checks;
    for (const HealthCheck& check : checklist) {
        std::string item;
        JsonAppendMember(item, "id", JsonString(check.id));
        JsonAppendMember(item, "status", JsonString(CheckStateName(check.state)));
        JsonAppendMember(item, "detail", JsonString(check.detail));
        JsonAppendItem(checks, JsonObject(item));
    }
    JsonAppendMember(members, "checks", JsonArray(checks));
    return JsonObject(members);
}

// The staged flag comes from the caller's copy, while the time is read at each call.
HealthCheckInputs HealthInputs(const HubStatusSources& sources, const HubStateCopy& state) {
    return HealthCheckInputs{state.stagedCertChanges, sources.validateCertificates, std::time(nullptr),
                             ProgramBuildTime()};
}

std::vector<HealthCheck> CurrentHealthChecks(const HubStatusSources& sources, const HubStateCopy& state) {
    // With a checklist hook set, `state` is not looked at, so the checks may have been judged at
    // another moment than the caller's copy.
    return sources.checklist ? sources.checklist()
                             : BuildHealthChecks(CollectStatusSnapshot(sources, state), HealthInputs(sources, state));
}

std::string BuildMetricsJson(const HubStatusSources& sources) {
    // The counters are copied by value: the pointer Current() returns is a temporary that ends
    // with this statement, and a reference into its state could be left dangling.
    const ScTransportCounters counters = sources.transport.Current()->counters;
    const std::uint64_t uptime = sources.uptimeSeconds();
    std::string members;
    // The number and the readable text come from the same reading, so they cannot differ by a
    // second.
    JsonAppendMember(members, "uptime_seconds", CountText(uptime));
    JsonAppendMember(members, "uptime", JsonString(FormatDuration(uptime)));
    JsonAppendMember(members, "sc_hub_connections_current", CountText(counters.openConnections));
    JsonAppendMember(members, "sc_hub_connections_max", CountText(sources.settings.maxHubConnections));
    JsonAppendMember(members, "sc_total_connects", CountText(counters.totalConnects));
    JsonAppendMember(members, "sc_total_disconnects", CountText(counters.totalDisconnects));
    JsonAppendMember(members, "sc_rate_limit_rejections", CountText(counters.rateLimitRejections));
    JsonAppendMember(members, "sc_rx_messages", CountText(counters.rxMessages));
    JsonAppendMember(members, "sc_rx_bytes", CountText(counters.rxBytes));
    JsonAppendMember(members, "sc_tx_messages", CountText(counters.txMessages));
    JsonAppendMember(members, "sc_tx_bytes", CountText(counters.txBytes));
    JsonAppendMember(members, "sc_tx_queue_overflows", CountText(counters.txQueueOverflows));
    JsonAppendMember(members, "sc_tx_broadcasts_dropped", CountText(counters.txBroadcastsDropped));
    JsonAppendMember(members, "sc_tx_unicasts_dropped", CountText(counters.txUnicastsDropped));
    return JsonObject(members);
}

}  // namespace ZyrSc
