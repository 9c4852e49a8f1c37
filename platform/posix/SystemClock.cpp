#include "platform/Clock.h"

#include <time.h>

#include <chrono>

namespace ZyrPlatform {
namespace {

class SystemClock final : public Clock {
public:
    std::int64_t SteadyNanoseconds() const override {
        using namespace std::chrono;
        return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
    }

    std::int64_t UnixTime100ns() const override {
        using namespace std::chrono;
        using Ticks = duration<std::int64_t, std::ratio<1, kUnixTime100nsPerSecond>>;
        return duration_cast<Ticks>(system_clock::now().time_since_epoch()).count();
    }

#if defined(CLOCK_MONOTONIC_COARSE) && defined(CLOCK_REALTIME_COARSE)
    // The clocks the kernel updates on its timer tick: read without asking
    // the hardware's counter.
    std::int64_t CoarseSteadyNanoseconds() const override {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
        return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }

    std::int64_t CoarseUnixSeconds() const override {
        timespec now{};
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        return static_cast<std::int64_t>(now.tv_sec);
    }
#endif
};

}  // namespace

Clock& ProcessClock() {
    static SystemClock clock;
    return clock;
}

}  // namespace ZyrPlatform
