#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "hub/log/LogSink.h"
#include "hub/runtime/HubSettings.h"
#include "hub/web/FeedbackSender.h"
#include "hub/web/HttpRequest.h"
#include "hub/web/HttpResponse.h"
#include "hub/web/HubKeyGuard.h"
#include "hub/web/PageChrome.h"
#include "hub/web/UpdateChecker.h"
#include "platform/Clock.h"

namespace ZyrSc {

// The About page and its API: the page and its script, the About document,
// the update check asked for from the page, and the feedback requests,
// which the feedback sender answers. Requests that change something pass
// the loopback guard first. The HTTP server routes a GET to it on its own
// thread (the only one that builds the page) and a POST on its worker
// thread, one at a time (the only one that paces the update checks).
class AboutPage {
public:
    static constexpr std::int64_t kCheckGapNs = 30'000'000'000;

    struct Services {
        LogSink& log;
        const ZyrPlatform::Clock& clock;
        const PageChrome& chrome;
        UpdateChecker& updates;
        FeedbackSender& feedback;
        HubKeyGuard& keyGuard;  // its loopback guard passes the requests that do something
    };

    explicit AboutPage(Services services) : services_(std::move(services)) {}

    // True when the request is the About page's: /about, /about.js,
    // /feedback, /api/about, /api/updates/check and /api/feedback...
    bool Route(const HttpRequest& request, HttpResponse& response);
    // POST /api/updates/check.
    void CheckForUpdates(const HttpRequest& request, HttpResponse& response);

    // Status 200 with the body, then ("cache-control", the value) and ("x-content-type-options", "nosniff").
    static void SendAsset(HttpResponse& response, const char* contentType, std::string body, const char* cacheControl);
    // The About document: app, version, stack, common, commit, platform, os,
    // six rows of what the page's Version table shows, and the update check.
    static std::string BuildAboutJson(const HubSettings& settings, const UpdateCheckResult& update,
                                      const std::string& systemText);
    static std::string AboutRowJson(std::string_view key, std::string_view label, std::string_view value);

private:
    const std::string& Page();

    Services services_;
    std::optional<std::string> page_;
    bool checkRequested_ = false;
    std::int64_t lastCheckRequestNs_ = 0;
};

}  // namespace ZyrSc
