/*
 * Fills a JSON response that caches must not store, moving the body instead of copying it.
 */
#include "hub/web/JsonAnswer.h"

namespace ZyrSc {

void SendJson(HttpResponse& response, int status, std::string body) {
    response.status = status;
    response.contentType = "application/json";
    response.body = std::move(body);
    response.headers.emplace_back("cache-control", "no-store");
}

}  // namespace ZyrSc
