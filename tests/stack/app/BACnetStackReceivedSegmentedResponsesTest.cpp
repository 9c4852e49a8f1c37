/*
 * Feeds segments of a ComplexACK to the reassembly table and checks the code returned for each,
 * the details left in the outcome and the number of reassemblies still open. A segment 0 opens a
 * reassembly, later ones must follow in sequence, and completion, overflow, inconsistent options
 * or a timeout removes it. The fixture's clock is a plain number that tests move by hand, so no
 * test waits for real time.
 */
#include "stack/app/BACnetStackReceivedSegmentedResponses.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/parameters/BACnetConfirmedServiceACK.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using Responses = BACnetStackReceivedSegmentedResponses;
using ZyrTest::FromHex;
using ZyrTest::Octets;

// A reassembly is found by invoke id together with this key. The tests keep the invoke id at 7, so
// the name alone decides which reassembly a segment goes to. The length is cast to 8 bits, so a
// name must stay below 256 characters.
BACnetStackNetworkKey Peer(const std::string& name) {
    return BACnetStackNetworkKey(reinterpret_cast<const std::uint8_t*>(name.data()),
                                 static_cast<std::uint8_t>(name.size()), 2, 0, nullptr, 0);
}

// A ReadProperty-ACK of Device 1's Object_Name (a 4-character string),
// split at its fifth and ninth octet: three segments.
const Octets kAck = FromHex("0C 02 00 00 01 19 4D 3E 75 05 00 61 62 63 64 3F");
// Pieces of 5, 4 and 7 octets, 16 in all. The array is built from kAck and so has to be defined
// after it.
const Octets kSegments[] = {Octets(kAck.begin(), kAck.begin() + 5), Octets(kAck.begin() + 5, kAck.begin() + 9),
                            Octets(kAck.begin() + 9, kAck.end())};

// Invoke id 7 and service choice 12 are fixed, so segments for one peer belong to the same answer.
// The window is the server's proposal; the table may grant less.
std::unique_ptr<BACnetComplexACKPDU> Segment(std::uint8_t sequence, const Octets& octets, bool moreFollows,
                                             std::uint8_t window = 4) {
    auto segment = std::make_unique<BACnetComplexACKPDU>();
    EXPECT_TRUE(segment->SetComplexAckAsSegment(7, 12, octets.data(), static_cast<std::uint16_t>(octets.size()), true,
                                                moreFollows, sequence, window));
    return segment;
}

struct Reassembly : ::testing::Test {
    // Static so that the static Now can read it, which means that it outlives a test; SetUp
    // therefore puts it back to 100 before each one.
    static inline std::uint64_t now = 100;
    static std::uint64_t Now() { return now; }

    void SetUp() override {
        now = 100;
        callbacks.CallbackGetSystemTime = &Now;
    }
    // The codes of the segments (sequence number, octets, more follows) in turn.
    std::vector<std::uint32_t> Feed(const std::vector<std::pair<std::uint8_t, bool>>& sequence,
                                    const Octets& octets = Octets(3, 0x00)) {
        std::vector<std::uint32_t> codes;
        for (const auto& [number, more] : sequence) {
            const auto segment = Segment(number, octets, more);
            // Successive calls of Feed go on with the same reassembly, as peer and invoke id do
            // not change. The outcome is shared too: after Feed it tells about the last segment.
            codes.push_back(table.ProcessIncomingSegment(7, Peer("wss://a"), segment.get(), now, &callbacks, outcome));
        }
        return codes;
    }

    BACnetStackCallbackTable callbacks;
    Responses table;
    Responses::Outcome outcome;
};

TEST_F(Reassembly, SegmentsInOrderMakeTheAnswerWhole) {
    std::vector<std::uint32_t> codes;
    for (std::uint8_t i = 0; i < 3; ++i) {
        // A proposed window of 1 makes each segment a full window, so an acknowledgement is due
        // after every one. Only i = 2 says that nothing follows, which completes the answer.
        const auto segment = Segment(i, kSegments[i], i < 2, 1);
        codes.push_back(table.ProcessIncomingSegment(7, Peer("wss://a"), segment.get(), now, &callbacks, outcome));
        EXPECT_EQ(outcome.sequenceNumber, i);
        EXPECT_EQ(outcome.actualWindowSize, 1);
    }
    EXPECT_EQ(codes,
              (std::vector<std::uint32_t>{Responses::kJoinedAckDue, Responses::kJoinedAckDue, Responses::kComplete}));
    EXPECT_EQ(table.GetResponseCount(), 0u);
    ASSERT_NE(outcome.serviceAck, nullptr);
    EXPECT_EQ(outcome.serviceAck->GetServiceChoice(), 12u);
    EXPECT_EQ(Octets(outcome.octets.GetData(), outcome.octets.GetData() + outcome.octets.GetLength()), kAck);
}

// The client grants the smaller of the server's proposed window and its
// own limit and acknowledges the first segment, each full window and the
// last; a duplicate inside the window is dropped, one beyond it and a
// segment out of order are answered with a negative Segment-ACK naming the
// last segment joined, after which the window starts again from there.
TEST_F(Reassembly, WindowsDuplicatesAndSegmentsOutOfOrder) {
    // The segment timer in milliseconds, the most segments accepted (0 for no limit) and the
    // client's own window limit.
    table.SetOptions(20000, 0, 3);
    EXPECT_EQ(Feed({{0, true}}), std::vector<std::uint32_t>{Responses::kJoinedAckDue});
    EXPECT_EQ(outcome.actualWindowSize, 3) << "the server proposed 4";
    // Segment 0 was acknowledged alone, so the next window holds 1, 2 and 3. The repeated 1 does
    // not count towards it, and 3 fills it.
    EXPECT_EQ(Feed({{1, true}, {2, true}, {1, true}, {3, true}}),
              (std::vector<std::uint32_t>{Responses::kJoinedInWindow, Responses::kJoinedInWindow, Responses::kDuplicate,
                                          Responses::kJoinedAckDue}));
    EXPECT_EQ(outcome.sequenceNumber, 3);
    // 4 is due, so 5 would leave a gap. It is not joined, and the outcome still names 3.
    EXPECT_EQ(Feed({{5, true}}), std::vector<std::uint32_t>{Responses::kOutOfOrder});
    EXPECT_EQ(outcome.sequenceNumber, 3);
    EXPECT_EQ(Feed({{3, true}}), std::vector<std::uint32_t>{Responses::kOutOfOrder})
        << "the last one acknowledged, sent again: its acknowledgement was lost";
    // The new window is 4, 5 and 6. Segment 7 opens the next one but is the last, so it completes
    // the answer without waiting for a full window.
    EXPECT_EQ(Feed({{4, true}, {5, true}, {6, true}, {7, false}}),
              (std::vector<std::uint32_t>{Responses::kJoinedInWindow, Responses::kJoinedInWindow,
                                          Responses::kJoinedAckDue, Responses::kComplete}));
    EXPECT_EQ(table.GetResponseCount(), 0u);
}

TEST_F(Reassembly, RefusalsAndTheirCodes) {
    {
        ZyrTest::StackLogCapture log;
        // Only sequence number 0 can open a reassembly; a 3 with nothing open is refused and
        // leaves no entry behind.
        EXPECT_EQ(Feed({{3, true}}), std::vector<std::uint32_t>{Responses::kNoReassembly});
        EXPECT_TRUE(log.Contains("with no in-progress reassembly"));
        EXPECT_EQ(table.GetResponseCount(), 0u);
        BACnetComplexACKPDU whole;
        // An answer that is not segmented gets kNotHandled and is no matter for reassembly.
        ASSERT_TRUE(whole.SetComplexAckAsSegment(7, 12, kAck.data(), 16, false, false, 0, 1));
        EXPECT_EQ(table.ProcessIncomingSegment(7, Peer("wss://a"), &whole, now, &callbacks, outcome),
                  Responses::kNotHandled);
    }
    // Max_Segments_Accepted 16: the seventeenth segment overflows; 0 or 1 is no limit.
    for (const std::uint32_t maxSegments : {16u, 0u, 1u}) {
        SCOPED_TRACE(maxSegments);
        // The run without a limit leaves its reassembly open; without the reset, the next run's
        // segment 0 would meet it instead of opening a new one.
        table.Reset();
        table.SetOptions(5000, maxSegments, 1);
        std::vector<std::pair<std::uint8_t, bool>> sequence;
        // Numbers 0 to 16 are seventeen segments, one more than the limit of 16. With a window of
        // 1, each segment that is joined makes an acknowledgement due.
        for (std::uint8_t i = 0; i < 17; ++i) {
            sequence.emplace_back(i, true);
        }
        ZyrTest::StackLogCapture log;
        const std::vector<std::uint32_t> codes = Feed(sequence);
        EXPECT_EQ(codes.back(), maxSegments == 16 ? Responses::kOverflow : Responses::kJoinedAckDue);
        // An overflow also removes the reassembly, while without a limit it stays open for more.
        EXPECT_EQ(table.GetResponseCount(), maxSegments == 16 ? 0u : 1u);
    }
}

// 65000 octets of answer are taken, one more abandons the reassembly.
TEST_F(Reassembly, AnAnswerOfMoreThan65000OctetsOverflows) {
    for (const std::size_t total : {65000u, 65001u}) {
        SCOPED_TRACE(total);
        table.Reset();
        const Octets chunk(1000, 0x00);
        std::uint32_t code = 0;
        std::size_t joined = 0;
        // 65000 octets take 65 segments, numbers 0 to 64; 65001 adds number 65 with a single
        // octet. More is said to follow each time, so the last code tells of the size limit and
        // not of completion.
        for (std::uint8_t i = 0; joined < total; ++i) {
            const std::size_t size = std::min<std::size_t>(1000, total - joined);
            const Octets part(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(size));
            joined += size;
            const auto segment = Segment(i, part, true, 1);
            ZyrTest::StackLogCapture log;
            code = table.ProcessIncomingSegment(7, Peer("wss://a"), segment.get(), now, &callbacks, outcome);
        }
        EXPECT_EQ(code, total == 65000 ? Responses::kJoinedAckDue : Responses::kOverflow);
    }
}

TEST_F(Reassembly, At64ReassembliesANewOneIsRefused) {
    // The invoke id is the same for all, so the 64 entries differ by peer alone. The clock stands
    // still, so none of them runs out of time.
    for (int peer = 0; peer < 64; ++peer) {
        const auto first = Segment(0, Octets(3, 0), true);
        ASSERT_EQ(table.ProcessIncomingSegment(7, Peer(std::to_string(peer)), first.get(), now, &callbacks, outcome),
                  Responses::kJoinedAckDue);
    }
    const auto first = Segment(0, Octets(3, 0), true);
    ZyrTest::StackLogCapture log;
    EXPECT_EQ(table.ProcessIncomingSegment(7, Peer("65th"), first.get(), now, &callbacks, outcome),
              Responses::kNotHandled);
    EXPECT_TRUE(log.Contains("STACK_OPTION_MAX_RECEIVED_SEGMENTED_RESPONSES=[64]"));
}

TEST_F(Reassembly, MustUnderstandOptionsMustMatchTheFirstSegments) {
    const std::uint8_t data[] = {0x01};
    // Only options with the must-understand bit are compared between segments; the one below lacks
    // it and may come and go.
    const BACnetSCHeaderOption mustUnderstand(
        BACnetSCHeaderOption::kMustUnderstand | BACnetSCHeaderOption::kHeaderData | 31, data, 1);
    const BACnetSCHeaderOption optional(BACnetSCHeaderOption::kHeaderData | 30, data, 1);
    const auto first = Segment(0, Octets(3, 0), true);
    const auto second = Segment(1, Octets(3, 0), true);
    const auto third = Segment(2, Octets(3, 0), true);
    const BACnetSCHeaderOption firstOptions[] = {mustUnderstand};
    const BACnetSCHeaderOption alsoOptional[] = {optional, mustUnderstand};
    ASSERT_EQ(table.ProcessIncomingSegment(7, Peer("wss://a"), first.get(), now, &callbacks, outcome, firstOptions),
              Responses::kJoinedAckDue);
    EXPECT_EQ(table.ProcessIncomingSegment(7, Peer("wss://a"), second.get(), now, &callbacks, outcome, alsoOptional),
              Responses::kJoinedAckDue);
    ZyrTest::StackLogCapture log;
    // The third segment carries no options at all, so the must-understand one of the first is
    // missing. That abandons the whole reassembly, not just this segment.
    EXPECT_EQ(table.ProcessIncomingSegment(7, Peer("wss://a"), third.get(), now, &callbacks, outcome),
              Responses::kInconsistentAttributes);
    EXPECT_EQ(table.GetResponseCount(), 0u);
}

// With the segment timer at 20 s and no further segment, a reassembly is
// gone after 20 s, silently; one call frees every reassembly whose time ran
// out and keeps the others.
TEST_F(Reassembly, AReassemblyWhoseNextSegmentDoesNotComeIsFreed) {
    table.SetOptions(20000, 0, 1);
    // The assertion inside returns from the lambda only, not from the test.
    const auto start = [&](const std::string& peer) {
        const auto segment = Segment(0, Octets(3, 0), true);
        ASSERT_EQ(table.ProcessIncomingSegment(7, Peer(peer), segment.get(), now, &callbacks, outcome),
                  Responses::kJoinedAckDue);
    };
    start("wss://a");
    start("wss://b");
    // The clock counts seconds and the timer milliseconds: a and b, started at 100, run out at
    // 120, and c and d, started at 105, at 125.
    now = 105;
    start("wss://c");
    start("wss://d");
    now = 119;
    // The result tells whether anything was freed. At 119 only 19 seconds have passed, so all four
    // stay.
    EXPECT_FALSE(table.Loop(&callbacks));
    EXPECT_EQ(table.GetResponseCount(), 4u);
    // Exactly 20 seconds are enough to run out.
    now = 120;
    EXPECT_TRUE(table.Loop(&callbacks));
    EXPECT_EQ(table.GetResponseCount(), 2u);
    EXPECT_FALSE(table.RemoveResponse(7, Peer("wss://b")));
    // With a gone, its segment 1 is a segment without a reassembly and does not open a new one.
    EXPECT_EQ(Feed({{1, true}}), std::vector<std::uint32_t>{Responses::kNoReassembly});
    now = 125;
    EXPECT_TRUE(table.Loop(&callbacks));
    EXPECT_EQ(table.GetResponseCount(), 0u);
    EXPECT_FALSE(table.Loop(&callbacks));
}

}  // namespace
}  // namespace ZyrBACnetStack
