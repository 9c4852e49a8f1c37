#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "hub/log/ScEventRecorder.h"
#include "platform/Clock.h"

namespace ZyrSc {

// One noteworthy moment of a BACnet/SC connection.
struct ScEvent {
    std::uint64_t sequence = 0;  // 1 for the first event of the ring, never reused
    std::string time;            // UTC, 2026-01-31T23:59:58Z
    std::string kind;            // "connected", "rate-limited", "tls-refused", ...
    std::string address;
    std::string subject;
    std::string issuer;
    std::string detail;
};

// The most recent BACnet/SC connection events, for the status page and its
// pollers: the oldest are dropped beyond the capacity; a poller passes the
// highest sequence it has seen and gets what came since. Each event is
// stamped with the calendar time of the clock. Safe from any thread.
class ScEventRing final : public ScEventRecorder {
public:
    static constexpr std::size_t kCapacity = 100;

    explicit ScEventRing(const ZyrPlatform::Clock& clock) : clock_(clock) {}

    void Record(std::string_view kind, std::string_view address, std::string_view subject,
                std::string_view issuer, std::string_view detail) override;
    // Copies of the stored events with a sequence above the cursor, oldest first.
    std::vector<ScEvent> After(std::uint64_t cursor) const;

private:
    const ZyrPlatform::Clock& clock_;
    mutable std::mutex lock_;
    std::deque<ScEvent> events_;
    std::uint64_t nextSequence_ = 1;
};

// The ring of the process, on the system clock.
ScEventRing& ProcessScEventRing();

std::vector<ScEvent> ScEventsAfter(std::uint64_t cursor);

}  // namespace ZyrSc
