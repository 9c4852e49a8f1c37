#pragma once

#include <chrono>
#include <string>

#include "hub/web/HealthChecks.h"
#include "hub/web/HubStatusSources.h"
#include "hub/web/PageChrome.h"
#include "hub/web/StatusPageModel.h"

namespace ZyrSc {

// The status page of GET /: whether the hub function listens, the connected
// devices, the health checklist, the system and traffic figures, a notice of
// a newer version, a warning while the TLS key log is on, and the hub's
// endpoints, as one self-contained document in which every text of the
// hub's state, its settings or a peer is HTML-escaped. With its script
// served (/status.js) the page keeps itself current through it; without,
// it reloads every 5 seconds.
class StatusPage {
public:
    StatusPage(const HubStatusSources& sources, const PageChrome& chrome, bool scriptServed)
        : sources_(sources), chrome_(chrome), scriptServed_(scriptServed) {}

    StatusPageModel BuildModel() const;
    std::string Build() const;

    static std::string Pill(std::string_view key, std::string_view word);
    static std::string RowsHtml(const std::vector<StatusRow>& rows);
    static std::string SummaryPills(const StatusPageModel& model);
    static std::string UpdateBanner(const UpdateCheckResult& update, const std::string& version);
    // When the peer connected, by the system clock.
    static std::chrono::system_clock::time_point ConnectedSince(const ScPeerInfo& peer);

private:
    std::string DevicesHtml(const StatusPageModel& model, const std::string& hubUri) const;
    static std::string CheckItem(const HealthCheck& check);

    const HubStatusSources& sources_;
    const PageChrome& chrome_;
    bool scriptServed_;
};

}  // namespace ZyrSc
