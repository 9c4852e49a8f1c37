#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

struct BACnetStackCallbackTable;

// The host's two clocks as the stack reads them. Durations (time-outs,
// retries, lifetimes, hold and wait times) are measured on the monotonic
// clock: the host's millisecond clock (CallbackGetSystemTimeMilliseconds),
// which never steps, in whole seconds; a host that gives none measures them
// on its system time (CallbackGetSystemTime). What is a date or a time (time
// stamps, log records, the time of day) comes from the system time alone.
// Every deadline kept in monotonic seconds is compared with monotonic
// seconds only.
class BACnetStackClock {
public:
    // Whether the host gives a clock that durations can be measured on.
    static bool HasMonotonicTime(const BACnetStackCallbackTable* callbacks);
    // Whole seconds on that clock, from an arbitrary start; 0 without one.
    static std::uint64_t MonotonicSeconds(const BACnetStackCallbackTable* callbacks);
    // Whether that clock is the system time, for a host without a
    // millisecond clock: a step of the system time then moves every
    // deadline.
    static bool MeasuresDurationsOnSystemTime(const BACnetStackCallbackTable* callbacks);

    // Whether the host gives its system time.
    static bool HasSystemTime(const BACnetStackCallbackTable* callbacks);
    // The system time in whole seconds since 1970; 0 without one.
    static std::uint64_t SystemTimeSeconds(const BACnetStackCallbackTable* callbacks);
};

}  // namespace ZyrBACnetStack
