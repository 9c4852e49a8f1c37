#pragma once

#include <functional>
#include <string>
#include <vector>

#include "hub/web/AboutPage.h"
#include "hub/web/HttpRequest.h"
#include "hub/web/HttpResponse.h"
#include "hub/web/HubStatusSources.h"
#include "hub/web/StatusPage.h"
#include "hub/web/StatusPageModel.h"

namespace ZyrSc {

// The HTTP server's route hook: GET /api/status (the status page's
// document), GET /status.js (its script) and GET /setup-key.js (the set-up
// key's script of the pages) here, everything else to the About page, then
// to the set-up guide. The HTTP server calls it on its own thread for a GET
// and on its worker thread for a POST; it keeps nothing of its own between
// requests, and the documents it builds read one copy of the hub's state.
class WebRoutes {
public:
    using Router = std::function<bool(const HttpRequest&, HttpResponse&)>;

    WebRoutes(const HubStatusSources& sources, const StatusPage& page, AboutPage& about, Router setupGuide)
        : sources_(sources), page_(page), about_(about), setupGuide_(std::move(setupGuide)) {}

    bool Route(const HttpRequest& request, HttpResponse& response);

    // The GET /api/status document, built afresh.
    std::string BuildStatusJson() const;
    static std::string StatusJson(const StatusPageModel& model, const std::string& version, std::uint64_t uptime,
                                  const std::string& hubUri);
    static std::string StatusRowsJson(const std::vector<StatusRow>& rows);
    // The open connections as a JSON array: address, subject, vmac, uuid, accepted.
    std::string ConnectedDevicesJson() const;
    // The URI devices dial, then wss://127.0.0.1:<sc-port>/ when that differs.
    std::vector<std::string> ListHubUris() const;

private:
    const HubStatusSources& sources_;
    const StatusPage& page_;
    AboutPage& about_;
    Router setupGuide_;
};

}  // namespace ZyrSc
