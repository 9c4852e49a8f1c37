#pragma once

#include <openssl/ssl.h>
#include <sys/socket.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/load/ScLatencyHistogram.h"
#include "bench/load/ScLoadPki.h"
#include "bench/load/ScLoadPlan.h"

namespace ZyrBench {

// What the peers of one generator thread count; the main thread reads it while they run.
struct ScLoadCounters {
    std::atomic<std::uint64_t> ready{0};
    std::atomic<std::uint64_t> failed{0};
    std::atomic<std::uint64_t> closed{0};  // closed by the hub after they were ready
    std::atomic<std::uint64_t> delivered{0};
    std::atomic<std::uint64_t> corrupted{0};
    std::atomic<std::uint64_t> reordered{0};
    std::atomic<std::uint64_t> heartbeatAcks{0};
    std::atomic<std::uint64_t> naks{0};
    std::atomic<const char*> suite{nullptr};  // the cipher suite TLS negotiated, a static OpenSSL name
};

// What a peer works with, owned by its thread.
struct ScPeerContext {
    const ScLoadPlan& plan;
    ScLoadCounters& counters;
    ScLatencyHistogram& latency;
    std::vector<std::uint8_t>& scratch;  // TLS reads land here
    int epoll = -1;
};

// One BACnet/SC node of the generator: a non-blocking TCP connection, TLS
// 1.3 with a certificate of its own, the WebSocket upgrade with the hub
// subprotocol, Connect-Request and Connect-Accept, then binary frames.
// Everything it writes waits in one buffer that Flush hands to TLS at once.
class ScLoadPeer {
public:
    enum class State { Idle, Connecting, Handshaking, Upgrading, Joining, Ready, Closed, Failed };

    ScLoadPeer(std::size_t index, ScPlannedPeer& plan, ScLoadCredential credential);
    ~ScLoadPeer();
    ScLoadPeer(const ScLoadPeer&) = delete;
    ScLoadPeer& operator=(const ScLoadPeer&) = delete;

    // Starts the TCP connect; false when it failed at once.
    bool Start(const sockaddr_storage& address, socklen_t length, SSL_CTX* tls, ScPeerContext& context);
    // The socket's epoll events.
    void OnEvent(std::uint32_t events, ScPeerContext& context);
    State CurrentState() const { return state_; }
    bool Settled() const { return state_ == State::Ready || state_ == State::Closed || state_ == State::Failed; }
    ScPlannedPeer& Plan() { return plan_; }
    std::size_t Index() const { return index_; }

    // A BVLC-SC message as one binary frame after what waits already.
    void Queue(const std::uint8_t* message, std::size_t length);
    void Flush(ScPeerContext& context);
    std::int64_t nextHeartbeatNs = 0;

private:
    void Fail(ScPeerContext& context, const std::string& why);
    void Advance(ScPeerContext& context);
    bool Handshake(ScPeerContext& context);
    bool ReadAvailable(ScPeerContext& context);
    void ParseUpgradeResponse(ScPeerContext& context);
    void ParseFrames(ScPeerContext& context);
    void OnMessage(const std::uint8_t* message, std::size_t length, ScPeerContext& context);
    void OnLoadMessage(const std::uint8_t* message, std::size_t length, ScPeerContext& context);
    void QueueFrame(std::uint8_t opcode, const std::uint8_t* payload, std::size_t length);
    void Watch(ScPeerContext& context, bool write);

    std::size_t index_;
    ScPlannedPeer& plan_;
    ScLoadCredential credential_;
    State state_ = State::Idle;
    int fd_ = -1;
    SSL* ssl_ = nullptr;
    std::uint32_t watched_ = 0;
    bool wantWrite_ = false;
    std::string upgradeKey_;
    std::uint8_t mask_[4] = {};
    std::vector<std::uint8_t> in_;
    std::vector<std::uint8_t> out_;
    std::size_t outSent_ = 0;
    std::vector<std::uint8_t> fragments_;  // a message arriving in several frames
    std::uint64_t nextSequence_ = 0;       // of its receive stream
};

}  // namespace ZyrBench
