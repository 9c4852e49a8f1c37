/*
 * Checks the wire form of a COV notification multiple request from the inside out: one property
 * value, then an object's notification holding such values, then the confirmed and unconfirmed
 * requests holding those notifications. Expected octets nest the same way, so the value's hex
 * reappears inside the notification's and the notification's inside the request's; a change to one
 * constant has to be carried into the others. Round trips cover good input, while refusal cases
 * pair bad octets with the error and log text expected. Calls meant to fail run inside a log
 * capture, which also supplies the text to check.
 */
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/parameters/BACnetCOVNotificationMultipleService.h"
#include "stack/parameters/BACnetCovNotification.h"
#include "stack/parameters/BACnetCovValue.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// Present_Value 20.0 of Analog Input 1, for subscriber process 1 of device
// 100, 60 seconds left, no timestamp.
constexpr const char* kValue = "09 55 2E 44 41 A0 00 00 2F";
// 0C carries the object identifier in four octets, type in the top 10 bits and instance in the low
// 22, so 00 00 00 01 is type 0, instance 1. 1E and 1F open and close the list of values.
constexpr const char* kNotification = "0C 00 00 00 01 1E 09 55 2E 44 41 A0 00 00 2F 1F";
// Device 100 is 02 00 00 64: object type 8 shifted left by 22 bits, plus 0x64. 3C after 29 is the
// 60 seconds, and 4E to 4F encloses the notifications.
constexpr const char* kRequest = "09 01 1C 02 00 00 64 29 3C 4E 0C 00 00 00 01 1E 09 55 2E 44 41 A0 00 00 2F 1F 4F";

BACnetAbstractSyntaxType* Real(float value) {
    return new BACnetAbstractSyntaxType(new BACnetPrimitiveREAL(value));
}

// The values differ so that three of them cover the optional fields: 20.0 has none, 21.0 has array
// index 3, and 22.0 has a time of change.
BACnetCovNotification* Notification(std::uint32_t instance, int values) {
    auto* notification = new BACnetCovNotification(0, instance);
    for (int i = 0; i < values; ++i) {
        notification->InsertCovValueAndTakeControl(
            new BACnetCovValue(85, Real(20.0F + static_cast<float>(i)), i == 1, 3, i == 2, 3600, 0));
    }
    return notification;
}

TEST(BACnetCovValue, CodecTimeOfChangeAndRefusals) {
    const BACnetCovValue plain(85, Real(20.0F), false, 0, false, 0, 0);
    ExpectRoundTrip(plain, kValue);

    // 3600 s is 01:00:00.00 at UTC, midnight one hour west of it.
    const BACnetCovValue utc(85, Real(20.0F), true, 2, true, 3600, 0);
    EXPECT_EQ(utc.GetTimeOfChange().GetHour(), 1);
    ExpectRoundTrip(utc, "09 55 19 02 2E 44 41 A0 00 00 2F 3C 01 00 00 00");
    // The last argument is an offset in minutes that is subtracted: 3600 s less 60 min leaves hour
    // 0.
    const BACnetCovValue west(85, Real(20.0F), false, 0, true, 3600, 60);
    EXPECT_EQ(west.GetTimeOfChange().GetHour(), 0);

    // The second case goes from the property identifier straight to the time, skipping the
    // mandatory value; the third announces four octets of time but supplies two.
    ExpectDecodeRefusals<BACnetCovValue>({
        {"", 0, "Error: Invalid parameters"},
        {"09 55 3C 01 00 00 00", 0, "Error: Failed to decode propertyValue"},
        {"09 55 2E 44 41 A0 00 00 2F 3C 01 00", 0, "timeOfChange is present but malformed"},
    });
    BACnetCovValue decoded;
    // A decode that fails after reading the property identifier must leave the object without a
    // value.
    ExpectDecode(decoded, FromHex("09 55 3C 01 00 00 00"), 0, "Failed to decode propertyValue", 0);
    EXPECT_EQ(decoded.GetValue(), nullptr);

    BACnetCovValue empty;
    const std::string log = CaptureStackLog([&] {
        EXPECT_FALSE(empty.SetCovValue(85, nullptr, false, 0, false, 0, 0, 0, 0));
        EXPECT_EQ(empty.Clone(), nullptr);
    });
    ExpectLogged(log, "Invalid parameters - propertyValue is NULL");
    ExpectLogged(log, "Cannot clone a BACnetCovValue with no property value");
    EXPECT_FALSE(empty.IsValid());
}

TEST(BACnetCovNotification, ValidOnceItHoldsAValue) {
    std::unique_ptr<BACnetCovNotification> notification(new BACnetCovNotification(0, 1));
    EXPECT_FALSE(notification->IsValid());
    CaptureStackLog([&] { EXPECT_FALSE(notification->InsertCovValueAndTakeControl(new BACnetCovValue())); });
    EXPECT_FALSE(notification->IsValid());
    ASSERT_TRUE(notification->InsertCovValueAndTakeControl(new BACnetCovValue(85, Real(20.0F), false, 0, false, 0, 0)));
    ExpectRoundTrip(*notification, kNotification);
    // A decoded one is valid with an empty list too.
    BACnetCovNotification decoded;
    // Seven octets are consumed: five for the object identifier and one for each list tag.
    ExpectDecode(decoded, FromHex("0C 00 00 00 01 1E 1F"), 7, nullptr, kNoRecord);
    EXPECT_TRUE(decoded.IsValid());
}

TEST(BACnetCOVNotificationMultipleRequest, CodecAndClone) {
    BACnetConfirmedCOVNotificationMultipleRequest request({1, 100, 60, false, 0, 0});
    ASSERT_TRUE(request.IsValid());
    ASSERT_TRUE(request.GetBody().InsertCovNotificationAndTakeControl(Notification(1, 1)));
    EXPECT_EQ(request.GetServiceChoice(), 31u);
    ExpectRoundTrip(request, kRequest);
    // The closing 4F is the last octet, so even the longest cut leaves the list unclosed.
    ExpectEveryCutRefused<BACnetConfirmedCOVNotificationMultipleRequest>(FromHex(kRequest),
                                                                         BACnetObjectBase::kNoContextTag, kAnyKind);

    // Two notifications of three values each, with a timestamp, clone equal.
    BACnetUnconfirmedCOVNotificationMultipleRequest full({7, 100, 0, true, 86400, 0});
    ASSERT_TRUE(full.GetBody().InsertCovNotificationAndTakeControl(Notification(1, 3)));
    ASSERT_TRUE(full.GetBody().InsertCovNotificationAndTakeControl(Notification(2, 3)));
    EXPECT_EQ(full.GetServiceChoice(), 11u);
    EXPECT_TRUE(full.GetBody().HasTimestamp());
    const std::unique_ptr<BACnetObjectBase> clone(full.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsEqual(&full));
    const CodecResult encoded = EncodeValue(full);
    ASSERT_GT(encoded.octets, 0);
    BACnetUnconfirmedCOVNotificationMultipleRequest decoded;
    // No fixed hex exists for this larger request, so the encoder's own output is decoded, and its
    // full length must be consumed.
    ExpectDecode(decoded, FromHex(encoded.hex), encoded.octets, nullptr, kNoRecord);
    EXPECT_TRUE(decoded.IsEqual(&full));
    EXPECT_EQ(decoded.GetBody().GetNumberOfNotifications(), 2u);
    EXPECT_FALSE(decoded.IsEqual(&request));
}

TEST(BACnetCOVNotificationMultipleRequest, Refusals) {
    // In the timestamp case, 21 05 between 3E and 3F is an unsigned 5 where a date should start.
    // The last case ends before the mandatory list opens.
    ExpectDecodeRefusals<BACnetConfirmedCOVNotificationMultipleRequest>({
        {"", BACnetRejectReasonCode::kOther, "Invalid parameters"},
        // The initiating device is an analog input.
        {"09 01 1C 00 00 00 64 29 3C 4E 4F", BACnetRejectReasonCode::kParameterOutOfRange,
         "initiatingDeviceIdentifier is not a Device object, objectType=[analogInput]"},
        // A context tag 3 that holds no date-time.
        {"09 01 1C 02 00 00 64 29 3C 3E 21 05 3F 4E 4F", BACnetRejectReasonCode::kInvalidTag,
         "timestamp is present but malformed"},
        {"09 01 1C 02 00 00 64 29 3C", BACnetRejectReasonCode::kOther, "Failed to decode listOfCovNotifications"},
    });
    // Without tag 3 it decodes and encodes again without a timestamp.
    BACnetConfirmedCOVNotificationMultipleRequest plain;
    ExpectDecode(plain, FromHex("09 01 1C 02 00 00 64 29 3C 4E 4F"), 11, nullptr, kNoRecord);
    EXPECT_FALSE(plain.GetBody().HasTimestamp());
    EXPECT_EQ(EncodeValue(plain).hex, "09 01 1C 02 00 00 64 29 3C 4E 4F");

    // Device 4194304 does not exist: the request stays invalid and is not encoded.
    BACnetConfirmedCOVNotificationMultipleRequest wrong;
    // Instances have 22 bits, so 4194303 is the largest that fits. Construction happens inside the
    // capture because that is when the message is logged.
    const std::string log = CaptureStackLog([&] {
        wrong = BACnetConfirmedCOVNotificationMultipleRequest({1, 4194304, 60, false, 0, 0});
    });
    ExpectLogged(log, "Failed to set the initiating device identifier");
    EXPECT_FALSE(wrong.IsValid());
    CodecResult refused;
    CaptureStackLog([&] { refused = EncodeValue(wrong); });
    EXPECT_EQ(refused.octets, 0);
    // A refused encode yields zero octets and an abort record, unlike the reject reasons expected
    // from the failed decodes above.
    ExpectRecord(refused.error, BACnetStackErrorContainer::kAbort, BACnetAbortReasonCode::kOther);
}

}  // namespace
}  // namespace ZyrBACnetStack
