/*
 * Checks that an event-notification record owns its event values alone and that Set starts it
 * afresh. Both tests begin with FaultRecord, which adds a from state and event values; one copies
 * and assigns the record, the other calls Set again and looks for leftovers.
 */
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/parameters/BACnetNotificationParametersChangeOfReliability.h"
#include "stack/parameters/BACnetStackEventNotificationParameters.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <memory>

// The event-notification record: what a notification says about its event.
namespace ZyrBACnetStack {
namespace {

using ZyrTest::StackLogCapture;
using Record = BACnetStackEventNotificationParameters;

Record FaultRecord() {
    Record record;
    // Set comes first because it clears the from state and the event values; called last, it would
    // undo the two calls below.
    record.Set(BACnetObjectType::kAnalogInput, 1, 1'700'000'000, 5, BACnetEventType::kChangeOfReliability,
               BACnetNotifyType::kAlarm, BACnetEventState::kFault, "over range", 0, 60);
    record.SetFromState(BACnetEventState::kNormal);
    // The record takes over the new object, so nothing here deletes it.
    record.SetEventValuesAndTakeControl(
        new BACnetNotificationParametersChangeOfReliability(BACnetReliability::kOverRange, false, true, false, false));
    return record;
}

TEST(BACnetStackEventNotificationParameters, CopiesCloneTheEventValues) {
    const Record source = FaultRecord();
    auto copy = std::make_unique<Record>(source);
    ASSERT_NE(copy->GetEventValues(), nullptr);
    // Distinct but equal objects: if they were shared, destroying the copy below could leave the
    // source with freed memory.
    EXPECT_NE(copy->GetEventValues(), source.GetEventValues());
    EXPECT_TRUE(copy->GetEventValues()->IsEqual(source.GetEventValues()));
    EXPECT_TRUE(copy->GetTimeStamp().IsDatetime());
    EXPECT_TRUE(copy->GetTimeStamp().IsEqual(&source.GetTimeStamp()));
    EXPECT_EQ(copy->GetMessageText(), "over range");
    EXPECT_TRUE(copy->IsFromStatePresent());
    EXPECT_EQ(copy->GetFromState(), BACnetEventState::kNormal);
    copy.reset();
    ASSERT_NE(source.GetEventValues(), nullptr);
    EXPECT_TRUE(source.GetEventValues()->IsValid());

    Record assigned;
    assigned = source;
    const Record& same = assigned;
    // Self-assignment must not free the event values before they are cloned.
    assigned = same;
    EXPECT_TRUE(assigned.GetEventValues()->IsEqual(source.GetEventValues()));
}

TEST(BACnetStackEventNotificationParameters, SetClearsWhatWasThere) {
    Record record = FaultRecord();
    record.Set(BACnetObjectType::kAnalogInput, 1, 1'700'000'000, 5, BACnetEventType::kChangeOfReliability,
               BACnetNotifyType::kAckNotification, BACnetEventState::kFault, "", 0, 0);
    EXPECT_FALSE(record.IsFromStatePresent());
    EXPECT_EQ(record.GetEventValues(), nullptr);
    EXPECT_EQ(record.GetNotifyType(), BACnetNotifyType::kAckNotification);

    StackLogCapture log;
    // A null source still resets the record: the instance falls from 1 to 0 and the time stamp
    // loses its date and time.
    record.Set(nullptr);
    EXPECT_TRUE(log.Contains("BACnetStackEventNotificationParameters::Set - parameters does not exist"));
    EXPECT_EQ(record.GetEventObjectInstance(), 0u);
    EXPECT_FALSE(record.GetTimeStamp().IsDatetime());
}

}  // namespace
}  // namespace ZyrBACnetStack
