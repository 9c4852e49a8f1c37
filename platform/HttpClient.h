#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ZyrPlatform {

// One outbound HTTP(S) exchange: the update check and the feedback sender.
struct HttpClientRequest {
    std::string method = "GET";
    std::string url;                                           // absolute http or https URL
    std::vector<std::pair<std::string, std::string>> headers;  // sent in list order
    std::string body;                                          // none is sent when empty
    std::string userAgent;
    std::uint32_t timeoutMs = 10000;  // for resolving, connecting, sending and receiving alike
    std::uint64_t maxBytes = 65536;   // the largest answer body taken
};

struct HttpClientResult {
    bool ok = false;  // a complete answer came, whatever its status
    int status = 0;
    std::string body;   // read only when ok
    std::string error;  // why not, in words a page can show
};

// The computer's HTTP client. One exchange per call, on the caller's thread
// (never the main loop's): no redirect is followed (a 3xx comes back as it
// is), TLS 1.2 and 1.3 only against the system's trust store, no
// credentials offered, plain HTTP to this computer only (checked before any
// connection is made), and an answer body over maxBytes refused. Calls share
// nothing and may run at the same time.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    virtual HttpClientResult Request(const HttpClientRequest& request) = 0;
};

// The client of this computer.
HttpClient& ProcessHttpClient();

}  // namespace ZyrPlatform
