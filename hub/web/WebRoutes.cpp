#include "hub/web/WebRoutes.h"

#include <chrono>

#include "hub/runtime/JsonWriter.h"
#include "hub/runtime/TextFunctions.h"
#include "hub/web/HealthChecks.h"
#include "hub/web/HttpStatus.h"
#include "hub/web/StatusDocuments.h"
#include "hub/web/UpdateChecker.h"
#include "hub/web/WebAssets.h"

namespace ZyrSc {
namespace {

const char* Bool(bool value) {
    return value ? "true" : "false";
}

// address, subject, vmac, uuid, accepted and the frames dropped for it of a connection.
void AppendPeerMembers(std::string& members, const ScPeerInfo& peer) {
    JsonAppendMember(members, "address", JsonString(peer.address));
    JsonAppendMember(members, "subject", JsonString(peer.certificateSubject));
    JsonAppendMember(members, "vmac", JsonString(peer.vmac));
    JsonAppendMember(members, "uuid", JsonString(peer.uuid));
    JsonAppendMember(members, "accepted", Bool(peer.accepted));
    JsonAppendMember(members, "droppedBroadcasts", CountText(peer.droppedBroadcasts));
    JsonAppendMember(members, "droppedUnicasts", CountText(peer.droppedUnicasts));
}

}  // namespace

bool WebRoutes::Route(const HttpRequest& request, HttpResponse& response) {
    if (request.method == "GET" && request.path == "/api/status") {
        response.status = kHttpOk;
        response.contentType = "application/json";
        response.body = BuildStatusJson();
        response.headers.emplace_back("cache-control", "no-store");
        return true;
    }
    if (request.method == "GET" && (request.path == "/status.js" || request.path == "/setup-key.js")) {
        AboutPage::SendAsset(response, "text/javascript; charset=utf-8",
                             request.path == "/status.js" ? kStatusScriptAsset : kSetupKeyScriptAsset, "no-cache");
        return true;
    }
    return about_.Route(request, response) || (setupGuide_ && setupGuide_(request, response));
}

std::string WebRoutes::BuildStatusJson() const {
    return StatusJson(page_.BuildModel(), sources_.settings.productVersion, sources_.uptimeSeconds(),
                      sources_.hubUri());
}

std::string WebRoutes::StatusJson(const StatusPageModel& model, const std::string& version, std::uint64_t uptime,
                                  const std::string& hubUri) {
    std::string summary;
    JsonAppendMember(summary, "pass", CountText(model.passCount));
    JsonAppendMember(summary, "warn", CountText(model.warnCount));
    JsonAppendMember(summary, "fail", CountText(model.failCount));
    std::string checks;
    for (const HealthCheck& check : model.checks) {
        std::string members;
        JsonAppendMember(members, "id", JsonString(check.id));
        JsonAppendMember(members, "name", JsonString(check.name));
        JsonAppendMember(members, "status", JsonString(CheckStateName(check.state)));
        JsonAppendMember(members, "word", JsonString(CheckStateLabel(check.state)));
        JsonAppendMember(members, "detail", JsonString(check.detail));
        JsonAppendMember(members, "fix", JsonString(check.fix));
        JsonAppendMember(members, "fixLink", JsonString(check.fixLink));
        JsonAppendMember(members, "fixLinkText", JsonString(check.fixLinkText));
        JsonAppendItem(checks, JsonObject(members));
    }
    std::string devices;
    for (const ScPeerInfo& peer : model.peers) {
        const auto since = StatusPage::ConnectedSince(peer);
        std::string members;
        AppendPeerMembers(members, peer);
        JsonAppendMember(members, "since", JsonString(FormatPeerSince(since)));
        JsonAppendMember(members, "duration", JsonString(FormatDuration(peer.connectedSeconds)));
        JsonAppendItem(devices, JsonObject(members));
    }
    std::string members;
    JsonAppendMember(members, "version", JsonString(version));
    JsonAppendMember(members, "healthy", Bool(model.healthy));
    JsonAppendMember(members, "uptimeSeconds", CountText(uptime));
    JsonAppendMember(members, "summary", JsonObject(summary));
    JsonAppendMember(members, "checks", JsonArray(checks));
    JsonAppendMember(members, "system", StatusRowsJson(model.systemRows));
    JsonAppendMember(members, "traffic", StatusRowsJson(model.trafficRows));
    JsonAppendMember(members, "devices", JsonArray(devices));
    JsonAppendMember(members, "hubUri", JsonString(hubUri));
    JsonAppendMember(members, "update", UpdateChecker::StatusJson(model.update, version));
    return JsonObject(members);
}

std::string WebRoutes::StatusRowsJson(const std::vector<StatusRow>& rows) {
    std::string items;
    for (const StatusRow& row : rows) {
        std::string members;
        JsonAppendMember(members, "key", JsonString(row.key));
        JsonAppendMember(members, "label", JsonString(row.label));
        JsonAppendMember(members, "value", JsonString(row.value));
        JsonAppendMember(members, "mono", Bool(row.mono));
        JsonAppendMember(members, "pill", JsonString(row.pill));
        JsonAppendItem(items, JsonObject(members));
    }
    return JsonArray(items);
}

std::string WebRoutes::ConnectedDevicesJson() const {
    std::string items;
    const std::shared_ptr<const HubStateCopy> state = sources_.transport.Current();
    for (const ScPeerInfo& peer : state->peers) {
        std::string members;
        AppendPeerMembers(members, peer);
        JsonAppendItem(items, JsonObject(members));
    }
    return JsonArray(items);
}

std::vector<std::string> WebRoutes::ListHubUris() const {
    return HubUrisForDevices(sources_);
}

}  // namespace ZyrSc
