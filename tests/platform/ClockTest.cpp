#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace ZyrPlatform {
namespace {

// The cheap reads are on the precise clocks' time bases, never ahead of
// them and behind by no more than the system's timer tick (a few
// milliseconds; 50 ms leaves room for a busy machine).
TEST(ProcessClock, CoarseReadsFollowThePreciseOnes) {
    const Clock& clock = ProcessClock();
    constexpr std::int64_t kTickBoundNs = 50'000'000;
    for (int i = 0; i < 1000; ++i) {
        const std::int64_t coarse = clock.CoarseSteadyNanoseconds();
        const std::int64_t precise = clock.SteadyNanoseconds();
        ASSERT_LE(coarse, precise);
        ASSERT_LT(precise - coarse, kTickBoundNs);
    }
    const std::int64_t before = UnixSeconds(clock.UnixTime100ns());
    const std::int64_t coarse = clock.CoarseUnixSeconds();
    const std::int64_t after = UnixSeconds(clock.UnixTime100ns());
    EXPECT_GE(coarse, before - 1);
    EXPECT_LE(coarse, after);
}

}  // namespace
}  // namespace ZyrPlatform
