/*
 * Records events into a ring and reads them back by sequence number, checking which events survive
 * once it is full, what a reader's cursor returns and how the clock's time is written.
 */
#include "hub/log/ScEventRing.h"

#include <gtest/gtest.h>

#include "platform/fake/FakeClock.h"

namespace ZyrSc {
namespace {

TEST(ScEventRingTest, KeepsTheNewestHundredAndReadsByCursor) {
    ZyrPlatform::FakeClock clock;
    ScEventRing ring(clock);
    EXPECT_TRUE(ring.After(0).empty());
    // Sequence numbers start at 1, so the 101st event pushes out number 1 and leaves 2 to 101.
    for (int i = 1; i <= 101; ++i) {
        ring.Record("connected", "10.0.0." + std::to_string(i), "CN=dev", "CN=ca", "");
    }
    const std::vector<ScEvent> all = ring.After(0);
    ASSERT_EQ(all.size(), 100u);
    EXPECT_EQ(all.front().sequence, 2u);
    EXPECT_EQ(all.front().address, "10.0.0.2");
    EXPECT_EQ(all.back().sequence, 101u);
    EXPECT_TRUE(ring.After(101).empty());
    const std::vector<ScEvent> recent = ring.After(99);
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0].sequence, 100u);
    // The cursor is the last sequence already seen: after 1 come 2 to 101, so this reader has
    // missed nothing.
    EXPECT_EQ(ring.After(1).size(), 100u);
}

TEST(ScEventRingTest, EventsCarryTheClocksUtcTime) {
    ZyrPlatform::FakeClock clock;
    ScEventRing ring(clock);
    ring.Record("tls-refused", "192.0.2.7:50000", "CN=\"x\"", "CN=ca", "certificate expired");
    // Fractions are cut off, not rounded: 999 ms later is still second 58, and one more
    // millisecond makes it 59.
    clock.Advance(std::chrono::milliseconds(999));
    ring.Record("refused", "192.0.2.7:50001", "", "", "duplicate VMAC");
    clock.Advance(std::chrono::milliseconds(1));
    ring.Record("refused", "192.0.2.7:50002", "", "", "duplicate VMAC");
    const std::vector<ScEvent> events = ring.After(0);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].time, "2026-01-31T23:59:58Z");
    EXPECT_EQ(events[1].time, "2026-01-31T23:59:58Z");  // the same second
    EXPECT_EQ(events[2].time, "2026-01-31T23:59:59Z");
    EXPECT_EQ(events[1].sequence, events[0].sequence + 1);
    EXPECT_EQ(events[0].kind, "tls-refused");
    EXPECT_EQ(events[0].subject, "CN=\"x\"");
    EXPECT_EQ(events[0].issuer, "CN=ca");
    EXPECT_EQ(events[0].detail, "certificate expired");
}

}  // namespace
}  // namespace ZyrSc
