/*
 * Checks confirmed and unconfirmed event notification requests as they are decoded, encoded, set
 * by hand and filled from a notification record. Most requests are hex text joined from a fixed
 * head and a varying tail, so that a case shows just the parameters it is about. Both kinds share
 * one layout and one rule that ties optional parameters to the notify type. They differ when it is
 * broken: the confirmed decoder rejects, while the unconfirmed one consumes the request, logs and
 * leaves it not valid.
 */
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/parameters/BACnetEventNotificationRequests.h"
#include "stack/parameters/BACnetNotificationParametersChangeOfReliability.h"
#include "stack/parameters/BACnetStackEventNotificationParameters.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/RenderedElements.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <string>

// ConfirmedEventNotification and UnconfirmedEventNotification requests.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Confirmed = BACnetConfirmedEventNotificationRequest;
using Unconfirmed = BACnetUnconfirmedEventNotificationRequest;

// Process 1, device 100, Analog Input 1, 10:20:30.00, class 5, priority
// 100, out-of-range.
constexpr const char* kHead = "09 01 1C 02 00 00 64 2C 00 00 00 01 3E 0C 0A 14 1E 00 3F 49 05 59 64 69 05";
// "hi", alarm, ack required, from normal to fault.
constexpr const char* kAlarmTail = "7B 00 68 69 89 00 99 01 A9 00 B9 01";

// The head ends with the event type, so a tail begins with the message text or, without one, with
// the notify type.
std::string Request(const std::string& tail) {
    return std::string(kHead).append(" ").append(tail);
}

TEST(BACnetEventNotificationRequest, EveryEventValueArmRoundTrips) {
    // One encoding of each arm of the event values, by event type.
    const char* arms[] = {
        "0E 0A 04 C0 1A 04 00 0F",
        "1E 0E 19 01 0F 1A 04 80 1F",
        "2E 0E 1C 3F C0 00 00 0F 1A 04 00 2F",
        "3E 0E 91 01 0F 1A 04 00 2E 91 00 2F 3F",
        "4E 0C 42 48 00 00 1A 04 80 2C 42 20 00 00 3C 40 A0 00 00 4F",
        "5E 0C 42 C8 00 00 1A 04 80 2C 3F 80 00 00 3C 42 B4 00 00 5F",
        "8E 09 03 19 01 2A 04 80 39 09 8F",
        "9E 09 07 19 2A 2E 21 05 0E 0C 02 00 00 01 1C 00 00 00 01 29 55 4E 44 3F 80 00 00 4F 0F 2F 9F",
        "AE 0E 0C 05 00 00 01 19 83 0F 19 05 29 0A AF",
        "BE 09 64 1A 04 80 29 50 BF",
        "DE 09 05 1A 04 00 29 07 3E 19 05 3F 4E 1C 08 00 00 01 4F DF",
        "EE 0D 08 40 59 00 00 00 00 00 00 1A 04 80 2D 08 3F F0 00 00 00 00 00 00 3D 08 40 58 C0 00 00 00 00 00 EF",
        "FE 0F 09 F6 1A 04 80 29 02 39 FB FF 0F",
        "FE 10 09 64 1A 04 80 29 02 39 50 FF 10",
        "FE 11 0B 00 61 62 1A 04 80 2B 00 61 62 FF 11",
        "FE 12 0E 91 01 0F 1A 04 40 FF 12",
        "FE 13 09 07 1A 04 40 2E 09 55 2E 44 3F 80 00 00 2F 09 67 2E 91 07 2F 2F FF 13",
        "FE 15 0E 21 03 0F 1A 04 00 FF 15",
        "FE 16 09 02 1A 04 00 2E A4 7C 01 0F 01 B4 0A 1E 00 00 2F FF 16",
    };
    // CE and CF open and close context 12, which wraps the event values. The arm is chosen by its
    // own tag, while the event type in the head stays 5. From 15 on, a tag number no longer fits
    // the tag octet and follows it, as in FE 0F for 15 and FE 16 for 22.
    for (const char* arm : arms) {
        const std::string hex = Request(std::string(kAlarmTail) + " CE " + arm + " CF");
        const auto confirmed = DecodedWhole<Confirmed>(hex);
        EXPECT_TRUE(confirmed.IsEventValuesPresent()) << arm;
        ExpectRoundTrip(confirmed, hex);
        ExpectRoundTrip(DecodedWhole<Unconfirmed>(hex), hex);
    }
    const auto request = DecodedWhole<Confirmed>(Request(kAlarmTail));
    EXPECT_EQ(request.GetProcessIdentifier(), 1u);
    EXPECT_EQ(request.GetInitiatingDeviceInstance(), 100u);
    EXPECT_EQ(request.GetEventObjectType(), BACnetObjectType::kAnalogInput);
    EXPECT_EQ(request.GetPriority(), 100);
    EXPECT_EQ(request.GetMessageText(), "hi");
    EXPECT_EQ(request.GetFromState(), BACnetEventState::kNormal);
    EXPECT_EQ(request.GetToState(), BACnetEventState::kFault);
    EXPECT_FALSE(request.IsEventValuesPresent());
    // The event values are optional, so a request cut just before them would still be complete.
    // The cuts are therefore taken from a request without them, which ends in the required
    // to-state.
    ExpectEveryCutRefused<Confirmed>(FromHex(Request(kAlarmTail)), 0xFFFF);
}

TEST(BACnetEventNotificationRequest, DecodeRefusals) {
    // An acknowledgement that carries a from-state breaks the notify-type rule.
    const std::string ackWithFromState = Request("89 02 A9 00 B9 01");
    ExpectDecodeRejected<Confirmed>(ackWithFromState, BACnetRejectReasonCode::kInconsistentParameters,
                                    "carries parameters its Notify Type does not allow");
    // An unconfirmed request gets no reply, so there is no reject to send. All its octets are
    // still reported as consumed, and the caller has to ask IsValid before using the values.
    Unconfirmed unconfirmed;
    StackLogCapture log;
    EXPECT_EQ(DecodeValue(unconfirmed, ackWithFromState).octets, FromHex(ackWithFromState).size());
    EXPECT_TRUE(log.Contains("Non-conformant unconfirmed event notification"));
    EXPECT_FALSE(unconfirmed.IsValid());

    // An alarm needs neither ack required nor a from-state.
    EXPECT_TRUE(DecodedWhole<Confirmed>(Request("89 00 B9 01")).AreAllParametersValid());

    // Priority lies inside kHead, so the first case spells out a head of its own, where 5A 01 00
    // gives 256 in two octets. The second shows that malformed event values refuse the request
    // rather than count as absent.
    ExpectDecodeRefusals<Confirmed>({
        {"09 01 1C 02 00 00 64 2C 00 00 00 01 3E 0C 0A 14 1E 00 3F 49 05 5A 01 00 69 05 89 00 B9 01",
         BACnetRejectReasonCode::kParameterOutOfRange, "Priority [256] is outside the Unsigned8 range 0-255"},
        {Request("89 00 B9 01 CE 0E FF CF"), BACnetRejectReasonCode::kInvalidTag,
         "Failed to decode optional eventValues (present but malformed)"},
    });

    // Octets after the event values are not part of the request.
    const std::string withValues = Request("89 00 B9 01 CE 1E 0E 19 01 0F 1A 04 80 1F CF");
    Confirmed trailing;
    EXPECT_EQ(DecodeValue(trailing, withValues + " 09 07").octets, FromHex(withValues).size());
}

TEST(BACnetEventNotificationRequest, SettersAndTheNotifyTypeRule) {
    Confirmed request;
    // A null pointer with length 0 sets a text that is present but empty, which differs from an
    // absent one.
    EXPECT_TRUE(request.SetMessageText(nullptr, 0, 0));
    EXPECT_TRUE(request.IsMessageTextPresent());
    EXPECT_EQ(request.GetMessageText(), "");
    StackLogCapture log;
    EXPECT_FALSE(request.SetMessageText(nullptr, 5, 0));
    EXPECT_TRUE(log.Contains("messageText is NULL but messageTextLength is nonzero"));

    // An acknowledgement with ack required is set, but not valid.
    const BACnetTimeStamp stamp(10, 20, 30, 0);
    // A flag for its presence comes before each optional parameter. Text, from-state and event
    // values are absent here, and ack required is present, which an acknowledgement must not
    // carry. The setter returns true all the same, so the broken rule shows up in IsValid and when
    // encoding.
    ASSERT_TRUE(request.SetRequest(1u, 100u, std::uint16_t{0}, 1u, stamp, 5u, std::uint8_t{100}, std::uint16_t{5},
                                   std::uint8_t{BACnetNotifyType::kAckNotification},
                                   std::uint16_t{BACnetEventState::kFault}, false, nullptr, 0u, std::uint8_t{0}, true,
                                   true, false, std::uint16_t{0}, false, nullptr));
    EXPECT_FALSE(request.IsValid());
    ExpectEncodeRefused(
        request, true, kEnoughRoom,
        {kAbort, BACnetAbortReasonCode::kOther, "Invalid BACnetConfirmedEventNotificationRequest object"});
}

TEST(BACnetEventNotificationRequest, FilledFromANotificationRecord) {
    BACnetStackEventNotificationParameters record;
    record.Set(BACnetObjectType::kAnalogInput, 1, 1'704'067'200, 5, BACnetEventType::kChangeOfReliability,
               BACnetNotifyType::kAckNotification, BACnetEventState::kFault, "", 0, 0);
    Unconfirmed ack;
    // Ack required is passed as true, yet it is dropped because the record is an acknowledgement.
    // The empty text and the from-state are left out too.
    ASSERT_TRUE(ack.SetEventNotificationRequest(7, 100, 50, true, &record));
    EXPECT_FALSE(ack.IsAckRequiredPresent());
    EXPECT_FALSE(ack.IsMessageTextPresent());
    EXPECT_FALSE(ack.IsFromStatePresent());
    EXPECT_TRUE(ack.AreAllParametersValid());

    record.SetNotifyType(BACnetNotifyType::kAlarm);
    record.SetMessageText("over range", 0);
    record.SetFromState(BACnetEventState::kNormal);
    // The record takes over the new object, so it is not deleted here. The record must still hold
    // it after the request is filled, for the comparison of event values below.
    record.SetEventValuesAndTakeControl(
        new BACnetNotificationParametersChangeOfReliability(BACnetReliability::kOverRange, false, true, false, false));
    Confirmed alarm;
    ASSERT_TRUE(alarm.SetEventNotificationRequest(7, 100, 50, true, &record));
    // Validity is a stored mark that encoding depends on, so it is set from the parameter check
    // before EncodeValue.
    alarm.MarkValid(alarm.AreAllParametersValid());
    EXPECT_TRUE(alarm.IsValid());
    EXPECT_TRUE(alarm.GetAckRequired());
    EXPECT_EQ(alarm.GetMessageText(), "over range");
    EXPECT_EQ(alarm.GetFromState(), BACnetEventState::kNormal);
    ASSERT_TRUE(alarm.IsEventValuesPresent());
    EXPECT_TRUE(alarm.GetEventValues().GetArm()->IsEqual(record.GetEventValues()));
    const CodecResult encoded = EncodeValue(alarm);
    // The encoder's own output serves as the expected text, so a failed encoding must end the test
    // before the round trip.
    ASSERT_GT(encoded.octets, 0);
    ExpectRoundTrip(alarm, encoded.hex);
}

}  // namespace
}  // namespace ZyrBACnetStack
