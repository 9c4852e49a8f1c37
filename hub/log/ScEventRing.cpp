/*
 * Keeps numbered events in a deque under one mutex: recording appends at the back and trims the
 * front, and reading copies out what lies above a cursor. The free functions serve one ring shared
 * by the whole process.
 */
#include "hub/log/ScEventRing.h"

#include "hub/log/UtcTime.h"

namespace ZyrSc {

void ScEventRing::Record(std::string_view kind, std::string_view address,
                         std::string_view subject, std::string_view issuer,
                         std::string_view detail) {
    ScEvent event;
    event.time = FormatUtcTime(ZyrPlatform::UnixSeconds(clock_.UnixTime100ns()), UtcTimeStyle::Iso8601);
    event.kind = kind;
    event.address = address;
    event.subject = subject;
    event.issuer = issuer;
    event.detail = detail;

    // The time and the strings are made before the lock is taken. Numbering and appending share
    // one hold of it, so the deque stays in ascending sequence.
    std::lock_guard<std::mutex> guard(lock_);
    event.sequence = nextSequence_++;
    events_.push_back(std::move(event));
    while (events_.size() > kCapacity) {
        events_.pop_front();
    }
}

std::vector<ScEvent> ScEventRing::After(std::uint64_t cursor) const {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<ScEvent> result;
    for (const ScEvent& event : events_) {
        if (event.sequence > cursor) {
            result.push_back(event);
        }
    }
    return result;
}

ScEventRing& ProcessScEventRing() {
    // Built on the first call; the language makes that initialisation happen once even when
    // threads race.
    static ScEventRing ring(ZyrPlatform::ProcessClock());
    return ring;
}

std::vector<ScEvent> ScEventsAfter(std::uint64_t cursor) {
    return ProcessScEventRing().After(cursor);
}

}  // namespace ZyrSc
