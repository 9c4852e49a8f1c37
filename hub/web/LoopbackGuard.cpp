/*
 * Builds the function that lets a request through after three tests in turn: the authorization
 * scheme, the peer being on loopback, the Host naming loopback. The first test that fails logs its
 * reason, puts a 403 answer in the response and yields false. The guard holds the log sink by
 * reference, so the sink must outlive it.
 */
#include "hub/web/LoopbackGuard.h"

#include <string>

#include "hub/log/LogText.h"
#include "hub/web/FeedbackSender.h"
#include "hub/web/HttpStatus.h"
#include "hub/web/HttpText.h"

namespace ZyrSc {
namespace {

constexpr std::size_t kMaxLoggedHost = 512;

}  // namespace

AboutPage::LoopbackGuard RequireLoopbackGuard(LogSink& log) {
    return [&log](const HttpRequest& request, HttpResponse& response, std::string_view action, std::string_view page) {
        const std::string pageName(page);
        const auto refuse = [&](const std::string& reason, const std::string& error, const std::string& fix) {
            // The action is printed with its length, because a string_view need not end in a null
            // character.
            log.Line(kLogInfo, "%s: REFUSED %.*s - %s (from %s)", pageName.c_str(), static_cast<int>(action.size()),
                     action.data(), reason.c_str(), request.peerAddress.c_str());
            FeedbackSender::SendError(response, kHttpForbidden, error, fix);
            return false;
        };
        if (request.authorization.compare(0, 6, "HubKey") != 0) {
            return refuse("no Authorization: HubKey header", "this request didn't come from the " + pageName + " page",
                          "Use the page at /" + pageName + ".");
        }
        if (!request.isLoopback) {
            return refuse("not on loopback", "only from the hub's own computer",
                          "Open the " + pageName + " page on the hub's own computer (http://127.0.0.1).");
        }
        if (!IsLoopbackHost(request.host)) {
            return refuse(
                "Host \"" + EscapeForLog(request.host, kMaxLoggedHost) + "\" is not a loopback name (DNS rebinding?)",
                "open this page as http://127.0.0.1 (or localhost)",
                "This is only allowed to a page loaded from 127.0.0.1 or localhost.");
        }
        return true;
    };
}

}  // namespace ZyrSc
