#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "hub/log/LogRepeatLimiter.h"
#include "hub/log/LogSink.h"
#include "hub/log/ScEventRecorder.h"
#include "hub/transport/ScConnections.h"

namespace ZyrSc {

// Who a peer is, learnt from the two BVLC-SC messages that pass at its
// connect, written as audit lines (through `lines`, keyed by the peer's
// address) and connection events; and the line of a rate-limit refusal, at
// most one every ten seconds.
class ScPeerAudit {
public:
    ScPeerAudit(LogSink& log, ScEventRecorder& events, LogRepeatLimiter& lines)
        : log_(log), events_(events), lines_(lines) {}

    // A message the peer sent before the hub accepted it: a Connect-Request
    // gives the peer's VMAC and UUID.
    void NoteConnectRequest(ScPeerConnection& peer, const std::vector<std::uint8_t>& message);
    // A message the hub sends the peer: its Connect-Accept or a refusal.
    void AuditOutgoingFrame(ScPeerConnection& peer, const std::uint8_t* message, std::size_t length);
    std::uint64_t RefusedConnectRequests() const { return refusedConnectRequests_; }

    // A new connection from `address` to the listener on `listeningUri`
    // refused by the limit named `limitName` of `limit` a second; `now` on the
    // steady clock.
    void WriteRateLimitLine(const std::string& address, const std::string& listeningUri, const char* limitName,
                            std::uint32_t limit, std::int64_t now);

private:
    LogSink& log_;
    ScEventRecorder& events_;
    LogRepeatLimiter& lines_;
    std::uint64_t refusedConnectRequests_ = 0;
    std::int64_t lastRateLimitMessage_ = 0;
    std::uint64_t suppressedRateLimitMessages_ = 0;
};

}  // namespace ZyrSc
