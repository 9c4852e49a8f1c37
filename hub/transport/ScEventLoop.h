#pragma once

#include <cstdint>
#include <memory>

struct lws_context;
struct lws_context_creation_info;
struct ev_loop;

namespace ZyrSc {

// The event loop a libwebsockets context runs on. Where the build has libev
// and libwebsockets its libev plugin, an epoll-backed loop: a service pass
// then costs what the ready sockets need, however many connections are idle.
// Otherwise the context's own poll() over all its sockets.
class ScEventLoop {
public:
    ScEventLoop();
    ~ScEventLoop();
    ScEventLoop(const ScEventLoop&) = delete;
    ScEventLoop& operator=(const ScEventLoop&) = delete;

    // True when contexts can be put on the epoll-backed loop.
    bool Available() const { return loop_ != nullptr; }
    // Makes a context created from `info` run on the epoll-backed loop.
    void Attach(lws_context_creation_info& info);
    // One pass over what is ready of `context`, created with or without
    // Attach (`attached`), without waiting.
    void ServiceReady(lws_context* context, bool attached);
    // One pass that waits until a socket of `context` has something to do,
    // at most `maxWaitNs`, and services what it finds.
    void Wait(lws_context* context, bool attached, std::int64_t maxWaitNs);

private:
    struct Timers;  // what ends a wait, of either kind of loop

    std::unique_ptr<Timers> timers_;
    ev_loop* loop_ = nullptr;
    void* foreignLoops_[1] = {nullptr};
};

}  // namespace ZyrSc
