// The hub connector's outgoing connections: one client context per dialled
// hub, made anew on every dial so that it reads the certificate files as
// they are then.
#include "hub/transport/ScConnector.h"

#include "hub/log/LogText.h"
#include "hub/transport/BvlcScPeek.h"
#include "hub/transport/ParseWssUri.h"
#include "hub/transport/ScCertificateChecks.h"
#include "hub/transport/ScConnectionText.h"
#include "hub/transport/ScTransportTypes.h"
#include "stack/api/BACnetStackConstants.h"

#include <libwebsockets.h>

#include <cstring>

namespace ZyrSc {
namespace {

// A message longer than this reaches the receive event in several pieces.
constexpr unsigned kProtocolRxBuffer = 4096;

// Leads from libwebsockets' plain function pointer to the object: Connect stores the connector as
// the context's user pointer. An event without a connection or context is answered with 0, which
// lets the library carry on.
int ScClientCallback(lws* wsi, lws_callback_reasons reason, void* user, void* in, std::size_t length) {
    lws_context* context = wsi != nullptr ? lws_get_context(wsi) : nullptr;
    auto* connector = context != nullptr ? static_cast<ScConnector*>(lws_context_user(context)) : nullptr;
    return connector != nullptr ? connector->OnEvent(wsi, reason, user, in, length) : 0;
}

// Hands the key's password, the callback's user data, to the TLS library;
// without one an encrypted key is refused rather than asked for on a terminal.
int CopyKeyPassword(char* buffer, int size, int /*writing*/, void* password) {
    if (password == nullptr || size <= 0) {
        return 0;
    }
    const std::size_t length = std::strlen(static_cast<const char*>(password));
    // The terminating zero must fit as well: a buffer of 8 takes a password of 7 characters and
    // refuses one of 8. A password that is too long is refused whole, never cut short.
    if (length >= static_cast<std::size_t>(size)) {
        return 0;
    }
    std::memcpy(buffer, password, length + 1);
    return static_cast<int>(length);
}

}  // namespace

ScConnector::ScConnector(const ScTransportServices& services, ScCertificates& certificates, ScFrameQueues& frames)
    : services_(services), certificates_(certificates), frames_(frames) {}

ScConnector::~ScConnector() {
    CloseAll();
}

// The contexts are destroyed while their records still exist, because libwebsockets can raise
// events during the destruction. nextDialNumber_ is not set back, so a dial number held from
// before cannot name a later connection.
void ScConnector::CloseAll() {
    for (auto& [number, hub] : hubs_) {
        DestroyContext(*hub);
    }
    hubs_.clear();
    dialNumbers_.clear();
}

void ScConnector::Configure(const std::string& subprotocol) {
    subprotocol_ = subprotocol;
    configured_ = true;
}

// The table is built once and kept for the connector's life, because the contexts made from it go
// on using its entries and the name they point to. The entry of nulls ends the table for
// libwebsockets.
lws_protocols* ScConnector::Protocols() {
    if (!protocols_) {
        protocolName_ = subprotocol_;
        protocols_.reset(new lws_protocols[2]{
            {protocolName_.c_str(), ScClientCallback, 0, kProtocolRxBuffer, 0, nullptr, ScFrameQueues::kMaxTxWrite},
            {nullptr, nullptr, 0, 0, 0, nullptr, 0},
        });
    }
    return protocols_.get();
}

// Ends a connection without waiting for a close handshake. The order matters: the record is first
// detached from its handle, then taken out of the frame queues, and the TLS context goes last
// because the client context uses it until it is destroyed. The record itself stays in the maps,
// so the caller must still remove it, and may do so only after this call.
void ScConnector::DestroyContext(ScHubConnection& hub) {
    if (hub.handle != nullptr) {
        lws_set_opaque_user_data(hub.handle, nullptr);  // late events of this connection find no record
    }
    frames_.Forget(hub);
    if (hub.context != nullptr) {
        lws_context_destroy(hub.context);
    }
    hub.context = nullptr;
    // The TLS context was provided by the connector, so libwebsockets does not free it. A null
    // pointer is accepted here.
    SSL_CTX_free(hub.tls);
    hub.tls = nullptr;
}

// The caller owns the context returned. Every failure path frees what was made so far, and the
// reason is left in OpenSSL's error queue for the caller's log line.
SSL_CTX* ScConnector::NewClientTls() {
    const ScCertificateFiles& files = certificates_.Files();
    SSL_CTX* tls = SSL_CTX_new(TLS_client_method());
    if (tls == nullptr) {
        return nullptr;
    }
    SSL_CTX_set_min_proto_version(tls, TLS1_3_VERSION);
    SSL_CTX_set_options(tls, SSL_OP_NO_COMPRESSION);
    SSL_CTX_set_mode(tls, SSL_MODE_RELEASE_BUFFERS);
    // On a client this makes the handshake fail when the hub's certificate does not verify against
    // the authorities loaded below.
    SSL_CTX_set_verify(tls, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_default_passwd_cb(tls, CopyKeyPassword);
    SSL_CTX_set_default_passwd_cb_userdata(tls, const_cast<char*>(certificates_.KeyPassword()));
    // The chain stops at the first file refused. The match of key and certificate can only be
    // tested once both are loaded, so that check stays last.
    const bool loaded = SSL_CTX_load_verify_locations(tls, files.ca.c_str(), nullptr) == 1 &&
                        SSL_CTX_use_certificate_chain_file(tls, files.certificate.c_str()) == 1 &&
                        SSL_CTX_use_PrivateKey_file(tls, files.key.c_str(), SSL_FILETYPE_PEM) == 1 &&
                        SSL_CTX_check_private_key(tls) == 1;
    // The password is needed only while the key is read. Clearing the pointer keeps the context,
    // which lives as long as the connection, from holding on to it; a later call of
    // CopyKeyPassword would get null and give no password.
    SSL_CTX_set_default_passwd_cb_userdata(tls, nullptr);
    if (!loaded) {
        SSL_CTX_free(tls);
        return nullptr;
    }
    LoadExtraClientChecks(tls);
    return tls;
}

void ScConnector::LoadExtraClientChecks(SSL_CTX* context) {
    services_.keyLog.Attach(context);
    // A refused list does not stop the dial here: the context is still used, and the connection
    // fails in the handshake instead, since OpenSSL treats a missing CRL as an error once checking
    // is on.
    if (!certificates_.LoadRevocationList(context, certificates_.Files().crl, "connector")) {
        // A revocation list that cannot be used fails every hub certificate.
        X509_STORE_set_flags(SSL_CTX_get_cert_store(context), X509_V_FLAG_CRL_CHECK);
    }
}

// Removes the record only. A client context it still holds must have gone through DestroyContext
// before, as its events would otherwise reach a deleted record. An unknown URI is ignored.
void ScConnector::Forget(const std::string& uri) {
    const auto found = dialNumbers_.find(uri);
    if (found != dialNumbers_.end()) {
        hubs_.erase(found->second);
        dialNumbers_.erase(found);
    }
}

// Every check of configuration, files and URI comes before the old connection is touched, so a
// dial refused by one of them leaves an existing connection to the same hub running. Once the old
// one is gone, a failure leaves no record for the URI at all. True only means that the attempt has
// started; OnEvent reports how it ended.
bool ScConnector::Connect(const std::string& uri) {
    LogSink& log = services_.log;
    if (!configured_) {
        log.Line(kLogError, "BACnet/SC: cannot dial the hub %s yet: the transport is not configured", uri.c_str());
        return false;
    }
    const std::string unreadable = certificates_.UnreadableFiles();
    if (!unreadable.empty()) {
        log.Line(kLogError, "BACnet/SC: cannot dial the hub %s: %s", uri.c_str(), unreadable.c_str());
        return false;
    }
    if (certificates_.KeyIsLocked()) {
        log.Line(kLogError,
                 "BACnet/SC: cannot dial the hub %s: the private key \"%s\" is password protected and was not "
                 "unlocked at start-up (see the \"certificates:\" line above). %s",
                 uri.c_str(), certificates_.Files().key.c_str(), kLockedKeyRemedy);
        return false;
    }
    if (!certificates_.CheckFiles()) {
        log.Line(kLogError,
                 "BACnet/SC: cannot dial the hub %s: certificate/private key mismatch (see the \"DOES NOT MATCH\" "
                 "line above). Fix the cert/key pair under --sc-cert-dir.",
                 uri.c_str());
        return false;
    }
    std::string host;
    std::uint16_t port = 0;
    std::string path;
    if (!ParseWssUri(uri, host, port, &path) || host.empty()) {
        log.Line(kLogError, "BACnet/SC: cannot dial \"%s\": it is not a valid wss://host:port/path URI", uri.c_str());
        return false;
    }
    // The old record goes before the new one is made, since dialNumbers_ holds one number for each
    // URI and emplace would not overwrite it.
    if (const auto old = dialNumbers_.find(uri); old != dialNumbers_.end()) {
        DestroyContext(*hubs_.at(old->second));
        Forget(uri);
    }
    lws_protocols* protocols = Protocols();
    const std::uint64_t number = nextDialNumber_++;
    // The record is held by pointer, so its address stays the same when the map changes. The name,
    // the handle's user data and the place libwebsockets writes the handle to all rely on that
    // address.
    ScHubConnection& hub = *hubs_.emplace(number, std::make_unique<ScHubConnection>()).first->second;
    dialNumbers_.emplace(uri, number);
    hub.hub = true;
    // Client number 0 marks a hub connection, so its connection string is the bare URI without
    // "|client=".
    hub.name = std::make_shared<ScLinkName>(ScLinkName{std::make_shared<const std::string>(uri), 0, 0, &hub});

    // The remote hub's certificate is checked against the configured issuer
    // alone: an issuer the operating system trusts for the web makes no hub.
    hub.tls = NewClientTls();
    lws_context_creation_info info{};
    info.port = CONTEXT_PORT_NO_LISTEN;
    info.protocols = protocols;
    info.options = LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT | LWS_SERVER_OPTION_DISABLE_OS_CA_CERTS;
    info.provided_client_ssl_ctx = hub.tls;
    // With -1 libwebsockets leaves the process's group and user as they are.
    info.gid = -1;
    info.uid = -1;
    // ScClientCallback gets the connector back from here.
    info.user = this;
    // A refused TLS context leaves this null too, so both failures take the one branch below. No
    // client context exists there, and freeing the TLS context and dropping the record is enough.
    hub.context = hub.tls != nullptr ? lws_create_context(&info) : nullptr;
    if (hub.context == nullptr) {
        SSL_CTX_free(hub.tls);
        hub.tls = nullptr;
        log.Line(kLogError, "BACnet/SC: cannot dial the hub %s: the TLS set-up refused the certificate files%s",
                 uri.c_str(), OpenSslReason().c_str());
        Forget(uri);
        return false;
    }

    lws_client_connect_info dial{};
    dial.context = hub.context;
    dial.address = host.c_str();
    dial.port = port;
    dial.path = path.c_str();
    dial.host = host.c_str();
    dial.origin = host.c_str();
    // The hub's certificate has to come from the configured issuer, but its names are not compared
    // with the host dialled. A hub can therefore be reached by an address that its certificate
    // does not list.
    dial.ssl_connection = LCCSCF_USE_SSL | LCCSCF_SKIP_SERVER_CERT_HOSTNAME_CHECK;
    dial.protocol = subprotocol_.c_str();
    // libwebsockets fills in the handle early, before the WebSocket is open. Open therefore
    // already finds a connection that is still dialling, and frames can be queued for it.
    dial.pwsi = &hub.handle;
    dial.opaque_user_data = &hub;
    if (lws_client_connect_via_info(&dial) == nullptr) {
        log.Line(kLogError, "BACnet/SC: cannot dial the hub %s: the connection could not be started", uri.c_str());
        // DestroyContext must come first: Forget deletes the record that hub refers to.
        DestroyContext(hub);
        Forget(uri);
        return false;
    }
    log.Line(kLogInfo, "BACnet/SC: dialing out to %s (subprotocol \"%s\", TLS 1.3, mutual auth)", uri.c_str(),
             subprotocol_.c_str());
    return true;
}

// OnEvent runs inside this loop and changes neither map, which keeps the iteration valid. A
// handler that called Connect or Forget for the current URI would erase the entry the loop stands
// on.
void ScConnector::Service() {
    for (const auto& [uri, number] : dialNumbers_) {
        ScHubConnection& hub = *hubs_.at(number);
        if (hub.context != nullptr) {
            lws_service(hub.context, -1);  // what is ready, without waiting
            // Pauses asked for during receive events are put in force here, once libwebsockets has
            // returned from them.
            frames_.ApplyPauses();
            // The handle is looked at after the service pass, as the connection may have closed
            // during it.
            if (hub.handle != nullptr && frames_.IsStalled(hub)) {
                frames_.CloseStalled(hub);
            }
        }
    }
}

// This can stay true after a connection has failed or closed: OnEvent leaves the client context in
// place until the same URI is dialled again or CloseAll runs.
bool ScConnector::HasContexts() const {
    for (const auto& [number, hub] : hubs_) {
        if (hub->context != nullptr) {
            return true;
        }
    }
    return false;
}

// No file is read here. The new certificates take effect because the next Connect builds a fresh
// TLS context. Records without a handle are passed over, as they have nothing to close.
void ScConnector::ReloadCertificates() {
    for (const auto& [uri, number] : dialNumbers_) {
        if (ScHubConnection* hub = Open(number)) {
            services_.log.Line(kLogInfo,
                               "BACnet/SC: reloading certificates - closing hub connection %s (the stack re-dials it)",
                               uri.c_str());
            frames_.RequestClose(*hub, LWS_CLOSE_STATUS_NORMAL, "");
        }
    }
}

// The one gate from a dial number to a usable record. Numbers are not reused, so one from a
// replaced dial finds nothing and cannot reach its successor.
ScHubConnection* ScConnector::Open(std::uint64_t dialNumber) const {
    const auto found = hubs_.find(dialNumber);
    return found != hubs_.end() && found->second->handle != nullptr ? found->second.get() : nullptr;
}

// The map's transparent comparison lets the view be looked up without building a string.
std::optional<std::uint64_t> ScConnector::ConnectionNumber(std::string_view uri) const {
    const auto found = dialNumbers_.find(uri);
    if (found == dialNumbers_.end() || Open(found->second) == nullptr) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<ScPeerIdentity> ScConnector::PeerIdentity(std::string_view uri) const {
    const auto number = ConnectionNumber(uri);
    const ScHubConnection* hub = number ? Open(*number) : nullptr;
    // Empty as well while the connection is still dialling, since the identity is set when the
    // WebSocket opens.
    return hub != nullptr ? hub->identity : std::nullopt;
}

bool ScConnector::SendFrame(std::uint64_t dialNumber, const std::uint8_t* octets, std::uint16_t length) {
    ScHubConnection* hub = Open(dialNumber);
    if (hub == nullptr) {
        return false;
    }
    // The frame is only looked at to explain in the log why the stack turns the hub down. It is
    // queued unchanged whether or not the warning is written.
    if (const std::optional<BvlcScNak> nak = PeekBvlcScNak(octets, length);
        nak && nak->function == kBvlcScConnectAccept && RefusesMissingHello(*nak)) {
        services_.log.Line(kLogWarning,
                           "BACnet/SC: refusing the Connect-Accept of hub %s: it has no Hello option, as a hub of the "
                           "2020 revision sends it; --sc-accept-hub-without-hello accepts it",
                           hub->Uri().c_str());
    }
    return frames_.Enqueue(*hub, octets, length);
}

// Only asks for the close; the disconnected status follows from the closed event. A number that is
// no longer open is ignored, so a repeated call does no harm to a newer connection.
void ScConnector::Disconnect(std::uint64_t dialNumber) {
    if (ScHubConnection* hub = Open(dialNumber)) {
        frames_.RequestClose(*hub, LWS_CLOSE_STATUS_NORMAL, "");
    }
}

int ScConnector::OnEvent(lws* wsi, int reason, void* /*user*/, void* in, std::size_t length) {
    // The reasons handled below all lie between these two in libwebsockets' enumeration. A case
    // added for a reason outside them would not be reached until this test is widened.
    if (reason < LWS_CALLBACK_CLIENT_CONNECTION_ERROR || reason > LWS_CALLBACK_CLIENT_CLOSED) {
        return 0;
    }
    auto* hub = static_cast<ScHubConnection*>(lws_get_opaque_user_data(wsi));
    // Null for a connection that DestroyContext has detached, and for events that belong to no
    // dialled connection.
    if (hub == nullptr) {
        return 0;
    }
    switch (reason) {
        case LWS_CALLBACK_CLIENT_CONNECTION_ERROR: {
            const std::string error = in != nullptr ? std::string(static_cast<const char*>(in), length) : std::string();
            // The text can carry what the remote end sent, so it is escaped and limited before it
            // reaches the log, the event record and LastFailure.
            const std::string escaped = EscapeForLog(error, 512);
            const std::string address = PeerAddressOfConnection(wsi);
            services_.log.Line(kLogWarning, "BACnet/SC: dialling the hub %s failed (peer %s): %s", hub->Uri().c_str(),
                               address.c_str(), escaped.c_str());
            lastFailure_ = "connecting to " + hub->Uri() + " failed: " + escaped;
            services_.events.Record("connector", address, "", "", lastFailure_);
            // The status is queued while the record is still whole; only then is the record taken
            // out of the queues and its identity dropped. The closed event below keeps the same
            // order.
            frames_.QueueStatus(*hub, ZyrBACnetStack::BACnetStackConstants::kWebSocketError, 0);
            frames_.Forget(*hub);
            hub->identity.reset();
            return 0;
        }
        case LWS_CALLBACK_CLIENT_ESTABLISHED:
            hub->handle = wsi;
            hub->address = PeerAddressOfConnection(wsi);
            hub->identity = PeerCertificateIdentity(wsi);
            services_.log.Line(kLogOk, "SC audit: connected to hub \"%s\" (%s), certificate \"%s\"", hub->Uri().c_str(),
                               hub->address.c_str(), PeerCertificateSubject(wsi).c_str());
            frames_.QueueStatus(*hub, ZyrBACnetStack::BACnetStackConstants::kWebSocketConnected, 0);
            // Frames may have been queued while the dial was under way. Nothing else here would
            // ask for their write, so a writable event is requested now.
            if (hub->txFrames != 0) {
                lws_callback_on_writable(wsi);
            }
            return 0;
        case LWS_CALLBACK_CLIENT_RECEIVE:
            // Returning -1 makes libwebsockets close the connection.
            return frames_.OnReceive(wsi, in, length, *hub) == ScFragmentResult::Close ? -1 : 0;
        case LWS_CALLBACK_CLIENT_WRITEABLE:
            return frames_.OnWriteable(wsi, *hub);
        case LWS_CALLBACK_WS_PEER_INITIATED_CLOSE:
            // Kept for the closed event, which comes later and carries the code into the status.
            // Returning 0 lets libwebsockets answer the close frame itself.
            ScFrameQueues::NotePeerCloseCode(*hub, in, length);
            return 0;
        case LWS_CALLBACK_CLIENT_CLOSED:
            // The code is 0 when the hub sent no close frame, as when the connection dropped.
            frames_.QueueStatus(*hub, ZyrBACnetStack::BACnetStackConstants::kWebSocketDisconnected, hub->peerCloseCode);
            services_.log.Line(kLogInfo, "BACnet/SC: hub connection \"%s\" (%s) closed (closeCode=%u)",
                               hub->Uri().c_str(), hub->address.c_str(), static_cast<unsigned>(hub->peerCloseCode));
            frames_.Forget(*hub);
            hub->identity.reset();
            return 0;
        default:
            return 0;
    }
}

}  // namespace ZyrSc
