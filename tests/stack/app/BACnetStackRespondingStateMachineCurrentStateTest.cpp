/*
 * Exercises the record that a responding state machine keeps for one transaction. On the receiving
 * side it joins request segments into one request and compares later segments with the first; on
 * the sending side it stores response segments until they are acknowledged. Sequence numbers are 8
 * bits wide, so the window checks are tried across the step from 255 to 0. The last test follows
 * state changes through to the owner's observer.
 */
#include "stack/app/BACnetStackRespondingStateMachineCurrentState.h"

#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/app/BACnetRespondingStateMachine.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/network/BACnetPacket.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using Record = BACnetStackRespondingStateMachineCurrentState;
using ZyrTest::FromHex;
using ZyrTest::Octets;
using ZyrTest::StackLogCapture;

// A segment of a ReadProperty request with invoke id 7 carrying `octets`.
std::unique_ptr<BACnetConfirmedRequestPDU> Segment(
    const Octets& octets, std::uint8_t sequence, bool moreFollows,
    std::uint8_t serviceChoice = BACnetConfirmedServiceChoice::kReadProperty, std::uint8_t invokeId = 7) {
    // The defaults give segments of one and the same request; a test passes another service or
    // invoke id to make one that does not belong.
    auto segment = std::make_unique<BACnetConfirmedRequestPDU>();
    EXPECT_TRUE(segment->SetConfirmedRequestAsSegment(invokeId, 7, 5, true, serviceChoice, octets.data(),
                                                      static_cast<std::uint16_t>(octets.size()), moreFollows, sequence,
                                                      1));
    return segment;
}

std::unique_ptr<BACnetPacket> SegmentPacket() {
    auto packet = std::make_unique<BACnetPacket>();
    // The packet becomes the owner of the segment, hence the release.
    packet->InsertAPDUAndTakeOwnership(Segment(FromHex("00"), 0, true).release());
    return packet;
}

TEST(BACnetStackRespondingStateMachineCurrentState, JoinsSegmentsUpToTheLimit) {
    Record record;
    const Octets block(1000, 0);
    // 65 blocks of 1000 octets reach exactly 65000, which is still accepted; the single octet
    // after them is refused.
    for (int i = 0; i < 65; ++i) {
        ASSERT_TRUE(record.AppendReceivedSegmentBytes(Segment(block, static_cast<std::uint8_t>(i), true).get()));
    }
    StackLogCapture log;
    EXPECT_FALSE(record.AppendReceivedSegmentBytes(Segment(FromHex("00"), 65, true).get()));
    EXPECT_TRUE(log.Contains("would exceed STACK_OPTION_MAX_RECEIVED_SEGMENTED_REQUEST_SIZE=[65000] bytes"));
    EXPECT_FALSE(record.AppendReceivedSegmentBytes(nullptr));
}

TEST(BACnetStackRespondingStateMachineCurrentState, ReassemblesWithTheHeaderOfTheLastSegment) {
    Record record;
    // The temporary segment is destroyed at the end of this statement, so its octets must be in
    // the record by then.
    ASSERT_TRUE(record.AppendReceivedSegmentBytes(Segment(FromHex("0C 02 00"), 0, true).get()));
    ASSERT_TRUE(record.AppendReceivedSegmentBytes(Segment(FromHex(""), 1, true).get()));
    auto last = Segment(FromHex("00 01 19 4D"), 2, false);
    // Only the last segment gets this value, the others keep 7. Finding 2 in the result shows
    // whose header was used.
    ASSERT_TRUE(last->SetMaxSegmentsAccepted(2));
    ASSERT_TRUE(record.AppendReceivedSegmentBytes(last.get()));
    // The caller owns the request it takes, so it goes straight into a unique_ptr.
    const std::unique_ptr<BACnetConfirmedRequestPDU> request(record.TakeAssembledReceivedRequestPDU());
    ASSERT_NE(request, nullptr);
    EXPECT_FALSE(request->IsSegmentedMessage());
    EXPECT_EQ(request->GetInvokeId(), 7);
    EXPECT_EQ(request->GetMaxSegmentsAccepted(), 2u);
    EXPECT_NE(request->GetServiceRequestForChoice(BACnetConfirmedServiceChoice::kReadProperty), nullptr);
    // Four header octets and the seven joined ones make 11. The first, 02, has neither the
    // segmented nor the more-follows bit; the 2 in 25 is the value set on the last segment; 07 is
    // the invoke id and 0C the service.
    std::uint8_t encoded[16];
    EXPECT_EQ(ZyrTest::Hex(encoded, request->Encode(encoded, sizeof encoded, nullptr)),
              "02 25 07 0C 0C 02 00 00 01 19 4D");
}

TEST(BACnetStackRespondingStateMachineCurrentState, ResponseSegments) {
    Record record;
    // Five segments, 3 to 7, with deadlines 53 to 57. The record has one deadline, and the latest
    // insertion sets it.
    for (std::uint32_t sequence = 3; sequence <= 7; ++sequence) {
        ASSERT_TRUE(record.InsertSegmentAndTakeControl(sequence, SegmentPacket().release(), 50 + sequence));
    }
    EXPECT_EQ(record.GetSegmentDeadline(), 57u);
    {
        // A number already stored: refused, and the packet given is deleted.
        StackLogCapture log;
        EXPECT_FALSE(record.InsertSegmentAndTakeControl(5, SegmentPacket().release(), 0));
        EXPECT_TRUE(log.Contains("Duplicate sequenceNumber=[5] - a segment is already tracked for it"));
        // This packet is a local object and must not be deleted, so the test relies on this
        // refusal leaving it with the caller, unlike the duplicate above.
        BACnetPacket invalid;
        EXPECT_FALSE(record.InsertSegmentAndTakeControl(8, &invalid, 0));
    }
    record.SetSegmentationState(480, 10, 0, 3, 1, 4, 0);
    // Acknowledging 5 also covers the ones before it: 3, 4 and 5 are freed, which makes three
    // acknowledged and 10 - 3 = 7 remaining. Segment 6 stays stored.
    record.FreeAcknowledgedSegments(5);
    EXPECT_EQ(record.GetAcknowledgedSegments(), 3);
    EXPECT_EQ(record.GetRemainingSegments(), 7);
    EXPECT_EQ(record.GetSegment(5), nullptr);
    EXPECT_NE(record.GetSegment(6), nullptr);

    // A number is inside when its distance from initial, modulo 256, is less than the window. From
    // 254 to 1 is 3 steps: inside a window of 4, outside one of 3. 253 lies 255 steps ahead, so it
    // is outside.
    struct Window {
        std::uint8_t sequence;
        std::uint8_t initial;
        std::uint8_t window;
        bool inside;
    } windows[] = {{1, 254, 4, true}, {1, 254, 3, false}, {254, 254, 1, true}, {253, 254, 4, false}};
    for (const Window& w : windows) {
        record.SetSegmentationState(480, 10, 0, w.initial, 1, w.window, 0);
        EXPECT_EQ(record.InResponseWindow(w.sequence), w.inside) << int{w.sequence} << " " << int{w.initial};
    }
}

TEST(BACnetStackRespondingStateMachineCurrentState, DuplicatesInTheRequestWindow) {
    // The rows fit one rule: a duplicate lies 1 to (last - initial) steps after initial, modulo
    // 256. From 248 to last = 2 is 10 steps, so 2 is a duplicate and 3, at 11 steps, is not. When
    // initial equals last the range is empty, and not even 7 itself counts.
    struct Case {
        std::uint8_t sequence;
        std::uint8_t initial;
        std::uint8_t last;
        bool duplicate;
    } cases[] = {{250, 248, 2, true}, {2, 248, 2, true}, {3, 248, 2, false}, {247, 248, 2, false},
                 {1, 0, 2, true},     {0, 7, 7, false},  {7, 7, 7, false},   {255, 7, 7, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Record::IsDuplicateInWindow(c.sequence, c.initial, c.last), c.duplicate)
            << int{c.sequence} << " " << int{c.initial} << " " << int{c.last};
    }
}

TEST(BACnetStackRespondingStateMachineCurrentState, LaterSegmentsMatchTheFirst) {
    using Option = BACnetSCHeaderOption;
    const Octets one = FromHex("01");
    const Octets two = FromHex("02");
    // a and b differ in their data alone, so a comparison that ignored the data would take one for
    // the other.
    const Option a(Option::kMustUnderstand | Option::kHeaderData | 0x1F, one.data(), 1);
    const Option b(Option::kMustUnderstand | Option::kHeaderData | 0x1F, two.data(), 1);
    const Option c(Option::kMustUnderstand | 0x1E, nullptr, 0);
    const Option loose(Option::kHeaderData | 0x1D, one.data(), 1);
    const std::vector<Option> first = {a, c, b};
    Record record;
    // This segment sets the service and invoke id that later ones are held against; its options
    // are handed over separately.
    ASSERT_TRUE(record.AppendReceivedSegmentBytes(Segment(one, 0, true).get()));
    record.SetDataAttributes(first);

    struct Case {
        const char* what;
        std::unique_ptr<BACnetConfirmedRequestPDU> segment;
        std::vector<Option> options;
        bool matches;
    };
    // In {a, a, c} the number of options is right and each one occurs in the first segment, yet b
    // is missing. The options therefore have to be paired off one to one, in whatever order they
    // come.
    Case cases[] = {
        {"the same options in another order", Segment(one, 1, true), {b, a, c}, true},
        {"options without the must-understand bit do not count", Segment(one, 1, true), {loose, c, b, a, loose}, true},
        {"one must-understand option more", Segment(one, 1, true), {a, b, c, c}, false},
        {"one must-understand option less", Segment(one, 1, true), {a, b}, false},
        {"another option's data", Segment(one, 1, true), {a, a, c}, false},
        {"another service", Segment(one, 1, true, BACnetConfirmedServiceChoice::kWriteProperty), first, false},
        {"another invoke id", Segment(one, 1, true, BACnetConfirmedServiceChoice::kReadProperty, 8), first, false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(record.MatchesFirstSegment(test.segment.get(), test.options), test.matches) << test.what;
    }
    EXPECT_FALSE(record.MatchesFirstSegment(nullptr, first));
    // Without options on either side they match.
    record.SetDataAttributes({});
    EXPECT_TRUE(record.MatchesFirstSegment(Segment(one, 1, true).get(), {}));
}

TEST(BACnetStackRespondingStateMachineCurrentState, StateChangesAreToldToTheOwner) {
    // Declared before the record, so that it is still there when the record is destroyed.
    BACnetRespondingStateMachine owner;
    std::vector<std::uint8_t> told;
    owner.SetStateChangeObserver(
        [&told](std::uint8_t, std::uint32_t, std::uint8_t, std::uint8_t to) { told.push_back(to); });
    Record record;
    record.SetOwner(&owner);
    record.Reset();  // in Idle: nothing to tell
    {
        StackLogCapture log;
        // A refused state leaves the record in Idle and is not told to the owner.
        EXPECT_FALSE(record.SetCurrentState(4));
        EXPECT_TRUE(log.Contains("Invalid responding state=[4]"));
    }
    EXPECT_EQ(record.GetCurrentState(), Record::kIdle);
    EXPECT_TRUE(record.SetCurrentState(Record::kAwaitResponse));
    // Setting the state it already has succeeds but is no change, so the observer hears of it
    // once.
    EXPECT_TRUE(record.SetCurrentState(Record::kAwaitResponse));
    record.InsertIncomingPacketAndTakeOwnership(SegmentPacket().release());
    record.SetInvokeId(9);
    // Leaving AwaitResponse through Reset is told as a change to Idle; it also drops the request
    // packet and the invoke id.
    record.Reset();
    EXPECT_EQ(told, (std::vector<std::uint8_t>{Record::kAwaitResponse, Record::kIdle}));
    EXPECT_EQ(record.GetRequestPacket(), nullptr);
    EXPECT_FALSE(record.HasInvokeId());
}

}  // namespace
}  // namespace ZyrBACnetStack
