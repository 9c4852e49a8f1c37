/*
 * Fills HTTP responses for JSON and downloads, and gives routers a query lookup and a log line.
 * The senders append headers rather than replace them, so calling two on one response leaves
 * duplicate cache-control pairs.
 */
#include "hub/web/JsonAnswers.h"

#include <utility>

#include "hub/log/LogLevel.h"
#include "hub/runtime/JsonWriter.h"
#include "hub/web/HttpStatus.h"

namespace ZyrSc {

void SendJson(HttpResponse& response, int status, std::string body) {
    response.status = status;
    response.contentType = "application/json";
    response.body = std::move(body);
    response.headers.emplace_back("cache-control", "no-store");
}

// Collects the members as text, then wraps them in one object for SendJson. "ok" is passed as the
// bare literal false, the texts through JsonString.
void SendJsonError(HttpResponse& response, int status, std::string_view error, std::string_view fix,
                   std::string_view detail) {
    std::string members;
    JsonAppendMember(members, "ok", "false");
    JsonAppendMember(members, "error", JsonString(error));
    JsonAppendMember(members, "fix", JsonString(fix));
    JsonAppendMember(members, "detail", JsonString(detail));
    SendJson(response, status, JsonObject(members));
}

void SendDownload(HttpResponse& response, std::string_view fileName, std::string_view contentType, std::string body) {
    response.status = kHttpOk;
    response.contentType = std::string(contentType);
    response.body = std::move(body);
    response.headers.emplace_back("content-disposition", "attachment; filename=\"" + std::string(fileName) + "\"");
    response.headers.emplace_back("cache-control", "no-store");
}

// A missing parameter and one given with an empty value look the same to the caller.
std::string QueryValue(const HttpRequest& request, const std::string& name) {
    const auto found = request.query.find(name);
    return found == request.query.end() ? std::string() : found->second;
}

void LogSetupGuide(LogSink& log, const HttpRequest& request, std::string_view message) {
    // A string_view need not end in a null character, so its length is passed with "%.*s".
    log.Line(kLogInfo, "setup guide: %.*s (from %s%s)", static_cast<int>(message.size()), message.data(),
             request.peerAddress.c_str(), request.isHttps ? ", HTTPS" : "");
}

}  // namespace ZyrSc
