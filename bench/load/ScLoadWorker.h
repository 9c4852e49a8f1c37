#pragma once

#include <openssl/ssl.h>
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "bench/load/ScLatencyHistogram.h"
#include "bench/load/ScLoadPeer.h"
#include "bench/load/ScLoadPki.h"
#include "bench/load/ScLoadPlan.h"

namespace ZyrBench {

// One generator thread: its peers on one epoll set, their connects a few at
// a time, heartbeats, and in the traffic phase the messages of the streams
// its peers send, each sender kept at its window (and its share of the rate).
class ScLoadWorker {
public:
    ScLoadWorker(std::size_t number, ScLoadPlan& plan, const ScLoadPki& pki, SSL_CTX* tls,
                 const sockaddr_storage& address, socklen_t addressLength);
    ~ScLoadWorker();
    ScLoadWorker(const ScLoadWorker&) = delete;
    ScLoadWorker& operator=(const ScLoadWorker&) = delete;

    void Start() { thread_ = std::thread([this] { Run(); }); }
    void Join() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    const ScLoadCounters& Counters() const { return counters_; }
    // Valid only after Join.
    const ScLatencyHistogram& Latency() const { return latency_; }
    std::size_t PeerCount() const { return peers_.size(); }

private:
    void Run();
    void ConnectMore(ScPeerContext& context);
    void SendHeartbeats(ScPeerContext& context, std::int64_t now);
    // Writes what each sender's window and share of the rate allow; the
    // steady time the next paced message is due (INT64_MAX: none is).
    std::int64_t TopUp(ScPeerContext& context);

    std::size_t number_;
    ScLoadPlan& plan_;
    const ScLoadPki& pki_;
    SSL_CTX* tls_;
    sockaddr_storage address_;
    socklen_t addressLength_;
    int epoll_ = -1;
    std::vector<std::unique_ptr<ScLoadPeer>> peers_;
    std::vector<ScLoadPeer*> senders_;
    std::size_t nextToStart_ = 0;
    ScLoadCounters counters_;
    ScLatencyHistogram latency_;
    std::vector<std::uint8_t> scratch_;
    std::thread thread_;
};

}  // namespace ZyrBench
