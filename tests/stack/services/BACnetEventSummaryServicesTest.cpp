/*
 * Checks the wire form of the alarm acknowledgement and event information services against octet
 * strings written out by hand. A decoded value must report the expected members and, where it is
 * encoded again, give the same octets; input that is cut short or wrongly tagged must leave the
 * object not valid. The event summary is tested before the ACK because the ACK is a bracketed list
 * of such summaries followed by a flag, and both use the same summary octets. The last test asks
 * the two service factories for the concrete classes.
 */
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/parameters/BACnetAcknowledgeAlarmRequest.h"
#include "stack/parameters/BACnetConfirmedServiceACK.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"
#include "stack/parameters/BACnetEventSummary.h"
#include "stack/parameters/BACnetGetEventInformationACK.h"
#include "stack/parameters/BACnetGetEventInformationRequest.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

// The AcknowledgeAlarm request and the GetEventInformation request, event
// summary and ACK.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// Process 7 acknowledges FAULT of Analog Input 1 stamped 1970-01-01
// 00:16:40.00, source "op", at sequence number 5.
const std::string kAcknowledgement =
    "09 07 1C 00 00 00 01 29 01 3E 2E A4 46 01 01 04 B4 00 10 28 00 2F 3F 4B 00 6F 70 5E 19 05 5F";

// Analog Input 1 in FAULT, to-fault not acknowledged; its stamps an
// unspecified date-time, a time and a sequence number; notify type alarm,
// every transition enabled, priorities 3, 4 and 5.
const std::string kSummary =
    "0C 00 00 00 01 19 01 2A 05 A0 3E 2E A4 FF FF FF FF B4 FF FF FF FF 2F 0C 01 02 03 04 19 05 3F 49 00 5A 05 E0 "
    "6E 21 03 21 04 21 05 6F";

// The time stamp under tag 3 and the acknowledgment time under tag 5 are both choices, so the
// octets use a different arm for each: 2E opens a date-time, while 19 05 is sequence number 5.
TEST(BACnetAcknowledgeAlarmRequest, DecodesItsSixMembersAndRefusesEveryCut) {
    const auto request = DecodedWhole<BACnetAcknowledgeAlarmRequest>(kAcknowledgement);
    EXPECT_TRUE(request.IsValid());
    EXPECT_EQ(request.GetAcknowledgingProcessIdentifier(), 7u);
    EXPECT_EQ(request.GetEventObjectType(), BACnetObjectType::kAnalogInput);
    EXPECT_EQ(request.GetEventObjectInstance(), 1u);
    EXPECT_EQ(request.GetEventStateAcknowledged(), BACnetEventState::kFault);
    EXPECT_TRUE(request.GetTimeStamp().IsDatetime());
    // 4B 00 6F 70 is tag 4 with three octets: character set 0, then the two letters of the source.
    EXPECT_EQ(request.GetAcknowledgmentSource().GetValue(), "op");
    EXPECT_TRUE(request.GetTimeOfAcknowledgment().IsSequenceNumber());
    ExpectRoundTrip(request, kAcknowledgement);
    ExpectEveryCutRefused<BACnetAcknowledgeAlarmRequest>(FromHex(kAcknowledgement), BACnetObjectBase::kNoContextTag,
                                                         kAnyKind);
    ExpectDecodeRefusals<BACnetAcknowledgeAlarmRequest>({
        {"", BACnetRejectReasonCode::kOther, "Invalid parameters"},
        // The time stamp under tag 4 where tag 3 belongs.
        {"09 07 1C 00 00 00 01 29 01 4E 19 05 4F", BACnetRejectReasonCode::kOther, "Failed to decode timestamp"},
    });
    // A new request is not valid and encodes nothing.
    const BACnetAcknowledgeAlarmRequest empty;
    EXPECT_FALSE(empty.IsValid());
    // With kEnoughRoom the buffer cannot be the cause, so the abort has to come from the validity
    // check.
    ExpectEncodeRefused(empty, true, kEnoughRoom,
                        {kAbort, BACnetAbortReasonCode::kOther, "Invalid BACnetAcknowledgeAlarmRequest object"});
}

TEST(BACnetGetEventInformationRequest, TheOptionalLastReceivedObject) {
    // No octets: a complete request that encodes to none.
    BACnetGetEventInformationRequest first;
    // Zero octets read is a success here, so the octet count alone cannot tell an absent member
    // from a failed decode; IsValid has to be asked as well.
    CodecResult decoded = DecodeValue(first, "");
    EXPECT_EQ(decoded.octets, 0);
    EXPECT_TRUE(first.IsValid());
    EXPECT_FALSE(first.HasLastReceivedObjectIdentifier());
    // ... even where there is no room left, as at the end of its PDU.
    for (const std::uint16_t room : {kEnoughRoom, std::uint16_t{0}}) {
        // The event summary refuses a room of 0 outright; this request must not, since it has
        // nothing to write.
        const CodecResult encoded = EncodeValue(first, room);
        EXPECT_EQ(encoded.octets, 0);
        EXPECT_FALSE(encoded.error.IsSet());
    }

    BACnetGetEventInformationRequest next;
    ASSERT_TRUE(next.SetLastReceivedObjectIdentifier(BACnetObjectType::kAnalogInput, 7));
    ExpectRoundTrip(next, "0C 00 00 00 07");
    EXPECT_FALSE(next.IsEqual(&first));

    // Tag 0 that does not hold an object identifier.
    BACnetGetEventInformationRequest malformed;
    // 0C announces four octets and only two follow. The count is 0 again, as for the empty
    // request, but this time the object is not valid.
    CaptureStackLog([&] { decoded = DecodeValue(malformed, "0C 00 00"); });
    EXPECT_EQ(decoded.octets, 0);
    EXPECT_FALSE(malformed.IsValid());
}

TEST(BACnetEventSummary, EveryTimeStampArmRoundTrips) {
    BACnetEventSummary summary;
    // All 44 octets must be consumed; a smaller count would mean that a member at the end was left
    // unread.
    ASSERT_EQ(DecodeValue(summary, kSummary).octets, FromHex(kSummary).size());
    ASSERT_TRUE(summary.IsValid());
    EXPECT_EQ(summary.GetEventState(), BACnetEventState::kFault);
    // The bit string 05 A0 has five unused bits, which leaves 101: bits 0 and 2 are set and bit 1,
    // to-fault, is clear.
    EXPECT_FALSE(summary.GetAcknowledgedTransitions().GetBit(1));
    EXPECT_TRUE(summary.GetEventTimeStamp(1).IsTime());
    EXPECT_EQ(summary.GetEventPriority(2), 5u);
    EXPECT_EQ(EncodeValue(summary).hex, Hex(FromHex(kSummary)));
    EXPECT_EQ(summary.GetEncodedLength(), FromHex(kSummary).size());

    // Built from its values, the same summary.
    BACnetEventSummary::Values values;
    // No notify type is assigned, so the built summary keeps the one Values starts with and must
    // still compare equal to the decoded one.
    values.objectType = BACnetObjectType::kAnalogInput;
    values.objectInstance = 1;
    values.eventState = BACnetEventState::kFault;
    values.acknowledgedTransitions = {true, false, true};
    // These are pointers into summary, which therefore has to stay alive and unchanged until the
    // constructor has run.
    values.eventTimeStamps = {&summary.GetEventTimeStamp(0), &summary.GetEventTimeStamp(1),
                              &summary.GetEventTimeStamp(2)};
    values.eventEnable = {true, true, true};
    values.eventPriorities = {3, 4, 5};
    const BACnetEventSummary built(values);
    EXPECT_TRUE(built.IsEqual(&summary));
    // A stamp without an arm leaves the summary not valid.
    const BACnetTimeStamp none;
    // Index 2 is the to-normal stamp, as the logged text confirms; the order is to-offnormal,
    // to-fault, to-normal.
    values.eventTimeStamps[2] = &none;
    std::string log;
    log = CaptureStackLog([&] { EXPECT_FALSE(BACnetEventSummary(values).IsValid()); });
    ExpectLogged(log, "failed to set eventTimestamp for toNormal when creating BACnetEventSummary");
}

TEST(BACnetEventSummary, Refusals) {
    const Octets full = FromHex(kSummary);
    // Starts at 1 and stops before the full size, so the 43 proper prefixes that hold at least one
    // octet are tried.
    for (std::size_t cut = 1; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        BACnetEventSummary summary;
        CodecResult result;
        CaptureStackLog([&] {
            result = DecodeValue(summary, Octets(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut)));
        });
        // A refusal shows in three places at once: no octets consumed, an error recorded and an
        // object that is not valid.
        EXPECT_EQ(result.octets, 0);
        EXPECT_TRUE(result.error.IsSet());
        EXPECT_FALSE(summary.IsValid());
    }
    // The stamps' or the priorities' brackets missing.
    const std::string noStampBracket =
        "0C 00 00 00 01 19 01 2A 05 A0 2E A4 FF FF FF FF B4 FF FF FF FF 2F 0C 01 02 03 04 19 05 3F 49 00";
    const std::string noPriorityBracket =
        "0C 00 00 00 01 19 01 2A 05 A0 3E 2E A4 FF FF FF FF B4 FF FF FF FF 2F 0C 01 02 03 04 19 05 3F 49 00 5A 05 E0 "
        "21 03 21 04 21 05";
    // Without 3E the decoder meets 2E, which is also an opening tag but has number 2, so the tag
    // number must be compared and not just the kind of tag.
    ExpectDecodeRefusals<BACnetEventSummary>({
        {noStampBracket, BACnetRejectReasonCode::kInvalidTag, "Failed to decode openingTag for eventTimestamps"},
        {noPriorityBracket, BACnetRejectReasonCode::kInvalidTag, "Failed to decode openingTag for eventPriorities"},
    });
    const BACnetEventSummary empty;
    // Both rows encode the same invalid summary. With room 0 the reported cause is the buffer,
    // which shows that space is checked before validity.
    ExpectEncodeRefusals({
        {"a summary that is not valid",
         &empty,
         true,
         kEnoughRoom,
         {kAbort, BACnetAbortReasonCode::kOther, "Invalid BACnetEventSummary object"}},
        {"no room", &empty, true, 0, {kAbort, BACnetAbortReasonCode::kSegmentationNotSupported, "Out of buffer space"}},
    });
}

TEST(BACnetGetEventInformationACK, ListAndMoreEvents) {
    BACnetGetEventInformationACK empty;
    // A new ACK is already valid: 0E 0F is an empty list and 19 00 says that no more events
    // follow.
    ExpectRoundTrip(empty, "0E 0F 19 00");

    BACnetEventSummary summary;
    ASSERT_NE(DecodeValue(summary, kSummary).octets, 0);
    const auto ack = DecodedWhole<BACnetGetEventInformationACK>("0E " + kSummary + " " + kSummary + " 0F 19 01");
    ASSERT_EQ(ack.GetEventSummaryCount(), 2u);
    // Index 1 is the second summary, so the decoder must have found where the first one ends
    // without any separator between them.
    EXPECT_TRUE(ack.GetEventSummary(1)->IsEqual(&summary));
    EXPECT_TRUE(ack.GetMoreEvents());
    ExpectRoundTrip(ack, "0E " + kSummary + " " + kSummary + " 0F 19 01");
    EXPECT_FALSE(ack.IsEqual(&empty));
    std::string log = CaptureStackLog([&] { EXPECT_EQ(ack.GetEventSummary(2), nullptr); });
    ExpectLogged(log, "offset is out of range of the number of alarm summaries: offset=[2], size=[2]");

    // The list may be empty but not absent: 19 00 alone, a correct flag, is refused because its
    // brackets are missing.
    ExpectDecodeRefusals<BACnetGetEventInformationACK>({
        {"", BACnetRejectReasonCode::kOther, "Invalid parameters"},
        {"19 00", BACnetRejectReasonCode::kInvalidTag, "did not receive an opening tag for listOfEventSummaries"},
    });
    // The octets end before the list is closed.
    BACnetGetEventInformationACK cut;
    CodecResult result;
    // The failure is reported under moreEvents, the member after the list, and not under the list
    // itself.
    log = CaptureStackLog([&] { result = DecodeValue(cut, "0E " + kSummary); });
    EXPECT_EQ(result.octets, 0);
    EXPECT_FALSE(cut.IsValid());
    ExpectLogged(log, "Failed to decode moreEvents");
}

// The factories return base class pointers that the caller owns, hence the unique_ptr. A
// dynamic_cast of a pointer gives null both for another class and for a null result, so one check
// covers both. AcknowledgeAlarm is answered by a Simple ACK in BACnet, so only the other service
// has an ACK class to ask for.
TEST(BACnetGetEventInformationACK, TheFactoriesMakeTheAlarmServiceClasses) {
    const std::unique_ptr<BACnetConfirmedServiceRequest> acknowledge(
        BACnetConfirmedServiceRequest::BACnetConfirmedRequestFactory(BACnetConfirmedServiceChoice::kAcknowledgeAlarm));
    EXPECT_NE(dynamic_cast<BACnetAcknowledgeAlarmRequest*>(acknowledge.get()), nullptr);
    const std::unique_ptr<BACnetConfirmedServiceRequest> information(
        BACnetConfirmedServiceRequest::BACnetConfirmedRequestFactory(
            BACnetConfirmedServiceChoice::kGetEventInformation));
    EXPECT_NE(dynamic_cast<BACnetGetEventInformationRequest*>(information.get()), nullptr);
    const std::unique_ptr<BACnetConfirmedServiceACK> answer(BACnetConfirmedServiceACK::BACnetConfirmedServiceACKFactory(
        BACnetConfirmedServiceChoice::kGetEventInformation));
    EXPECT_NE(dynamic_cast<BACnetGetEventInformationACK*>(answer.get()), nullptr);
}

}  // namespace
}  // namespace ZyrBACnetStack
