#pragma once

#include <openssl/ssl.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "hub/log/LogSink.h"
#include "hub/transport/ScAcceptPause.h"
#include "hub/transport/ScEventLoop.h"
#include "hub/web/HttpConnection.h"
#include "hub/web/HttpResponse.h"
#include "hub/web/HttpServerSettings.h"
#include "hub/web/HttpWorker.h"
#include "hub/web/UploadRateLimiter.h"
#include "hub/web/WebRefusalLines.h"
#include "platform/Clock.h"
#include "platform/HeapMemory.h"

struct lws;
struct lws_context;
struct lws_protocols;

namespace ZyrSc {

// The hub's small HTTP(S) server on libwebsockets: one context with one
// protocol, "http", on an event loop of its own. It answers GET, HEAD (as
// GET without the body) and POST only (405 for every other method), GET /,
// /health and /metrics from its hooks, POST /certs/<slot> as a certificate
// upload, and hands every path under a route prefix to the route hook.
// Every answer is a whole header block, then the body in chunks of at most
// kChunk octets, one per writable callback, and "connection: close".
//
// Bounds: header values it reads (431 beyond), bodies (413 once the
// headers are read; a body without a length, chunked, is 411), the bodies
// of all connections together (503 for one that does not fit beside the
// others'), a request must arrive within kRequestTimeoutNs and its answer
// be taken within kSendTimeoutNs. At most maxConnections are open, counted
// from accept to close whatever they are doing: a further one closes at
// once the oldest that is still sending its request, else the oldest whose
// answer waits for its client (the one being worked on stays). Only a Host
// of this computer's loopback names, an address literal or one of
// serverNames is served (any other name may be another site's that a DNS
// answer points here: DNS rebinding); /health, /metrics and the uploads,
// which carry their own proof, are served to any.
//
// A routed POST and an upload's store run on the worker thread, one at a
// time (503 while one runs), so that parsing a file or deriving a key never
// holds up the thread that services the server. Certificate uploads take a
// bearer token compared in constant time, and over plain HTTP are taken
// from this computer only, through a page named by a loopback Host. Those
// with the right token and those without it are rate-limited apart, each
// per client and in total, so that nobody without the token uses up the
// holder's. Refusals are logged through WebRefusalLines.
//
// Service and ServiceFor run on one thread, the server's own (the callbacks
// and the hooks but routeRequest for POSTs and storeUpload run there); Wake
// may be called from any thread.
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
    static constexpr std::int64_t kSendTimeoutNs = 10'000'000'000;
    // The longest a request waits for the worker's answer before its connection closes.
    static constexpr std::int64_t kWorkTimeoutNs = 60'000'000'000;
    // The bounds of HttpServerSettings::maxConnections.
    static constexpr std::size_t kMaxConnections = 256;
    static constexpr std::size_t kMinConnections = 32;
    // The most octets the bodies of all requests together may hold: room
    // for the longest beside a few small ones.
    static constexpr std::uint64_t kMaxBodiesHeld = 2 * kMaxRoutedBody;
    // Once this many connections were open, the heap's free memory goes back
    // to the system when the last of them has closed.
    static constexpr std::size_t kConnectionsReturnMemory = 64;

    // The refusals' lines go to `refusals`, which may be shared.
    HttpServer(LogSink& log, WebRefusalLines& refusals, const ZyrPlatform::Clock& clock, ScEventLoop& loop,
               ZyrPlatform::HeapMemory& heap);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Stops a running server, copies the settings and listens on exactly the
    // bind address ("localhost" is 127.0.0.1; 0.0.0.0 and :: are every
    // address, IPv4 and IPv6); false (with its log line, the server stopped)
    // when that is no IP address or its listening socket is not there.
    bool Start(const HttpServerSettings& settings);
    // One pass over what is ready, without waiting; closes connections past
    // their time and sends the answers the worker finished.
    void Service();
    // The same after waiting at most `maxWaitNs` for a socket or Wake.
    void ServiceFor(std::int64_t maxWaitNs);
    // Ends a wait of ServiceFor; any thread.
    void Wake();
    // Waits for the worker's job, then closes every connection.
    void Stop();
    // True while the server listens: from a Start that returned true until Stop.
    bool Running() const { return context_ != nullptr; }
    std::size_t ConnectionCount() const { return connections_.size(); }
    std::size_t OpenConnections() const { return open_.size(); }
    // The cap in force: settings' maxConnections within its bounds.
    std::size_t MaxConnections() const { return maxConnections_; }
    std::uint64_t BodiesHeld() const { return bodiesHeld_; }

    // The libwebsockets events of the server's connections.
    int OnHttpEvent(lws* wsi, int reason, void* in, std::size_t length);

private:
    // An answer of the worker for a request.
    struct Finished {
        lws* wsi = nullptr;
        std::uint64_t serial = 0;
        HttpResponse response;
    };

    // False when the new connection is to close at once.
    bool OnAccepted(lws* wsi);
    // The connection that makes room for a new one; null when none may.
    lws* GiveWay() const;
    // Keeps room for a body of `length` octets for the record; false when it does not fit.
    bool HoldBody(HttpConnection& record, std::uint64_t length);
    void Forget(lws* wsi);
    void OnRequest(lws* wsi, HttpConnection& record, const char* path);
    bool ServesHost(lws* wsi, HttpConnection& record);
    void OnBody(HttpConnection& record, const char* data, std::size_t length);
    void RouteGet(lws* wsi, HttpConnection& record);
    void CheckUpload(lws* wsi, HttpConnection& record);
    void HandleCertUpload(lws* wsi, HttpConnection& record);
    void DispatchRoute(lws* wsi, HttpConnection& record);
    // Hands `work` to the worker, whose response is sent to the record's
    // connection; answers "busy" when the worker is.
    void RunOnWorker(lws* wsi, HttpConnection& record, std::function<HttpResponse()> work);
    // 503 with Retry-After: the worker, or the room for bodies, is taken.
    void AnswerBusy(lws* wsi, HttpConnection& record);
    void SendFinished();
    int OnWritable(lws* wsi, HttpConnection& record);
    void WriteResponse(lws* wsi, HttpConnection& record, int status, const std::string& contentType, std::string body,
                       const std::vector<std::pair<std::string, std::string>>& headers = {});
    void WriteText(lws* wsi, HttpConnection& record, int status, const std::string& text) {
        WriteResponse(wsi, record, status, "text/plain", text);
    }
    void AfterService();
    void CloseOverdue();
    void ReturnMemoryWhenIdle();
    HttpConnection* Find(lws* wsi) const;

    LogSink& log_;
    WebRefusalLines& refusals_;
    const ZyrPlatform::Clock& clock_;
    ScEventLoop& loop_;
    ZyrPlatform::HeapMemory& heap_;
    HttpServerSettings settings_;
    lws_context* context_ = nullptr;
    ScAcceptPause acceptPause_;  // of context_'s listening socket
    // The client TLS context handed to context_, which outlives it.
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> unusedClientTls_{nullptr, &SSL_CTX_free};
    bool onEventLoop_ = false;
    std::unique_ptr<lws_protocols[]> protocols_;
    std::map<lws*, std::unique_ptr<HttpConnection>> connections_;
    std::map<lws*, std::int64_t> open_;  // every accepted connection, with the steady time it came
    std::size_t maxConnections_ = kMaxConnections;
    std::uint64_t bodiesHeld_ = 0;  // the bodyHeld of every record
    std::size_t mostOpenSinceReturn_ = 0;
    std::uint64_t nextSerial_ = 1;
    UploadRateLimiter uploads_;         // with the right token
    UploadRateLimiter wrongTokens_;     // without it
    std::vector<unsigned char> chunk_;  // a body chunk behind the library's write preamble
    HttpWorker worker_;
    std::mutex finishedLock_;
    std::vector<Finished> finished_;
};

}  // namespace ZyrSc
