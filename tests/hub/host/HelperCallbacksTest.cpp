#include "hub/host/HelperCallbacks.h"

#include <gtest/gtest.h>

#include "common/BipTransport.h"
#include "platform/fake/FakeClock.h"
#include "tests/support/FakeStackApi.h"

namespace ZyrTest {
namespace {

// The hub hands the stack its calendar time as the system time and its
// steady time as the millisecond clock that durations are measured on: a
// step of the calendar moves slot 2 and leaves slot 4 where the steady time
// has it.
TEST(HelperCallbacks, TheStackGetsTheCalendarAsSystemTimeAndTheSteadyClockForDurations) {
    FakeStackApi stack;
    ZyrPlatform::FakeClock clock;
    ZyrSc::RegisterHelperCallbacks(stack, clock);
    const auto& table = stack.callbacks;
    ASSERT_EQ(table.CallbackGetSystemTime, &ZyrCommon::GetSystemTimeSeconds);
    ASSERT_EQ(table.CallbackGetSystemTimeMilliseconds, &ZyrCommon::GetMonotonicMilliseconds);
    EXPECT_EQ(table.CallbackReceiveMessageForPort, &ZyrCommon::OnBipReceiveMessage);
    EXPECT_EQ(table.CallbackSendMessageForPort, &ZyrCommon::OnBipSendMessage);

    const std::uint64_t calendar = table.CallbackGetSystemTime();
    const std::uint64_t steady = table.CallbackGetSystemTimeMilliseconds();
    EXPECT_EQ(calendar, static_cast<std::uint64_t>(ZyrPlatform::UnixSeconds(clock.unix100ns)));
    EXPECT_EQ(steady, static_cast<std::uint64_t>(clock.steadyNs / 1'000'000));
    clock.unix100ns += 3600 * ZyrPlatform::kUnixTime100nsPerSecond;
    EXPECT_EQ(table.CallbackGetSystemTime(), calendar + 3600);
    EXPECT_EQ(table.CallbackGetSystemTimeMilliseconds(), steady);
    clock.Advance(std::chrono::milliseconds(250));
    EXPECT_EQ(table.CallbackGetSystemTimeMilliseconds(), steady + 250);
    // The process's own clocks again, for the tests that follow.
    ZyrCommon::RegisterBipCallbacks({});
}

}  // namespace
}  // namespace ZyrTest
