#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hub/web/HttpRequest.h"
#include "hub/web/HttpResponse.h"

namespace ZyrSc {

class KeyPasswordSource;

// What the HTTP server serves and where; the server copies it at Start.
struct HttpServerSettings {
    std::uint16_t port = 0;
    std::string bindAddress = "127.0.0.1";  // empty: 127.0.0.1
    std::string certDir;                    // carried along, not read by the server
    std::string tlsCertPath;                // not empty: HTTPS
    std::string tlsKeyPath;
    // The password of the HTTPS key; none (or no password) for a key in the clear.
    const KeyPasswordSource* keyPassword = nullptr;
    std::string uploadToken;  // empty: certificate uploads are off
    // Host names, besides the loopback names and address literals, under
    // which the pages are served: this computer's own (compared without
    // case). Any other name may be another site's that a DNS answer points
    // here (DNS rebinding).
    std::vector<std::string> serverNames;
    // The most connections open at once, within HttpServer::kMinConnections
    // and kMaxConnections; 0: the most.
    std::size_t maxConnections = 0;

    // True when the slot names a certificate slot with a file.
    std::function<bool(const std::string& slot)> lookupSlot;
    // Stores an upload; the HTTP status of the answer (200 for success) and
    // a message. Called on the server's worker thread.
    std::function<int(const std::string& slot, const std::string& body, std::string& message)> storeUpload;
    // The body of GET /health; clears `healthy` for a 503.
    std::function<std::string(bool& healthy)> buildHealth;
    std::function<std::string()> buildMetrics;
    std::function<std::string()> buildStatusPage;
    // Requests whose path begins with one of these go to routeRequest.
    std::vector<std::string> routePrefixes;
    // Answers a routed request; false when no router took it. A routed
    // POST is answered on the server's worker thread, everything else on
    // the thread that services the server.
    std::function<bool(const HttpRequest&, HttpResponse&)> routeRequest;
};

}  // namespace ZyrSc
