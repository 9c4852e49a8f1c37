// The hub connector's outgoing connections: one client context per dialled
// hub, made anew on every dial so that it reads the certificate files as
// they are then.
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

#include <cstdio>

namespace ZyrSc {
namespace {

// A longer message reaches the receive callback in several pieces.
constexpr unsigned kProtocolRxBuffer = 4096;

// libwebsockets calls a plain function, so the transport is found through the context's user
// pointer, which Connect sets. Events without a connection handle, or from a context without that
// pointer, are ignored.
int ScClientCallback(lws* wsi, lws_callback_reasons reason, void* user, void* in, std::size_t length) {
    lws_context* context = wsi != nullptr ? lws_get_context(wsi) : nullptr;
    auto* transport = context != nullptr ? static_cast<ScTransport*>(lws_context_user(context)) : nullptr;
    return transport != nullptr ? transport->OnClientEvent(wsi, reason, user, in, length) : 0;
}

}  // namespace

// Built on the first dial and shared by all hub contexts. libwebsockets goes on using the array,
// and through it the characters of protocolName_, after a context is made, so both have to stay in
// place while any hub context exists. The null entry ends the list.
lws_protocols* ScTransport::ClientProtocols() {
    if (!clientProtocols_) {
        clientProtocols_.reset(new lws_protocols[2]{
            {protocolName_.c_str(), ScClientCallback, 0, kProtocolRxBuffer, 0, nullptr, 0},
            {nullptr, nullptr, 0, 0, 0, nullptr, 0},
        });
    }
    return clientProtocols_.get();
}

// Destroying the context closes its connection inside the call and can run OnClientEvent. With the
// record detached first, that call returns early, so no closed status is queued for a connection
// that is being replaced. Both pointers end null, so a second call does nothing.
void ScTransport::DestroyHubContext(ScHubConnection& hub) {
    if (hub.handle != nullptr) {
        lws_set_opaque_user_data(hub.handle, nullptr);  // late events of this connection find no record
    }
    if (hub.context != nullptr) {
        lws_context_destroy(hub.context);
    }
    hub.context = nullptr;
    hub.handle = nullptr;
}

// True means only that the dial has begun; the outcome comes later as a status from OnClientEvent.
// The checks run before the old connection is touched, so a call they refuse leaves an existing
// connection to the same URI as it was.
bool ScTransport::Connect(const std::string& uri) {
    if (!configured_) {
        std::fprintf(stderr, "BACnet/SC: Connect(\"%s\") requested before Configure()\n", uri.c_str());
        return false;
    }
    const std::string missing = MissingCertificateFiles();
    if (!missing.empty()) {
        std::fprintf(stderr,
                     "BACnet/SC: cannot Connect(\"%s\"): certificate file(s) missing/unreadable: %s. Get the hub "
                     "certificate: --generate-csr, then --import-cari <response.zip>\n",
                     uri.c_str(), missing.c_str());
        return false;
    }
    if (!CheckCertificateFiles()) {
        std::fprintf(stderr,
                     "BACnet/SC: cannot Connect(\"%s\"): certificate/private key mismatch (see the \"DOES NOT MATCH\" "
                     "line above). Fix the cert/key pair under --sc-cert-dir.\n",
                     uri.c_str());
        return false;
    }
    std::string host;
    std::uint16_t port = 0;
    std::string path;
    if (!ParseWssUri(uri, host, port, &path) || host.empty()) {
        std::fprintf(stderr, "BACnet/SC: cannot Connect(): \"%s\" is not a valid wss://host:port/path URI\n",
                     uri.c_str());
        return false;
    }
    // The old record has to go first: emplace would keep it under the same key and the new dial
    // would reuse its state.
    if (const auto old = hubConnections_.find(uri); old != hubConnections_.end()) {
        DestroyHubContext(*old->second);
        hubConnections_.erase(old);
    }
    lws_protocols* protocols = ClientProtocols();
    // The record lives on the heap behind a unique_ptr, as libwebsockets is given its address
    // below and that address has to stay the same while the map changes.
    auto& hub = *hubConnections_.emplace(uri, std::make_unique<ScHubConnection>()).first->second;
    hub.hub = true;
    hub.uri = uri;
    hub.name = std::make_shared<ScLinkName>(ScLinkName{uri, 0});

    lws_context_creation_info info{};
    info.port = CONTEXT_PORT_NO_LISTEN;
    info.protocols = protocols;
    info.options = LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
    info.client_ssl_private_key_password = KeyPassword();
    info.client_ssl_cert_filepath = files_.certificate.c_str();
    info.client_ssl_private_key_filepath = files_.key.c_str();
    info.client_ssl_ca_filepath = files_.ca.c_str();
    // With every version below 1.3 switched off, a hub that offers only TLS 1.2 fails the
    // handshake.
    info.ssl_client_options_set =
        static_cast<long>(SSL_OP_NO_SSLv3 | SSL_OP_NO_TLSv1 | SSL_OP_NO_TLSv1_1 | SSL_OP_NO_TLSv1_2);
    info.gid = -1;
    info.uid = -1;
    // Set before the context is made, as loading the certificates already raises an event that
    // ScClientCallback has to pass on.
    info.user = this;
    hub.context = lws_create_context(&info);
    if (hub.context == nullptr) {
        std::fprintf(stderr, "BACnet/SC: Connect(\"%s\"): lws_create_context failed\n", uri.c_str());
        hubConnections_.erase(uri);
        return false;
    }

    lws_client_connect_info dial{};
    dial.context = hub.context;
    dial.address = host.c_str();
    dial.port = port;
    dial.path = path.c_str();
    dial.host = host.c_str();
    dial.origin = host.c_str();
    dial.ssl_connection = LCCSCF_USE_SSL | LCCSCF_SKIP_SERVER_CERT_HOSTNAME_CHECK;
    dial.protocol = subprotocol_.c_str();
    // The library stores the handle here early in the call, so events raised before it returns
    // already find it in the record.
    dial.pwsi = &hub.handle;
    dial.opaque_user_data = &hub;
    // The connection error event may already have run inside this call and queued its status; the
    // record is removed either way.
    if (lws_client_connect_via_info(&dial) == nullptr) {
        std::fprintf(stderr, "BACnet/SC: Connect(\"%s\"): lws_client_connect_via_info failed immediately\n",
                     uri.c_str());
        DestroyHubContext(hub);
        hubConnections_.erase(uri);
        return false;
    }
    std::printf("BACnet/SC: dialing out to %s (subprotocol \"%s\", TLS 1.3, mutual auth)\n", uri.c_str(),
                subprotocol_.c_str());
    return true;
}

int ScTransport::OnClientEvent(lws* wsi, int reason, void* user, void* in, std::size_t length) {
    // This event concerns the TLS context and not a connection: `user` is the SSL_CTX and there is
    // no hub record yet. It is therefore handled before the record is looked up, which would end
    // the call.
    if (reason == LWS_CALLBACK_OPENSSL_LOAD_EXTRA_CLIENT_VERIFY_CERTS) {
        auto* context = static_cast<SSL_CTX*>(user);
        AttachKeyLog(context);
        // With the flag set, OpenSSL demands a revocation list from the certificate's issuer, and
        // verification fails when the store has none.
        if (!LoadRevocationList(context, files_.crl, "connector") && context != nullptr) {
            // A revocation list that cannot be used fails every hub certificate.
            X509_STORE_set_flags(SSL_CTX_get_cert_store(context), X509_V_FLAG_CRL_CHECK);
        }
        return 0;
    }
    // The bounds follow the order of the library's enum, and the events handled below lie between
    // them. A case added to the switch has to lie there too, or it is never reached.
    if (reason < LWS_CALLBACK_CLIENT_CONNECTION_ERROR || reason > LWS_CALLBACK_CLIENT_CLOSED) {
        return 0;
    }
    auto* hub = static_cast<ScHubConnection*>(lws_get_opaque_user_data(wsi));
    if (hub == nullptr) {
        return 0;
    }
    switch (reason) {
    case LWS_CALLBACK_CLIENT_CONNECTION_ERROR: {
        // The text comes with a length and may be absent, so it is copied by length, and a null
        // becomes an empty string.
        const std::string error = in != nullptr ? std::string(static_cast<const char*>(in), length) : std::string();
        const std::string escaped = EscapeForLog(error, 512);
        const std::string address = PeerAddressOfConnection(wsi);
        std::fprintf(stderr, "BACnet/SC: Connect(\"%s\") failed (peer %s): %s\n", hub->uri.c_str(), address.c_str(),
                     escaped.c_str());
        RecordScEvent("connector", address, "", "", "connecting to " + hub->uri + " failed: " + escaped);
        statusQueue_.push_back({hub->uri, 4, 0});
        // Only the handle goes. The context is still running this callback, so it stays, with its
        // record, until the next Connect to the same URI destroys it.
        hub->handle = nullptr;
        return 0;
    }
    case LWS_CALLBACK_CLIENT_ESTABLISHED:
        hub->handle = wsi;
        hub->address = PeerAddressOfConnection(wsi);
        LogMessage(kLogOk, "SC audit: connected to hub \"%s\" (%s), certificate \"%s\"", hub->uri.c_str(),
                   hub->address.c_str(), PeerCertificateSubject(wsi).c_str());
        statusQueue_.push_back({hub->uri, 2, 0});
        // Frames may have been queued while the connection was being made. Writing happens in the
        // writeable event, so without this request they would wait for some later one.
        if (!hub->txQueue.empty()) {
            lws_callback_on_writable(wsi);
        }
        return 0;
    case LWS_CALLBACK_CLIENT_RECEIVE:
        // Any result but 0 tells libwebsockets to close the connection.
        return OnReceive(wsi, in, length, *hub, nullptr) ? -1 : 0;
    case LWS_CALLBACK_CLIENT_WRITEABLE:
        return OnWriteable(wsi, *hub);
    // Comes before the closed event, so the peer's code is already in the record when the status
    // below is queued.
    case LWS_CALLBACK_WS_PEER_INITIATED_CLOSE:
        NotePeerCloseCode(*hub, in, length);
        return 0;
    case LWS_CALLBACK_CLIENT_CLOSED:
        statusQueue_.push_back({hub->uri, 3, hub->peerCloseCode});
        std::printf("BACnet/SC: hub connection \"%s\" (%s) closed (closeCode=%u)\n", hub->uri.c_str(),
                    hub->address.c_str(), static_cast<unsigned>(hub->peerCloseCode));
        hub->handle = nullptr;
        return 0;
    default:
        return 0;
    }
}

}  // namespace ZyrSc
