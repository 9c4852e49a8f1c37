#include "bench/load/ScLoadWorker.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "bench/load/ScSteadyClock.h"

namespace ZyrBench {
namespace {

constexpr std::size_t kScratch = 64 * 1024;
constexpr int kEventsPerWait = 256;
constexpr std::int64_t kHeartbeatCheckNs = 100'000'000;
constexpr std::int64_t kNsPerSecond = 1'000'000'000;

}  // namespace

ScLoadWorker::ScLoadWorker(std::size_t number, ScLoadPlan& plan, const ScLoadPki& pki, SSL_CTX* tls,
                           const sockaddr_storage& address, socklen_t addressLength)
    : number_(number),
      plan_(plan),
      pki_(pki),
      tls_(tls),
      address_(address),
      addressLength_(addressLength),
      epoll_(::epoll_create1(EPOLL_CLOEXEC)),
      scratch_(kScratch) {}

ScLoadWorker::~ScLoadWorker() {
    Join();
    peers_.clear();
    if (epoll_ >= 0) {
        ::close(epoll_);
    }
}

void ScLoadWorker::ConnectMore(ScPeerContext& context) {
    if (nextToStart_ == peers_.size()) {
        return;
    }
    std::size_t underway = 0;
    for (std::size_t i = 0; i < nextToStart_; ++i) {
        if (!peers_[i]->Settled()) {
            ++underway;
        }
    }
    while (nextToStart_ < peers_.size() && underway < plan_.options.parallelConnects) {
        peers_[nextToStart_++]->Start(address_, addressLength_, tls_, context);
        ++underway;
    }
}

void ScLoadWorker::SendHeartbeats(ScPeerContext& context, std::int64_t now) {
    std::uint8_t heartbeat[4];
    for (auto& peer : peers_) {
        if (peer->CurrentState() == ScLoadPeer::State::Ready && now >= peer->nextHeartbeatNs) {
            WriteControlMessage(heartbeat, kScHeartbeatRequest, 0);
            peer->Queue(heartbeat, sizeof heartbeat);
            peer->Flush(context);
            peer->nextHeartbeatNs = now + static_cast<std::int64_t>(plan_.options.heartbeatSeconds * kNsPerSecond);
        }
    }
}

bool ScLoadWorker::TopUp(ScPeerContext& context, std::int64_t now) {
    const ScLoadOptions& options = plan_.options;
    const double perStream = options.rate / static_cast<double>(plan_.streams.size());
    bool held = false;
    std::uint8_t message[kMaxLoadMessage];
    for (ScLoadPeer* peer : senders_) {
        if (peer->CurrentState() != ScLoadPeer::State::Ready) {
            continue;
        }
        ScLoadStream& stream = *plan_.streams[static_cast<std::size_t>(peer->Plan().sendStream)];
        std::uint64_t acknowledged = UINT64_MAX;
        for (const std::size_t receiver : stream.receivers) {
            acknowledged = std::min(acknowledged, plan_.peers[receiver]->received.load(std::memory_order_acquire));
        }
        std::uint64_t sent = stream.sent.load(std::memory_order_relaxed);
        std::uint64_t allowed = sent - acknowledged < options.window ? acknowledged + options.window : sent;
        if (options.rate > 0) {
            const double elapsed = static_cast<double>(now - plan_.trafficStartNs) / kNsPerSecond;
            allowed = std::min(allowed, static_cast<std::uint64_t>(elapsed * perStream) + 1);
        }
        if (sent >= allowed) {
            held = true;
            continue;
        }
        const std::uint32_t number = static_cast<std::uint32_t>(peer->Plan().sendStream);
        for (; sent < allowed; ++sent) {
            const std::size_t length =
                WriteLoadMessage(message, stream.destination, number, sent, static_cast<std::uint64_t>(now), options.npdu);
            peer->Queue(message, length);
        }
        stream.sent.store(sent, std::memory_order_relaxed);
        peer->Flush(context);
    }
    return held;
}

void ScLoadWorker::Run() {
    for (std::size_t i = 0; i < plan_.peers.size(); ++i) {
        ScPlannedPeer& planned = *plan_.peers[i];
        if (planned.thread == number_) {
            peers_.push_back(std::make_unique<ScLoadPeer>(
                i, planned, pki_.MakeLeaf("load-peer-" + std::to_string(i), 1000 + i)));
            if (planned.sendStream >= 0) {
                senders_.push_back(peers_.back().get());
            }
        }
    }
    ScPeerContext context{plan_, counters_, latency_, scratch_, epoll_};
    epoll_event events[kEventsPerWait];
    std::int64_t nextHeartbeatCheck = 0;
    for (;;) {
        const ScLoadPhase phase = plan_.phase.load(std::memory_order_acquire);
        if (phase == ScLoadPhase::Stop) {
            break;
        }
        ConnectMore(context);
        const bool sending = phase == ScLoadPhase::Traffic && !senders_.empty();
        const int count = ::epoll_wait(epoll_, events, kEventsPerWait, sending ? 1 : 10);
        for (int i = 0; i < count; ++i) {
            static_cast<ScLoadPeer*>(events[i].data.ptr)->OnEvent(events[i].events, context);
        }
        const std::int64_t now = SteadyNs();
        if (sending) {
            TopUp(context, now);
        }
        if (now >= nextHeartbeatCheck) {
            SendHeartbeats(context, now);
            nextHeartbeatCheck = now + kHeartbeatCheckNs;
        }
    }
}

}  // namespace ZyrBench
