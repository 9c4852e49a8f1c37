/*
 * Tests BACnetTimeStamp, a choice between a time, a sequence number and a date-time, in its
 * encoded form and through its constructors and setters. SequenceNumber() and Datetime() supply
 * stamps of two arms, and the four-number constructor supplies the time arm. The tests pin that a
 * stamp holds one arm at a time, that arms of different kinds never compare equal, and which
 * failed calls discard the earlier value. That last point depends on the overload: some setters
 * reset first, others check their arguments first.
 */
#include "stack/datatypes/BACnetTimeStamp.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// Goes through the setter because the setter is what selects the arm; the default-constructed
// stamp is not valid until then.
BACnetTimeStamp SequenceNumber(std::uint16_t value) {
    BACnetTimeStamp stamp;
    stamp.SetSequenceNumber(value);
    return stamp;
}

// 2023-11-14, a Tuesday, 23:59:59.99, as the date-time arm.
constexpr const char* kDatetimeArm = "2E A4 7B 0B 0E 02 B4 17 3B 3B 63 2F";

// The year is given as an offset from 1900, so 123 means 2023 and appears as 7B in the octets.
BACnetTimeStamp Datetime() {
    return BACnetTimeStamp(BACnetPrimitiveDATE(123, 11, 14, 2), BACnetPrimitiveTIME(23, 59, 59, 99));
}

TEST(BACnetTimeStamp, Codec) {
    ExpectRoundTrip(BACnetTimeStamp(13, 5, 9, 7), "0C 0D 05 09 07");
    // The sequence number uses as few octets as it needs: 0 takes one under tag octet 19, and
    // 65535 takes two under 1A.
    ExpectRoundTrip(SequenceNumber(0), "19 00");
    ExpectRoundTrip(SequenceNumber(65535), "1A FF FF");
    ExpectRoundTrip(Datetime(), kDatetimeArm);
    // An opening tag, five octets of date, five of time and a closing tag. An empty stamp counts
    // as zero octets.
    EXPECT_EQ(Datetime().GetEncodedLength(), 12);
    EXPECT_EQ(BACnetTimeStamp().GetEncodedLength(), 0);

    for (const char* hex : {"0C 0D 05 09 07", "1A FF FF", kDatetimeArm}) {
        ExpectEveryCutRefused<BACnetTimeStamp>(FromHex(hex), BACnetObjectBase::kNoContextTag);
    }

    BACnetTimeStamp decoded;
    ASSERT_EQ(DecodeValue(decoded, kDatetimeArm).octets, 12);
    EXPECT_TRUE(decoded.IsDatetime());
    EXPECT_FALSE(decoded.IsTime());
    EXPECT_EQ(decoded.GetDatetime().GetDate().GetDay(), 14);

    // Inside a constructed value, as in an event notification.
    BACnetTimeStamp wrapped;
    // Context tag 3 adds its own opening and closing tags, 3E and 3F, around the stamp. The arm
    // inside keeps its own tag, so 19 05 is still sequence number 5.
    EXPECT_EQ(DecodeValueWithContext(wrapped, "3E 19 05 3F", 3).octets, 4);
    EXPECT_EQ(wrapped.GetSequenceNumber(), 5u);
    EXPECT_EQ(EncodeValueWithContext(wrapped, 3).hex, "3E 19 05 3F");
}

TEST(BACnetTimeStamp, DecodeRefusals) {
    // 01 11 70 is 65536 + 4464 = 70000, which is readable as an Unsigned but too large for the
    // 16-bit sequence number. The date-time rows fail in different ways: a primitive tag where an
    // opening tag belongs, a date with no time after it, and a closing tag 3 that does not match
    // the opening tag 2.
    ExpectDecodeRefusals<BACnetTimeStamp>({
        {"", 0, "Error: Invalid parameters"},
        {"1B 01 11 70", 6, "Error: sequence-number=[70000] is outside 0..65535"},
        {"39 00", 4, "Error: Invalid BACnetTimeStamp CHOICE tag=[3]"},
        {"F8", 4, "Error: Failed to decode the tag"},
        {"0C 18 00 00 00", 6, "Error: Failed to decode the time timestamp"},  // hour 24
        {"09 05", 0, "Error: Failed to decode the time timestamp"},           // a time is four octets
        {"1E 21 05 1F", 4, "Error: Failed to decode the sequenceNumber timestamp"},
        {"2C 7B 0B 0E 02", 4, "Error: Failed to decode the datetime timestamp"},
        {"2E A4 7B 0B 0E 02 2F", 4, "Error: Failed to decode the datetime timestamp"},
        {"2E A4 7B 0B 0E 02 B4 17 3B 3B 63 3F", 4, "Error: Failed to decode the datetime timestamp"},
        {"21 05", 4, "Error: Failed to decode the datetime timestamp"},  // application tag 2 is no arm
    });
}

TEST(BACnetTimeStamp, EncodeRefusals) {
    const BACnetTimeStamp empty;
    const BACnetTimeStamp time(1, 2, 3, 4);
    const BACnetTimeStamp datetime = Datetime();
    // The time arm needs five octets and the date-time arm 12, so sizes 4 and 11 are each one
    // short. For the date-time, only the closing tag no longer fits.
    ExpectEncodeRefusals({
        {"no buffer", &time, false, 8, {kAbort, 0, "Invalid parameters"}},
        {"no room", &time, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &empty, true, 8, {kAbort, 0, "Invalid BACnetTimeStamp object"}},
        {"time cut short", &time, true, 4, {kAbort, 4, "Failed to encode BACnetTimeStamp time"}},
        {"date-time cut short", &datetime, true, 11, {kAbort, 4, "Failed to encode BACnetTimeStamp datetime"}},
    });
}

TEST(BACnetTimeStamp, ArmsOfDifferentKindsAreNeverEqual) {
    const BACnetTimeStamp midnight(0, 0, 0, 0);
    const BACnetTimeStamp sequenceZero = SequenceNumber(0);
    EXPECT_FALSE(midnight.IsEqual(&sequenceZero));
    EXPECT_FALSE(sequenceZero.IsEqual(&midnight));
    // One hundredth past midnight must not be mistaken for a number either.
    const BACnetTimeStamp tick(0, 0, 0, 1);
    EXPECT_FALSE(tick.IsEqual(&sequenceZero));

    const BACnetTimeStamp otherMidnight(0, 0, 0, 0);
    EXPECT_TRUE(midnight.IsEqual(&otherMidnight));
    const BACnetTimeStamp five = SequenceNumber(5);
    EXPECT_FALSE(sequenceZero.IsEqual(&five));
    EXPECT_FALSE(midnight.IsEqual(nullptr));
    // A bare time is another class, so it is unequal even though it holds the same moment.
    const BACnetPrimitiveTIME plainTime(0, 0, 0, 0);
    EXPECT_FALSE(midnight.IsEqual(&plainTime));
}

TEST(BACnetTimeStamp, Setters) {
    BACnetTimeStamp stamp = SequenceNumber(7);
    {
        StackLogCapture log;
        // The overload that takes four numbers clears the stamp before it checks them, so hour 24
        // also costs the sequence number 7 held before.
        EXPECT_FALSE(stamp.SetTime(24, 0, 0, 0));
        EXPECT_TRUE(log.Contains("Failed to set the time"));
    }
    EXPECT_FALSE(stamp.IsValid());  // the earlier value is gone

    // The setters that take a primitive refuse before they reset.
    stamp.SetSequenceNumber(7);
    {
        StackLogCapture log;
        EXPECT_FALSE(stamp.SetTime(BACnetPrimitiveTIME(24, 0, 0, 0)));
        // Month 15 makes the date invalid here, and 100 hundredths make the time invalid in the
        // next call. Both parts are checked before the stamp changes, so 7 must survive all three
        // refusals.
        EXPECT_FALSE(stamp.SetDatetime(BACnetPrimitiveDATE(123, 15, 1, 1), BACnetPrimitiveTIME(1, 2, 3, 4)));
        EXPECT_FALSE(stamp.SetDatetime(BACnetPrimitiveDATE(123, 1, 1, 1), BACnetPrimitiveTIME(1, 2, 3, 100)));
        EXPECT_TRUE(log.Contains("Time is not valid, cannot set"));
        EXPECT_TRUE(log.Contains("Date is not valid, cannot set Datetime"));
        EXPECT_TRUE(log.Contains("Time is not valid, cannot set Datetime"));
    }
    EXPECT_TRUE(stamp.IsSequenceNumber());
    EXPECT_EQ(stamp.GetSequenceNumber(), 7u);

    // 86400 seconds is one day after the epoch: 1970-01-02, a Friday, at midnight. The octets 46
    // 01 02 05 are year 70, month 1, day 2 and weekday 5.
    const BACnetTimeStamp fromTimeT(static_cast<std::time_t>(86400));
    ASSERT_TRUE(fromTimeT.IsDatetime());
    EXPECT_EQ(EncodeValue(fromTimeT).hex, "2E A4 46 01 02 05 B4 00 00 00 00 2F");

    BACnetTimeStamp local;
    // The second argument is an offset in minutes that is subtracted: 86400 - 300 * 60 = 68400
    // seconds, which is 19:00 on the day before.
    EXPECT_TRUE(local.SetDatetime(86400, 300));
    EXPECT_EQ(local.GetDatetime().GetTime().GetHour(), 19);
    {
        StackLogCapture log;
        // Subtracting the offset from 0 gives -18000, a time before the epoch, which is refused.
        EXPECT_FALSE(local.SetDatetime(0, 300));
        // A constructor has no result to return, so failure shows only in the log and in a stamp
        // that is not valid.
        const BACnetTimeStamp early(static_cast<std::time_t>(-5));
        EXPECT_FALSE(early.IsValid());
        EXPECT_TRUE(log.Contains("could not convert the time to a date and time"));
        EXPECT_TRUE(log.Contains("Failed to create timestamp using datetime timet"));
    }
}

TEST(BACnetTimeStamp, Copies) {
    for (const BACnetTimeStamp& source : {BACnetTimeStamp(1, 2, 3, 4), SequenceNumber(9), Datetime()}) {
        // The copy starts as a valid midnight, so the assignment has to replace an arm and not
        // just fill an empty stamp.
        BACnetTimeStamp copy(0, 0, 0, 0);
        copy = source;
        ExpectSameAsOriginal(source, copy);
        EXPECT_EQ(copy.GetChoice(), source.GetChoice());
    }
    BACnetTimeStamp target = SequenceNumber(9);
    StackLogCapture log;
    // Assigning an invalid stamp is logged but still clears the target, which loses sequence
    // number 9 and reads as 0.
    target = BACnetTimeStamp();
    EXPECT_TRUE(log.Contains("invalid rhs"));
    EXPECT_FALSE(target.IsValid());
    EXPECT_EQ(target.GetSequenceNumber(), 0u);
}

TEST(BACnetTimeStamp, Rendering) {
    const struct {
        BACnetTimeStamp stamp;
        const char* name;
    } cases[] = {{BACnetTimeStamp(1, 2, 3, 4), "Time"}, {SequenceNumber(1), "SequenceNumber"}, {Datetime(), "Datetime"}};
    for (const auto& c : cases) {
        RenderableElementList elements;
        EXPECT_TRUE(c.stamp.GetElements(elements));
        ASSERT_EQ(elements.GetCount(), 1u);
        EXPECT_EQ(elements.GetElements()[0].name, c.name);
        EXPECT_EQ(elements.GetElements()[0].contextTag, RenderableElement::kNoContextTag);
    }
    EXPECT_EQ(BACnetTimeStamp().GetName(), "TimeStamp");
}

}  // namespace
}  // namespace ZyrBACnetStack
