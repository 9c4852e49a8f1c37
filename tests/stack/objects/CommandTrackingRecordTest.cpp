/*
 * Checks the bookkeeping of who commanded each of an object's 16 priorities and when, and how that
 * is read back as properties. RecordCommand stores a source and a time for a priority,
 * UpdateValueSource may later replace the source, and GetProperty renders the state into a
 * BACnetAbstractSyntaxType. GetProperty is told the current priority by its caller;
 * GetCurrentCommandPriority derives such a value from a priority array.
 */
#include "stack/objects/CommandTrackingRecord.h"

#include "stack/datatypes/BACnetPriorityArray.h"
#include "stack/datatypes/BACnetTimeStamp.h"
#include "stack/datatypes/BACnetValueSource.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "tests/stack/support/AddressSource.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace ZyrBACnetStack {
namespace {

using Property = BACnetPropertyIdentifier;

// 2026-12-27 12:00:00 UTC.
constexpr std::uint64_t kNoon = 1798372800;

BACnetValueSource None() {
    BACnetValueSource source;
    source.SetNone();
    return source;
}

// The cast gives null for a null object as well as for another type, so both fail the check. The
// year counts from 1900, which makes 1970 read as 70.
bool IsEpoch(const BACnetObjectBase* object) {
    const auto* stamp = dynamic_cast<const BACnetTimeStamp*>(object);
    return stamp != nullptr && stamp->IsDatetime() && stamp->GetDatetime().GetDate().GetYear() == 70 &&
           stamp->GetDatetime().GetDate().GetMonth() == 1 && stamp->GetDatetime().GetDate().GetDay() == 1 &&
           stamp->GetDatetime().GetTime().GetHour() == 0 && stamp->GetDatetime().GetTime().GetHundredths() == 0;
}

TEST(CommandTracking, TheCurrentCommandPriorityIsTheFirstSlotThatHoldsAValue) {
    BACnetPriorityArray priorities;
    EXPECT_EQ(GetCurrentCommandPriority(priorities), 0);
    // Slots are set by a zero-based offset, while the result is a priority from 1 to 16, or 0 for
    // none. The NULL at offset 2 is passed over; values at offset 15 and then 7 give priorities 16
    // and 8.
    priorities.SetPriorityValueAndTakeControl(new BACnetPrimitiveNULL(), 2);
    EXPECT_EQ(GetCurrentCommandPriority(priorities), 0);
    priorities.SetPriorityValueAndTakeControl(new BACnetPrimitiveREAL(1.0f), 15);
    EXPECT_EQ(GetCurrentCommandPriority(priorities), 16);
    priorities.SetPriorityValueAndTakeControl(new BACnetPrimitiveREAL(2.0f), 7);
    EXPECT_EQ(GetCurrentCommandPriority(priorities), 8);
}

TEST(CommandTracking, ANeverCommandedObjectReadsTheEpochAndTheNoneSource) {
    const CommandTrackingRecord record;
    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType times;
    // The arguments after the property say whether an array index is given, the index itself, and
    // the current command priority, which is 0 when nothing is in force.
    ASSERT_TRUE(record.GetProperty(Property::kCommandTimeArray, false, 0, 0, &error, &times));
    ASSERT_EQ(times.GetNumberOfObjects(), 16u);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_TRUE(IsEpoch(times.GetObjectAtOffset(i))) << i;
    }
    BACnetAbstractSyntaxType last;
    ASSERT_TRUE(record.GetProperty(Property::kLastCommandTime, false, 0, 0, &error, &last));
    EXPECT_TRUE(IsEpoch(last.GetObjectAtOffset(0)));
    BACnetAbstractSyntaxType source;
    ASSERT_TRUE(record.GetProperty(Property::kValueSource, false, 0, 0, &error, &source));
    const BACnetValueSource none = None();
    EXPECT_TRUE(source.GetObjectAtOffset(0)->IsEqual(&none));
    EXPECT_FALSE(error.IsSet());
    // Any other property is not the record's.
    BACnetAbstractSyntaxType other;
    // False with no error set means that the property is not handled here. False with an error, as
    // for index 17 in the next test, is a failed read of a property that is.
    EXPECT_FALSE(record.GetProperty(Property::kPresentValue, false, 0, 0, &error, &other));
    EXPECT_FALSE(error.IsSet());
}

TEST(CommandTracking, RecordsCommandsPerPriorityAndReadsThemBack) {
    CommandTrackingRecord record;
    const BACnetValueSource writer = ZyrTest::AddressSource(7);
    // Priorities run from 1 to 16, so 0 and 17 are the nearest values outside.
    EXPECT_FALSE(record.RecordCommand(0, writer, kNoon));
    EXPECT_FALSE(record.RecordCommand(17, writer, kNoon));
    ASSERT_TRUE(record.RecordCommand(8, writer, kNoon));
    EXPECT_TRUE(record.GetValueSource(8)->IsEqual(&writer));
    EXPECT_EQ(record.GetCommandTime(8)->GetDatetime().GetTime().GetHour(), 12);
    EXPECT_EQ(record.GetValueSource(0), nullptr);

    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType last;
    // Priority 8 is passed as the current one, so the last command time is the time stored for
    // that priority.
    ASSERT_TRUE(record.GetProperty(Property::kLastCommandTime, false, 0, 8, &error, &last));
    EXPECT_TRUE(last.GetObjectAtOffset(0)->IsEqual(record.GetCommandTime(8)));
    BACnetAbstractSyntaxType eighth;
    ASSERT_TRUE(record.GetProperty(Property::kValueSourceArray, true, 8, 8, &error, &eighth));
    EXPECT_TRUE(eighth.GetObjectAtOffset(0)->IsEqual(&writer));
    BACnetAbstractSyntaxType count;
    // Index 0 of a BACnet array reads its length as an unsigned number; the elements start at
    // index 1.
    ASSERT_TRUE(record.GetProperty(Property::kCommandTimeArray, true, 0, 8, &error, &count));
    EXPECT_EQ(static_cast<BACnetPrimitiveUINT*>(count.GetObjectAtOffset(0))->GetValue(), 16u);
    BACnetAbstractSyntaxType beyond;
    EXPECT_FALSE(record.GetProperty(Property::kValueSourceArray, true, 17, 8, &error, &beyond));
    EXPECT_EQ(error.GetCode(), BACnetErrorCode::kInvalidArrayIndex);

    // Only the writer that commanded a priority changes what it shows.
    const BACnetValueSource other = ZyrTest::AddressSource(9);
    // The second argument is the source that asks and must equal the stored one; the third
    // replaces it. A refused call leaves the stored source as it was.
    EXPECT_FALSE(record.UpdateValueSource(8, other, other));
    EXPECT_TRUE(record.GetValueSource(8)->IsEqual(&writer));
    EXPECT_FALSE(record.UpdateValueSource(8, None(), other));
    EXPECT_FALSE(record.UpdateValueSource(9, writer, other));  // never commanded
    EXPECT_TRUE(record.UpdateValueSource(8, writer, other));
    EXPECT_TRUE(record.GetValueSource(8)->IsEqual(&other));

    // A relinquish (the none source) resets the priority.
    ASSERT_TRUE(record.RecordCommand(8, None(), kNoon + 60));
    const BACnetValueSource none = None();
    EXPECT_TRUE(record.GetValueSource(8)->IsEqual(&none));
    EXPECT_FALSE(record.GetCommandTime(8)->IsValid());
    EXPECT_FALSE(record.UpdateValueSource(8, writer, other));
    record.RecordCommand(3, writer, kNoon);
    record.ResetAll();
    EXPECT_TRUE(record.GetValueSource(3)->IsEqual(&none));
}

}  // namespace
}  // namespace ZyrBACnetStack
