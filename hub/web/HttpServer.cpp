#include "hub/web/HttpServer.h"

#include <libwebsockets.h>
#include <openssl/ssl.h>

#include <charconv>
#include <cstring>
#include <utility>

#include "hub/certs/KeyPasswordSource.h"
#include "hub/certs/SecretEquals.h"
#include "hub/log/LogText.h"
#include "hub/transport/ListenAddressOptions.h"
#include "hub/web/HttpStatus.h"
#include "hub/web/HttpText.h"
#include "hub/web/PageChrome.h"

namespace ZyrSc {
namespace {

constexpr std::size_t kProtocolRxBuffer = 4096;
constexpr std::size_t kPeerAddressBuffer = 128;
constexpr std::size_t kLoggedTextLimit = 512;
constexpr unsigned kMaxQueryFragments = 64;
constexpr unsigned kHeaderSeconds = 10;
constexpr unsigned short kHeaderBlock = 8192;
constexpr int kKeepAliveSeconds = 5;
constexpr const char* kNotFoundText = "not found. Try GET /, GET /health, GET /metrics, or POST /certs/<slot>.\n";

int HttpServerCallback(lws* wsi, lws_callback_reasons reason, void*, void* in, std::size_t length) {
    if (wsi == nullptr) {
        return 0;
    }
    auto* server = static_cast<HttpServer*>(lws_context_user(lws_get_context(wsi)));
    return server == nullptr ? 0 : server->OnHttpEvent(wsi, reason, in, length);
}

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
        if (length <= 0) {
            break;
        }
        const std::string_view fragment(buffer, static_cast<std::size_t>(length));
        const std::size_t equals = fragment.find('=');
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
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace

HttpServer::HttpServer(LogSink& log, const ZyrPlatform::Clock& clock, ScEventLoop& loop)
    : log_(log), clock_(clock), loop_(loop), uploads_(clock), chunk_(LWS_PRE + kChunk) {}

HttpServer::~HttpServer() {
    Stop();
}

bool HttpServer::Start(const HttpServerSettings& settings) {
    Stop();
    settings_ = settings;
    if (settings_.bindAddress.empty()) {
        settings_.bindAddress = "127.0.0.1";
    }
    const bool localBind = settings_.bindAddress == "127.0.0.1" || settings_.bindAddress == "localhost";
    const bool https = !settings_.tlsCertPath.empty();
    protocols_.reset(new lws_protocols[2]{
        {"http", HttpServerCallback, 0, kProtocolRxBuffer, 0, nullptr, 0},
        {nullptr, nullptr, 0, 0, 0, nullptr, 0},
    });

    lws_context_creation_info info{};
    const std::string iface = settings_.bindAddress == "localhost" ? "127.0.0.1" : settings_.bindAddress;
    info.iface = iface == "0.0.0.0" ? nullptr : iface.c_str();
    info.port = settings_.port;
    info.options |= ListenAddressOptions(info.iface);
    info.protocols = protocols_.get();
    info.user = this;
    info.gid = -1;
    info.uid = -1;
    info.timeout_secs = kHeaderSeconds;
    // Room for every header value the server reads at its longest; a block
    // beyond it is refused by the library (the connection closes unanswered).
    info.max_http_header_data = kHeaderBlock;
    info.keepalive_timeout = kKeepAliveSeconds;
    if (https) {
        info.ssl_cert_filepath = settings_.tlsCertPath.c_str();
        info.ssl_private_key_filepath = settings_.tlsKeyPath.c_str();
        info.ssl_private_key_password = settings_.keyPassword != nullptr ? settings_.keyPassword->Password() : nullptr;
        info.ssl_options_set = static_cast<long>(SSL_OP_NO_SSLv3 | SSL_OP_NO_TLSv1 | SSL_OP_NO_TLSv1_1);
        info.alpn = "http/1.1";
        info.options |= LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
    }
    onEventLoop_ = false;
    if (loop_.Available()) {
        lws_context_creation_info onLoop = info;
        loop_.Attach(onLoop);
        context_ = lws_create_context(&onLoop);
        onEventLoop_ = context_ != nullptr;
    }
    if (context_ == nullptr) {
        context_ = lws_create_context(&info);
    }
    if (context_ == nullptr) {
        protocols_.reset();
        log_.Line(kLogError,
                  "HTTP server: failed to start on %s:%u (port already in use? address not assigned to this "
                  "host?%s). Health/metrics (Task 3) and certificate upload (Task 4) endpoints are NOT available "
                  "this run; BACnet/SC is unaffected.",
                  settings_.bindAddress.c_str(), static_cast<unsigned>(settings_.port),
                  https ? " HTTPS certificate or key unreadable?" : "");
        return false;
    }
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
    CloseOverdue();
}

void HttpServer::Stop() {
    if (context_ != nullptr) {
        lws_context_destroy(context_);
        context_ = nullptr;
    }
    connections_.clear();
    protocols_.reset();
}

void HttpServer::CloseOverdue() {
    if (connections_.empty()) {
        return;
    }
    const std::int64_t now = clock_.SteadyNanoseconds();
    std::vector<lws*> overdue;
    for (const auto& [wsi, record] : connections_) {
        const bool requestOverdue = !record->responseReady && now - record->startedNs >= kRequestTimeoutNs;
        const bool sendOverdue = record->responseReady && now - record->responseQueuedNs >= kSendTimeoutNs;
        if (requestOverdue || sendOverdue) {
            overdue.push_back(wsi);
        }
    }
    // Outside every callback, so the connections close at once (their records go with them).
    for (lws* wsi : overdue) {
        lws_set_timeout(wsi, PENDING_TIMEOUT_USER_OK, LWS_TO_KILL_SYNC);
    }
}

HttpConnection* HttpServer::Find(lws* wsi) {
    const auto found = connections_.find(wsi);
    return found == connections_.end() ? nullptr : found->second.get();
}

int HttpServer::OnHttpEvent(lws* wsi, int reason, void* in, std::size_t length) {
    switch (reason) {
        case LWS_CALLBACK_HTTP: {
            auto& slot = connections_[wsi];
            slot = std::make_unique<HttpConnection>();
            OnRequest(wsi, *slot, static_cast<const char*>(in));
            return 0;
        }
        case LWS_CALLBACK_HTTP_BODY:
            if (HttpConnection* record = Find(wsi); record != nullptr && !record->responseReady) {
                OnBody(*record, static_cast<const char*>(in), length);
            }
            return 0;
        case LWS_CALLBACK_HTTP_BODY_COMPLETION:
            if (HttpConnection* record = Find(wsi); record != nullptr && !record->responseReady) {
                HandleCertUpload(wsi, *record);
            }
            return 0;
        case LWS_CALLBACK_HTTP_WRITEABLE:
            if (HttpConnection* record = Find(wsi); record != nullptr && record->responseReady) {
                return OnWritable(wsi, *record);
            }
            return 0;
        case LWS_CALLBACK_CLOSED_HTTP:
            connections_.erase(wsi);
            return 0;
        default:
            return 0;
    }
}

void HttpServer::OnRequest(lws* wsi, HttpConnection& record, const char* path) {
    record.startedNs = clock_.SteadyNanoseconds();
    record.path = path != nullptr ? path : "";
    record.isPost = HasHeader(wsi, WSI_TOKEN_POST_URI);
    if (!record.isPost && !HasHeader(wsi, WSI_TOKEN_GET_URI)) {
        WriteResponse(wsi, record, kHttpMethodNotAllowed, "text/plain", "only GET and POST are served.\n",
                      {{"allow", "GET, POST"}});
        return;
    }
    for (const std::string& prefix : settings_.routePrefixes) {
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
    if (record.routed) {
        HttpRequest& request = record.request;
        request.method = record.isPost ? "POST" : "GET";
        request.path = record.path;
        request.query = ParseQueryArgs(wsi);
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
        record.tooLarge = declared > kMaxRoutedBody;
        if (!record.isPost) {
            DispatchRoute(wsi, record);
        }
    } else if (!record.isPost) {
        RouteGet(wsi, record);
        return;
    } else {
        CheckUpload(wsi, record);
        if (hasLength && declared > kMaxUploadBody) {
            record.tooLarge = true;
        }
    }
    // A POST without a body is judged at once; the library reports no body to complete.
    if (record.isPost && !record.responseReady &&
        (hasLength ? declared == 0 : !HasHeader(wsi, WSI_TOKEN_HTTP_TRANSFER_ENCODING))) {
        HandleCertUpload(wsi, record);
    }
}

void HttpServer::OnBody(HttpConnection& record, const char* data, std::size_t length) {
    if (record.routed) {
        if (!record.tooLarge && record.request.body.size() + length <= kMaxRoutedBody) {
            record.request.body.append(data, length);
        } else {
            record.tooLarge = true;
            record.request.body.clear();
        }
        return;
    }
    if (record.tooLarge || record.rateLimited) {
        return;
    }
    if (record.uploadBody.size() + length > kMaxUploadBody) {
        record.tooLarge = true;
        record.uploadBody.clear();
        return;
    }
    record.uploadBody.append(data, length);
}

void HttpServer::RouteGet(lws* wsi, HttpConnection& record) {
    const std::string& path = record.path;
    if (path == "/" && settings_.buildStatusPage) {
        WriteResponse(wsi, record, kHttpOk, "text/html; charset=utf-8", settings_.buildStatusPage(),
                      {{"content-security-policy", PageChrome::SelfScriptCsp()},
                       {"x-content-type-options", "nosniff"},
                       {"cache-control", "no-store"}});
    } else if (path == "/health") {
        bool healthy = true;
        std::string body = settings_.buildHealth ? settings_.buildHealth(healthy) : "{}";
        WriteResponse(wsi, record, healthy ? kHttpOk : kHttpServiceUnavailable, "application/json", std::move(body));
    } else if (path == "/metrics") {
        WriteResponse(wsi, record, kHttpOk, "application/json",
                      settings_.buildMetrics ? settings_.buildMetrics() : "{}");
    } else {
        WriteText(wsi, record, kHttpNotFound, kNotFoundText);
    }
}

void HttpServer::CheckUpload(lws* wsi, HttpConnection& record) {
    const std::string client = PeerAddress(wsi);
    record.rateLimited = !uploads_.Allow(client, record.rateReason);
    if (settings_.tlsCertPath.empty()) {
        std::string host;
        record.remoteOverPlainHttp = !IsLoopbackAddress(client);
        record.foreignHost = !ReadHeader(wsi, WSI_TOKEN_HOST, kMaxHeaderValue, host) || !IsLoopbackHost(host);
    }
    std::string authorization;
    if (!ReadHeader(wsi, WSI_TOKEN_HTTP_AUTHORIZATION, kMaxUploadAuthorization, authorization)) {
        WriteText(wsi, record, kHttpHeaderFieldsTooLarge, "request header too large.\n");
        return;
    }
    constexpr std::string_view kBearer = "Bearer ";
    const std::string_view presented = authorization.compare(0, kBearer.size(), kBearer) == 0
                                           ? std::string_view(authorization).substr(kBearer.size())
                                           : std::string_view();
    record.authorised = !settings_.uploadToken.empty() && SecretEquals(presented, settings_.uploadToken);
    constexpr std::string_view kCerts = "/certs/";
    if (record.path.compare(0, kCerts.size(), kCerts) == 0) {
        record.slot = record.path.substr(kCerts.size());
    }
    if (!record.slot.empty() && settings_.lookupSlot) {
        record.slotKnown = settings_.lookupSlot(record.slot);
    }
}

void HttpServer::HandleCertUpload(lws* wsi, HttpConnection& record) {
    if (record.routed) {
        DispatchRoute(wsi, record);
        return;
    }
    const std::string client = PeerAddress(wsi);
    const std::string slot = EscapeForLog(record.slot, kLoggedTextLimit);
    const std::size_t size = record.uploadBody.size();
    if (settings_.uploadToken.empty()) {
        log_.Line(kLogWarning,
                  "cert upload REJECTED from %s: slot=\"%s\" - upload endpoint is disabled (http-upload-token is not "
                  "configured).",
                  client.c_str(), slot.c_str());
        WriteText(wsi, record, kHttpServiceUnavailable,
                  "certificate upload is disabled: no http-upload-token is configured.\n");
    } else if (record.rateLimited) {
        log_.Line(kLogWarning,
                  "cert upload REFUSED from %s: slot=\"%s\" - %s limit reached (%u attempts a minute per client, %u in "
                  "total)",
                  client.c_str(), slot.c_str(), record.rateReason, 5U, 30U);
        WriteText(wsi, record, kHttpTooManyRequests, "too many upload attempts; try again in a minute.\n");
    } else if (record.remoteOverPlainHttp || record.foreignHost) {
        log_.Line(kLogWarning, "cert upload REFUSED from %s: slot=\"%s\" - %s", client.c_str(), slot.c_str(),
                  record.remoteOverPlainHttp ? "plain HTTP from another computer (turn on --http-tls)"
                                             : "the Host header does not name this computer (DNS rebinding?)");
        WriteText(wsi, record, kHttpForbidden,
                  record.remoteOverPlainHttp
                      ? "certificate upload over plain HTTP is taken from this computer only; turn on --http-tls.\n"
                      : "certificate upload over plain HTTP needs a Host of 127.0.0.1 or localhost.\n");
    } else if (!record.authorised) {
        log_.Line(kLogWarning, "cert upload REJECTED from %s: slot=\"%s\" - missing/invalid bearer token.",
                  client.c_str(), slot.c_str());
        WriteText(wsi, record, kHttpUnauthorized,
                  "missing or invalid Authorization: Bearer <http-upload-token> header.\n");
    } else if (!record.slotKnown) {
        log_.Line(kLogWarning, "cert upload REJECTED from %s: unknown slot \"%s\" (uri \"%s\").", client.c_str(),
                  slot.c_str(), EscapeForLog(record.path, kLoggedTextLimit).c_str());
        WriteText(wsi, record, kHttpNotFound, "unknown certificate slot.\n");
    } else if (record.tooLarge || size < kMinUploadBody || size > kMaxUploadBody) {
        log_.Line(kLogWarning, "cert upload REJECTED from %s: slot=\"%s\" - size %zu bytes out of bounds (%zu..%zu).",
                  client.c_str(), slot.c_str(), size, kMinUploadBody, kMaxUploadBody);
        WriteText(wsi, record, kHttpPayloadTooLarge, "upload rejected: size out of bounds.\n");
    } else {
        std::string message;
        const int status = settings_.storeUpload ? settings_.storeUpload(record.slot, record.uploadBody, message)
                                                 : kHttpServiceUnavailable;
        if (status == kHttpOk) {
            log_.Line(kLogInfo, "cert upload SUCCESS from %s: slot=\"%s\" (%zu bytes) - %s", client.c_str(),
                      slot.c_str(), size, message.c_str());
            WriteResponse(
                wsi, record, kHttpOk, "application/json",
                "{\"status\":\"ok\",\"slot\":\"" + record.slot + "\",\"bytes\":" + std::to_string(size) + "}");
        } else {
            log_.Line(kLogWarning, "cert upload REJECTED from %s: slot=\"%s\" (%zu bytes) - %s", client.c_str(),
                      slot.c_str(), size, message.c_str());
            WriteText(wsi, record, status, "upload rejected: " + message + "\n");
        }
    }
    record.uploadBody.clear();
}

void HttpServer::DispatchRoute(lws* wsi, HttpConnection& record) {
    if (record.tooLarge) {
        WriteText(wsi, record, kHttpPayloadTooLarge,
                  "request body too large (limit " + std::to_string(kMaxRoutedBody) + " bytes)\n");
        return;
    }
    HttpResponse response;
    if (!settings_.routeRequest || !settings_.routeRequest(record.request, response)) {
        response = HttpResponse{};
        response.body = "not found.\n";
    }
    WriteResponse(wsi, record, response.status, response.contentType, std::move(response.body), response.headers);
}

void HttpServer::WriteResponse(lws* wsi, HttpConnection& record, int status, const std::string& contentType,
                               std::string body, const std::vector<std::pair<std::string, std::string>>& headers) {
    std::size_t room = 320 + contentType.size();
    for (const auto& [name, value] : headers) {
        room += name.size() + value.size() + 8;
    }
    std::vector<unsigned char> block(LWS_PRE + room);
    unsigned char* start = block.data() + LWS_PRE;
    unsigned char* p = start;
    unsigned char* end = block.data() + block.size();
    const std::string statusLine = "HTTP/1.1 " + std::to_string(status) + " " + HttpReasonPhrase(status) + "\r\n";
    std::memcpy(p, statusLine.data(), statusLine.size());
    p += statusLine.size();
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
    record.response = std::move(body);
    record.sent = 0;
    record.responseReady = true;
    record.responseQueuedNs = clock_.SteadyNanoseconds();
    const int length = static_cast<int>(p - start);
    if (!fits || lws_write(wsi, start, static_cast<std::size_t>(length), LWS_WRITE_HTTP_HEADERS) != length) {
        lws_set_timeout(wsi, PENDING_TIMEOUT_USER_OK, LWS_TO_KILL_ASYNC);
        return;
    }
    lws_callback_on_writable(wsi);
}

int HttpServer::OnWritable(lws* wsi, HttpConnection& record) {
    const std::size_t remaining = record.response.size() - record.sent;
    if (remaining == 0) {
        // Every answer says "connection: close", whatever the library would keep.
        [[maybe_unused]] const int libraryCloses = lws_http_transaction_completed(wsi);
        return -1;
    }
    const std::size_t chunk = remaining < kChunk ? remaining : kChunk;
    std::memcpy(chunk_.data() + LWS_PRE, record.response.data() + record.sent, chunk);
    const bool last = chunk == remaining;
    if (lws_write(wsi, chunk_.data() + LWS_PRE, chunk, last ? LWS_WRITE_HTTP_FINAL : LWS_WRITE_HTTP) <
        static_cast<int>(chunk)) {
        return -1;
    }
    record.sent += chunk;
    lws_callback_on_writable(wsi);
    return 0;
}

}  // namespace ZyrSc
