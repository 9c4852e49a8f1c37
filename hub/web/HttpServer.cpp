/*
 * Serves HTTP or HTTPS through one libwebsockets context, which Service and ServiceFor drive on
 * the serving thread. Each request gets a record in connections_; OnRequest judges its headers,
 * OnBody collects a body, and WriteResponse queues the answer that OnWritable sends piece by piece
 * before the connection closes. POST work runs on a worker, and its result returns through
 * finished_, the list both threads share under finishedLock_. AfterService, run after each service
 * pass, queues those results and closes connections that have taken too long. Connections and the
 * memory for bodies are both capped.
 */
#include "hub/web/HttpServer.h"

#include <libwebsockets.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "hub/certs/KeyPasswordSource.h"
#include "hub/certs/SecretEquals.h"
#include "hub/log/LogText.h"
#include "hub/transport/ListenAddressOptions.h"
#include "hub/web/HttpStatus.h"
#include "hub/web/HttpText.h"
#include "hub/web/JsonAnswers.h"
#include "hub/web/PageChrome.h"
#include "platform/SocketAddress.h"

namespace ZyrSc {
namespace {

constexpr std::size_t kProtocolRxBuffer = 4096;
constexpr std::size_t kPeerAddressBuffer = 128;
constexpr std::size_t kLoggedTextLimit = 512;
// The buckets of UploadRateLimiter as the log lines tell them.
constexpr unsigned kUploadsPerClient = static_cast<unsigned>(UploadRateLimiter::kClientCapacity);
constexpr unsigned kUploadsInTotal = static_cast<unsigned>(UploadRateLimiter::kTotalCapacity);
// Arguments beyond this many are ignored; the request itself is still served.
constexpr unsigned kMaxQueryFragments = 64;
constexpr unsigned kHeaderSeconds = 10;
constexpr unsigned short kHeaderBlock = 8192;
constexpr int kKeepAliveSeconds = 5;
// The library's own table of connections holds this many more than the cap,
// so that it stops taking connections only where the cap could not make room.
constexpr unsigned kLibraryTableSpare = 16;
constexpr const char* kNotFoundText = "not found. Try GET /, GET /health, GET /metrics, or POST /certs/<slot>.\n";

// The library's C callback, handed on to the server that Start stored as the context's user
// pointer. An event without a connection or a server is answered with 0, which lets the library go
// on.
int HttpServerCallback(lws* wsi, lws_callback_reasons reason, void*, void* in, std::size_t length) {
    if (wsi == nullptr) {
        return 0;
    }
    auto* server = static_cast<HttpServer*>(lws_context_user(lws_get_context(wsi)));
    return server == nullptr ? 0 : server->OnHttpEvent(wsi, reason, in, length);
}

// A header that is present but empty counts as absent.
bool HasHeader(lws* wsi, lws_token_indexes token) {
    return lws_hdr_total_length(wsi, token) > 0;
}

// The whole value of a header into `out` (empty when absent), through the
// library's calls for its length and its copy; false when it is `limit`
// octets or longer.
template <typename Length, typename Copy>
bool ReadValue(Length length, Copy copy, std::size_t limit, std::string& out) {
    out.clear();
    const int size = length();
    if (size <= 0) {
        return true;
    }
    if (static_cast<std::size_t>(size) >= limit) {
        return false;
    }
    // One octet more for the terminator the library writes behind the value; the second resize
    // cuts it off again.
    out.resize(static_cast<std::size_t>(size) + 1);
    const int copied = copy(out.data(), size + 1);
    out.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return true;
}

bool ReadHeader(lws* wsi, lws_token_indexes token, std::size_t limit, std::string& out) {
    return ReadValue([&] { return lws_hdr_total_length(wsi, token); },
                     [&](char* to, int size) { return lws_hdr_copy(wsi, to, size, token); }, limit, out);
}

// The same for a header the library does not know by name; `name` is in
// lower case and ends in ":".
bool ReadCustomHeader(lws* wsi, std::string_view name, std::size_t limit, std::string& out) {
    const int nameLength = static_cast<int>(name.size());
    return ReadValue([&] { return lws_hdr_custom_length(wsi, name.data(), nameLength); },
                     [&](char* to, int size) { return lws_hdr_custom_copy(wsi, to, size, name.data(), nameLength); },
                     limit, out);
}

std::string PeerAddress(lws* wsi) {
    char buffer[kPeerAddressBuffer] = {};
    lws_get_peer_simple(wsi, buffer, sizeof buffer);
    return buffer;
}

std::map<std::string, std::string> ParseQueryArgs(lws* wsi) {
    std::map<std::string, std::string> query;
    for (unsigned index = 0; index < kMaxQueryFragments; ++index) {
        char buffer[HttpServer::kMaxHeaderValue];
        const int length =
            lws_hdr_copy_fragment(wsi, buffer, sizeof buffer, WSI_TOKEN_HTTP_URI_ARGS, static_cast<int>(index));
        // Zero or less ends the reading, whether there is no such fragment or the library could
        // not copy it into the buffer.
        if (length <= 0) {
            break;
        }
        const std::string_view fragment(buffer, static_cast<std::size_t>(length));
        const std::size_t equals = fragment.find('=');
        // Split at the first "=": "a=b=c" gives key "a" and value "b=c". Without one, `equals` is
        // npos, so substr takes the whole fragment as the key and the value is empty.
        const std::string key = UrlDecode(fragment.substr(0, equals));
        query[key] = equals == std::string_view::npos ? std::string() : UrlDecode(fragment.substr(equals + 1));
    }
    return query;
}

// The decimal number of a Content-Length value; false when it is not one or
// does not fit 64 bits.
bool ParseContentLength(std::string_view text, std::uint64_t& value) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    // from_chars accepts neither a sign nor white space for an unsigned number, and the parse must
    // use up the whole text: "12" gives 12, while "+12", "1 2" and "12, 12" are refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

HttpResponse TextResponse(int status, std::string text) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(text);
    return response;
}

// Whether the context's listening socket is there, on exactly `iface`
// (empty: every address) and its port: the library can make a context whose
// socket it could not bind.
// The port the context's default vhost listens on; 0 for none.
std::uint16_t ListenPort(lws_context* context) {
    // "default" is the name the library gives the vhost it makes from the context's own settings.
    lws_vhost* vhost = lws_get_vhost_by_name(context, "default");
    const int port = vhost != nullptr ? lws_get_vhost_listen_port(vhost) : 0;
    return port > 0 && port <= 0xFFFF ? static_cast<std::uint16_t>(port) : 0;
}

bool ListensWhereAsked(lws_context* context, const std::string& iface) {
    const std::uint16_t port = ListenPort(context);
    return port != 0 && ZyrPlatform::ProcessListensOn(iface, port);
}

}  // namespace

// chunk_ is one send buffer for all connections: LWS_PRE octets the library may write into, then
// room for one piece of a body. Sharing it works because lws_write keeps a copy of whatever the
// socket did not take before it returns.
HttpServer::HttpServer(LogSink& log, WebRefusalLines& refusals, const ZyrPlatform::Clock& clock, ScEventLoop& loop,
                       ZyrPlatform::HeapMemory& heap)
    : log_(log),
      refusals_(refusals),
      clock_(clock),
      loop_(loop),
      heap_(heap),
      uploads_(clock),
      wrongTokens_(clock),
      chunk_(LWS_PRE + kChunk) {}

HttpServer::~HttpServer() {
    Stop();
}

bool HttpServer::Start(const HttpServerSettings& settings) {
    // Makes a second Start begin afresh. Stop also ends the worker, hence the Restart after it,
    // and no job can be reading settings_ while it is replaced below.
    Stop();
    worker_.Restart();
    settings_ = settings;
    // 0 asks for the largest cap; another value is moved into the permitted range without a
    // message.
    maxConnections_ = settings_.maxConnections == 0
                          ? kMaxConnections
                          : std::clamp(settings_.maxConnections, kMinConnections, kMaxConnections);
    if (settings_.bindAddress.empty()) {
        settings_.bindAddress = "127.0.0.1";
    }
    const bool localBind =
        settings_.bindAddress == "127.0.0.1" || settings_.bindAddress == "localhost" || settings_.bindAddress == "::1";
    const bool https = !settings_.tlsCertPath.empty();
    // Used for each way the start can fail. context_ is null whenever it is called, so Service,
    // ServiceFor and Wake do nothing afterwards.
    const auto failed = [&] {
        log_.Line(kLogError,
                  "HTTP server: failed to start on %s:%u (port already in use? address not assigned to this "
                  "host?%s). The status page, health/metrics and certificate upload are NOT available this run; "
                  "BACnet/SC is unaffected.",
                  settings_.bindAddress.c_str(), static_cast<unsigned>(settings_.port),
                  https ? " HTTPS certificate or key unreadable?" : "");
        return false;
    };
    // "localhost" is 127.0.0.1; text that is no IP address is refused, not handed to the library.
    const std::optional<std::string> iface =
        ListenInterface(settings_.bindAddress == "localhost" ? std::string_view("127.0.0.1") : settings_.bindAddress);
    if (!iface) {
        return failed();
    }
    // The library keeps pointing at this table while the context lives, so it is a member and is
    // released only after the context. The entry of nulls ends the list.
    protocols_.reset(new lws_protocols[2]{
        {"http", HttpServerCallback, 0, kProtocolRxBuffer, 0, nullptr, 0},
        {nullptr, nullptr, 0, 0, 0, nullptr, 0},
    });

    lws_context_creation_info info{};
    info.iface = iface->empty() ? nullptr : iface->c_str();
    info.port = settings_.port;
    info.options |= ListenAddressOptions(info.iface);
    info.protocols = protocols_.get();
    // HttpServerCallback finds its way back to this object through this pointer.
    info.user = this;
    // -1 leaves the process's group and user as they are.
    info.gid = -1;
    info.uid = -1;
    info.timeout_secs = kHeaderSeconds;
    // Room for every header value the server reads at its longest; a block
    // beyond it is refused by the library (the connection closes unanswered).
    info.max_http_header_data = kHeaderBlock;
    info.keepalive_timeout = kKeepAliveSeconds;
    info.fd_limit_per_thread = static_cast<unsigned>(maxConnections_) + kLibraryTableSpare;
    if (https) {
        info.ssl_cert_filepath = settings_.tlsCertPath.c_str();
        info.ssl_private_key_filepath = settings_.tlsKeyPath.c_str();
        info.ssl_private_key_password = settings_.keyPassword != nullptr ? settings_.keyPassword->Password() : nullptr;
        // With these three ruled out, TLS 1.2 is the oldest version accepted.
        info.ssl_options_set = static_cast<long>(SSL_OP_NO_SSLv3 | SSL_OP_NO_TLSv1 | SSL_OP_NO_TLSv1_1);
        // Only HTTP/1.1 is offered, because WriteResponse composes an HTTP/1.1 status line itself;
        // HTTP/2 frames its headers differently.
        info.alpn = "http/1.1";
        info.options |= LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
        // The server dials nothing; the client TLS context libwebsockets
        // would make for it is one it does not free once a later context started.
        unusedClientTls_.reset(SSL_CTX_new(TLS_client_method()));
        info.provided_client_ssl_ctx = unusedClientTls_.get();
    }
    onEventLoop_ = false;
    // The shared event loop is tried first, on a copy of the settings, so that the fallback below
    // starts from ones Attach has not touched. onEventLoop_ remembers which way worked and is
    // handed to loop_ on each pass.
    if (loop_.Available()) {
        lws_context_creation_info onLoop = info;
        loop_.Attach(onLoop);
        context_ = lws_create_context(&onLoop);
        onEventLoop_ = context_ != nullptr;
    }
    if (context_ == nullptr) {
        context_ = lws_create_context(&info);
    }
    // A context without the socket asked for would look like a running server that no client can
    // reach, so it is destroyed and the start counts as failed.
    if (context_ != nullptr && !ListensWhereAsked(context_, *iface)) {
        lws_context_destroy(context_);
        context_ = nullptr;
    }
    if (context_ == nullptr) {
        // Released only now that no context points at them any more.
        protocols_.reset();
        unusedClientTls_.reset();
        return failed();
    }
    acceptPause_.Watch(context_, ListenPort(context_));
    log_.Line(kLogOk,
              "HTTP server: listening on %s://%s:%u (GET /health, GET /metrics - no auth; POST /certs/<slot> - %s)",
              https ? "https" : "http", settings_.bindAddress.c_str(), static_cast<unsigned>(settings_.port),
              settings_.uploadToken.empty() ? "DISABLED, http-upload-token not configured"
                                            : "requires Authorization: Bearer <http-upload-token>");
    if (!localBind && !https) {
        log_.Line(kLogWarning,
                  "HTTP server: bound to %s, NOT 127.0.0.1/localhost, over PLAIN HTTP - GET /, /health and /metrics "
                  "(no authentication) travel unencrypted, and POST /certs/<slot> is refused from other computers. "
                  "Turn on --http-tls, or use an SSH tunnel or a TLS reverse proxy - see docs/manual.md "
                  "\"Security\".",
                  settings_.bindAddress.c_str());
    } else if (!localBind) {
        log_.Line(kLogInfo,
                  "HTTP server: bound to %s over HTTPS - GET /, /health and /metrics need no authentication; anyone "
                  "who can reach this address can read them.",
                  settings_.bindAddress.c_str());
    }
    return true;
}

void HttpServer::Service() {
    if (context_ == nullptr) {
        return;
    }
    loop_.ServiceReady(context_, onEventLoop_);
    AfterService();
}

void HttpServer::ServiceFor(std::int64_t maxWaitNs) {
    if (context_ == nullptr) {
        return;
    }
    loop_.Wait(context_, onEventLoop_, acceptPause_.WaitAtMost(clock_.SteadyNanoseconds(), maxWaitNs));
    AfterService();
}

// Called from the worker's side when a job is done. lws_cancel_service is the library's call for
// ending another thread's wait, so the answer goes out on this pass instead of after the full
// wait. context_ is read without a lock, which holds because Stop ends the worker before it
// destroys the context.
void HttpServer::Wake() {
    if (context_ != nullptr) {
        lws_cancel_service(context_);
    }
}

// The order counts. Finished work is queued before overdue connections are closed, so an answer
// that has just arrived is not thrown away for the time its work took. Closing comes before the
// memory step, which wants to see open_ empty.
void HttpServer::AfterService() {
    acceptPause_.AfterPass(clock_.SteadyNanoseconds());
    SendFinished();
    CloseOverdue();
    ReturnMemoryWhenIdle();
    refusals_.Flush();
}

void HttpServer::Stop() {
    // The worker's job may still wake the context: it ends first.
    worker_.Stop();
    acceptPause_.Forget();
    if (context_ != nullptr) {
        // Destroying the context closes its connections, and their callbacks still use
        // connections_ and open_; the members are therefore cleared only afterwards.
        lws_context_destroy(context_);
        context_ = nullptr;
    }
    unusedClientTls_.reset();
    connections_.clear();
    open_.clear();
    bodiesHeld_ = 0;
    protocols_.reset();
    // Results not yet sent are dropped: their handles belong to the destroyed context, and a later
    // one may reuse the same addresses.
    const std::lock_guard<std::mutex> guard(finishedLock_);
    finished_.clear();
}

void HttpServer::CloseOverdue() {
    if (open_.empty()) {
        return;
    }
    const std::int64_t now = clock_.SteadyNanoseconds();
    // Collected first and closed after the loop, because closing a connection erases it from open_
    // and would break the iteration.
    std::vector<lws*> overdue;
    for (const auto& [wsi, acceptedNs] : open_) {
        const HttpConnection* record = Find(wsi);
        if (record == nullptr) {
            // Accepted, and no request line yet.
            if (now - acceptedNs >= kRequestTimeoutNs) {
                overdue.push_back(wsi);
            }
            continue;
        }
        // One of the three limits applies at a time: the request is still arriving, is with the
        // worker, or has its answer queued. The first covers headers and body together, from the
        // request line on.
        const bool requestOverdue =
            !record->responseReady && !record->pending && now - record->startedNs >= kRequestTimeoutNs;
        // Also counted from the request line, so a slow upload uses up part of the time its work
        // has.
        const bool workOverdue = record->pending && now - record->startedNs >= kWorkTimeoutNs;
        // Counted from the queueing and not renewed by progress: it limits the sending of the
        // whole answer, not the gap between two pieces.
        const bool sendOverdue = record->responseReady && now - record->responseQueuedNs >= kSendTimeoutNs;
        if (requestOverdue || workOverdue || sendOverdue) {
            overdue.push_back(wsi);
        }
    }
    // Outside every callback, so the connections close at once (their records go with them).
    for (lws* wsi : overdue) {
        lws_set_timeout(wsi, PENDING_TIMEOUT_USER_OK, LWS_TO_KILL_SYNC);
    }
}

void HttpServer::ReturnMemoryWhenIdle() {
    if (open_.size() > mostOpenSinceReturn_) {
        mostOpenSinceReturn_ = open_.size();
    }
    // Returns memory once after a busy spell, when the last connection has gone. The peak is
    // sampled once per pass and set back here, so a single polling client does not trigger the
    // call each time it leaves.
    if (open_.empty() && mostOpenSinceReturn_ >= kConnectionsReturnMemory) {
        mostOpenSinceReturn_ = 0;
        heap_.ReturnFreeMemory();
    }
}

// Null both for a handle that is gone and for a connection that has not sent its request line yet.
HttpConnection* HttpServer::Find(lws* wsi) const {
    const auto found = connections_.find(wsi);
    return found == connections_.end() ? nullptr : found->second.get();
}

// Several events can call this for the same connection. The second call finds no record, so the
// room held for the body is given back exactly once.
void HttpServer::Forget(lws* wsi) {
    const auto found = connections_.find(wsi);
    if (found != connections_.end()) {
        bodiesHeld_ -= found->second->bodyHeld;
        connections_.erase(found);
    }
}

bool HttpServer::HoldBody(HttpConnection& record, std::uint64_t length) {
    // Written as a subtraction because bodiesHeld_ never exceeds the limit; adding a declared
    // length near 2^64 would wrap round and pass.
    if (length > kMaxBodiesHeld - bodiesHeld_) {
        return false;
    }
    // The full declared length is reserved before an octet arrives, and it stays reserved until
    // Forget, even after the body has been handed on.
    record.bodyHeld = length;
    bodiesHeld_ += length;
    return true;
}

// Runs inside the library's service call, on the serving thread. A return other than 0 tells the
// library to close the connection.
int HttpServer::OnHttpEvent(lws* wsi, int reason, void* in, std::size_t length) {
    switch (reason) {
        case LWS_CALLBACK_SERVER_NEW_CLIENT_INSTANTIATED:
            return OnAccepted(wsi) ? 0 : -1;
        case LWS_CALLBACK_HTTP: {
            // A reused connection may still have the record of its previous request. That goes
            // first, with its body room, and the new serial keeps a late worker result for the old
            // request from answering this one.
            Forget(wsi);
            auto& slot = connections_[wsi];
            slot = std::make_unique<HttpConnection>();
            slot->serial = nextSerial_++;
            OnRequest(wsi, *slot, static_cast<const char*>(in));
            return 0;
        }
        case LWS_CALLBACK_HTTP_BODY:
            // Octets that arrive after an early answer, or while the work runs, are dropped here.
            if (HttpConnection* record = Find(wsi); record != nullptr && !record->responseReady && !record->pending) {
                OnBody(*record, static_cast<const char*>(in), length);
            }
            return 0;
        case LWS_CALLBACK_HTTP_BODY_COMPLETION:
            if (HttpConnection* record = Find(wsi); record != nullptr && !record->responseReady && !record->pending) {
                HandleCertUpload(wsi, *record);
            }
            return 0;
        case LWS_CALLBACK_HTTP_WRITEABLE:
            if (HttpConnection* record = Find(wsi); record != nullptr && record->responseReady) {
                return OnWritable(wsi, *record);
            }
            return 0;
        case LWS_CALLBACK_CLOSED_HTTP:
            Forget(wsi);
            return 0;
        case LWS_CALLBACK_WSI_DESTROY:
            // The last event of a handle, which also comes for a connection that never sent a
            // request. Only here does it lose its place in open_, and with it its share of the
            // cap.
            Forget(wsi);
            open_.erase(wsi);
            return 0;
        default:
            return 0;
    }
}

bool HttpServer::OnAccepted(lws* wsi) {
    acceptPause_.Accepted();
    // At the cap a newcomer displaces an older connection instead of being turned away, so clients
    // that connect and stay silent cannot keep others out.
    if (open_.size() >= maxConnections_) {
        lws* leaving = GiveWay();
        if (leaving == nullptr) {
            return false;
        }
        // Another connection than the one serviced: it closes before this
        // returns, its descriptor, record and place with it.
        lws_set_timeout(leaving, PENDING_TIMEOUT_USER_OK, LWS_TO_KILL_SYNC);
        // Tested again, because there is room only if closing the other one really took it out of
        // open_.
        if (open_.size() >= maxConnections_) {
            return false;
        }
    }
    // Entered only now, so GiveWay above cannot pick the newcomer itself.
    open_[wsi] = clock_.SteadyNanoseconds();
    return true;
}

lws* HttpServer::GiveWay() const {
    // The oldest still sending its request, else the oldest whose answer
    // waits for its client; the one being worked on stays.
    lws* reading = nullptr;
    lws* answering = nullptr;
    std::int64_t readingNs = 0;
    std::int64_t answeringNs = 0;
    // State comes before age. With one connection accepted at second 1 and now with the worker,
    // one accepted at 3 whose answer is queued and one accepted at 5 still sending, the one from 5
    // leaves. If all are with the worker the result is null and the newcomer is refused.
    for (const auto& [other, acceptedNs] : open_) {
        const HttpConnection* record = Find(other);
        if (record != nullptr && record->pending) {
            continue;
        }
        if (record != nullptr && record->responseReady) {
            if (answering == nullptr || acceptedNs < answeringNs) {
                answering = other;
                answeringNs = acceptedNs;
            }
        } else if (reading == nullptr || acceptedNs < readingNs) {
            reading = other;
            readingNs = acceptedNs;
        }
    }
    return reading != nullptr ? reading : answering;
}

// Decides by the Host header whether the request is meant for this computer. A page from elsewhere
// can have its own DNS name point here, and the browser then sends that name; a literal address
// cannot be redirected like this. On false the refusal is already queued, so the caller only has
// to return.
bool HttpServer::ServesHost(lws* wsi, HttpConnection& record) {
    std::string host;
    // A Host header that is too long makes `read` false and is refused like a foreign name.
    const bool read = ReadHeader(wsi, WSI_TOKEN_HOST, kMaxHeaderValue, host);
    if (read && (IsLoopbackHost(host) || IsAddressLiteralHost(host))) {
        return true;
    }
    // Any other name a DNS answer can stand for is another site's, unless it is this computer's own.
    std::string name;
    if (read && HostHeaderName(host, name)) {
        // A copy, because the configured name is put into lower case, ASCII letters only, for the
        // comparison.
        for (std::string own : settings_.serverNames) {
            for (char& c : own) {
                c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            }
            // An empty configured name must not match anything.
            if (!own.empty() && own == name) {
                return true;
            }
        }
    }
    const std::string text =
        "this page is served only to an address of this computer (http://127.0.0.1 or localhost, or the hub's own "
        "name); the request's Host header names another.\n";
    // Routed paths get their refusal as JSON, the others as plain text.
    if (record.routed) {
        HttpResponse response;
        SendJsonError(response, kHttpForbidden, "this page is served only under this computer's own names",
                      "Open it as http://127.0.0.1 (or localhost), or under the hub's address.", "");
        WriteResponse(wsi, record, response.status, response.contentType, std::move(response.body), response.headers);
    } else {
        WriteText(wsi, record, kHttpForbidden, text);
    }
    return false;
}

// Settles from the headers alone whether a request is answered now or waits for its body. Each
// branch that queues an answer has to return: a second WriteResponse would overwrite the first.
void HttpServer::OnRequest(lws* wsi, HttpConnection& record, const char* path) {
    record.startedNs = clock_.SteadyNanoseconds();
    record.path = path != nullptr ? path : "";
    record.isPost = HasHeader(wsi, WSI_TOKEN_POST_URI);
    record.isHead = HasHeader(wsi, WSI_TOKEN_HEAD_URI);
    if (!record.isPost && !record.isHead && !HasHeader(wsi, WSI_TOKEN_GET_URI)) {
        WriteResponse(wsi, record, kHttpMethodNotAllowed, "text/plain", "only GET, HEAD and POST are served.\n",
                      {{"allow", "GET, HEAD, POST"}});
        return;
    }
    for (const std::string& prefix : settings_.routePrefixes) {
        // Compares text, not path segments: a prefix "/api" would also take "/apix". An empty
        // prefix takes each path.
        if (record.path.compare(0, prefix.size(), prefix) == 0 && prefix.size() <= record.path.size()) {
            record.routed = true;
            break;
        }
    }
    std::string contentLength;
    if (!ReadHeader(wsi, WSI_TOKEN_HTTP_CONTENT_LENGTH, kMaxContentLength, contentLength)) {
        WriteText(wsi, record, kHttpHeaderFieldsTooLarge, "request header too large.\n");
        return;
    }
    std::uint64_t declared = 0;
    const bool hasLength = !contentLength.empty();
    if (hasLength && !ParseContentLength(contentLength, declared)) {
        WriteText(wsi, record, kHttpBadRequest, "bad Content-Length.\n");
        return;
    }
    // Without a length there is nothing to reserve room by, and OnBody keeps only what has room
    // reserved.
    if (record.isPost && !hasLength && HasHeader(wsi, WSI_TOKEN_HTTP_TRANSFER_ENCODING)) {
        WriteText(wsi, record, kHttpLengthRequired, "a request body needs a Content-Length (chunked is not taken).\n");
        return;
    }
    // The two documents for monitoring are served under whatever Host the client used. Uploads are
    // left out here because CheckUpload makes its own, narrower Host test for plain HTTP.
    // Everything else has to pass ServesHost.
    const bool publicDocument =
        !record.isPost && !record.routed && (record.path == "/health" || record.path == "/metrics");
    const bool upload = record.isPost && !record.routed;
    if (!publicDocument && !upload && !ServesHost(wsi, record)) {
        return;
    }
    if (record.routed) {
        HttpRequest& request = record.request;
        // A HEAD request reaches the hook as GET; WriteResponse leaves the body out later.
        request.method = record.isPost ? "POST" : "GET";
        request.path = record.path;
        request.query = ParseQueryArgs(wsi);
        // An absent header is no error and stays empty; only one that is too long ends the request
        // here.
        if (!ReadHeader(wsi, WSI_TOKEN_HTTP_AUTHORIZATION, kMaxHeaderValue, request.authorization) ||
            !ReadHeader(wsi, WSI_TOKEN_HTTP_CONTENT_TYPE, kMaxHeaderValue, request.contentType) ||
            !ReadHeader(wsi, WSI_TOKEN_HOST, kMaxHeaderValue, request.host) ||
            !ReadHeader(wsi, WSI_TOKEN_ORIGIN, kMaxHeaderValue, request.origin) ||
            !ReadCustomHeader(wsi, "x-hub-setup-key:", kMaxHeaderValue, request.setupKey)) {
            WriteText(wsi, record, kHttpHeaderFieldsTooLarge, "request header too large.\n");
            return;
        }
        request.peerAddress = PeerAddress(wsi);
        request.isLoopback = IsLoopbackAddress(request.peerAddress);
        request.isHttps = !settings_.tlsCertPath.empty();
        if (declared > kMaxRoutedBody) {
            // Answered before a body octet is read; the answer closes the connection.
            record.tooLarge = true;
            DispatchRoute(wsi, record);
            return;
        }
        // Answered without waiting for a body, even if the request declares one.
        if (!record.isPost) {
            DispatchRoute(wsi, record);
            return;
        }
        // Either there is room for the whole declared body or the client is told to try again; a
        // body is never taken in part.
        if (!HoldBody(record, declared)) {
            AnswerBusy(wsi, record);
            return;
        }
    } else if (!record.isPost) {
        RouteGet(wsi, record);
        return;
    } else {
        record.contentLength = declared;
        record.tooLarge = declared > kMaxUploadBody;
        CheckUpload(wsi, record);
        // CheckUpload answers by itself only when the Authorization header is too long. Its other
        // findings are left in the record for HandleCertUpload.
        if (record.responseReady) {
            return;
        }
        // Too large: judged before a body octet is read.
        if (record.tooLarge) {
            HandleCertUpload(wsi, record);
            return;
        }
        // Only a caller with the token has its body kept.
        if (record.authorised && !HoldBody(record, declared)) {
            AnswerBusy(wsi, record);
            return;
        }
    }
    // A POST without a body is judged at once; the library reports no body to complete.
    if (declared == 0) {
        HandleCertUpload(wsi, record);
    }
}

void HttpServer::OnBody(HttpConnection& record, const char* data, std::size_t length) {
    // A body is kept within the room held for its length.
    std::string& body = record.routed ? record.request.body : record.uploadBody;
    // For an upload that will be refused anyway, nothing is stored.
    if (!record.routed && (!record.authorised || record.remoteOverPlainHttp || record.foreignHost)) {
        return;
    }
    // Once a body has outgrown its room, tooLarge keeps the following pieces out as well;
    // otherwise the next one would be taken for the beginning of a new body.
    if (record.tooLarge || body.size() + length > record.bodyHeld) {
        record.tooLarge = true;
        body.clear();
        return;
    }
    body.append(data, length);
}

void HttpServer::RouteGet(lws* wsi, HttpConnection& record) {
    const std::string& path = record.path;
    // Without a page builder "/" falls through to the 404 at the end.
    if (path == "/" && settings_.buildStatusPage) {
        WriteResponse(wsi, record, kHttpOk, "text/html; charset=utf-8", settings_.buildStatusPage(),
                      {{"content-security-policy", PageChrome::SelfScriptCsp()},
                       {"x-content-type-options", "nosniff"},
                       {"cache-control", "no-store"}});
    } else if (path == "/health") {
        bool healthy = true;
        // Built before the call below because buildHealth also settles `healthy`; as arguments of
        // one call, the status might be evaluated before it. Without a builder the answer is 200
        // with "{}".
        std::string body = settings_.buildHealth ? settings_.buildHealth(healthy) : "{}";
        WriteResponse(wsi, record, healthy ? kHttpOk : kHttpServiceUnavailable, "application/json", std::move(body));
    } else if (path == "/metrics") {
        WriteResponse(wsi, record, kHttpOk, "application/json",
                      settings_.buildMetrics ? settings_.buildMetrics() : "{}");
    } else {
        WriteText(wsi, record, kHttpNotFound, kNotFoundText);
    }
}

// Gathers the facts about an upload before its body arrives, without judging them.
// HandleCertUpload turns them into an answer, in its own order.
void HttpServer::CheckUpload(lws* wsi, HttpConnection& record) {
    const std::string client = PeerAddress(wsi);
    if (settings_.tlsCertPath.empty()) {
        std::string host;
        record.remoteOverPlainHttp = !IsLoopbackAddress(client);
        // Over plain HTTP a Host that is too long to read counts as foreign. Over HTTPS both flags
        // stay false and the Host is not looked at.
        record.foreignHost = !ReadHeader(wsi, WSI_TOKEN_HOST, kMaxHeaderValue, host) || !IsLoopbackHost(host);
    }
    std::string authorization;
    if (!ReadHeader(wsi, WSI_TOKEN_HTTP_AUTHORIZATION, kMaxUploadAuthorization, authorization)) {
        WriteText(wsi, record, kHttpHeaderFieldsTooLarge, "request header too large.\n");
        return;
    }
    constexpr std::string_view kBearer = "Bearer ";
    // The scheme is matched with this exact spelling; another one leaves the presented token
    // empty.
    const std::string_view presented = authorization.compare(0, kBearer.size(), kBearer) == 0
                                           ? std::string_view(authorization).substr(kBearer.size())
                                           : std::string_view();
    // The test for a configured token comes first: without it, a request with no token would be
    // compared with an empty one.
    record.authorised = !settings_.uploadToken.empty() && SecretEquals(presented, settings_.uploadToken);
    constexpr std::string_view kCerts = "/certs/";
    if (record.path.compare(0, kCerts.size(), kCerts) == 0) {
        // Everything after "/certs/", further slashes included. For other paths the slot stays
        // empty and unknown, which ends in a 404 for a caller with the right token.
        record.slot = record.path.substr(kCerts.size());
    }
    if (!record.slot.empty() && settings_.lookupSlot) {
        record.slotKnown = settings_.lookupSlot(record.slot);
    }
}

void HttpServer::HandleCertUpload(lws* wsi, HttpConnection& record) {
    // Routed POSTs come through here too, once their body is complete or when they have none.
    if (record.routed) {
        DispatchRoute(wsi, record);
        return;
    }
    const std::string client = PeerAddress(wsi);
    const std::string slot = EscapeForLog(record.slot, kLoggedTextLimit);
    // The body of an upload that is too large is not kept, so its log line takes the length from
    // the header instead of reporting 0.
    const std::uint64_t size = record.tooLarge ? record.contentLength : record.uploadBody.size();
    const char* rateReason = "";
    // The first refusal that applies is the answer, so the order decides what a caller learns: the
    // token is judged before the slot, and without the right one a known and an unknown slot are
    // answered alike.
    if (settings_.uploadToken.empty()) {
        refusals_.Line(kLogWarning, client, "upload disabled",
                       "cert upload REJECTED from %s: slot=\"%s\" - upload endpoint is disabled (http-upload-token is "
                       "not configured).",
                       client.c_str(), slot.c_str());
        WriteText(wsi, record, kHttpServiceUnavailable,
                  "certificate upload is disabled: no http-upload-token is configured.\n");
    } else if (record.remoteOverPlainHttp || record.foreignHost) {
        refusals_.Line(kLogWarning, client, record.remoteOverPlainHttp ? "plain HTTP upload" : "foreign Host",
                       "cert upload REFUSED from %s: slot=\"%s\" - %s", client.c_str(), slot.c_str(),
                       record.remoteOverPlainHttp ? "plain HTTP from another computer (turn on --http-tls)"
                                                  : "the Host header does not name this computer (DNS rebinding?)");
        WriteText(wsi, record, kHttpForbidden,
                  record.remoteOverPlainHttp
                      ? "certificate upload over plain HTTP is taken from this computer only; turn on --http-tls.\n"
                      : "certificate upload over plain HTTP needs a Host of 127.0.0.1 or localhost.\n");
    } else if (!record.authorised && !wrongTokens_.Allow(client, rateReason)) {
        // Attempts without the right token have buckets of their own: they never use up the holder's.
        refusals_.Line(kLogWarning, client, "too many wrong tokens",
                       "cert upload REFUSED from %s: slot=\"%s\" - too many attempts without the right token (%s "
                       "limit: %u a minute per client, %u in total)",
                       client.c_str(), slot.c_str(), rateReason, kUploadsPerClient, kUploadsInTotal);
        WriteText(wsi, record, kHttpTooManyRequests, "too many upload attempts; try again in a minute.\n");
    } else if (!record.authorised) {
        refusals_.Line(kLogWarning, client, "wrong token",
                       "cert upload REJECTED from %s: slot=\"%s\" - missing/invalid bearer token.", client.c_str(),
                       slot.c_str());
        WriteText(wsi, record, kHttpUnauthorized,
                  "missing or invalid Authorization: Bearer <http-upload-token> header.\n");
    } else if (!uploads_.Allow(client, rateReason)) {
        refusals_.Line(kLogWarning, client, "upload limit",
                       "cert upload REFUSED from %s: slot=\"%s\" - %s limit reached (%u attempts a minute per client, "
                       "%u in total)",
                       client.c_str(), slot.c_str(), rateReason, kUploadsPerClient, kUploadsInTotal);
        WriteText(wsi, record, kHttpTooManyRequests, "too many upload attempts; try again in a minute.\n");
    } else if (!record.slotKnown) {
        // uploads_ has been asked by now, so an upload refused for its slot or size counts as an
        // attempt too.
        refusals_.Line(kLogWarning, client, "unknown slot",
                       "cert upload REJECTED from %s: unknown slot \"%s\" (uri \"%s\").", client.c_str(), slot.c_str(),
                       EscapeForLog(record.path, kLoggedTextLimit).c_str());
        WriteText(wsi, record, kHttpNotFound, "unknown certificate slot.\n");
    } else if (record.tooLarge || size < kMinUploadBody || size > kMaxUploadBody) {
        refusals_.Line(kLogWarning, client, "upload size",
                       "cert upload REJECTED from %s: slot=\"%s\" - size %llu bytes out of bounds (%zu..%zu).",
                       client.c_str(), slot.c_str(), static_cast<unsigned long long>(size), kMinUploadBody,
                       kMaxUploadBody);
        WriteText(wsi, record, kHttpPayloadTooLarge, "upload rejected: size out of bounds.\n");
    } else {
        // Validating and committing a certificate reads keys and writes files: the worker's work.
        RunOnWorker(wsi, record,
                    [this, client, slot, name = record.slot, body = std::move(record.uploadBody)]() -> HttpResponse {
                        // Runs on the worker, after this method has returned. The connection and
                        // its record may be gone by then, so everything needed from the request
                        // was copied or moved in. settings_ is read through `this`, which holds
                        // because Stop ends the worker before Start replaces them.
                        std::string message;
                        const int status = settings_.storeUpload ? settings_.storeUpload(name, body, message)
                                                                 : kHttpServiceUnavailable;
                        if (status != kHttpOk) {
                            log_.Line(kLogWarning, "cert upload REJECTED from %s: slot=\"%s\" (%zu bytes) - %s",
                                      client.c_str(), slot.c_str(), body.size(), message.c_str());
                            return TextResponse(status, "upload rejected: " + message + "\n");
                        }
                        log_.Line(kLogInfo, "cert upload SUCCESS from %s: slot=\"%s\" (%zu bytes) - %s", client.c_str(),
                                  slot.c_str(), body.size(), message.c_str());
                        HttpResponse response;
                        response.status = kHttpOk;
                        response.contentType = "application/json";
                        // The name goes into the JSON as it is, because only a slot that
                        // lookupSlot knows gets this far.
                        response.body = "{\"status\":\"ok\",\"slot\":\"" + name +
                                        "\",\"bytes\":" + std::to_string(body.size()) + "}";
                        return response;
                    });
    }
    // After a refusal the body is of no more use; after the move above its content is unspecified,
    // and this makes it empty for certain.
    record.uploadBody.clear();
}

void HttpServer::DispatchRoute(lws* wsi, HttpConnection& record) {
    if (record.tooLarge) {
        WriteText(wsi, record, kHttpPayloadTooLarge,
                  "request body too large (limit " + std::to_string(kMaxRoutedBody) + " bytes)\n");
        return;
    }
    // Takes the request as an argument and captures only `this`, so the same function can run on
    // this thread for a GET and on the worker for a POST.
    const auto route = [this](const HttpRequest& request) {
        HttpResponse response;
        if (!settings_.routeRequest || !settings_.routeRequest(request, response)) {
            // A hook that declines may already have written into the response; starting over gives
            // the plain 404 of a new HttpResponse.
            response = HttpResponse{};
            response.body = "not found.\n";
        }
        return response;
    };
    // A POST goes to the worker, with the request moved out of the record. A GET runs right here,
    // so a hook that is slow with one holds up all connections.
    if (record.isPost) {
        RunOnWorker(wsi, record, [route, request = std::move(record.request)] { return route(request); });
        return;
    }
    HttpResponse response = route(record.request);
    WriteResponse(wsi, record, response.status, response.contentType, std::move(response.body), response.headers);
}

void HttpServer::RunOnWorker(lws* wsi, HttpConnection& record, std::function<HttpResponse()> work) {
    // Copied now: the record can be gone when the work ends, and handle and serial together are
    // what SendFinished recognises the request by.
    const std::uint64_t serial = record.serial;
    // The answer is handed to the serving thread only once the worker is
    // free again: a client that sends its next POST on the answer is never
    // told the hub is busy.
    auto response = std::make_shared<HttpResponse>();
    // The work may be done before `pending` is set here, and still nothing is lost: only the
    // serving thread empties finished_, on a later step than this one. The second function uses
    // the connection handle merely as a key and never touches the connection.
    record.pending = worker_.TryRun([response, work = std::move(work)] { *response = work(); },
                                    [this, wsi, serial, response] {
                                        {
                                            const std::lock_guard<std::mutex> guard(finishedLock_);
                                            finished_.push_back(Finished{wsi, serial, std::move(*response)});
                                        }
                                        Wake();
                                    });
    if (!record.pending) {
        AnswerBusy(wsi, record);
    }
}

// Serves two cases: the worker has not taken the job, or there is no room for another body.
void HttpServer::AnswerBusy(lws* wsi, HttpConnection& record) {
    HttpResponse busy;
    if (record.routed) {
        SendJsonError(busy, kHttpServiceUnavailable, "the hub is busy with another such request",
                      "Try again in a moment.", "");
    } else {
        busy = TextResponse(kHttpServiceUnavailable, "busy with another upload; try again in a moment.\n");
    }
    busy.headers.emplace_back("retry-after", "1");
    WriteResponse(wsi, record, busy.status, busy.contentType, std::move(busy.body), busy.headers);
}

void HttpServer::SendFinished() {
    std::vector<Finished> finished;
    {
        // The list is swapped out under the lock and answered without it, so the worker does not
        // wait while answers are composed.
        const std::lock_guard<std::mutex> guard(finishedLock_);
        finished.swap(finished_);
    }
    for (Finished& done : finished) {
        HttpConnection* record = Find(done.wsi);
        // The connection may have closed, and its handle gone to a later one, while the work ran.
        if (record == nullptr || record->serial != done.serial || !record->pending) {
            continue;
        }
        // Cleared before the answer is queued, so that from here on the sending limit applies and
        // no longer the one for work.
        record->pending = false;
        HttpResponse& response = done.response;
        WriteResponse(done.wsi, *record, response.status, response.contentType, std::move(response.body),
                      response.headers);
    }
}

// Queues an answer and sends nothing itself: it composes the header block, stores the body and
// asks for a writable callback. Must run on the serving thread, since it calls the library with
// the connection.
void HttpServer::WriteResponse(lws* wsi, HttpConnection& record, int status, const std::string& contentType,
                               std::string body, const std::vector<std::pair<std::string, std::string>>& headers) {
    // An upper estimate for the header block. Each further header takes 4 octets on the wire
    // besides name and value and is given 8: "cache-control: no-store" has 13 + 8 + 8 = 29
    // reserved and needs 25.
    std::size_t room = 320 + contentType.size();
    for (const auto& [name, value] : headers) {
        room += name.size() + value.size() + 8;
    }
    std::vector<unsigned char>& block = record.headerBlock;
    block.assign(LWS_PRE + room, 0);
    unsigned char* start = block.data() + LWS_PRE;
    unsigned char* p = start;
    unsigned char* end = block.data() + block.size();
    const std::string statusLine = "HTTP/1.1 " + std::to_string(status) + " " + HttpReasonPhrase(status) + "\r\n";
    // Copied without a test against `end`, so the fixed part of the estimate above must stay
    // larger than the longest status line.
    std::memcpy(p, statusLine.data(), statusLine.size());
    p += statusLine.size();
    // The library's calls return non-zero when a header does not fit; `fits` then stays false and
    // the remaining ones are skipped.
    bool fits = lws_add_http_header_by_token(wsi, WSI_TOKEN_HTTP_CONTENT_TYPE,
                                             reinterpret_cast<const unsigned char*>(contentType.c_str()),
                                             static_cast<int>(contentType.size()), &p, end) == 0 &&
                lws_add_http_header_content_length(wsi, body.size(), &p, end) == 0;
    for (const auto& [name, value] : headers) {
        const std::string field = name + ":";
        fits = fits && lws_add_http_header_by_name(wsi, reinterpret_cast<const unsigned char*>(field.c_str()),
                                                   reinterpret_cast<const unsigned char*>(value.c_str()),
                                                   static_cast<int>(value.size()), &p, end) == 0;
    }
    static constexpr unsigned char kClose[] = "close";
    fits = fits && lws_add_http_header_by_token(wsi, WSI_TOKEN_CONNECTION, kClose, 5, &p, end) == 0 &&
           lws_finalize_http_header(wsi, &p, end) == 0;
    // Cut to what was really written, because OnWritable takes the length to send from the size of
    // the block.
    block.resize(static_cast<std::size_t>(p - block.data()));
    // A HEAD answer says the length of the body it leaves out.
    record.response = record.isHead ? std::string() : std::move(body);
    record.sent = 0;
    record.headerSent = false;
    record.responseReady = true;
    record.responseQueuedNs = clock_.SteadyNanoseconds();
    if (!fits) {
        // Asynchronous, unlike the other closings: this can run inside a callback of the same
        // connection, which must not vanish before the callback has returned.
        lws_set_timeout(wsi, PENDING_TIMEOUT_USER_OK, LWS_TO_KILL_ASYNC);
        return;
    }
    lws_callback_on_writable(wsi);
}

// Makes at most one lws_write per call, as the library expects for each writable callback, and
// then asks for the next: first the header block, then the body in pieces, and at last a call that
// finds nothing left and closes.
int HttpServer::OnWritable(lws* wsi, HttpConnection& record) {
    if (!record.headerSent) {
        const std::size_t length = record.headerBlock.size() - LWS_PRE;
        if (lws_write(wsi, record.headerBlock.data() + LWS_PRE, length, LWS_WRITE_HTTP_HEADERS) !=
            static_cast<int>(length)) {
            return -1;
        }
        record.headerSent = true;
        // Frees the block instead of keeping it while a long body is sent.
        record.headerBlock = {};
        lws_callback_on_writable(wsi);
        return 0;
    }
    // Zero right after the headers for an empty body and for a HEAD request, which then go
    // straight to the close.
    const std::size_t remaining = record.response.size() - record.sent;
    if (remaining == 0) {
        // Every answer says "connection: close", whatever the library would keep.
        [[maybe_unused]] const int libraryCloses = lws_http_transaction_completed(wsi);
        return -1;
    }
    const std::size_t chunk = remaining < kChunk ? remaining : kChunk;
    // Copied because the library may write into the LWS_PRE octets before the data; inside the
    // response those would be octets of the body, or memory before its start.
    std::memcpy(chunk_.data() + LWS_PRE, record.response.data() + record.sent, chunk);
    // With pieces of 4 octets a body of 10 goes out as 4, 4 and 2, and only the last is marked
    // final.
    const bool last = chunk == remaining;
    // The library buffers what the socket did not take and still reports the full length, so a
    // smaller result means that the connection has failed.
    if (lws_write(wsi, chunk_.data() + LWS_PRE, chunk, last ? LWS_WRITE_HTTP_FINAL : LWS_WRITE_HTTP) <
        static_cast<int>(chunk)) {
        return -1;
    }
    record.sent += chunk;
    lws_callback_on_writable(wsi);
    return 0;
}

}  // namespace ZyrSc
