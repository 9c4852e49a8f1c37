#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "platform/Clock.h"

namespace ZyrPlatform {

// Clocks for tests that stand still until a test moves them. The test's
// thread may move them while the code under test reads them on its own.
class FakeClock final : public Clock {
public:
    std::atomic<std::int64_t> steadyNs{1'000'000'000'000};
    std::atomic<std::int64_t> unix100ns{1'769'903'998 * kUnixTime100nsPerSecond};  // 2026-01-31 23:59:58 UTC

    std::int64_t SteadyNanoseconds() const override { return steadyNs; }
    std::int64_t UnixTime100ns() const override { return unix100ns; }

    // Moves both clocks on by `step`.
    void Advance(std::chrono::nanoseconds step) {
        steadyNs += step.count();
        unix100ns += step.count() / 100;
    }
};

}  // namespace ZyrPlatform
