#include "platform/Clock.h"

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
};

}  // namespace

Clock& ProcessClock() {
    static SystemClock clock;
    return clock;
}

}  // namespace ZyrPlatform
