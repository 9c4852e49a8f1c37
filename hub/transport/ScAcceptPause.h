#pragma once

#include <cstdint>
#include <vector>

#include "platform/UdpDatagram.h"

struct lws;
struct lws_context;

namespace ZyrSc {

// Keeps a listening context from trying to accept on every pass while the
// process has no descriptors left, which libwebsockets would, its thread
// spinning for as long as that lasts. After a pass that left a connection
// waiting on a listening socket while no descriptor is free, the context
// stops watching its listening sockets for kFirstPauseNs, and tries again
// then; each pause that follows at once lasts twice the one before, up to
// kMostPauseNs, and an accepted connection starts them from the first
// again. The context's connections are served meanwhile. Where the system
// does not list a process's sockets (Windows) nothing is paused.
class ScAcceptPause {
public:
    static constexpr std::int64_t kFirstPauseNs = 100'000'000;
    static constexpr std::int64_t kMostPauseNs = 1'000'000'000;

    // The listening sockets of `context` on `port`, once it listens.
    void Watch(lws_context* context, std::uint16_t port);
    // Before the context is destroyed.
    void Forget();
    // After each service pass, at the steady time `now`: begins or ends a pause.
    void AfterPass(std::int64_t now);
    // A connection was accepted: the next pause is the first.
    void Accepted() { nextPauseNs_ = kFirstPauseNs; }
    // How long the next wait may block, at most `maxWaitNs`, for a pause to end on time.
    std::int64_t WaitAtMost(std::int64_t now, std::int64_t maxWaitNs) const;
    bool Paused() const { return paused_; }

private:
    struct Listening {
        lws* handle = nullptr;
        ZyrPlatform::SocketHandle socket = ZyrPlatform::kNoSocket;
    };

    // Whether a connection waits to be accepted and no descriptor is free for it.
    bool AcceptsFail() const;
    void Watching(bool watch);

    std::vector<Listening> listening_;
    bool paused_ = false;
    std::int64_t resumeAt_ = 0;
    std::int64_t nextPauseNs_ = kFirstPauseNs;
};

}  // namespace ZyrSc
