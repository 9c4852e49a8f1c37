#pragma once

#include "hub/transport/ScCertificates.h"
#include "hub/transport/ScConnector.h"
#include "hub/transport/ScFrameQueues.h"
#include "hub/transport/ScHostTransport.h"
#include "hub/transport/ScIoThread.h"
#include "hub/transport/ScListener.h"
#include "hub/transport/ScTransportServices.h"
#include "hub/transport/ScTransportTypes.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ZyrSc {

// The hub's BACnet/SC transport: the TLS 1.3 WebSocket listener of the hub
// function and the outgoing connections of the hub connector, on
// libwebsockets. It carries whole BVLC-SC messages as binary frames and reads
// no more of them than its audit lines need. With one I/O thread everything
// runs on the calling (main) thread: the libwebsockets callbacks run inside
// ServiceListener(). With more, the listener's context on the main thread
// only accepts, and hands each socket to an ScIoThread; the hub connections
// stay on the main thread.
//
// Connection strings: an accepted connection is "<listening URI>|client=<n>",
// a hub connection is the URI it was dialled with. They are what the stack
// sees; inside, connections are known by number.
class ScTransport final : public ScHostTransport {
public:
    static constexpr std::size_t kMaxMessageLength = ScFrameQueues::kMaxMessageLength;
    static constexpr std::size_t kMaxRxQueuedPerConnection = ScFrameQueues::kMaxRxQueuedPerConnection;
    static constexpr std::size_t kMaxRxQueuedTotal = ScFrameQueues::kMaxRxQueuedTotal;
    static constexpr std::size_t kTxBoundOctets = ScFrameQueues::kTxBoundOctets;
    static constexpr std::size_t kTxMaxOctets = ScFrameQueues::kTxMaxOctets;
    static constexpr std::int64_t kTxStallNs = ScFrameQueues::kTxStallNs;
    static constexpr std::int64_t kListenRetryNs = ScListener::kRetryNs;
    static constexpr std::uint32_t kDefaultConnectWaitSeconds = ScListener::kDefaultConnectWaitSeconds;
    // The longest wait for activity while hub connections are open: their
    // sockets are serviced between waits, not during them.
    static constexpr std::int64_t kSharedWaitNs = 1'000'000;

    explicit ScTransport(const ScTransportServices& services);
    // Closes every connection, then writes the summaries of the lines left
    // out that were not due yet.
    ~ScTransport();
    ScTransport(const ScTransport&) = delete;
    ScTransport& operator=(const ScTransport&) = delete;

    // Before Configure: the I/O threads the accepted connections are spread
    // over, each with a context of its own, the least loaded taking the
    // next; with 1 (the default) every connection is serviced on the
    // calling thread, in ServiceListener and WaitForActivity.
    void SetIoThreads(std::uint32_t threads) { ioThreads_ = threads != 0 ? threads : 1; }
    std::uint32_t IoThreads() const { return ioThreads_; }
    void Configure(const ScCertificateFiles& files, const std::string& subprotocol);
    bool IsConfigured() const { return configured_; }

    // Listener of the hub function.
    bool StartListening(const std::string& uri) override {
        const bool listening = listener_.Start(uri);
        FollowListener();
        return listening;
    }
    void StopListening(const std::string& uri) override {
        listener_.Stop(uri);
        FollowListener();
    }
    void CloseListener() {
        listener_.Close();
        FollowListener();
    }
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

    // Hub connector.
    bool Connect(const std::string& uri) override { return connector_.Connect(uri); }
    // Why the hub connector's last dial failed; empty before any failed.
    const std::string& LastConnectorFailure() const { return connector_.LastFailure(); }

    // Frames and closing. Used by the port binding and the stack callbacks.
    bool SendFrame(const std::string& connection, const std::uint8_t* octets, std::uint16_t length) override;
    bool SendFrameToConnection(std::uint64_t number, const std::uint8_t* octets, std::uint16_t length) override;
    bool LastSendDropped() const override { return lastSendDropped_; }
    bool NameConnection(std::uint64_t number, std::string& out) const override;
    void Disconnect(const std::string& connection) override;
    std::optional<ScPeerIdentity> PeerIdentity(const std::string& connection) const override;
    std::optional<ScPeerInfo> AcceptedPeer(const std::string& connection) const override;
    bool PopReceivedFrame(ScReceivedFrame* out) override;
    bool HasReceivedFrames() const override;
    bool PopWebSocketStatus(ScWebSocketStatus* out) override;

    // Certificates.
    void ReloadCertificates() override;
    std::string UnreadableCertificateFiles() const { return certificates_.UnreadableFiles(); }
    bool CheckCertificateFiles() { return certificates_.CheckFiles(); }

    // Limits, counters and peers.
    void SetRateLimits(std::uint32_t perAddress, std::uint32_t total) { listener_.SetRateLimits(perAddress, total); }
    // The most open connections one certificate identity (the subject and
    // issuer of its certificate) may hold; 0 = no limit.
    void SetMaxConnectionsPerIdentity(std::uint32_t most) { identities_.SetLimit(most); }
    bool AllowNewConnection(const std::string& address, const char*& limitName) {
        return listener_.AllowNewConnection(address, limitName);
    }
    // Seconds an accepted WebSocket has to send its Connect-Request.
    // 0 = no limit. The default is the default SC_Connect_Wait_Timeout.
    void SetConnectWaitTimeout(std::uint32_t seconds) {
        connectWaitSeconds_ = seconds;
        listener_.SetConnectWaitTimeout(seconds);
    }
    void GetCounters(ScTransportCounters& out) const;
    std::vector<ScPeerInfo> GetPeers() const;
    // The accepted connections each running I/O thread serves; empty with one.
    std::vector<std::size_t> IoThreadConnections() const;

    // Summarises the lines a remote peer repeats; ServiceListener flushes it.
    LogRepeatLimiter& RepeatedLines() { return repeatedLines_; }

private:
    // An accepted connection of an I/O thread: the thread, and its string
    // for NameConnection.
    struct Route {
        std::size_t thread = 0;
        std::string connection;
    };

    // Starts the I/O threads for the listener's context, afresh each time
    // the listener starts, and stops them when it stops.
    void FollowListener();
    void StopIoThreads();
    // Every ScListener::kMemoryCheckNs: what the rings to quiet I/O threads
    // hold in their free slots goes, and when that came to
    // ScListener::kReturnHeapOctets, or a listener had the heap give memory
    // back since, the heap gives back what is free, on an I/O thread rather
    // than this one (this one only hands back the blocks kept for it).
    void ReturnUnusedMemory();
    // Hands an accepted socket to the least-loaded I/O thread; false when none takes it.
    bool HandOff(ZyrPlatform::SocketHandle socket);
    // The accepted connection of an I/O thread the stack's connection string names.
    std::optional<std::uint64_t> ThreadConnection(std::string_view connection) const;
    const Route* RouteOf(std::uint64_t number) const;
    bool Backlogged() const;
    // Notes whether a send to a connection of frames_ that failed was dropped; gives `queued`.
    bool Sent(bool queued);

    ScTransportServices services_;
    std::uint32_t ioThreads_ = 1;
    std::uint32_t connectWaitSeconds_ = kDefaultConnectWaitSeconds;
    std::string subprotocol_;
    bool configured_ = false;
    ScCertificates certificates_;
    // The lines peers cause, all threads' together.
    LogLineBudget peerLines_;
    LogRepeatLimiter repeatedLines_;
    // Shared by the listener and the I/O threads, which go before it.
    ScIdentityConnections identities_;
    ScFrameQueues frames_;
    // The listener goes first: it closes its connections, then the hub connections go.
    ScConnector connector_;
    ScListener listener_;
    // The I/O threads go before the listener, which stops handing sockets to them.
    std::atomic<std::uint64_t> clientNumbers_{1};
    // The times an I/O thread had the heap give memory back, and the count
    // as this thread last saw it; this thread's own listener, which only
    // accepts, counts its own.
    std::atomic<std::uint64_t> heapReturns_{0};
    std::uint64_t heapReturnsSeen_ = 0;
    std::vector<std::unique_ptr<ScIoThread>> ioThreadList_;
    std::uint64_t ioThreadsStartedFor_ = 0;  // the listener start they serve
    mutable std::unordered_map<std::uint64_t, Route> routes_;
    // The connection whose frame the stack took last: an I/O thread's
    // number, or 0 with lastFromQueues_ for one of frames_.
    std::uint64_t lastSource_ = 0;
    bool lastFromQueues_ = false;
    bool lastSendDropped_ = false;
    std::size_t nextThread_ = 0;  // the I/O thread whose frames are taken next
    std::int64_t nextMemoryCheck_ = 0;
    // The counts since start of the I/O threads stopped so far: the counters
    // go on across every restart of the listener.
    ScTransportCounters stoppedThreadTotals_;
    // What the rings and queues of stopped I/O threads still held.
    std::deque<ScReceivedFrame> leftFrames_;
    std::deque<ScWebSocketStatus> leftStatuses_;
};

}  // namespace ZyrSc
