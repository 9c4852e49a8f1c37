#include "bench/load/ScLoadWorker.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <string>

#include "bench/load/ScSteadyClock.h"

namespace ZyrBench {
namespace {

constexpr std::size_t kScratch = 64 * 1024;
constexpr int kEventsPerWait = 256;
constexpr std::int64_t kHeartbeatCheckNs = 100'000'000;
constexpr std::int64_t kNsPerSecond = 1'000'000'000;
constexpr std::int64_t kWindowWaitNs = 1'000'000;
constexpr std::int64_t kIdleWaitNs = 10'000'000;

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

std::int64_t ScLoadWorker::TopUp(ScPeerContext& context) {
    const ScLoadOptions& options = plan_.options;
    const double perStream = options.rate / static_cast<double>(plan_.streams.size());
    std::int64_t nextDue = INT64_MAX;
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
        std::int64_t now = SteadyNs();
        if (options.rate > 0) {
            // The n-th message is due n / perStream seconds into the traffic.
            const double elapsed = static_cast<double>(now - plan_.trafficStartNs) / kNsPerSecond;
            const auto due = static_cast<std::uint64_t>(elapsed * perStream) + 1;
            if (due < allowed) {
                allowed = due;
                nextDue = std::min(nextDue, plan_.trafficStartNs + static_cast<std::int64_t>(static_cast<double>(due) /
                                                                                             perStream * kNsPerSecond));
            }
        }
        if (sent >= allowed) {
            continue;
        }
        const std::uint32_t number = static_cast<std::uint32_t>(peer->Plan().sendStream);
        for (; sent < allowed; ++sent) {
            // Each message is stamped as it is written, so that the time it
            // waited behind the others of the burst is not the hub's.
            const std::size_t length = WriteLoadMessage(message, stream.destination, number, sent,
                                                        static_cast<std::uint64_t>(now), options.npdu);
            peer->Queue(message, length);
            if (options.recordPerMessage) {
                peer->Flush(context);
                now = SteadyNs();
            }
        }
        stream.sent.store(sent, std::memory_order_relaxed);
        peer->Flush(context);
    }
    return nextDue;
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
    std::int64_t nextDue = INT64_MAX;
    for (;;) {
        const ScLoadPhase phase = plan_.phase.load(std::memory_order_acquire);
        if (phase == ScLoadPhase::Stop) {
            break;
        }
        ConnectMore(context);
        const bool sending = phase == ScLoadPhase::Traffic && !senders_.empty();
        // Deliveries end a wait; a paced sender's next message is due by
        // the microsecond, the rest wait at most a millisecond.
        std::int64_t waitNs = sending ? kWindowWaitNs : kIdleWaitNs;
        if (sending && nextDue != INT64_MAX) {
            waitNs = std::clamp<std::int64_t>(nextDue - SteadyNs(), 0, waitNs);
        }
        const timespec wait{static_cast<time_t>(waitNs / kNsPerSecond), static_cast<long>(waitNs % kNsPerSecond)};
        const int count = ::epoll_pwait2(epoll_, events, kEventsPerWait, &wait, nullptr);
        for (int i = 0; i < count; ++i) {
            static_cast<ScLoadPeer*>(events[i].data.ptr)->OnEvent(events[i].events, context);
        }
        if (sending) {
            nextDue = TopUp(context);
        }
        const std::int64_t now = SteadyNs();
        if (now >= nextHeartbeatCheck) {
            SendHeartbeats(context, now);
            nextHeartbeatCheck = now + kHeartbeatCheckNs;
        }
    }
}

}  // namespace ZyrBench
