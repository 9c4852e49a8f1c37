#pragma once

#include <map>
#include <string>

namespace ZyrSc {

// A request the HTTP server hands to its route hook.
struct HttpRequest {
    std::string method;                        // "POST" or "GET"
    std::string path;                          // without the query
    std::map<std::string, std::string> query;  // URL-decoded; a later key replaces an earlier one
    std::string authorization;
    std::string host;
    std::string origin;    // the Origin header; empty when the request has none
    std::string setupKey;  // the X-Hub-Setup-Key header; empty when the request has none
    std::string contentType;
    std::string body;
    std::string peerAddress;
    bool isLoopback = false;
    bool isHttps = false;
};

}  // namespace ZyrSc
