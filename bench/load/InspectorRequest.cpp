/*
 * Builds the text of an HTTP POST that hands a file to a hub's inspector on loopback, and sorts
 * the status that comes back: 401 and 403 count as a refusal, other statuses do not.
 */
#include "bench/load/InspectorRequest.h"

#include "tests/support/TestHttpExchange.h"

namespace ZyrBench {

namespace {

constexpr int kUnauthorized = 401;
constexpr int kForbidden = 403;

}  // namespace

std::string InspectorRequestText(std::uint16_t port, const std::string& setupKey, const std::string& fileName,
                                 const std::string& file) {
    // The name enters the query as it stands, so a caller passes it already encoded for a URL.
    return ZyrTest::HttpRequestText("POST", "/api/inspect?name=" + fileName,
                                    {"Host: 127.0.0.1:" + std::to_string(port), "X-Hub-Setup-Key: " + setupKey,
                                     "Content-Type: application/octet-stream"},
                                    file);
}

bool InspectorRefused(int status) {
    return status == kUnauthorized || status == kForbidden;
}

}  // namespace ZyrBench
