/*
 * Checks the log record: a timestamp, a log datum and optional status flags, written under the
 * context tags 0, 1 and 2. The expected octets are fixed at the top, and records are built both
 * from them and through the constructor, so the two ways can be compared. Absent flags are passed
 * as a null pointer and must stay distinct from flags that are present but empty. The refusal
 * tests show which part is checked when the record is built and which only when it is encoded.
 */
#include "stack/datatypes/BACnetLogRecord.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// 2023-11-14 23:59:59.99, enumerated 5, status flags all clear.
constexpr const char* kRecord = "0E A4 7B 0B 0E 02 B4 17 3B 3B 63 0F 1E 39 05 1F 2A 04 00";
constexpr const char* kRecordWithoutFlags = "0E A4 7B 0B 0E 02 B4 17 3B 3B 63 0F 1E 39 05 1F";

BACnetDateTime Timestamp() {
    // The year counts from 1900, so 123 is 2023 (7B in the octets above), and the final 2 is the
    // weekday, Tuesday.
    return BACnetDateTime(BACnetPrimitiveDATE(123, 11, 14, 2), BACnetPrimitiveTIME(23, 59, 59, 99));
}

TEST(BACnetLogRecord, Codec) {
    // The array is a temporary that ends with this statement, so the bit string has to hold its
    // own copy of the four bits.
    const BACnetPrimitiveBitSTRING flags(std::array<bool, 4>{}.data(), 4);
    const BACnetLogRecord record(Timestamp(), DecodedWhole<BACnetLogDatum>("39 05"), &flags);
    ExpectRoundTrip(record, kRecord);
    const BACnetLogRecord withoutFlags(Timestamp(), DecodedWhole<BACnetLogDatum>("39 05"), nullptr);
    ExpectRoundTrip(withoutFlags, kRecordWithoutFlags);
    EXPECT_FALSE(DecodedWhole<BACnetLogRecord>(kRecordWithoutFlags).GetStatusFlags().IsValid());
    // (Cut after the datum, the full record is one without flags.)
    ExpectEveryCutRefused<BACnetLogRecord>(FromHex(kRecordWithoutFlags), BACnetObjectBase::kNoContextTag, kAnyKind);
    // Absent flags and an empty bit string of flags are written apart, and differ.
    const auto emptyFlags = DecodedWhole<BACnetLogRecord>("0E A4 7B 0B 0E 02 B4 17 3B 3B 63 0F 1E 39 05 1F 29 00");
    const auto noFlags = DecodedWhole<BACnetLogRecord>(kRecordWithoutFlags);
    // Asked from both sides, because a comparison that looks at the flags of just one record could
    // still be right in one direction.
    EXPECT_FALSE(emptyFlags.IsEqual(&noFlags));
    EXPECT_FALSE(noFlags.IsEqual(&emptyFlags));
    EXPECT_TRUE(record.IsEqual(&record));

    // The braced list holds copies of the two records, so this loop runs the copy constructor as
    // well as the assignment.
    for (const BACnetLogRecord& source : {record, withoutFlags}) {
        BACnetLogRecord copy;
        copy = source;
        ExpectSameAsOriginal(source, copy);
    }
}

TEST(BACnetLogRecord, Refusals) {
    // A datum without its opening tag 1E gives code 0, while one that is framed but bad inside
    // gives 4. The flags in the last case announce two octets and bring one.
    ExpectDecodeRefusals<BACnetLogRecord>({
        {"", 0, "Invalid parameters"},
        {"1E 39 05 1F", 0, "Failed to decode the timestamp"},
        {"0E A4 7B 0B 0E 02 B4 17 3B 3B 63 0F 39 05", 0, "Failed to decode the logDatum"},
        {"0E A4 7B 0B 0E 02 B4 17 3B 3B 63 0F 1E 21 01 1F", 4, "Failed to decode the logDatum"},
        {"0E A4 7B 0B 0E 02 B4 17 3B 3B 63 0F 1E 39 05 1F 2A 04", 0, "malformed optional statusFlags"},
    });

    // A record is valid with a datum that is not, but does not encode.
    const BACnetLogRecord invalidDatum(Timestamp(), BACnetLogDatum(), nullptr);
    EXPECT_TRUE(invalidDatum.IsValid());
    const BACnetLogRecord empty;
    const BACnetLogRecord record(Timestamp(), DecodedWhole<BACnetLogDatum>("39 05"), nullptr);
    // The record without flags takes 16 octets: 12 for the timestamp and 4 for the framed datum. A
    // datum that is not valid and one that lacks room share their text and differ only in the
    // code, 0 against 4.
    ExpectEncodeRefusals({
        {"no buffer", &record, false, 16, {kAbort, 0, "Invalid parameters"}},
        {"no room", &record, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &empty, true, 16, {kAbort, 0, "Invalid BACnetLogRecord object"}},
        {"datum not valid", &invalidDatum, true, 16, {kAbort, 0, "Failed to encode logDatum"}},
        {"datum cut short", &record, true, 15, {kAbort, 4, "Failed to encode logDatum"}},
    });
}

TEST(BACnetLogRecord, ATimestampThatIsNotValidIsRefused) {
    const auto datum = DecodedWhole<BACnetLogDatum>("39 05");
    StackLogCapture log;
    // The hour 24 is out of range, while the date alone would be good.
    const BACnetDateTime noTime(BACnetPrimitiveDATE(123, 11, 14, 2), BACnetPrimitiveTIME(24, 0, 0, 0));
    const BACnetLogRecord record(noTime, datum, nullptr);
    const std::string& text = log.Text();
    // The messages must come from the innermost step outwards. Only the third needs a check for
    // npos: npos is the largest value, so if the first or second text were missing, one of the
    // comparisons below would fail.
    const auto first = text.find("Failed to set the datetime of the timestamp");
    const auto second = text.find("Failed to set the timestamp");
    const auto third = text.find("Failed to set logRecord");
    ASSERT_NE(third, std::string::npos) << text;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_FALSE(record.IsValid());
    // The datum passed in was valid, but it is not kept once the timestamp has been refused.
    EXPECT_FALSE(record.GetLogDatum().IsValid());
}

TEST(BACnetLogRecord, Rendering) {
    const auto record = DecodedWhole<BACnetLogRecord>(kRecord);
    RenderableElementList elements;
    EXPECT_TRUE(record.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 3u);
    EXPECT_EQ(elements.GetElements()[0].name, "Timestamp");
    EXPECT_EQ(elements.GetElements()[1].contextTag, 1);
    EXPECT_EQ(elements.GetElements()[2].name, "StatusFlags");
    RenderableElementList withoutFlags;
    EXPECT_TRUE(DecodedWhole<BACnetLogRecord>(kRecordWithoutFlags).GetElements(withoutFlags));
    // Absent flags leave no empty element behind; the list is simply one shorter.
    EXPECT_EQ(withoutFlags.GetCount(), 2u);
}

}  // namespace
}  // namespace ZyrBACnetStack
