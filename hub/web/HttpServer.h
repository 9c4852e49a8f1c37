#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hub/log/LogSink.h"
#include "hub/transport/ScEventLoop.h"
#include "hub/web/HttpConnection.h"
#include "hub/web/HttpServerSettings.h"
#include "hub/web/UploadRateLimiter.h"
#include "platform/Clock.h"

struct lws;
struct lws_context;
struct lws_protocols;

namespace ZyrSc {

// The hub's small HTTP(S) server on libwebsockets: one context with one
// protocol, "http", on the event loop the BACnet/SC listener runs on, so
// that its sockets are serviced without a wait of their own and a slow
// client never holds up the loop. It answers GET and POST only (405 for
// every other method), GET /, /health and /metrics from its hooks, POST
// /certs/<slot> as a certificate upload, and hands every path under a route
// prefix to the route hook. Every answer is a whole header block, then the
// body in chunks of at most kChunk octets, one per writable callback, and
// "connection: close". Header values it reads are bounded (431 beyond),
// bodies too (413), and a request must arrive within kRequestTimeoutNs and
// its answer leave within kSendTimeoutNs, else the connection is closed.
// Certificate uploads take a bearer token compared in constant time, are
// rate-limited per client and in total, and over plain HTTP are taken from
// this computer only, through a page named by a loopback Host. Main thread
// only: the callbacks and the hooks run inside Service.
class HttpServer {
public:
    static constexpr std::size_t kChunk = 4096;
    static constexpr std::size_t kMinUploadBody = 64;
    static constexpr std::size_t kMaxUploadBody = 65536;
    static constexpr std::size_t kMaxRoutedBody = 4259840;
    // Header values read are shorter than these, else the answer is 431.
    static constexpr std::size_t kMaxHeaderValue = 1024;
    static constexpr std::size_t kMaxUploadAuthorization = 512;
    static constexpr std::size_t kMaxContentLength = 32;
    static constexpr std::int64_t kRequestTimeoutNs = 10'000'000'000;
    static constexpr std::int64_t kSendTimeoutNs = 60'000'000'000;

    HttpServer(LogSink& log, const ZyrPlatform::Clock& clock, ScEventLoop& loop);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Stops a running server, copies the settings and listens on exactly the
    // bind address ("localhost" is 127.0.0.1; 0.0.0.0 and :: are every
    // address, IPv4 and IPv6); false (with its log line, the server stopped)
    // when that is no IP address or its listening socket is not there.
    bool Start(const HttpServerSettings& settings);
    // One pass over what is ready, without waiting; closes connections past their time.
    void Service();
    void Stop();
    // True while the server listens: from a Start that returned true until Stop.
    bool Running() const { return context_ != nullptr; }
    std::size_t ConnectionCount() const { return connections_.size(); }

    // The libwebsockets events of the server's connections.
    int OnHttpEvent(lws* wsi, int reason, void* in, std::size_t length);

private:
    void OnRequest(lws* wsi, HttpConnection& record, const char* path);
    void OnBody(HttpConnection& record, const char* data, std::size_t length);
    void RouteGet(lws* wsi, HttpConnection& record);
    void CheckUpload(lws* wsi, HttpConnection& record);
    void HandleCertUpload(lws* wsi, HttpConnection& record);
    void DispatchRoute(lws* wsi, HttpConnection& record);
    int OnWritable(lws* wsi, HttpConnection& record);
    void WriteResponse(lws* wsi, HttpConnection& record, int status, const std::string& contentType, std::string body,
                       const std::vector<std::pair<std::string, std::string>>& headers = {});
    void WriteText(lws* wsi, HttpConnection& record, int status, const std::string& text) {
        WriteResponse(wsi, record, status, "text/plain", text);
    }
    void CloseOverdue();
    HttpConnection* Find(lws* wsi);

    LogSink& log_;
    const ZyrPlatform::Clock& clock_;
    ScEventLoop& loop_;
    HttpServerSettings settings_;
    lws_context* context_ = nullptr;
    bool onEventLoop_ = false;
    std::unique_ptr<lws_protocols[]> protocols_;
    std::map<lws*, std::unique_ptr<HttpConnection>> connections_;
    UploadRateLimiter uploads_;
    std::vector<unsigned char> chunk_;  // a body chunk behind the library's write preamble
};

}  // namespace ZyrSc
