/*
 * Answers the About page's HTTP requests and builds the JSON document behind its version table.
 * Route matches method and path, then writes the answer itself or hands the request to
 * CheckForUpdates or the feedback sender. Sending feedback and checking for updates pass the
 * loopback guard first. The expanded page and the time of the last update check are kept between
 * requests without a lock, so each must stay with a single thread. The functions that build the
 * document are static and touch none of that state.
 */
#include "hub/web/AboutPage.h"

#include "hub/runtime/JsonWriter.h"
#include "hub/web/DiagnosticReport.h"
#include "hub/web/HttpStatus.h"
#include "hub/web/JsonAnswers.h"
#include "hub/web/StatusDocuments.h"
#include "hub/web/VersionDocument.h"
#include "hub/web/WebAssets.h"

namespace ZyrSc {
namespace {

constexpr std::int64_t kNsPerSecond = 1'000'000'000;
constexpr std::string_view kFeedbackApi = "/api/feedback";

// A text shorter than the prefix is simply no match: substr clamps the count instead of throwing.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

const std::string& AboutPage::Page() {
    // Expanded on the first request and kept as long as this object lives, so the returned
    // reference stays valid between calls.
    if (!page_) {
        page_ = services_.chrome.Expand(kAboutPageAsset);
    }
    return *page_;
}

void AboutPage::SendAsset(HttpResponse& response, const char* contentType, std::string body, const char* cacheControl) {
    response.status = kHttpOk;
    response.contentType = contentType;
    response.body = std::move(body);
    // Headers are appended, not replaced, so a caller can add its own afterwards, as Route does
    // with the content security policy.
    response.headers.emplace_back("cache-control", cacheControl);
    response.headers.emplace_back("x-content-type-options", "nosniff");
}

// Returns true once the request has been dealt with here, refusals included, and false with the
// response untouched when the path and method match no branch.
bool AboutPage::Route(const HttpRequest& request, HttpResponse& response) {
    const bool get = request.method == "GET";
    const bool post = request.method == "POST";
    const std::string& path = request.path;
    const bool about = path == "/about" || path == "/about/";
    if (get && about) {
        // no-store keeps the page out of browser caches; the script below gets no-cache, which
        // lets a browser keep it but makes it ask the hub again before reuse.
        SendAsset(response, "text/html; charset=utf-8", Page(), "no-store");
        response.headers.emplace_back("content-security-policy", PageChrome::SelfScriptCsp());
    } else if (post && about) {
        FeedbackSender::SendError(response, kHttpMethodNotAllowed, "use GET", "Open /about in a web browser.");
    } else if (get && path == "/about.js") {
        SendAsset(response, "text/javascript; charset=utf-8", kAboutScriptAsset, "no-cache");
    } else if (get && (path == "/feedback" || path == "/feedback/")) {
        response.status = kHttpMovedPermanently;
        response.contentType = "text/plain; charset=utf-8";
        response.body = "Moved to /about\n";
        response.headers.emplace_back("location", "/about#feedback");
    } else if (get && path == "/api/about") {
        // Settings returns a copy, so the callback runs after the sender's lock is released. With
        // no callback set, the answer is an empty object.
        const auto build = services_.feedback.Settings().buildAboutJson;
        SendJson(response, kHttpOk, build ? build() : "{}");
    } else if (post && path == "/api/updates/check") {
        CheckForUpdates(request, response);
    } else if (get && path == "/api/feedback/info") {
        services_.feedback.Info(response);
    } else if (post && path == "/api/feedback") {
        // When the guard says no, nothing more is written here and Route still returns true.
        if (services_.keyGuard.RequireLoopback(request, response, "send feedback", "about")) {
            services_.feedback.Submit(request, response);
        }
    } else if (get && path == "/api/feedback/status") {
        services_.feedback.MessageStatus(request, response);
    } else if (StartsWith(path, kFeedbackApi)) {
        // This branch must stay below the exact matches, because its prefix covers them too. A GET
        // of /api/feedback itself also ends here, since only POST has a branch above.
        FeedbackSender::SendError(response, kHttpNotFound, "unknown feedback API path " + path,
                                  "See docs/manual.md, \"About and feedback\".");
    } else {
        return false;
    }
    return true;
}

void AboutPage::CheckForUpdates(const HttpRequest& request, HttpResponse& response) {
    if (!services_.keyGuard.RequireLoopback(request, response, "check for updates", "about")) {
        return;
    }
    // A prefix test, so "application/json; charset=utf-8" passes as well. The content of the body
    // is not read.
    if (!StartsWith(request.contentType, "application/json")) {
        FeedbackSender::SendError(response, kHttpUnsupportedMediaType, "the body must be JSON",
                                  "Send Content-Type: application/json and {}.");
        return;
    }
    // Tested before the pacing, so a refusal here does not start a new 30-second gap.
    if (services_.updates.Status().state == UpdateCheckState::Off) {
        FeedbackSender::SendError(
            response, kHttpConflict, "checking for updates is turned off",
            "The hub was started with --no-update-check (or check-for-updates = false in its config file).");
        return;
    }
    const std::int64_t now = services_.clock.SteadyNanoseconds();
    // The flag tells "no check yet" from a recorded time of 0; without it, a steady clock still
    // below 30 seconds would refuse the very first check.
    if (checkRequested_ && now - lastCheckRequestNs_ < kCheckGapNs) {
        // The added second keeps the wait from being given as 0: 12.5 s after the last check 17.5
        // s remain, which divides to 17 and is reported as 18.
        const std::int64_t wait = (kCheckGapNs - (now - lastCheckRequestNs_)) / kNsPerSecond + 1;
        FeedbackSender::SendError(response, kHttpTooManyRequests,
                                  "checked moments ago - wait " + std::to_string(wait) + " s",
                                  "At most one check every 30 seconds.");
        return;
    }
    // Recorded before the check is asked for, so a request the update checker turns down still
    // starts a new gap.
    checkRequested_ = true;
    lastCheckRequestNs_ = now;
    if (!services_.updates.RequestCheckNow()) {
        FeedbackSender::SendError(response, kHttpConflict, "checking for updates is turned off",
                                  "Restart the hub without --no-update-check.");
        return;
    }
    services_.log.Line(kLogInfo, "update check: checking now (asked from the About page, %s)",
                       request.peerAddress.c_str());
    SendJson(response, kHttpAccepted, R"({"ok":true,"state":"checking"})");
}

std::string AboutPage::AboutRowJson(std::string_view key, std::string_view label, std::string_view value) {
    std::string members;
    // JsonAppendMember takes a value that is already JSON, so each text goes through JsonString
    // first.
    JsonAppendMember(members, "key", JsonString(key));
    JsonAppendMember(members, "label", JsonString(label));
    JsonAppendMember(members, "value", JsonString(value));
    return JsonObject(members);
}

std::string AboutPage::BuildAboutJson(const HubSettings& settings, const UpdateCheckResult& update,
                                      const std::string& systemText) {
    std::string rows;
    JsonAppendItem(rows, AboutRowJson("product", "Product", settings.productName + " " + settings.productVersion));
    JsonAppendItem(rows, AboutRowJson("stack", "Zyr BACnet Stack", settings.stackVersion));
    JsonAppendItem(rows, AboutRowJson("common", "Common helper (common/)", settings.helperLibraryVersion));
    JsonAppendItem(rows, AboutRowJson("build", "Build", std::string(BuildId()) + " (" + PlatformName() + ")"));
    JsonAppendItem(rows, AboutRowJson("os", "Operating system", systemText));
    JsonAppendItem(rows, AboutRowJson("device", "Device",
                                      settings.deviceName + " (instance " + CountText(settings.deviceInstance) + ")"));
    std::string members;
    JsonAppendMember(members, "app", JsonString(settings.productName));
    JsonAppendMember(members, "version", JsonString(settings.productVersion));
    JsonAppendMember(members, "stack", JsonString(settings.stackVersion));
    JsonAppendMember(members, "common", JsonString(settings.helperLibraryVersion));
    JsonAppendMember(members, "commit", JsonString(BuildId()));
    JsonAppendMember(members, "platform", JsonString(PlatformName()));
    JsonAppendMember(members, "os", JsonString(systemText));
    // The rows and the update status are JSON already and go in as they are; JsonString would turn
    // them into quoted text.
    JsonAppendMember(members, "rows", JsonArray(rows));
    JsonAppendMember(members, "update", UpdateChecker::StatusJson(update, settings.productVersion));
    return JsonObject(members);
}

}  // namespace ZyrSc
