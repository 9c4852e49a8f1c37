#include "hub/transport/ScAcceptPause.h"
#include "tests/support/NoDescriptorsLeft.h"
#include "tests/support/ScTransportTestBed.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

namespace ZyrTest {
namespace {

// While the process has no descriptor left, a connection that waits to be
// accepted does not make the listener try again on every pass: its waits
// block (a loose bound on their number over a second, far from a spin),
// and once descriptors are free again the connection is accepted after
// the pause.
TEST(AcceptPause, WithoutDescriptorsTheListenerPausesAndAcceptsOnceTheyAreBack) {
    ScTransportTestBed bed;
    ASSERT_TRUE(bed.Listen());
    const int dialled = DialLoopback(bed.port);
    ASSERT_GE(dialled, 0);
    const std::uint64_t cursor = bed.LastEventSequence();
    const int passes = WaitsForASecondWithoutDescriptors([&](std::int64_t ns) { bed.transport.WaitForActivity(ns); });
    EXPECT_GE(passes, 0) << "the open-file limit could not be lowered";
    EXPECT_LT(passes, 200) << "the listener does not try again on every pass";
    const auto accepted = [&] {
        const auto kinds = bed.EventKindsAfter(cursor);
        return std::find(kinds.begin(), kinds.end(), "tcp") != kinds.end();
    };
    EXPECT_FALSE(accepted());
    bed.Advance(std::chrono::nanoseconds(ZyrSc::ScAcceptPause::kMostPauseNs));
    EXPECT_TRUE(bed.ServiceUntil(accepted)) << "accepted once the pause is over";
    ::close(dialled);
}

}  // namespace
}  // namespace ZyrTest
