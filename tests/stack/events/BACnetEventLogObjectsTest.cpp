/*
 * Runs Event Log objects inside a full BACnetInterface whose callbacks come from a fake host and
 * whose clock is a variable of the test. Offer puts one notification before the logs of the device
 * at the current time, and Pass moves the clock on by a second, runs the device loop and returns
 * the logs it reports as changed. Property reads and writes go through BACnetBusinessLogic and the
 * buffer through BACnetListReadRange, so the tests compare these paths with the state object that
 * BACnetEventLogObjects::Get returns. Time moves only where a test or Pass advances it, which
 * makes timestamps and reports predictable.
 */
#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetEventLogDatum.h"
#include "stack/datatypes/BACnetEventLogRecord.h"
#include "stack/db/BACnetChangedLog.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/BACnetEventLogObjects.h"
#include "stack/events/BACnetEventNotificationOffers.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/objects/BACnetListReadRange.h"
#include "stack/objects/BACnetStackEventLog.h"
#include "stack/parameters/BACnetEventNotificationRequests.h"
#include "stack/parameters/BACnetReadRangeACK.h"
#include "stack/parameters/BACnetReadRangeRequest.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/FakePropertyHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// The Event Log objects of a device: the state each starts with, its
// property access through the device, the device loop's report of a new
// record, and ReadRange of Log_Buffer.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;

constexpr std::uint32_t kSelf = 5;
// 2026-01-01 00:00:00 UTC.
constexpr std::uint64_t kEpoch = 1767225600;
// A ConfirmedEventNotification's parameters from device 2 about its Analog
// Input 1.
constexpr const char* kNotificationBody =
    "09 01 1C 02 00 00 02 2C 00 00 00 01 3E 19 05 3F 49 01 59 64 69 11 89 00 99 01 A9 00 B9 01";

// Lives outside the fixture because Seconds, a free function handed to the callback table, has to
// read it. The fixture's constructor sets it back to kEpoch, so no test inherits the time another
// one left.
std::uint64_t gSeconds = kEpoch;
std::uint64_t Seconds() {
    return gSeconds;
}

std::uint32_t Log(std::uint32_t instance) {
    return BACnetDBDevice::MakeObjectIdentifier(ObjectType::kEventLog, instance);
}

class EventLogsBed : public testing::Test {
protected:
    // Checks here use EXPECT, since the ASSERT macros return from the function and cannot be used
    // in a constructor. The device pointer is borrowed from the stack's database.
    EventLogsBed() {
        gSeconds = kEpoch;
        EXPECT_TRUE(stack_.AddDevice(kSelf));
        device_ = stack_.GetDatabase()->GetDevice(kSelf);
        *stack_.GetCallbacks() = host_.Callbacks();
        // Has to follow the copy of the host's callbacks, which overwrites the whole table and
        // would take this clock away again.
        stack_.GetCallbacks()->CallbackGetSystemTime = Seconds;
    }
    BACnetStackCallbackTable* Callbacks() { return stack_.GetCallbacks(); }
    // One pass of the device loop a second after the previous one; the
    // logs it reports.
    std::vector<std::uint32_t> Pass() {
        gSeconds += 1;
        std::vector<BACnetChangedLog> changed;
        // The clock has already moved, so the loop and the system time callback agree on the same
        // second.
        device_->Loop(gSeconds, Callbacks(), &changed, nullptr);
        std::vector<std::uint32_t> logs;
        for (const BACnetChangedLog& entry : changed) {
            EXPECT_EQ(entry.deviceInstance, kSelf);
            logs.push_back(entry.objectIdentifier);
        }
        return logs;
    }
    // Does not advance the clock: two offers in a row carry the same time. The decoded request is
    // local to this call, so a log has to keep its own copy of what it records.
    void Offer() {
        const auto notification = DecodedWhole<BACnetConfirmedEventNotificationRequest>(kNotificationBody);
        BACnetEventNotificationOffers::Offer(*device_, true, &notification, nullptr, Callbacks(), gSeconds);
    }
    // Returns whether the write was accepted; on a refusal the reason is in error. The holder owns
    // the number and frees it on return.
    bool WriteUnsigned(std::uint32_t instance, std::uint32_t property, std::uint32_t number,
                       BACnetStackErrorContainer& error) {
        BACnetAbstractSyntaxType value;
        value.InsertObjectAndTakeOwnership(new BACnetPrimitiveUINT(number));
        return BACnetBusinessLogic::SetProperty(device_, ObjectType::kEventLog, instance, property, false, 0, 0, &value,
                                                Callbacks(), &error, false, nullptr, nullptr);
    }

    FakePropertyHost host_;
    BACnetInterface stack_;
    BACnetDBDevice* device_ = nullptr;
};

TEST_F(EventLogsBed, AnEventLogStartsWithWhatTheHostGivesAndLeavesWithItsObject) {
    // Both values are in place before AddObject, so the log can start with them. Log 2 gets none
    // and shows the defaults: 1000 records, no stop when full, enabled.
    host_.Hold(ObjectType::kEventLog, 1, Property::kBufferSize, FakePropertyHost::UInt{3});
    host_.Hold(ObjectType::kEventLog, 1, Property::kStopWhenFull, true);
    ASSERT_TRUE(device_->AddObject(Log(1)));
    ASSERT_TRUE(device_->AddObject(Log(2)));
    const BACnetStackEventLog* configured = BACnetEventLogObjects::Get(*device_, 1);
    const BACnetStackEventLog* plain = BACnetEventLogObjects::Get(*device_, 2);
    ASSERT_NE(configured, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(configured->GetBufferSize(), 3U);
    EXPECT_TRUE(configured->GetStopWhenFull());
    EXPECT_EQ(plain->GetBufferSize(), 1000U);
    EXPECT_FALSE(plain->GetStopWhenFull());
    EXPECT_TRUE(plain->IsEnabled());

    // The state answers the property read of the device.
    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType value;
    ASSERT_TRUE(BACnetBusinessLogic::GetProperty(device_, ObjectType::kEventLog, 1, Property::kBufferSize, false, 0,
                                                 Callbacks(), &error, &value, nullptr));
    // The cast gives null for an empty holder as well as for another datatype, so the check below
    // covers both.
    const auto* size = dynamic_cast<const BACnetPrimitiveUINT*>(value.GetObjectAtOffset(0));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->GetValue(), 3U);

    // Both are offered each notification until their objects go.
    Offer();
    EXPECT_EQ(configured->GetRecordCount(), 1U);
    EXPECT_EQ(plain->GetRecordCount(), 1U);
    // The pointer configured must not be used after this line, as the log's state goes with its
    // object; from here on the test reads plain alone.
    ASSERT_TRUE(device_->DeleteObject(Log(1)));
    EXPECT_EQ(BACnetEventLogObjects::Get(*device_, 1), nullptr);
    // Both logs were listeners, and the deletion leaves one. A listener left behind would be
    // offered the next notification without a state to record it.
    EXPECT_EQ(device_->GetEventNotificationListeners().size(), 1U);
    Offer();
    EXPECT_EQ(plain->GetRecordCount(), 2U);
}

TEST_F(EventLogsBed, TheLoopReportsANewRecordOnceAndStepsNoLogWithoutOne) {
    ASSERT_TRUE(device_->AddObject(Log(1)));
    ASSERT_TRUE(device_->AddObject(Log(2)));
    EXPECT_TRUE(Pass().empty());
    // No due time means that the loop has nothing scheduled for the log; it is looked at again
    // when a record arrives.
    EXPECT_FALSE(device_->GetObjectStateDueTime(Log(1)).has_value());
    EXPECT_FALSE(device_->GetObjectStateDueTime(Log(2)).has_value());

    // A notification reaches both logs; each is reported by the next pass
    // only.
    Offer();
    EXPECT_EQ(Pass(), (std::vector<std::uint32_t>{Log(1), Log(2)}));
    EXPECT_TRUE(Pass().empty());
    EXPECT_FALSE(device_->GetObjectStateDueTime(Log(1)).has_value());

    // A purge of log 2 through WriteProperty writes its status record.
    BACnetStackErrorContainer error;
    // Record_Count takes no value but 0, which purges the log. The refused 1 adds no record
    // either, so the next pass has nothing to report.
    EXPECT_FALSE(WriteUnsigned(2, Property::kRecordCount, 1, error));
    EXPECT_EQ(error.GetCode(), BACnetErrorCode::kInvalidValueInThisState);
    EXPECT_TRUE(Pass().empty());
    ASSERT_TRUE(WriteUnsigned(2, Property::kRecordCount, 0, error));
    // The notification is gone and the status record of the purge is what remains.
    EXPECT_EQ(BACnetEventLogObjects::Get(*device_, 2)->GetRecordCount(), 1U);
    EXPECT_EQ(Pass(), (std::vector<std::uint32_t>{Log(2)}));
    // This count runs on through a purge: one notification and one status record make 2, although
    // the buffer holds a single record.
    EXPECT_EQ(BACnetEventLogObjects::Get(*device_, 2)->GetLastReportedRecordCount(), 2U);
}

TEST_F(EventLogsBed, LogBufferIsReadWithReadRangeFromTheLogsState) {
    ASSERT_TRUE(device_->AddObject(Log(1)));
    for (int n = 0; n < 3; ++n) {
        // The clock moves before the offer, so the three records carry 00:01, 00:02 and 00:03 and
        // the sequence numbers 1, 2 and 3.
        gSeconds += 60;
        Offer();
    }
    BACnetStackErrorContainer error;
    BACnetReadRangeACK ack;
    // Asks for five records from sequence number 2. The log ends at 3, so two come back, and the
    // answer names 2 as the first.
    ASSERT_TRUE(BACnetListReadRange::GetListElementsForReadRange(
        *device_, Callbacks(), ObjectType::kEventLog, 1, Property::kLogBuffer, false, 0,
        BACnetReadRangeRequest::kBySequenceNumber, 2, nullptr, 5, &error, &ack));
    const BACnetAbstractSyntaxType& items = ack.GetItemData();
    ASSERT_EQ(items.GetNumberOfObjects(), 2U);
    EXPECT_EQ(ack.GetFirstSequenceNumber(), 2U);
    // Offset 0 of the answer is the second record of the log, offered 120 seconds after kEpoch,
    // hence minute 2.
    const auto* second = dynamic_cast<const BACnetEventLogRecord*>(items.GetObjectAtOffset(0));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetLogDatum().GetChoice(), BACnetEventLogDatum::kNotification);
    EXPECT_EQ(second->GetTimestamp().GetTime().GetMinute(), 2);

    // Log_Buffer is not read as a property.
    BACnetAbstractSyntaxType value;
    // The same log that answered ReadRange refuses the plain property read, and error now holds
    // the reason for this refusal.
    EXPECT_FALSE(BACnetBusinessLogic::GetProperty(device_, ObjectType::kEventLog, 1, Property::kLogBuffer, false, 0,
                                                  Callbacks(), &error, &value, nullptr));
    EXPECT_EQ(error.GetCode(), BACnetErrorCode::kReadAccessDenied);
}

}  // namespace
}  // namespace ZyrBACnetStack
