#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "hub/transport/ScCertificates.h"
#include "hub/transport/ScConnections.h"
#include "hub/transport/ScFrameQueues.h"
#include "hub/transport/ScTransportServices.h"

struct lws;
struct lws_protocols;

namespace ZyrSc {

// The hub connector's outgoing connections: one client context per dialled
// hub, made anew on every dial so that it reads the certificate files as
// they are then. Hub connections are known by their dial number; the stack
// names them by the URI they were dialled with.
class ScConnector {
public:
    ScConnector(const ScTransportServices& services, ScCertificates& certificates, ScFrameQueues& frames);
    ~ScConnector();
    ScConnector(const ScConnector&) = delete;
    ScConnector& operator=(const ScConnector&) = delete;

    void Configure(const std::string& subprotocol);

    // True when the dial is under way; the outcome comes as a WebSocket
    // status. A connection dialled before with the same URI is replaced.
    bool Connect(const std::string& uri);
    // One non-blocking service pass of every client context.
    void Service();
    // True while a client context exists.
    bool HasContexts() const;
    // Closes every hub connection at once, as at a stop, and forgets it.
    void CloseAll();
    // Closes every open hub connection normally, for the stack to dial again.
    void ReloadCertificates();

    // The dial number of the hub connection the stack's connection string
    // names, if it has a connection handle.
    std::optional<std::uint64_t> ConnectionNumber(std::string_view uri) const;
    bool SendFrame(std::uint64_t dialNumber, const std::uint8_t* octets, std::uint16_t length);
    void Disconnect(std::uint64_t dialNumber);
    // The remote hub's certificate identity on the open hub connection the
    // stack's connection string names; none when there is no such connection.
    std::optional<ScPeerIdentity> PeerIdentity(std::string_view uri) const;

    // Why the last dial failed, as the log said it; empty before any failed.
    const std::string& LastFailure() const { return lastFailure_; }

    // libwebsockets events of the hub connections.
    int OnEvent(lws* wsi, int reason, void* user, void* in, std::size_t length);

private:
    // The client TLS context of a dial, made from the certificate files as
    // libwebsockets would make it (which does not free the one it makes
    // once a later context of the process has started); null when they
    // are refused.
    ssl_ctx_st* NewClientTls();
    // The CRL and the key log, on a new client TLS context.
    void LoadExtraClientChecks(ssl_ctx_st* context);
    void DestroyContext(ScHubConnection& hub);
    void Forget(const std::string& uri);
    lws_protocols* Protocols();
    ScHubConnection* Open(std::uint64_t dialNumber) const;

    ScTransportServices services_;
    ScCertificates& certificates_;
    ScFrameQueues& frames_;
    std::string subprotocol_;
    bool configured_ = false;

    std::unique_ptr<lws_protocols[]> protocols_;
    std::string protocolName_;  // the text the protocol table points to
    std::uint64_t nextDialNumber_ = 1;
    std::string lastFailure_;
    std::map<std::uint64_t, std::unique_ptr<ScHubConnection>> hubs_;  // by dial number
    std::map<std::string, std::uint64_t, std::less<>> dialNumbers_;   // by URI
};

}  // namespace ZyrSc
