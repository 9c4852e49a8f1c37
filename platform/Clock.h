#pragma once

#include <cstdint>

namespace ZyrPlatform {

// The two clocks of the process: a steady one for time-outs and intervals,
// and the calendar time for what is shown or stored.
class Clock {
public:
    virtual ~Clock() = default;

    // Nanoseconds since an arbitrary start; never goes back.
    virtual std::int64_t SteadyNanoseconds() const = 0;

    // The calendar time in 100-nanosecond units since 1970-01-01 00:00 UTC.
    virtual std::int64_t UnixTime100ns() const = 0;

    // The two read cheaply, for what is read for every frame: the steady
    // time on SteadyNanoseconds' time base, for durations, and the calendar
    // time's whole seconds, for time stamps, each as late as a few
    // milliseconds where the system keeps such a clock.
    virtual std::int64_t CoarseSteadyNanoseconds() const { return SteadyNanoseconds(); }
    virtual std::int64_t CoarseUnixSeconds() const;
};

// Whole seconds of a calendar time in 100-nanosecond units, truncated toward zero.
inline constexpr std::int64_t kUnixTime100nsPerSecond = 10'000'000;
inline std::int64_t UnixSeconds(std::int64_t unixTime100ns) { return unixTime100ns / kUnixTime100nsPerSecond; }

inline std::int64_t Clock::CoarseUnixSeconds() const {
    return UnixSeconds(UnixTime100ns());
}

// The clocks of the operating system.
Clock& ProcessClock();

}  // namespace ZyrPlatform
