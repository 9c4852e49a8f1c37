#pragma once

#include <cstdint>
#include <string>

#include "hub/web/HttpRequest.h"

namespace ZyrSc {

// What the HTTP server knows of one request on a connection, from its
// request line until its answer is sent.
struct HttpConnection {
    std::int64_t startedNs = 0;  // steady time of the request line
    bool isPost = false;
    std::string path;
    // Upload pre-checks.
    bool authorised = false;
    bool slotKnown = false;
    std::string slot;
    bool rateLimited = false;
    const char* rateReason = "";
    bool remoteOverPlainHttp = false;  // an upload over plain HTTP from another computer
    bool foreignHost = false;          // a plain-HTTP upload whose Host names another computer
    bool tooLarge = false;
    std::string uploadBody;
    // The queued answer.
    std::string response;
    std::uint64_t sent = 0;
    bool responseReady = false;
    std::int64_t responseQueuedNs = 0;
    // A request for the route hook.
    bool routed = false;
    HttpRequest request;
};

}  // namespace ZyrSc
