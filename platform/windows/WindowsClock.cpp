#include <windows.h>

#include "platform/Clock.h"

namespace ZyrPlatform {
namespace {

// 100 ns intervals between 1601-01-01 (the system's epoch) and 1970-01-01.
constexpr std::int64_t kUnixEpochIn100ns = 116444736000000000;

std::int64_t UnixTime100nsOf(const FILETIME& time) {
    ULARGE_INTEGER ticks{};
    ticks.LowPart = time.dwLowDateTime;
    ticks.HighPart = time.dwHighDateTime;
    return static_cast<std::int64_t>(ticks.QuadPart) - kUnixEpochIn100ns;
}

class WindowsClock final : public Clock {
public:
    WindowsClock() {
        LARGE_INTEGER frequency{};
        QueryPerformanceFrequency(&frequency);
        frequency_ = frequency.QuadPart > 0 ? frequency.QuadPart : 1;
    }

    std::int64_t SteadyNanoseconds() const override {
        LARGE_INTEGER count{};
        QueryPerformanceCounter(&count);
        const std::int64_t seconds = count.QuadPart / frequency_;
        const std::int64_t rest = count.QuadPart % frequency_;
        return seconds * 1'000'000'000 + rest * 1'000'000'000 / frequency_;
    }

    std::int64_t UnixTime100ns() const override {
        FILETIME now{};
        GetSystemTimePreciseAsFileTime(&now);
        return UnixTime100nsOf(now);
    }

    // The system time as of the last timer interrupt.
    std::int64_t CoarseUnixSeconds() const override {
        FILETIME now{};
        GetSystemTimeAsFileTime(&now);
        return UnixSeconds(UnixTime100nsOf(now));
    }

private:
    std::int64_t frequency_ = 1;
};

}  // namespace

Clock& ProcessClock() {
    static WindowsClock clock;
    return clock;
}

}  // namespace ZyrPlatform
