#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hub/web/HttpRequest.h"

namespace ZyrSc {

// What the HTTP server knows of one request on a connection, from its
// request line until its answer is sent.
struct HttpConnection {
    std::uint64_t serial = 0;    // tells this request from a later one on a reused connection handle
    std::int64_t startedNs = 0;  // steady time of the request line
    bool isPost = false;
    bool isHead = false;  // answered as GET, without the body
    std::string path;
    // Upload pre-checks.
    bool authorised = false;
    bool slotKnown = false;
    std::string slot;
    bool remoteOverPlainHttp = false;  // an upload over plain HTTP from another computer
    bool foreignHost = false;          // a plain-HTTP upload whose Host names another computer
    std::uint64_t contentLength = 0;   // of an upload, as its header said
    bool tooLarge = false;
    std::string uploadBody;
    // The octets kept for the body among the bodies of all connections (HttpServer::kMaxBodiesHeld).
    std::uint64_t bodyHeld = 0;
    // Work handed to the server's worker thread, whose answer has not come back yet.
    bool pending = false;
    // The queued answer: the header block (behind the library's write
    // preamble) goes out on the first writable callback, then the body.
    std::vector<unsigned char> headerBlock;
    bool headerSent = false;
    std::string response;
    std::uint64_t sent = 0;
    bool responseReady = false;
    std::int64_t responseQueuedNs = 0;
    // A request for the route hook.
    bool routed = false;
    HttpRequest request;
};

}  // namespace ZyrSc
