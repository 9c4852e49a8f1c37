#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ZyrSc {

// One noteworthy moment of a BACnet/SC connection.
struct ScEvent {
    std::uint64_t sequence = 0;  // 1 for the first event of the process, never reused
    std::string time;            // UTC, 2026-01-31T23:59:58Z
    std::string kind;            // "connected", "rate-limited", "tls-refused", ...
    std::string address;
    std::string subject;
    std::string issuer;
    std::string detail;
};

// The most recent BACnet/SC connection events, for the status page and its
// pollers: the oldest are dropped beyond the capacity; a poller passes the
// highest sequence it has seen and gets what came since. Safe from any thread.
class ScEventRing {
public:
    static constexpr std::size_t kCapacity = 100;

    void Record(std::string_view kind, std::string_view address, std::string_view subject,
                std::string_view issuer, std::string_view detail);
    // Copies of the stored events with a sequence above the cursor, oldest first.
    std::vector<ScEvent> After(std::uint64_t cursor) const;

private:
    mutable std::mutex lock_;
    std::deque<ScEvent> events_;
    std::uint64_t nextSequence_ = 1;
};

// The process-wide ring.
ScEventRing& ProcessScEventRing();

void RecordScEvent(std::string_view kind, std::string_view address, std::string_view subject,
                   std::string_view issuer, std::string_view detail);
std::vector<ScEvent> ScEventsAfter(std::uint64_t cursor);

// The event as a JSON object: sequence, time, kind, address, subject, issuer, detail.
std::string ScEventToJson(const ScEvent& event);

}  // namespace ZyrSc
