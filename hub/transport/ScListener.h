#pragma once

#include <openssl/ssl.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hub/transport/ScAcceptPause.h"
#include "hub/transport/ScCertificates.h"
#include "hub/transport/ScConnections.h"
#include "hub/transport/ScEventLoop.h"
#include "hub/transport/ScFrameQueues.h"
#include "hub/transport/ScIdentityConnections.h"
#include "hub/transport/ScPeerAudit.h"
#include "hub/transport/ScRateLimiter.h"
#include "hub/transport/ScTransportServices.h"
#include "hub/transport/ScTransportTypes.h"
#include "platform/UdpDatagram.h"

struct lws;
struct lws_context;
struct lws_protocols;
struct lws_context_creation_info;

namespace ZyrSc {

// The TLS 1.3 WebSocket listener of the hub function: start, stop and retry,
// the rate limits before TLS, and the libwebsockets events of an accepted
// connection from TCP to closed. Accepted connections are known by their
// client number, given in the order they complete the subprotocol check and
// never reused.
class ScListener {
public:
    static constexpr std::int64_t kRetryNs = 5'000'000'000;
    // While one failure to start lasts, it is told again this often.
    static constexpr std::int64_t kFailureRepeatNs = 60'000'000'000;
    static constexpr std::uint32_t kDefaultConnectWaitSeconds = 10;
    // Every kMemoryCheckNs the spare buffers that no message needed since
    // the last check go (the frame queues', and what the listener's owner
    // keeps elsewhere, through ReturningMemory); when they came to
    // kReturnHeapOctets or more, or kDepartedPeersReturnMemory connections
    // have closed since the heap last gave memory back, or another listener
    // of the process had it do so since this one's last check, the heap
    // gives back what is free. So what an attack made the transport hold
    // goes back once it is over (what departed peers held, too, once the
    // stack has let go of them), while a steady flow keeps the buffers it
    // uses.
    static constexpr std::int64_t kMemoryCheckNs = 5'000'000'000;
    static constexpr std::size_t kReturnHeapOctets = 1024 * 1024;
    static constexpr std::size_t kDepartedPeersReturnMemory = 64;

    // The lines a peer can repeat go through `lines`, keyed by its address.
    ScListener(const ScTransportServices& services, ScCertificates& certificates, ScFrameQueues& frames,
               LogRepeatLimiter& lines);
    ~ScListener();
    ScListener(const ScListener&) = delete;
    ScListener& operator=(const ScListener&) = delete;

    void Configure(const std::string& subprotocol);
    // Before Start: the listener's context listens on no port of its own and
    // serves the sockets handed to Adopt, another listener's accepted ones.
    void AdoptOnly() { adoptOnly_ = true; }
    // Before Start: client numbers are drawn from `next`, shared with other
    // listeners, so that no two of their connections have the same number.
    void ShareClientNumbers(std::atomic<std::uint64_t>& next) { nextClientNumber_ = &next; }
    // Before Start: the count of the times any listener of the process had
    // the heap give memory back, so that each, on its own thread, has the
    // blocks the allocator keeps for that thread go back too.
    void ShareHeapReturns(std::atomic<std::uint64_t>& returns) { heapReturns_ = &returns; }
    // Before Start: the connections each certificate identity holds, and the
    // most it may, are counted in `identities`, shared with other listeners.
    void ShareIdentityConnections(ScIdentityConnections& identities) { identities_ = &identities; }
    // Before Start: each accepted socket that passes the rate limits goes to
    // `handOff`, a second handle of it; false keeps it here, and its handle
    // is then closed.
    void HandOffAccepted(std::function<bool(ZyrPlatform::SocketHandle)> handOff) { handOff_ = std::move(handOff); }
    // Serves an accepted socket, which it owns from here on, on this
    // listener's context; false (the socket closed) when there is none or it
    // takes no more. On the thread that services the context.
    bool Adopt(ZyrPlatform::SocketHandle socket);

    // True when the listener runs for `uri` afterwards. A failed start is
    // retried by Service, the context creation at most every kRetryNs.
    bool Start(const std::string& uri);
    // Stops listening on `uri` and stops retrying it.
    void Stop(const std::string& uri);
    // Destroys the listener context and forgets its connections.
    void Close();
    bool IsListening() const { return context_ != nullptr; }
    const std::string& Uri() const { return uri_; }
    // Times the listener started: a new number is a new context.
    std::uint64_t Starts() const { return starts_; }
    ScListenerStatus Status() const;
    // The retry of a wanted listener and one non-blocking service pass of its context.
    void Service();
    // One service pass of the context that waits until one of its sockets
    // has something to do, at most `maxWaitNs`; false (without waiting) when
    // there is no context.
    bool Wait(std::int64_t maxWaitNs);
    // Closes accepted connections that sent no Connect-Request within the
    // connect wait, and those that read nothing of what waits for them.
    void CloseSilentPeers();
    // Restarts the wanted listener so that it reads the certificate files anew.
    void ReloadCertificates();
    // The loop the listener's context runs on; other contexts of the hub may
    // join it, so that one wait covers their sockets too.
    ScEventLoop& EventLoop() { return loop_; }

    // The client number of the open accepted connection the stack's
    // connection string names, if there is one.
    std::optional<std::uint64_t> ConnectionNumber(std::string_view connection) const;
    // Charged to the sender the frame queues were last given (ScFrameQueues::SetSource).
    bool SendFrame(std::uint64_t clientNumber, const std::uint8_t* octets, std::uint16_t length);
    // The same, charged to the connection whose message the stack relays
    // (0: none, for what the stack sends of its own; it may be another
    // thread's), which a full transmit queue holds back.
    bool SendFrame(std::uint64_t clientNumber, const std::uint8_t* octets, std::uint16_t length, std::uint64_t source);
    // Holds the reading of the open accepted connection of that number back,
    // or lets it go, for a full transmit queue of another thread's.
    void HoldFromElsewhere(std::uint64_t clientNumber, bool hold);
    // Any thread: ends a wait of the listener's context at once.
    void Wake();
    // Before Start: told of each accepted connection once its WebSocket is
    // open, whenever what the pages show of it changes, and once it has closed.
    void OnPeerChange(std::function<void(const ScPeerConnection&, ScPeerChange)> change) {
        peerChange_ = std::move(change);
    }
    // Before Start: called on the listener's thread at each memory check, to
    // let go of what is kept for later elsewhere that is not needed now; it
    // gives the octets it let go of.
    void ReturningMemory(std::function<std::size_t()> release) { returningMemory_ = std::move(release); }
    // The connection string of the open accepted connection of that client
    // number into `out`; false when there is none.
    bool NameConnection(std::uint64_t clientNumber, std::string& out) const;
    void Disconnect(std::uint64_t clientNumber);
    // The certificate identity of the open accepted connection the stack's
    // connection string names; none when there is no such connection.
    std::optional<ScPeerIdentity> PeerIdentity(std::string_view connection) const;

    void SetRateLimits(std::uint32_t perAddress, std::uint32_t total) { rateLimiter_.SetLimits(perAddress, total); }
    bool AllowNewConnection(const std::string& address, const char*& limitName);
    // Seconds an accepted WebSocket has to send its Connect-Request; 0 = no limit.
    void SetConnectWaitTimeout(std::uint32_t seconds) { connectWaitSeconds_ = seconds; }
    // Fills the connection counters.
    void ReadCounters(ScTransportCounters& out) const;
    // The accepted connections in the order they connected.
    std::vector<ScPeerInfo> Peers() const;
    // The open accepted connection the stack's connection string names; none when there is no such connection.
    std::optional<ScPeerInfo> Peer(std::string_view connection) const;

    // libwebsockets events of the listener's connections.
    int OnEvent(lws* wsi, int reason, void* user, void* in, std::size_t length);
    // The verification hook for client certificates: 0 accepts, 1 refuses.
    int VerifyClientCertificate(X509_STORE_CTX* store, SSL* session, int resultSoFar);

private:
    // A failed start: a new failure is told at once at WARNING, one that
    // lasts every kFailureRepeatNs.
    void ReportStartFailure(const std::string& message, bool certificates);
    // The context on the epoll-backed loop where it can be, else on its own poll().
    lws_context* CreateContext(const lws_context_creation_info& info);
    int OnNewTcpConnection(void* socketAddress);
    int OnLoadVerifyCertificates(SSL_CTX* context);
    int OnConfirmUpgrade(lws* wsi);
    int OnEstablished(lws* wsi);
    int OnClosed(lws* wsi);
    // False when the identity already holds the most connections it may:
    // the refusal is told (at most once an interval per identity) and the
    // WebSocket is to be closed as a full hub closes it.
    bool TakeIdentityPlace(lws* wsi, const std::optional<ScPeerIdentity>& identity);
    void ReleaseIdentityPlace(const ScPeerConnection& peer);
    void TellPeerChange(const ScPeerConnection& peer, ScPeerChange change) const;
    std::string ReadSubprotocolHeader(lws* wsi) const;
    void ReturnUnusedMemory();
    std::int64_t SteadyNow() const { return services_.clock.SteadyNanoseconds(); }
    // Whether a line of `kind` about the connection from `addressAndPort`,
    // before its certificate identity is known, is to be written.
    bool Admit(LogLineKind kind, std::string_view addressAndPort) {
        return lines_.Admit(kind, {}, LinePeerOf(addressAndPort, nullptr));
    }
    bool Admit(LogLineKind kind, const ScLink& link) { return lines_.Admit(kind, {}, link.LinePeer()); }

    ScTransportServices services_;
    ScCertificates& certificates_;
    ScFrameQueues& frames_;
    LogRepeatLimiter& lines_;
    ScPeerAudit audit_;
    std::string subprotocol_;
    bool configured_ = false;

    ScEventLoop loop_;
    bool onEventLoop_ = false;  // the context runs on loop_, not on its own poll()
    bool pollFallbackReported_ = false;
    lws_context* context_ = nullptr;
    ScAcceptPause acceptPause_;  // of context_'s listening socket
    // The client TLS context handed to context_, which outlives it.
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> unusedClientTls_{nullptr, &SSL_CTX_free};
    std::string uri_;                               // the URI listened on; empty while not listening
    std::shared_ptr<const std::string> sharedUri_;  // the same text, for the names of its connections
    std::string wantedUri_;
    std::unique_ptr<lws_protocols[]> protocols_;
    std::string protocolName_;  // the text the protocol table points to
    std::int64_t lastFailedStart_ = 0;
    std::string failure_;  // why the last start failed; empty once listening
    bool certificateFailure_ = false;
    std::int64_t failingSince_ = 0;
    std::int64_t failureToldAt_ = 0;

    bool adoptOnly_ = false;
    std::uint64_t starts_ = 0;
    std::function<bool(ZyrPlatform::SocketHandle)> handOff_;
    std::function<void(const ScPeerConnection&, ScPeerChange)> peerChange_;
    std::function<std::size_t()> returningMemory_;
    std::mutex contextLock_;  // guards context_ for Wake
    std::atomic<std::uint64_t> ownClientNumbers_{1};
    std::atomic<std::uint64_t>* nextClientNumber_ = &ownClientNumbers_;
    std::atomic<std::uint64_t> ownHeapReturns_{0};
    std::atomic<std::uint64_t>* heapReturns_ = &ownHeapReturns_;
    std::uint64_t heapReturnsSeen_ = 0;  // the count as this listener last saw it
    ScIdentityConnections ownIdentities_;
    ScIdentityConnections* identities_ = &ownIdentities_;
    std::map<std::uint64_t, ScPeerConnection> peers_;  // by client number
    // Connections closed since the last memory check, and those closed
    // before it since the heap last gave memory back, whose memory the stack
    // has had a check's time to let go of.
    std::size_t closedSinceCheck_ = 0;
    std::size_t closedBeforeCheck_ = 0;
    std::int64_t nextMemoryCheck_ = 0;  // steady time; 0 = at the next pass
    ScRateLimiter rateLimiter_;
    std::uint32_t connectWaitSeconds_ = kDefaultConnectWaitSeconds;
    std::int64_t nextSilentPeerCheck_ = 0;
    std::uint64_t totalConnects_ = 0;
    std::uint64_t totalDisconnects_ = 0;
    std::uint64_t rateLimitRejections_ = 0;
};

}  // namespace ZyrSc
