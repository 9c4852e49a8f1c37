// The listener of the hub function: start, stop, retry, service, and the
// libwebsockets events of an accepted connection from TCP to closed.
#include "hub/certs/KeyPassword.h"
#include "hub/log/LogMessage.h"
#include "hub/log/LogText.h"
#include "hub/log/KeyLogFile.h"
#include "hub/log/ScEventRing.h"
#include "hub/transport/ParseWssUri.h"
#include "hub/transport/ScCertificateChecks.h"
#include "hub/transport/ScConnectionText.h"
#include "hub/transport/ScTransport.h"

#include <libwebsockets.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace ZyrSc {
namespace {

constexpr const char* kDirectConnectSubprotocol = "dc.bsc.bacnet.org";
constexpr std::size_t kEscapeLimit = 512;
// 0.1 s in nanoseconds: the shortest time between two passes over the peers in CloseSilentPeers.
constexpr std::int64_t kSilentPeerCheckNs = 100'000'000;
constexpr unsigned kProtocolRxBuffer = 4096;

// Wall-clock time since 1970 in ticks of 100 ns, so one second counts 10,000,000. It can jump when
// the clock is set, so waits are measured with SteadyNow instead.
std::int64_t SystemTimeIn100ns() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}

int ScServerCallback(lws* wsi, lws_callback_reasons reason, void* user, void* in, std::size_t length) {
    // For this event libwebsockets passes OpenSSL's objects in the generic arguments: the store
    // context in `user`, the SSL in `in` and the verify result so far in `length`. It is handled
    // before `wsi` is looked at.
    if (reason == LWS_CALLBACK_OPENSSL_PERFORM_CLIENT_CERT_VERIFICATION) {
        return VerifyClientCertificate(static_cast<X509_STORE_CTX*>(user), static_cast<SSL*>(in),
                                       static_cast<int>(length));
    }
    lws_context* context = wsi != nullptr ? lws_get_context(wsi) : nullptr;
    // The context's user pointer is the transport that StartListening put in `info.user`. An event
    // without a connection or context is answered with 0, which lets libwebsockets go on.
    auto* transport = context != nullptr ? static_cast<ScTransport*>(lws_context_user(context)) : nullptr;
    return transport != nullptr ? transport->OnServerEvent(wsi, reason, user, in, length) : 0;
}

}  // namespace

// The service loop retries a failed start again and again, so only the first failure is printed.
// The flag is cleared when a start succeeds, and the next outage is then reported again.
void ScTransport::ReportStartFailure(const std::string& message) {
    if (!startFailureReported_) {
        std::fprintf(stderr, "BACnet/SC: %s\n", message.c_str());
        startFailureReported_ = true;
    }
}

// Returns true if the hub listens on `uri` afterwards. It may be called repeatedly: a listener
// already on that URI is left alone, and one on another URI is closed with its connections before
// the new start is tried.
bool ScTransport::StartListening(const std::string& uri) {
    // The wish is stored before anything can fail, because ServiceListener starts the listener
    // again from it.
    if (uri != wantedListenUri_) {
        wantedListenUri_ = uri;
        lastFailedStart_ = 0;  // a new address is tried at once
    }
    // This failure does not set `lastFailedStart_`, so the first call after Configure() is not
    // held up by the retry wait.
    if (!configured_) {
        ReportStartFailure("StartListening called before Configure()");
        return false;
    }
    if (listener_ != nullptr) {
        if (listeningUri_ == uri) {
            return true;
        }
        std::printf("BACnet/SC: no longer listening on %s\n", listeningUri_.c_str());
        CloseListener();
    }
    // While the listener is down, the files are read again only once the retry wait is over.
    const std::int64_t now = SteadyNow();
    if (lastFailedStart_ != 0 && now - lastFailedStart_ < kListenRetryNs) {
        return false;
    }
    // Every failure from here on starts the retry wait, counted from the beginning of this
    // attempt.
    auto fail = [&](const std::string& message) {
        lastFailedStart_ = now;
        ReportStartFailure(message);
        return false;
    };

    std::string host;
    std::uint16_t port = 0;
    if (!ParseWssUri(uri, host, port)) {
        return fail("cannot start listening: \"" + uri + "\" is not a valid wss://host:port/... URI");
    }
    const std::string missing = MissingCertificateFiles();
    if (!missing.empty()) {
        return fail("cannot start listening on " + uri + ": certificate file(s) missing/unreadable: " + missing +
                    ". Get the hub certificate: --generate-csr, have your Certificate Authority sign "
                    "hub-cari-request.zip, then --import-cari <response.zip>");
    }
    if (!CheckCertificateFiles()) {
        return fail("cannot start listening on " + uri +
                    ": certificate/private key mismatch (see the \"DOES NOT MATCH\" line above). Fix the cert/key "
                    "pair under --sc-cert-dir; the hub retries on its own.");
    }

    // libwebsockets keeps the pointers in the protocol table, so the name and the table are
    // members that live as long as the context. The name is a copy of its own, apart from
    // `subprotocol_`.
    protocolName_ = subprotocol_;
    // The direct-connect entry is there only so that such a client completes its handshake and
    // OnEstablished can tell it why it is refused. No per-session memory is asked for, as `peers_`
    // holds the state. The null entry ends the table.
    listenerProtocols_.reset(new lws_protocols[3]{
        {protocolName_.c_str(), ScServerCallback, 0, kProtocolRxBuffer, 0, nullptr, 0},
        {kDirectConnectSubprotocol, ScServerCallback, 0, kProtocolRxBuffer, 0, nullptr, 0},
        {nullptr, nullptr, 0, 0, 0, nullptr, 0},
    });

    lws_context_creation_info info{};
    info.iface = host.empty() || host == "0.0.0.0" ? nullptr : host.c_str();
    info.protocols = listenerProtocols_.get();
    info.port = port;
    info.ssl_private_key_password = KeyPassword();
    info.ssl_cert_filepath = files_.certificate.c_str();
    info.ssl_private_key_filepath = files_.key.c_str();
    info.ssl_ca_filepath = files_.ca.c_str();
    // With every version up to 1.2 switched off, TLS 1.3 is what remains.
    info.ssl_options_set = static_cast<long>(SSL_OP_NO_SSLv3 | SSL_OP_NO_TLSv1 | SSL_OP_NO_TLSv1_1 | SSL_OP_NO_TLSv1_2);
    // Offering only HTTP/1.1 keeps clients from choosing HTTP/2, whose WebSocket handshake
    // differs. OnConfirmUpgrade also writes its refusal as HTTP/1.1 text.
    info.alpn = "http/1.1";
    // -1 for group and user leaves the process's identity as it is.
    info.gid = -1;
    info.uid = -1;
    // A client that presents no certificate fails the TLS handshake and never reaches the
    // WebSocket events.
    info.options = LWS_SERVER_OPTION_REQUIRE_VALID_OPENSSL_CLIENT_CERT;  // includes the TLS global init
    info.user = this;

    listener_ = lws_create_context(&info);
    if (listener_ == nullptr) {
        listenerProtocols_.reset();
        return fail("lws_create_context failed for " + uri + " (port " + std::to_string(port) +
                    " already in use? cert files malformed?) - retrying every 5 s");
    }
    listeningUri_ = uri;
    // Received frames hold this shared copy, so those still queued keep their URI after the
    // listener has closed and `listeningUri_` is empty.
    listeningUriShared_ = std::make_shared<const std::string>(uri);
    startFailureReported_ = false;
    lastFailedStart_ = 0;
    LogMessage(kLogOk, "BACnet/SC: listening for WebSocket/TLS connections on %s (subprotocol \"%s\", TLS 1.3, mutual auth)",
               uri.c_str(), subprotocol_.c_str());
    if (KeyLogEnabled()) {
        LogMessage(kLogWarning, "BACnet/SC: TLS key log ON - this listener's session secrets go to \"%s\" (--sc-keylog-file)",
                   KeyLogPath().c_str());
    }
    return true;
}

// Both tests compare the URI, so stopping an old address neither cancels the wish for a newer one
// nor closes a listener that has moved on.
void ScTransport::StopListening(const std::string& uri) {
    if (wantedListenUri_ == uri) {
        wantedListenUri_.clear();
    }
    if (listener_ != nullptr && listeningUri_ == uri) {
        std::printf("BACnet/SC: no longer listening on %s\n", uri.c_str());
        CloseListener();
    }
}

void ScTransport::CloseListener() {
    if (listener_ == nullptr) {
        return;
    }
    // Destroying the context closes its connections; their closed events still find them in `peers_`.
    lws_context_destroy(listener_);
    listener_ = nullptr;
    listeningUri_.clear();
    // What the closed events did not remove is dropped here. The index goes with it, since its
    // handles point at connections that no longer exist.
    peers_.clear();
    connectionIndex_.clear();
    // The protocol table goes last, as the context used it until it was destroyed.
    listenerProtocols_.reset();
}

// One pass of the service loop: retry the listener if it is wanted but down, handle what is ready
// on each context, then look for silent peers.
void ScTransport::ServiceListener() {
    if (listener_ == nullptr && !wantedListenUri_.empty()) {
        // A copy is passed because StartListening takes a reference and may assign to
        // `wantedListenUri_` itself.
        StartListening(std::string(wantedListenUri_));
    }
    if (listener_ != nullptr) {
        // The cancel wakes the wait inside lws_service, so the call handles what is ready and
        // returns instead of blocking this loop. The hub connections below are served in the same
        // way.
        lws_cancel_service(listener_);
        lws_service(listener_, 0);
    }
    for (auto& entry : hubConnections_) {
        if (entry.second->context != nullptr) {
            lws_cancel_service(entry.second->context);
            lws_service(entry.second->context, 0);
        }
    }
    // Runs after the service calls, so a Connect-Request that arrived in this pass is counted
    // before its sender is judged silent.
    CloseSilentPeers();
}

// An accepted WebSocket that does not send its Connect-Request within the
// connect wait is closed, so that idle sockets cannot hold the hub's slots.
void ScTransport::CloseSilentPeers() {
    // A wait of 0 switches the check off.
    if (connectWaitSeconds_ == 0 || peers_.empty()) {
        return;
    }
    const std::int64_t now = SteadyNow();
    if (now < nextSilentPeerCheck_) {
        return;
    }
    nextSilentPeerCheck_ = now + kSilentPeerCheckNs;
    // Widened before the multiplication: 10 s is already 10,000,000,000 ns, more than 32 bits
    // hold.
    const std::int64_t wait = static_cast<std::int64_t>(connectWaitSeconds_) * 1'000'000'000;
    for (auto& [handle, peer] : peers_) {
        // The pending test keeps a peer that is already closing from being logged again on every
        // check. With a wait of 10 s, a peer established at 5 s is due from 15 s on and is caught
        // by the next check.
        if (!peer.connectRequestSeen && !peer.close.pending && now - peer.establishedAt >= wait) {
            LogMessage(kLogWarning,
                       "SC audit: peer \"%s\" (%s) sent no Connect-Request within %u s - closing the connection (1008)",
                       peer.Name().c_str(), peer.address.c_str(), connectWaitSeconds_);
            // This only marks the peer and asks for an event. The entry is erased later, in
            // OnClosed, so the loop over `peers_` stays valid.
            RequestClose(handle, peer, LWS_CLOSE_STATUS_POLICY_VIOLATION, "no Connect-Request");
        }
    }
}

// Null for a connection that OnEstablished has not accepted, so callers must test the result.
ScPeerConnection* ScTransport::FindPeer(lws* wsi) {
    const auto found = peers_.find(wsi);
    return found != peers_.end() ? &found->second : nullptr;
}

// Goes from the connection string to the handle and on to the peer. OnEstablished and OnClosed
// change both maps together to keep the two steps in agreement.
ScPeerConnection* ScTransport::FindPeer(const std::string& connection) {
    const auto index = connectionIndex_.find(connection);
    return index != connectionIndex_.end() ? FindPeer(index->second) : nullptr;
}

// A missing header, and one too long for the 256 octets, both come back as an empty string.
std::string ScTransport::ReadSubprotocolHeader(lws* wsi) const {
    char header[256] = {};
    return lws_hdr_copy(wsi, header, sizeof header, WSI_TOKEN_PROTOCOL) > 0 ? std::string(header) : std::string();
}

// Sends each libwebsockets event to its handler. 0 lets the connection go on, and -1 ends it.
// Events for a connection without a peer entry are ignored.
int ScTransport::OnServerEvent(lws* wsi, int reason, void* user, void* in, std::size_t length) {
    switch (reason) {
    case LWS_CALLBACK_FILTER_NETWORK_CONNECTION:
        return OnNewTcpConnection(user);
    case LWS_CALLBACK_OPENSSL_LOAD_EXTRA_SERVER_VERIFY_CERTS:
        // This event hands over the TLS context in `user` while the listener is being set up, so
        // key log and revocation list are in place before a client connects.
        AttachKeyLog(static_cast<SSL_CTX*>(user));
        return LoadRevocationList(static_cast<SSL_CTX*>(user), files_.crl, "listener") ? 0 : 1;
    case LWS_CALLBACK_HTTP_CONFIRM_UPGRADE:
        return OnConfirmUpgrade(wsi);
    case LWS_CALLBACK_ESTABLISHED:
        return OnEstablished(wsi);
    case LWS_CALLBACK_RECEIVE: {
        ScPeerConnection* peer = FindPeer(wsi);
        // The conditional covers the whole `&&` expression: -1 only if the peer is known and
        // OnReceive asks for a close.
        return peer != nullptr && OnReceive(wsi, in, length, *peer, listeningUriShared_) ? -1 : 0;
    }
    case LWS_CALLBACK_SERVER_WRITEABLE: {
        ScPeerConnection* peer = FindPeer(wsi);
        return peer != nullptr ? OnWriteable(wsi, *peer) : 0;
    }
    case LWS_CALLBACK_WS_PEER_INITIATED_CLOSE:
        if (ScPeerConnection* peer = FindPeer(wsi)) {
            // The code is kept for OnClosed, which is not given it. Returning 0 leaves the closing
            // handshake to libwebsockets.
            NotePeerCloseCode(*peer, in, length);
        }
        return 0;
    case LWS_CALLBACK_CLOSED:
        return OnClosed(wsi);
    default:
        return 0;
    }
}

// Comes before the TLS handshake, so a refused client costs little. No peer exists yet, and the
// address is taken from the event's own arguments.
int ScTransport::OnNewTcpConnection(void* socketAddress) {
    const auto* arguments = static_cast<const lws_filter_network_conn_args*>(socketAddress);
    const std::string address =
        FormatSocketAddress(arguments != nullptr ? &arguments->cli_addr : nullptr);
    const char* limitName = "";
    // On refusal the call names the limit that was reached through `limitName`, which the event
    // and the log line then use.
    if (!AllowNewConnection(address, limitName)) {
        ++counters_.rateLimitRejections;
        RecordScEvent("rate-limited", address, "", "", std::string(limitName) + " limit reached (--sc-rate-limit)");
        WriteRateLimitLine(address, limitName);
        return -1;
    }
    RecordScEvent("tcp", address, "", "", "TCP connection to " + listeningUri_);
    return 0;
}

// Returns 0 to go on with the upgrade, 1 once the HTTP refusal is written, and -1 if that write
// fails.
int ScTransport::OnConfirmUpgrade(lws* wsi) {
    const std::string header = ReadSubprotocolHeader(wsi);
    // An empty header and a direct-connect request pass here although this hub does not serve
    // them. OnEstablished checks again and refuses with a WebSocket close reason the client can
    // read.
    if (header.empty() || SubprotocolListContains(header, subprotocol_) ||
        SubprotocolListContains(header, kDirectConnectSubprotocol)) {
        return 0;
    }
    const std::string address = PeerAddressOfConnection(wsi);
    // The header is the client's own text, so it is escaped and cut to a limit before it reaches
    // the log and the event list.
    const std::string escaped = EscapeForLog(header, kEscapeLimit);
    LogMessage(kLogWarning,
               "BACnet/SC: refusing a WebSocket upgrade from %s - it asked for subprotocol(s) \"%s\", this hub speaks "
               "\"%s\" (HTTP 400)",
               address.c_str(), escaped.c_str(), subprotocol_.c_str());
    RecordScEvent("subprotocol", address, "", "",
                  "asked for \"" + escaped + "\"; this hub speaks \"" + subprotocol_ + "\"");
    const std::string body =
        "unsupported WebSocket subprotocol; this BACnet/SC hub accepts \"" + subprotocol_ + "\"\n";
    // The response is put together by hand, so content-length must match the body exactly, its
    // final newline included.
    const std::string response = "HTTP/1.1 400 Bad Request\r\ncontent-type: text/plain\r\ncontent-length: " +
                                 std::to_string(body.size()) + "\r\nconnection: close\r\n\r\n" + body;
    std::vector<unsigned char> buffer(LWS_PRE + response.size());
    std::memcpy(buffer.data() + LWS_PRE, response.data(), response.size());
    return lws_write(wsi, buffer.data() + LWS_PRE, response.size(), LWS_WRITE_HTTP_HEADERS) < 0 ? -1 : 1;
}

int ScTransport::OnEstablished(lws* wsi) {
    const std::string header = ReadSubprotocolHeader(wsi);
    // Needed in spite of OnConfirmUpgrade, which lets two other cases through. A connection
    // refused here gets no peer entry, so OnClosed later reports no disconnect for it.
    if (!SubprotocolListContains(header, subprotocol_)) {
        const char* reasonText = SubprotocolListContains(header, kDirectConnectSubprotocol)
                                     ? "direct-connect (dc.bsc.bacnet.org) not supported by this hub"
                                     : "unsupported subprotocol";
        std::fprintf(stderr, "BACnet/SC: rejecting connection - client asked for subprotocol(s) \"%s\", not \"%s\"\n",
                     EscapeForLog(header, kEscapeLimit).c_str(), subprotocol_.c_str());
        lws_close_reason(wsi, LWS_CLOSE_STATUS_PROTOCOL_ERR,
                         reinterpret_cast<unsigned char*>(const_cast<char*>(reasonText)), std::strlen(reasonText));
        return -1;
    }
    // The number only goes up, so a reconnecting client gets a new string, the listening URI
    // followed by "|client=7" for example, and is not mixed up with frames still queued from its
    // earlier connection.
    const std::uint64_t number = nextClientNumber_++;
    const std::string connection = listeningUri_ + "|client=" + std::to_string(number);
    ScPeerConnection& peer = peers_[wsi];
    peer = ScPeerConnection{};
    peer.handle = wsi;
    peer.clientNumber = number;
    // The name record is shared with the frames this connection queues, and its count of queued
    // frames starts at 0.
    peer.name = std::make_shared<ScLinkName>(ScLinkName{connection, 0});
    peer.address = PeerAddressOfConnection(wsi);
    peer.certificateSubject = PeerCertificateSubject(wsi);
    // Wall-clock time is for display; the steady time in the next line is what CloseSilentPeers
    // measures against.
    peer.connectedSince = SystemTimeIn100ns();
    peer.establishedAt = SteadyNow();
    connectionIndex_[connection] = wsi;
    ++counters_.totalConnects;
    std::printf("BACnet/SC: accepted WebSocket connection - peer=\"%s\" from %s\n", connection.c_str(),
                peer.address.c_str());
    LogMessage(kLogInfo, "SC audit: peer \"%s\" connected from %s, certificate \"%s\"", connection.c_str(),
               peer.address.c_str(), peer.certificateSubject.c_str());
    RecordScEvent("connected", peer.address, peer.certificateSubject, "",
                  "TLS and WebSocket done; waiting for its Connect-Request");
    return 0;
}

int ScTransport::OnClosed(lws* wsi) {
    const auto found = peers_.find(wsi);
    // Connections that were never accepted have no entry and need no report.
    if (found == peers_.end()) {
        return 0;
    }
    const ScPeerConnection& peer = found->second;
    const std::uint32_t code = peer.peerCloseCode;
    // Status 3 stands for a normal end and 4 for an error. No code (0) and 1000 give 3; a peer
    // that sent 1008 gives 4.
    const std::uint32_t status = code == 0 || code == LWS_CLOSE_STATUS_NORMAL ? 3 : 4;
    // Queued for the stack with its own copy of the name, since the peer is erased below.
    statusQueue_.push_back({peer.Name(), status, code});
    ++counters_.totalDisconnects;
    std::printf("BACnet/SC: peer \"%s\" (%s) disconnected (status=%u closeCode=%u)\n", peer.Name().c_str(),
                peer.address.c_str(), status, code);
    LogMessage(kLogInfo,
               "SC audit: peer \"%s\" (%s) disconnected (closeCode=%u) - BACnet/SC device VMAC %s, UUID %s, certificate "
               "\"%s\"",
               peer.Name().c_str(), peer.address.c_str(), code, peer.vmac.empty() ? "?" : peer.vmac.c_str(),
               peer.uuid.empty() ? "?" : peer.uuid.c_str(), peer.certificateSubject.c_str());
    RecordScEvent("disconnected", peer.address, peer.certificateSubject, "",
                  "close code " + std::to_string(code) + (code == 0 ? " (no close frame: the connection dropped)" : ""));
    // `peer` refers into the map entry, so its name must be used for the index before the entry
    // itself is erased.
    connectionIndex_.erase(peer.Name());
    peers_.erase(found);
    return 0;
}

}  // namespace ZyrSc
