#include "hub/transport/ScEventLoop.h"

#include <libwebsockets.h>

#if defined(ZYR_WITH_LIBEV) && defined(LWS_WITH_LIBEV)
#define ZYR_EPOLL_LOOP 1
#include <ev.h>
#endif

namespace ZyrSc {

struct ScEventLoop::Timers {
    lws_sorted_usec_list_t poll{};  // scheduled on the context only during a wait
#if ZYR_EPOLL_LOOP
    ev_timer epoll{};
#endif
};

namespace {

// A context on its own poll() waits without a cancel until a socket is ready
// or the timer falls due.
void WaitInPoll(lws_context* context, lws_sorted_usec_list_t& timer, std::int64_t maxWaitNs) {
    lws_sul_schedule(context, 0, &timer, [](lws_sorted_usec_list_t*) {}, static_cast<lws_usec_t>(maxWaitNs / 1000));
    lws_service(context, 0);
    lws_sul_cancel(&timer);
}

}  // namespace

#if ZYR_EPOLL_LOOP

// The loop keeps the signal mask alone: the host has its own handlers.
ScEventLoop::ScEventLoop()
    : timers_(std::make_unique<Timers>()),
      loop_(ev_loop_new(static_cast<unsigned>(EVBACKEND_EPOLL) | static_cast<unsigned>(EVFLAG_NOSIGMASK))) {
    foreignLoops_[0] = loop_;
}

ScEventLoop::~ScEventLoop() {
    if (loop_ != nullptr) {
        ev_loop_destroy(loop_);
    }
}

void ScEventLoop::Attach(lws_context_creation_info& info) {
    if (loop_ != nullptr) {
        info.options |= LWS_SERVER_OPTION_LIBEV;
        info.foreign_loops = foreignLoops_;
    }
}

void ScEventLoop::ServiceReady(lws_context* context, bool attached) {
    if (attached) {
        ev_run(loop_, EVRUN_NOWAIT);
    } else {
        lws_service(context, -1);  // a negative wait: what is ready, without waiting
    }
}

void ScEventLoop::Wait(lws_context* context, bool attached, std::int64_t maxWaitNs) {
    if (!attached) {
        WaitInPoll(context, timers_->poll, maxWaitNs);
        return;
    }
    // libev's initialisers are macros with C casts.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
    ev_timer_init(&timers_->epoll, [](struct ev_loop*, ev_timer*, int) {}, static_cast<double>(maxWaitNs) / 1e9, 0.);
#pragma GCC diagnostic pop
    ev_now_update(loop_);
    ev_timer_start(loop_, &timers_->epoll);
    ev_run(loop_, EVRUN_ONCE);
    ev_timer_stop(loop_, &timers_->epoll);
}

#else

ScEventLoop::ScEventLoop() : timers_(std::make_unique<Timers>()) {}
ScEventLoop::~ScEventLoop() = default;
void ScEventLoop::Attach(lws_context_creation_info&) {}
void ScEventLoop::ServiceReady(lws_context* context, bool) { lws_service(context, -1); }
void ScEventLoop::Wait(lws_context* context, bool, std::int64_t maxWaitNs) {
    WaitInPoll(context, timers_->poll, maxWaitNs);
}

#endif

}  // namespace ZyrSc
