#include "hub/transport/ScEventLoop.h"

#include <libwebsockets.h>

#if defined(ZYR_WITH_LIBEV) && defined(LWS_WITH_LIBEV)
#define ZYR_EPOLL_LOOP 1
#include <ev.h>
#endif

namespace ZyrSc {

#if ZYR_EPOLL_LOOP

// The loop keeps the signal mask alone: the host has its own handlers.
ScEventLoop::ScEventLoop()
    : loop_(ev_loop_new(static_cast<unsigned>(EVBACKEND_EPOLL) | static_cast<unsigned>(EVFLAG_NOSIGMASK))) {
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

#else

ScEventLoop::ScEventLoop() = default;
ScEventLoop::~ScEventLoop() = default;
void ScEventLoop::Attach(lws_context_creation_info&) {}
void ScEventLoop::ServiceReady(lws_context* context, bool) { lws_service(context, -1); }

#endif

}  // namespace ZyrSc
