#pragma once

#include <string>
#include <string_view>

#include "hub/log/LogSink.h"
#include "hub/web/HttpRequest.h"
#include "hub/web/HttpResponse.h"

namespace ZyrSc {

// The answers every JSON route of the hub's web interface gives, and the
// helpers its routers share.

// The status, "application/json", the body, and the header pair
// ("cache-control", "no-store") appended.
void SendJson(HttpResponse& response, int status, std::string body);

// SendJson with the error envelope {"ok":false,"error":...,"fix":...,"detail":...}.
void SendJsonError(HttpResponse& response, int status, std::string_view error, std::string_view fix,
                   std::string_view detail);

// A file download: 200, the content type and the body, then the headers
// "content-disposition" (attachment under the file name) and
// ("cache-control", "no-store").
void SendDownload(HttpResponse& response, std::string_view fileName, std::string_view contentType, std::string body);

// The query parameter of that exact name, or an empty text.
std::string QueryValue(const HttpRequest& request, const std::string& name);

// One INFO line "setup guide: <message> (from <peer>[, HTTPS])".
void LogSetupGuide(LogSink& log, const HttpRequest& request, std::string_view message);

}  // namespace ZyrSc
