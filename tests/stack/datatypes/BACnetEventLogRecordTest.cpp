/*
 * Tests an event log entry at two levels: the datum, a choice between log status, notification and
 * time change, and the record that pairs a datum with a timestamp. Small builders supply valid
 * parts, and the hex constants give the matching wire form, so record vectors are joined from the
 * datum vectors. The datum's choice decides what is measured, encoded and rendered, even while
 * another arm still holds a value. The notification arm is held through a pointer, which is why
 * copying, lifetime and failed allocation get tests of their own.
 */
#include "stack/datatypes/BACnetEventLogDatum.h"
#include "stack/datatypes/BACnetEventLogRecord.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/FailNothrowAllocations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// The octets of Timestamp() inside context tag 0: A4 introduces the date 7B 0B 0E 02 (123, 11, 14,
// 2) and B4 the time 17 3B 3B 63 (23, 59, 59, 99). The two must be changed together, since the
// record test builds from one and compares with the other.
constexpr const char* kTimestamp = "0E A4 7B 0B 0E 02 B4 17 3B 3B 63 0F";
// A ConfirmedEventNotification's parameters in context tag 1: process 1,
// device 2, Analog Input 1, a sequence-number time stamp, class 1, priority
// 100, change-of-reliability, alarm, ack required, from normal to fault.
constexpr const char* kNotification =
    "1E 09 01 1C 02 00 00 02 2C 00 00 00 01 3E 19 05 3F 49 01 59 64 69 11 89 00 99 01 A9 00 B9 01 1F";

// The year is given as an offset from 1900, so 123 means 2023.
BACnetDateTime Timestamp() {
    return BACnetDateTime(BACnetPrimitiveDATE(123, 11, 14, 2), BACnetPrimitiveTIME(23, 59, 59, 99));
}

BACnetEventLogDatum TimeChange(float value) {
    BACnetEventLogDatum datum;
    datum.SetTimeChange(value);
    return datum;
}

BACnetEventLogDatum LogStatus(bool disabled) {
    const bool bits[] = {disabled, false, false};
    BACnetEventLogDatum datum;
    datum.SetLogStatus(BACnetLogStatus(bits, 3));
    return datum;
}

TEST(BACnetEventLogDatum, Codec) {
    // A bit string starts with its count of unused bits: three status flags leave 5 of 8 unused,
    // and the first flag is the top bit, hence 05 80.
    ExpectRoundTrip(LogStatus(true), "0A 05 80");
    ExpectRoundTrip(TimeChange(-1.0f), "2C BF 80 00 00");
    // Decoded as the request, without a log line.
    const auto notification = DecodedWhole<BACnetEventLogDatum>(kNotification);
    EXPECT_EQ(notification.GetChoice(), BACnetEventLogDatum::kNotification);
    ASSERT_NE(notification.GetNotification(), nullptr);
    EXPECT_EQ(notification.GetNotification()->GetDatatype(), BACnetStackDatatype::kConfirmedEventNotificationRequest);
    ExpectRoundTrip(notification, kNotification);
    for (const char* hex : {"0A 05 80", "2C BF 80 00 00", kNotification}) {
        ExpectEveryCutRefused<BACnetEventLogDatum>(FromHex(hex), BACnetObjectBase::kNoContextTag, kAnyKind);
    }
    // The chosen arm alone is measured: a time change is its real.
    EXPECT_EQ(TimeChange(1.0f).GetEncodedLength(), 5);

    // A choice needs the right tag class as well as the right number: 01 has number 0 but is
    // application-tagged. F8 announces a tag number in a following octet that is not there. 19 is
    // a primitive tag 1 where the notification needs an opening tag, and 2E 2F is the reverse
    // mistake for the real.
    ExpectDecodeRefusals<BACnetEventLogDatum>({
        {"", 0, "Invalid parameters"},
        {"0A 08 00", 10, "Failed to decode log-status"},  // eight unused bits
        {"01 00", 4, "Invalid BACnetEventLogDatum choice tag=[0]"},
        {"38", 4, "Invalid BACnetEventLogDatum choice tag=[3]"},
        {"F8", 0, "Failed to decode the choice tag"},
        {"19 01", 0, "Failed to decode notification"},
        // A notification without its required parameters after the event object.
        {"1E 09 01 1C 02 00 00 05 2C 00 00 00 02 1F", 0, "Failed to decode notification"},
        // An ACK_NOTIFICATION that carries ack required and from-state.
        {"1E 09 01 1C 02 00 00 02 2C 00 00 00 01 3E 19 05 3F 49 01 59 64 69 11 89 02 99 01 A9 00 B9 01 1F", 2,
         "Failed to decode notification"},
        {"2E 2F", 4, "Failed to decode time-change"},
    });
}

TEST(BACnetEventLogDatum, EncodeRefusals) {
    const BACnetEventLogDatum empty;
    const BACnetEventLogDatum timeChange = TimeChange(1.0f);
    const bool bits[] = {true};
    // The setter accepts a status that is marked invalid, but the datum then reports itself
    // invalid. Validity follows the chosen arm, so callers have to check IsValid and not just the
    // setter's result.
    BACnetLogStatus notValid(bits, 1);
    notValid.SetValid(false);
    BACnetEventLogDatum invalidStatus;
    EXPECT_TRUE(invalidStatus.SetLogStatus(notValid));
    EXPECT_FALSE(invalidStatus.IsValid());
    ExpectEncodeRefusals({
        {"no buffer", &timeChange, false, 5, {kAbort, 0, "Invalid parameters"}},
        {"no room", &timeChange, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"no choice", &empty, true, 5, {kAbort, 0, "Invalid BACnetEventLogDatum object"}},
        {"status not valid", &invalidStatus, true, 5, {kAbort, 0, "Invalid BACnetEventLogDatum object"}},
        {"cut short", &timeChange, true, 4, {kAbort, 4, "Failed to encode the BACnetEventLogDatum choice"}},
    });
}

TEST(BACnetEventLogDatum, EqualityAndCopies) {
    // With no choice made there is nothing to compare, so two empty datums are not equal. Code
    // that looks for changes can't treat two defaults as the same.
    const BACnetEventLogDatum none;
    const BACnetEventLogDatum alsoNone;
    EXPECT_FALSE(none.IsEqual(&alsoNone));
    const auto one = TimeChange(1.0f);
    const auto two = TimeChange(2.0f);
    EXPECT_FALSE(one.IsEqual(&two));
    EXPECT_FALSE(LogStatus(true).IsEqual(&one));
    const auto disabled = LogStatus(true);
    const auto enabled = LogStatus(false);
    EXPECT_FALSE(disabled.IsEqual(&enabled));

    // A copy holds a notification of its own.
    auto notification = std::make_unique<BACnetEventLogDatum>();
    CaptureStackLog([&] { DecodeValue(*notification, kNotification); });
    const BACnetEventLogDatum copy = *notification;
    ExpectSameAsOriginal(*notification, copy);
    EXPECT_NE(copy.GetNotification(), notification->GetNotification());
    // Destroys the original before the copy is encoded, so a copy that only shared the pointer
    // would not survive this step.
    notification.reset();
    EXPECT_EQ(EncodeValue(copy).hex, Hex(FromHex(kNotification)));
    {
        // The copy constructor has to allocate a notification. When that allocation fails, the
        // result is an invalid datum and not an exception. The braces end the failure mode before
        // the code below makes further copies.
        const FailNothrowAllocations failAll;
        const BACnetEventLogDatum failed = copy;
        EXPECT_FALSE(failed.IsValid());
    }

    // A setter leaves the other arms: the notification stays held.
    BACnetEventLogDatum changed = copy;
    ASSERT_TRUE(changed.SetTimeChange(3.0f));
    EXPECT_NE(changed.GetNotification(), nullptr);
    // The choice moved to the time change, so only 3.0 (40 40 00 00) is written although the
    // notification is still held.
    EXPECT_EQ(EncodeValue(changed).hex, "2C 40 40 00 00");

    const struct {
        BACnetEventLogDatum datum;
        const char* name;
    } cases[] = {{LogStatus(true), "LogStatus"}, {TimeChange(1.0f), "TimeChange"}, {copy, "Notification"}};
    for (const auto& c : cases) {
        RenderableElementList elements;
        EXPECT_TRUE(c.datum.GetElements(elements));
        ASSERT_EQ(elements.GetCount(), 1u);
        EXPECT_EQ(elements.GetElements()[0].name, c.name);
        EXPECT_EQ(elements.GetElements()[0].contextTag, RenderableElement::kNoContextTag);
    }
}

TEST(BACnetEventLogRecord, Codec) {
    BACnetEventLogRecord record;
    EXPECT_TRUE(record.SetTimestamp(Timestamp()));
    EXPECT_FALSE(record.IsValid());  // no datum yet
    // An empty datum is refused, and the record stays without one until the next call supplies a
    // valid datum.
    EXPECT_FALSE(record.SetLogDatum(BACnetEventLogDatum()));
    EXPECT_TRUE(record.SetLogDatum(TimeChange(1.0f)));
    EXPECT_TRUE(record.IsValid());
    const std::string hex = std::string(kTimestamp) + " 1E 2C 3F 80 00 00 1F";
    ExpectRoundTrip(record, hex);
    // The last 4 are the opening and closing tags around the two members. The timestamp content is
    // 10 octets and the datum 5, so the whole record is 19.
    EXPECT_EQ(record.GetEncodedLength(), Timestamp().GetEncodedLength() + 5 + 4);
    ExpectEveryCutRefused<BACnetEventLogRecord>(FromHex(hex), BACnetObjectBase::kNoContextTag, kAnyKind);
    const std::string notification = std::string(kTimestamp) + " 1E " + kNotification + " 1F";
    ExpectRoundTrip(DecodedWhole<BACnetEventLogRecord>(notification), notification);

    // The third row breaks inside the datum: tag 38 is no known choice, and the nested refusal
    // keeps its code 4.
    ExpectDecodeRefusals<BACnetEventLogRecord>({
        {"", 0, nullptr},
        {"1E 2C 3F 80 00 00 1F", 0, "timestamp"},
        {std::string(kTimestamp) + " 1E 38 1F", 4, "log-datum"},
    });

    // Forces the valid flag on a record that never got a datum. The encoder must still refuse it,
    // so it can't rely on the flag alone.
    BACnetEventLogRecord staleDatum;
    staleDatum.SetTimestamp(Timestamp());
    staleDatum.SetValid(true);
    // The record needs 19 octets. With 18 everything fits except the final 1F, so the failure is
    // reported for the closing tag.
    ExpectEncodeRefusals({
        {"no buffer", &record, false, 19, {kAbort, 0, nullptr}},
        {"no room", &record, true, 0, {kAbort, 4, nullptr}},
        {"datum not valid", &staleDatum, true, 19, {kAbort, 0, "Invalid BACnetEventLogRecord"}},
        {"cut short", &record, true, 18, {kAbort, 4, "Error encoding closing tag for context=1"}},
    });

    // Works on a copy, so the failed setter invalidates this one and leaves the original usable
    // for the comparisons below.
    BACnetEventLogRecord invalidTime = record;
    EXPECT_FALSE(invalidTime.SetTimestamp(BACnetDateTime()));
    EXPECT_FALSE(invalidTime.IsValid());
    BACnetEventLogRecord copy;
    copy = record;
    ExpectSameAsOriginal(record, copy);
    EXPECT_FALSE(record.IsEqual(&invalidTime));
    RenderableElementList elements;
    EXPECT_TRUE(record.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 2u);
    EXPECT_EQ(elements.GetElements()[0].name, "Timestamp");
    EXPECT_EQ(elements.GetElements()[1].contextTag, 1);
}

}  // namespace
}  // namespace ZyrBACnetStack
