#pragma once

#include "hub/transport/ScBufferPool.h"
#include "hub/transport/ScConnections.h"
#include "hub/transport/ScRateLimiter.h"
#include "hub/transport/ScTransportTypes.h"

#include <openssl/ssl.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct lws;
struct lws_context;
struct lws_protocols;

namespace ZyrSc {

// The hub's BACnet/SC transport: the TLS 1.3 WebSocket listener of the hub
// function and the outgoing connections of the hub connector, on
// libwebsockets. It carries whole BVLC-SC messages as binary frames and reads
// no more of them than its audit lines need. Everything runs on the main
// thread: the libwebsockets callbacks run inside ServiceListener().
//
// Connection strings: an accepted connection is "<listening URI>|client=<n>",
// a hub connection is the URI it was dialled with.
class ScTransport {
public:
    static constexpr std::size_t kMaxMessageLength = 1600;
    static constexpr std::size_t kMaxTxQueue = 64;
    static constexpr std::size_t kMaxRxQueuedPerConnection = 64;
    static constexpr std::size_t kMaxRxQueuedTotal = 1024;
    static constexpr std::size_t kRxDropsBeforeClose = 64;
    static constexpr std::int64_t kListenRetryNs = 5'000'000'000;
    static constexpr std::uint32_t kDefaultConnectWaitSeconds = 10;

    ScTransport();
    ~ScTransport();
    ScTransport(const ScTransport&) = delete;
    ScTransport& operator=(const ScTransport&) = delete;

    void Configure(const ScCertificateFiles& files, const std::string& subprotocol);
    bool IsConfigured() const { return configured_; }

    // Listener of the hub function.
    bool StartListening(const std::string& uri);
    void StopListening(const std::string& uri);
    void CloseListener();
    bool IsListening() const { return listener_ != nullptr; }
    const std::string& ListeningUri() const { return listeningUri_; }
    // One non-blocking service pass of every context; the main loop calls it once a pass.
    void ServiceListener();

    // Hub connector.
    bool Connect(const std::string& uri);

    // Frames and closing. Used by the port binding and the stack callbacks.
    bool SendFrame(const std::string& connection, const std::uint8_t* octets, std::uint16_t length);
    void Disconnect(const std::string& connection);
    bool PopReceivedFrame(ScReceivedFrame* out);
    bool PopWebSocketStatus(ScWebSocketStatus* out);

    // Certificates.
    void ReloadCertificates();
    std::string MissingCertificateFiles() const;
    bool CheckCertificateFiles();
    static bool LoadRevocationList(SSL_CTX* context, const std::string& path, const char* role);

    // Limits, counters and peers.
    void SetRateLimits(std::uint32_t perAddress, std::uint32_t total);
    bool AllowNewConnection(const std::string& address, const char*& limitName);
    // Seconds an accepted WebSocket has to send its Connect-Request.
    // 0 = no limit. The default is the default SC_Connect_Wait_Timeout.
    void SetConnectWaitTimeout(std::uint32_t seconds) { connectWaitSeconds_ = seconds; }
    void GetCounters(ScTransportCounters& out) const;
    std::vector<ScPeerInfo> GetPeers() const;

    // The steady clock in nanoseconds; tests put in their own.
    void SetSteadyClock(std::function<std::int64_t()> clock) { steadyNow_ = std::move(clock); }

    // libwebsockets events, reached through the protocol callbacks.
    int OnServerEvent(lws* wsi, int reason, void* user, void* in, std::size_t length);
    int OnClientEvent(lws* wsi, int reason, void* user, void* in, std::size_t length);

private:
    struct QueuedFrame {
        std::shared_ptr<ScLinkName> connection;
        std::shared_ptr<const std::string> localUri;  // null for hub connections
        std::vector<std::uint8_t> payload;
    };

    // Listener.
    void ReportStartFailure(const std::string& message);
    int OnNewTcpConnection(void* socketAddress);
    int OnConfirmUpgrade(lws* wsi);
    int OnEstablished(lws* wsi);
    int OnClosed(lws* wsi);
    void CloseSilentPeers();
    ScPeerConnection* FindPeer(lws* wsi);
    ScPeerConnection* FindPeer(const std::string& connection);
    std::string ReadSubprotocolHeader(lws* wsi) const;

    // Frames.
    bool OnReceive(lws* wsi, const void* data, std::size_t length, ScLink& link,
                   const std::shared_ptr<const std::string>& localUri);
    // True when the message was queued.
    bool QueueReceived(lws* wsi, ScLink& link, const std::shared_ptr<const std::string>& localUri);
    bool EnqueueFrame(lws* wsi, ScLink& link, const std::uint8_t* octets, std::size_t length, bool labelWithAddress);
    bool WriteNextFrame(lws* wsi, ScLink& link);
    static bool CloseIfDue(lws* wsi, ScLink& link);
    int OnWriteable(lws* wsi, ScLink& link);
    static void RequestClose(lws* wsi, ScLink& link, std::uint16_t code, const std::string& reason);
    // How messages name a connection: "conn" (address) for an accepted one, hub "uri" for a hub connection.
    static std::string LinkLabel(const ScLink& link, bool withAddress);
    static void NotePeerCloseCode(ScLink& link, const void* in, std::size_t length);

    // Connector.
    void DestroyHubContext(ScHubConnection& hub);
    lws_protocols* ClientProtocols();

    // Audit.
    void NoteConnectRequest(ScPeerConnection& peer, const std::vector<std::uint8_t>& message);
    void AuditOutgoingFrame(ScPeerConnection& peer, const std::uint8_t* message, std::size_t length);
    void WriteRateLimitLine(const std::string& address, const char* limitName);

    std::int64_t SteadyNow() const { return steadyNow_(); }

    ScCertificateFiles files_;
    std::string subprotocol_;
    bool configured_ = false;

    lws_context* listener_ = nullptr;
    std::string listeningUri_;
    std::shared_ptr<const std::string> listeningUriShared_;  // the same text, for queued frames
    std::string wantedListenUri_;
    std::int64_t lastRateLimitMessage_ = 0;
    std::uint64_t suppressedRateLimitMessages_ = 0;
    std::uint64_t nextClientNumber_ = 1;
    std::unique_ptr<lws_protocols[]> listenerProtocols_;
    std::unique_ptr<lws_protocols[]> clientProtocols_;
    std::string protocolName_;
    std::map<lws*, ScPeerConnection> peers_;
    std::map<std::string, lws*, std::less<>> connectionIndex_;
    std::map<std::string, std::unique_ptr<ScHubConnection>, std::less<>> hubConnections_;
    std::deque<QueuedFrame> receiveQueue_;
    std::deque<ScWebSocketStatus> statusQueue_;
    bool startFailureReported_ = false;
    std::int64_t lastFailedStart_ = 0;
    ScRateLimiter rateLimiter_;
    ScTransportCounters counters_;

    bool rxQueueFullReported_ = false;  // the total receive-queue bound is being hit
    std::uint32_t connectWaitSeconds_ = kDefaultConnectWaitSeconds;
    std::int64_t nextSilentPeerCheck_ = 0;
    std::optional<std::int64_t> lastDiagnostics_;  // when CheckCertificateFiles last wrote its lines
    ScBufferPool buffers_;
    std::function<std::int64_t()> steadyNow_;
};

}  // namespace ZyrSc
