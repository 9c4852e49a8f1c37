/*
 * Stops and restarts reading on a context's listening sockets when the process runs out of
 * descriptors. Watch pairs the port's listening sockets with their lws handles; AfterPass then
 * probes for a free descriptor after a service pass and begins or ends a pause, and WaitAtMost
 * shortens the next wait to match. With no sockets listed, AfterPass does nothing.
 */
#include "hub/transport/ScAcceptPause.h"

#include <libwebsockets.h>

#include <algorithm>

#include "platform/SocketAddress.h"

// The library's handle of one of its sockets; exported on every system,
// declared in its headers on some.
extern "C" lws* wsi_from_fd(const lws_context* context, lws_sockfd_type fd);

namespace ZyrSc {

void ScAcceptPause::Watch(lws_context* context, std::uint16_t port) {
    Forget();
    for (const ZyrPlatform::SocketHandle socket : ZyrPlatform::ListeningSocketsOnPort(port)) {
        if (lws* handle = wsi_from_fd(context, static_cast<lws_sockfd_type>(socket))) {
            listening_.push_back({handle, socket});
        }
    }
}

void ScAcceptPause::Forget() {
    listening_.clear();
    paused_ = false;
    nextPauseNs_ = kFirstPauseNs;
}

void ScAcceptPause::AfterPass(std::int64_t now) {
    if (listening_.empty()) {
        return;
    }
    if (paused_) {
        if (now >= resumeAt_) {
            paused_ = false;
            Watching(true);
        }
        // The probe waits for the next pass, so the library first gets a chance to accept what is
        // waiting.
        return;
    }
    if (!AcceptsFail()) {
        return;
    }
    paused_ = true;
    resumeAt_ = now + nextPauseNs_;
    // Doubled after use: pauses in a row last 100, 200, 400, 800 and then 1000 ms.
    nextPauseNs_ = std::min(2 * nextPauseNs_, kMostPauseNs);
    Watching(false);
}

std::int64_t ScAcceptPause::WaitAtMost(std::int64_t now, std::int64_t maxWaitNs) const {
    return paused_ ? std::clamp(resumeAt_ - now, std::int64_t{0}, maxWaitNs) : maxWaitNs;
}

bool ScAcceptPause::AcceptsFail() const {
    for (const Listening& each : listening_) {
        if (ZyrPlatform::HasPendingConnection(each.socket)) {
            // The duplicate needs a descriptor just as an accept would, and is closed at once to
            // give it back.
            const ZyrPlatform::SocketHandle spare = ZyrPlatform::DuplicateSocket(each.socket);
            if (spare == ZyrPlatform::kNoSocket) {
                return true;
            }
            ZyrPlatform::CloseSocket(spare);
        }
    }
    return false;
}

void ScAcceptPause::Watching(bool watch) {
    for (const Listening& each : listening_) {
        lws_rx_flow_control(each.handle, watch ? 1 : 0);
    }
}

}  // namespace ZyrSc
