/*
 * Records events in a ScEventRing and reads them back by sequence number, to pin what is dropped,
 * what a cursor returns and how an event looks as JSON.
 */
#include "hub/runtime/ScEventRing.h"

#include <gtest/gtest.h>

#include <regex>

namespace ZyrSc {
namespace {

TEST(ScEventRingTest, KeepsTheNewestHundredAndReadsByCursor) {
    ScEventRing ring;
    EXPECT_TRUE(ring.After(0).empty());
    // One more than the ring holds: event 1 is pushed out, so the oldest left is sequence 2 with
    // address 10.0.0.2.
    for (int i = 1; i <= 101; ++i) {
        ring.Record("connected", "10.0.0." + std::to_string(i), "CN=dev", "CN=ca", "");
    }
    const std::vector<ScEvent> all = ring.After(0);
    ASSERT_EQ(all.size(), 100u);
    EXPECT_EQ(all.front().sequence, 2u);
    EXPECT_EQ(all.front().address, "10.0.0.2");
    EXPECT_EQ(all.back().sequence, 101u);
    EXPECT_TRUE(ring.After(101).empty());
    // The cursor is the last sequence already seen, so 99 yields 100 and 101.
    const std::vector<ScEvent> recent = ring.After(99);
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0].sequence, 100u);
    // A cursor older than the oldest event kept is no error: it yields everything still held.
    EXPECT_EQ(ring.After(1).size(), 100u);
}

TEST(ScEventRingTest, EventFieldsTimeAndJson) {
    ScEventRing ring;
    ring.Record("tls-refused", "192.0.2.7:50000", "CN=\"x\"", "CN=ca", "certificate expired");
    ring.Record("refused", "192.0.2.7:50001", "", "", "duplicate VMAC");
    const std::vector<ScEvent> events = ring.After(0);
    ASSERT_EQ(events.size(), 2u);
    // The time comes from the recording, so only its shape is checked and the value is reused in
    // the JSON below.
    EXPECT_TRUE(std::regex_match(events[0].time,
                                 std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z)")));
    EXPECT_EQ(events[1].sequence, events[0].sequence + 1);
    EXPECT_EQ(ScEventToJson(events[0]),
              R"({"sequence":1,"time":")" + events[0].time +
                  R"(","kind":"tls-refused","address":"192.0.2.7:50000","subject":"CN=\"x\"",)"
                  R"("issuer":"CN=ca","detail":"certificate expired"})");
}

}  // namespace
}  // namespace ZyrSc
