#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/OctetText.h"
#include "tests/support/ScTransportTestBed.h"

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t Ns(std::chrono::nanoseconds duration) { return duration.count(); }

// The main loop's wait over real sockets: it ends when a peer's frame
// arrives, long before its bound, and the frame is then queued.
TEST(ScTransportWaitTest, AWaitEndsWhenAPeerSendsAndServicesWhatCame) {
    ScTransportTestBed bed;
    ASSERT_TRUE(bed.Listen());
    auto peer = bed.ConnectedPeer();
    ASSERT_TRUE(peer);
    bed.ServiceFor(20ms);

    bed.transport.WaitForActivity(Ns(50ms));  // nothing comes: it ends at its bound
    EXPECT_FALSE(bed.transport.HasReceivedFrames());

    const Octets frame{0x01, 0x00, 0x00, 0x07};
    ASSERT_TRUE(peer->SendBinary(frame));
    const auto started = std::chrono::steady_clock::now();
    for (int waits = 0; waits < 8 && !bed.transport.HasReceivedFrames(); ++waits) {
        bed.transport.WaitForActivity(Ns(30s));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s) << "the frame ended the wait";
    const auto frames = bed.TakeFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].payload, frame);
}

}  // namespace
}  // namespace ZyrTest
