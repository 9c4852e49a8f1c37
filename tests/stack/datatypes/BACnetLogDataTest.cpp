/*
 * Checks the log data choice (a log status, a list of samples or a time change) and the record
 * that pairs it with a timestamp. Octets go through the codec helpers, while the setters and
 * accessors are tried directly, with the stack log captured to see why a call was refused. Much of
 * the rest is about ownership: samples and log data are handed over as raw pointers, and copies
 * must hold their own. Some tests make allocations fail to see that a clone is then null and not
 * half filled.
 */
#include "stack/datatypes/BACnetLogData.h"
#include "stack/datatypes/BACnetLogMultipleRecord.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/FailNothrowAllocations.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// A boolean true and a real 100 sampled at one instant.
constexpr const char* kTwoSamples = "1E 09 01 1C 42 C8 00 00 1F";

// The caller gets an owning pointer and is expected to pass it straight to
// InsertSingleLogDataAndTakeControl.
BACnetSingleLogData* Sample(bool value) {
    auto* sample = new BACnetSingleLogData();
    sample->SetBooleanValue(value);
    return sample;
}

TEST(BACnetLogData, Codec) {
    // The first octet of a bit string counts the unused bits at its end: 05 40 leaves 8 - 5 = 3
    // bits, and 04 A0 F0 leaves 16 - 4 = 12. "1E 1F" is a list without samples, which is a valid
    // value of its own.
    for (const char* hex : {"0A 05 40", "0A 04 A0", "0B 04 A0 F0", kTwoSamples, "1E 1F", "2C 3F 80 00 00"}) {
        SCOPED_TRACE(hex);
        const auto logData = DecodedWhole<BACnetLogData>(hex);
        ExpectRoundTrip(logData, hex);
        ExpectEveryCutRefused<BACnetLogData>(FromHex(hex), BACnetObjectBase::kNoContextTag, kAnyKind);
    }
    EXPECT_EQ(BACnetLogData(1.0f).GetEncodedLength(), 5);
    // The tag is judged before the contents. 21 is an application tag, 38 is context tag 3 where
    // the choice ends at 2, and F8 promises a further octet with the tag number that never comes.
    // The last three have a good tag but contents that do not fit it, such as a time change of one
    // octet in place of four.
    ExpectDecodeRefusals<BACnetLogData>({
        {"", 0, "Invalid parameters"},
        {"21 01", 4, "tag is not a context tag as expected"},
        {"38", 4, "invalid context tag"},
        {"F8", 4, "Failed to decode tag"},
        {"0E 0F", 4, "failed to decode the log status"},
        {"1E 98 1F", 4, "failed to decode the log data"},
        {"29 01", 4, "failed to decode the time change"},
    });
    const BACnetLogData empty;
    const BACnetLogData timeChange(1.0f);
    ExpectEncodeRefusals({
        {"no buffer", &timeChange, false, 5, {kAbort, 0, "Invalid parameters"}},
        {"no room", &timeChange, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &empty, true, 5, {kAbort, 0, "Invalid BACnetLogData object"}},
        {"cut short", &timeChange, true, 4, {kAbort, 4, "failed to encode timeChange"}},
    });
}

TEST(BACnetLogData, EachSetterEmptiesTheOtherArms) {
    BACnetLogData logData;
    ASSERT_TRUE(logData.InsertSingleLogDataAndTakeControl(Sample(true)));
    ASSERT_TRUE(logData.InsertSingleLogDataAndTakeControl(Sample(false)));
    EXPECT_EQ(logData.GetLogDataSize(), 2u);
    const bool status[] = {true, false, false};
    ASSERT_TRUE(logData.SetLogStatus(status, 3));
    EXPECT_EQ(logData.GetChoice(), BACnetLogData::kLogStatus);
    {
        StackLogCapture log;
        // Asking for the size on the wrong arm is not fatal: it logs and answers 0. The inner
        // scope ends this capture, so its text cannot satisfy the check made further down.
        EXPECT_EQ(logData.GetLogDataSize(), 0u);
        EXPECT_TRUE(log.Contains("cannot get log data size as this is not a log data"));
    }
    ASSERT_TRUE(logData.InsertSingleLogDataAndTakeControl(Sample(true)));
    // One and not three: the two samples from before the log status must not come back when the
    // list is started again.
    EXPECT_EQ(logData.GetLogDataSize(), 1u);
    EXPECT_EQ(EncodeValue(logData).hex, "1E 09 01 1F");

    StackLogCapture log;
    EXPECT_FALSE(logData.InsertSingleLogDataAndTakeControl(nullptr));
    EXPECT_TRUE(log.Contains("failed to insert a single log data"));
    // The refused null costs the value its validity, although it held a good sample before the
    // call.
    EXPECT_FALSE(logData.IsValid());
}

TEST(BACnetLogData, Accessors) {
    const bool status[] = {false, true, false, true};
    const BACnetLogData logStatus(status, 4);
    std::array<bool, 8> bits{};
    std::uint32_t count = 0;
    ASSERT_TRUE(logStatus.GetLogStatus(bits.data(), bits.size(), count));
    EXPECT_EQ(count, 4u);
    EXPECT_TRUE(bits[3]);
    {
        StackLogCapture log;
        // Four bits do not fit into room for three, and the call fails instead of returning the
        // first three.
        EXPECT_FALSE(logStatus.GetLogStatus(bits.data(), 3, count));
        EXPECT_TRUE(log.Contains("failed to get the bitstring representing the log status"));
    }
    float change = 0;
    {
        StackLogCapture log;
        EXPECT_FALSE(logStatus.GetTimeChange(change));
        EXPECT_EQ(logStatus.GetSingleLogData(0), nullptr);
        EXPECT_TRUE(log.Contains("cannot get a single log data as this is not a log data"));
    }
    ASSERT_TRUE(BACnetLogData(-2.5f).GetTimeChange(change));
    EXPECT_EQ(change, -2.5f);
    const auto samples = DecodedWhole<BACnetLogData>(kTwoSamples);
    ASSERT_NE(samples.GetSingleLogData(1), nullptr);
    EXPECT_EQ(samples.GetSingleLogData(1)->GetChoice(), BACnetSingleLogData::kRealValue);
    // The list has the indexes 0 and 1, so 2 is the first one past the end and yields null.
    EXPECT_EQ(samples.GetSingleLogData(2), nullptr);
}

// A copy keeps everything: a log status of any length and an empty list.
TEST(BACnetLogData, CopiesKeepEveryArm) {
    for (const char* hex : {"0A 04 A0", "0B 04 A0 F0", "0A 05 40", "1E 1F", kTwoSamples, "2C 3F 80 00 00"}) {
        SCOPED_TRACE(hex);
        const auto source = DecodedWhole<BACnetLogData>(hex);
        const BACnetLogData copy = source;
        ExpectSameAsOriginal(source, copy);
        const std::unique_ptr<BACnetObjectBase> clone(source.Clone());
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(EncodeValue(*clone).hex, Hex(FromHex(hex)));
    }
    const auto samples = DecodedWhole<BACnetLogData>(kTwoSamples);
    // Created after the decode, so the samples themselves are built normally and only allocations
    // made from here on, those of the clone, can fail.
    const FailNothrowAllocations failAfterCopy(2);
    EXPECT_EQ(samples.Clone(), nullptr);
}

TEST(BACnetLogData, EqualityAndRendering) {
    const auto realTimeChange = DecodedWhole<BACnetLogData>("2C 3F 80 00 00");
    const auto samples = DecodedWhole<BACnetLogData>(kTwoSamples);
    EXPECT_FALSE(realTimeChange.IsEqual(&samples));
    const auto oneSample = DecodedWhole<BACnetLogData>("1E 09 01 1F");
    EXPECT_FALSE(samples.IsEqual(&oneSample));
    const BACnetLogData notValid;
    const BACnetLogData alsoNotValid;
    // Two values that were never set count as equal, although neither is valid.
    EXPECT_TRUE(notValid.IsEqual(&alsoNotValid));
    // A log status of zero bits is still a log status, so it differs from a value that was never
    // set. The temporary array supplies a non-null pointer and is gone after this statement, so
    // the bits cannot be referred to later.
    const BACnetLogData empty(std::array<bool, 1>{}.data(), 0);
    EXPECT_FALSE(notValid.IsEqual(&empty));

    RenderableElementList elements;
    EXPECT_TRUE(samples.GetElements(elements));
    // The whole list is rendered as one element under tag 1, not as one element for each sample.
    ASSERT_EQ(elements.GetCount(), 1u);
    EXPECT_EQ(elements.GetElements()[0].name, "LogData");
    EXPECT_EQ(elements.GetElements()[0].contextTag, 1);
    RenderableElementList none;
    EXPECT_FALSE(notValid.GetElements(none));
}

// The record takes over logData, which is why the tests pass a bare new.
BACnetLogMultipleRecord Record(BACnetLogData* logData) {
    return BACnetLogMultipleRecord(86400, logData, 0);  // 1970-01-02 00:00 UTC
}

// A4 introduces the date: 46 is 70 years after 1900, then month 1, day 2 and weekday 5, a Friday.
// B4 introduces the time, midnight.
constexpr const char* kTimestamp = "0E A4 46 01 02 05 B4 00 00 00 00 0F";

TEST(BACnetLogMultipleRecord, Codec) {
    const std::string timeChange = std::string(kTimestamp) + " 1E 2C 3F 80 00 00 1F";
    // Two layers use tag 1 here: the outer 1E and 1F belong to the record, the inner pair in
    // kTwoSamples to the list of samples.
    const std::string samples = std::string(kTimestamp) + " 1E " + kTwoSamples + " 1F";
    ExpectRoundTrip(Record(new BACnetLogData(1.0f)), timeChange);
    ExpectRoundTrip(DecodedWhole<BACnetLogMultipleRecord>(samples), samples);
    for (const std::string& hex : {timeChange, samples}) {
        ExpectEveryCutRefused<BACnetLogMultipleRecord>(FromHex(hex), BACnetObjectBase::kNoContextTag, kAnyKind);
    }
    ExpectDecodeRefusals<BACnetLogMultipleRecord>({
        {"", 0, "Invalid parameters"},
        {"1E 2C 3F 80 00 00 1F", 0, "Failed to decode the timestamp"},
        {std::string(kTimestamp) + " 1E 21 01 1F", 4, "Failed to decode the logData"},
    });

    BACnetLogMultipleRecord withoutLogData;
    ASSERT_TRUE(withoutLogData.SetTimestamp(0, 0));
    // Marked valid by hand so that the encoder gets past its validity check and reaches the
    // missing log data; without this the case would end like "not valid" below.
    withoutLogData.SetValid(true);
    const BACnetLogMultipleRecord empty;
    const auto record = Record(new BACnetLogData(1.0f));
    // A record with a time change takes 12 octets of timestamp, 5 of log data and 2 tags around
    // that, 19 in all. With 18 just the closing tag lacks room, and that is still reported as a
    // failure of the logData.
    ExpectEncodeRefusals({
        {"no buffer", &record, false, 19, {kAbort, 0, "Invalid parameters"}},
        {"no room", &record, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &empty, true, 19, {kAbort, 0, "Invalid BACnetLogMultipleRecord object"}},
        {"no log data", &withoutLogData, true, 19, {kAbort, 0, "FYI: LogData does not exist, nothing to encode"}},
        {"cut short", &record, true, 18, {kAbort, 4, "Unable to encode the logData"}},
    });
}

TEST(BACnetLogMultipleRecord, ATimestampThatCannotBeMadeLeavesTheLogDataWithTheCaller) {
    // The unique_ptr keeps ownership throughout. Had the record held on to the pointer after its
    // timestamp failed, the log data would be deleted twice at the end of the test.
    const auto logData = std::make_unique<BACnetLogData>(1.0f);
    StackLogCapture log;
    const BACnetLogMultipleRecord record(-1, logData.get(), 0);
    EXPECT_TRUE(log.Contains("Failed to set the timestamp using time_t"));
    EXPECT_FALSE(record.IsValid());
    EXPECT_EQ(record.GetLogData(), nullptr);
}

TEST(BACnetLogMultipleRecord, CopiesOwnTheirLogData) {
    // As a ring buffer that wraps: the log data held before is deleted (the
    // sanitizers see a leak otherwise), and the copy holds its own.
    auto stored = Record(new BACnetLogData(1.0f));
    const auto next = Record(new BACnetLogData(2.0f));
    stored = next;
    ExpectSameAsOriginal(next, stored);
    // Equal contents are not enough: with a shared pointer both records would delete the same log
    // data.
    EXPECT_NE(stored.GetLogData(), next.GetLogData());

    // The clone of an empty list of samples keeps it; a copy is valid.
    const auto emptySamples = DecodedWhole<BACnetLogMultipleRecord>(std::string(kTimestamp) + " 1E 1E 1F 1F");
    const BACnetLogMultipleRecord copy = emptySamples;
    ExpectSameAsOriginal(emptySamples, copy);
    // And a log status of twelve bits.
    const auto fourBits = DecodedWhole<BACnetLogMultipleRecord>(std::string(kTimestamp) + " 1E 0B 04 A0 F0 1F");
    const BACnetLogMultipleRecord fourBitsCopy = fourBits;
    ExpectSameAsOriginal(fourBits, fourBitsCopy);

    StackLogCapture log;
    const FailNothrowAllocations failAfterRecord(1);
    // The clone needs more than the record object itself, and when the rest cannot be allocated it
    // must return null, not a record without its log data.
    EXPECT_EQ(next.Clone(), nullptr);
    EXPECT_TRUE(log.Contains("Failed to set the cloned values"));
}

TEST(BACnetLogMultipleRecord, EqualityAndRendering) {
    const auto one = Record(new BACnetLogData(1.0f));
    const auto two = Record(new BACnetLogData(2.0f));
    const auto other = BACnetLogMultipleRecord(0, new BACnetLogData(1.0f), 0);
    EXPECT_FALSE(one.IsEqual(&two));
    // Same log data, different timestamps (86400 and 0), so both members take part in the
    // comparison.
    EXPECT_FALSE(one.IsEqual(&other));
    const BACnetLogMultipleRecord empty;
    EXPECT_FALSE(one.IsEqual(&empty));
    RenderableElementList elements;
    EXPECT_TRUE(one.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 2u);
    EXPECT_EQ(elements.GetElements()[1].name, "LogData");
}

}  // namespace
}  // namespace ZyrBACnetStack
