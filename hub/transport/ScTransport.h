#pragma once

#include "hub/transport/ScCertificates.h"
#include "hub/transport/ScConnector.h"
#include "hub/transport/ScFrameQueues.h"
#include "hub/transport/ScHostTransport.h"
#include "hub/transport/ScListener.h"
#include "hub/transport/ScTransportServices.h"
#include "hub/transport/ScTransportTypes.h"
#include "platform/OpenFileLimit.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ZyrSc {

// The hub's BACnet/SC transport: the TLS 1.3 WebSocket listener of the hub
// function and the outgoing connections of the hub connector, on
// libwebsockets. It carries whole BVLC-SC messages as binary frames and reads
// no more of them than its audit lines need. Everything runs on the main
// thread: the libwebsockets callbacks run inside ServiceListener().
//
// Connection strings: an accepted connection is "<listening URI>|client=<n>",
// a hub connection is the URI it was dialled with. They are what the stack
// sees; inside, connections are known by number.
class ScTransport final : public ScHostTransport {
public:
    static constexpr std::size_t kMaxMessageLength = ScFrameQueues::kMaxMessageLength;
    static constexpr std::size_t kMaxRxQueuedPerConnection = ScFrameQueues::kMaxRxQueuedPerConnection;
    static constexpr std::size_t kMaxRxQueuedTotal = ScFrameQueues::kMaxRxQueuedTotal;
    static constexpr std::size_t kTxHoldOctets = ScFrameQueues::kTxHoldOctets;
    static constexpr std::size_t kTxMaxOctets = ScFrameQueues::kTxMaxOctets;
    static constexpr std::int64_t kTxStallNs = ScFrameQueues::kTxStallNs;
    static constexpr std::int64_t kListenRetryNs = ScListener::kRetryNs;
    static constexpr std::uint32_t kDefaultConnectWaitSeconds = ScListener::kDefaultConnectWaitSeconds;
    // Open files the hub needs beside its accepted connections: listening
    // sockets, hub connections, the web server's, log and certificate files.
    static constexpr std::uint64_t kSpareOpenFiles = 64;
    // The longest wait for activity while hub connections are open: their
    // sockets are serviced between waits, not during them.
    static constexpr std::int64_t kSharedWaitNs = 1'000'000;

    explicit ScTransport(const ScTransportServices& services);
    ScTransport(const ScTransport&) = delete;
    ScTransport& operator=(const ScTransport&) = delete;

    void Configure(const ScCertificateFiles& files, const std::string& subprotocol);
    bool IsConfigured() const { return configured_; }

    // Listener of the hub function.
    bool StartListening(const std::string& uri) override { return listener_.Start(uri); }
    void StopListening(const std::string& uri) override { listener_.Stop(uri); }
    void CloseListener() { listener_.Close(); }
    bool IsListening() const override { return listener_.IsListening(); }
    ScListenerStatus ListenerStatus() const override { return listener_.Status(); }
    const std::string& ListeningUri() const { return listener_.Uri(); }
    // One non-blocking service pass of every context; the main loop calls it once a pass.
    void ServiceListener() override;
    // Waits in the listener's context until one of its sockets (the
    // listening one, a handshake, an accepted connection) has something to
    // do, at most `maxWaitNs`, and services what it finds. While hub
    // connections are open the wait is at most kSharedWaitNs, as their
    // contexts cannot end it. Without a listener it sleeps that long.
    void WaitForActivity(std::int64_t maxWaitNs) override;
    // The event loop of the listener, for the hub's other libwebsockets contexts.
    ScEventLoop& EventLoop() { return listener_.EventLoop(); }

    // Raises the process's open-file limit so that `connections` accepted
    // connections fit beside the hub's other files, and says so when the
    // system does not allow that many. Called before the listener starts:
    // the listener's tables are sized by the limit in force when it starts.
    void ReserveConnections(std::uint32_t connections, ZyrPlatform::OpenFileLimit& limit);

    // Hub connector.
    bool Connect(const std::string& uri) override { return connector_.Connect(uri); }

    // Frames and closing. Used by the port binding and the stack callbacks.
    bool SendFrame(const std::string& connection, const std::uint8_t* octets, std::uint16_t length) override;
    bool SendFrameToConnection(std::uint64_t number, const std::uint8_t* octets, std::uint16_t length) override {
        return listener_.SendFrame(number, octets, length);
    }
    bool NameConnection(std::uint64_t number, std::string& out) const override {
        return listener_.NameConnection(number, out);
    }
    void Disconnect(const std::string& connection) override;
    std::optional<ScPeerIdentity> PeerIdentity(const std::string& connection) const override;
    std::optional<ScPeerInfo> AcceptedPeer(const std::string& connection) const override {
        return listener_.Peer(connection);
    }
    bool PopReceivedFrame(ScReceivedFrame* out) override { return frames_.PopReceivedFrame(out); }
    bool HasReceivedFrames() const override { return frames_.HasReceivedFrames(); }
    bool PopWebSocketStatus(ScWebSocketStatus* out) override { return frames_.PopWebSocketStatus(out); }

    // Certificates.
    void ReloadCertificates() override;
    std::string MissingCertificateFiles() const { return certificates_.MissingFiles(); }
    bool CheckCertificateFiles() { return certificates_.CheckFiles(); }

    // Limits, counters and peers.
    void SetRateLimits(std::uint32_t perAddress, std::uint32_t total) { listener_.SetRateLimits(perAddress, total); }
    bool AllowNewConnection(const std::string& address, const char*& limitName) {
        return listener_.AllowNewConnection(address, limitName);
    }
    // Seconds an accepted WebSocket has to send its Connect-Request.
    // 0 = no limit. The default is the default SC_Connect_Wait_Timeout.
    void SetConnectWaitTimeout(std::uint32_t seconds) { listener_.SetConnectWaitTimeout(seconds); }
    void GetCounters(ScTransportCounters& out) const;
    std::vector<ScPeerInfo> GetPeers() const { return listener_.Peers(); }

    // Summarises the lines a remote peer repeats; ServiceListener flushes it.
    LogRepeatLimiter& RepeatedLines() { return repeatedLines_; }

private:
    ScTransportServices services_;
    bool configured_ = false;
    ScCertificates certificates_;
    LogRepeatLimiter repeatedLines_;
    ScFrameQueues frames_;
    // The listener goes first: it closes its connections, then the hub connections go.
    ScConnector connector_;
    ScListener listener_;
};

}  // namespace ZyrSc
