/*
 * Exercises the event log's ring buffer, its Stop_When_Full rule, range reads, property writes and
 * the filter on offered notifications. Fill gives record n a time change of n seconds, so Mark and
 * the two Marks overloads reduce a log or a reply to a list of numbers that shows which records
 * are there and in what order. Property writes go through Write, which supplies a callback table
 * whose clock returns gNow; inserts and offers carry their own time. Log-status records come out
 * as -1 and are looked into with LogStatusBit.
 */
#include "stack/objects/BACnetStackEventLog.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetEventLogDatum.h"
#include "stack/datatypes/BACnetEventLogRecord.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/parameters/BACnetEventNotificationRequests.h"
#include "stack/parameters/BACnetReadRangeACK.h"
#include "stack/parameters/BACnetReadRangeRequest.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Property = BACnetPropertyIdentifier;
using EventLog = BACnetStackEventLog;
using Request = BACnetReadRangeRequest;

// 2026-01-01 00:00:00 UTC; record n of a test is stamped n minutes later.
constexpr std::uint64_t kEpoch = 1767225600;
constexpr std::uint64_t kMinute = 60;

// The stack reads this through the callback, so a test that checks a stamp taken from the clock
// sets it first. The value lasts across tests in the same process.
std::uint64_t gNow = kEpoch;
std::uint64_t Now() {
    return gNow;
}

BACnetStackCallbackTable Clock() {
    BACnetStackCallbackTable callbacks{};
    callbacks.CallbackGetSystemTime = &Now;
    return callbacks;
}

BACnetEventLogDatum TimeChange(float seconds) {
    BACnetEventLogDatum datum;
    datum.SetTimeChange(seconds);
    return datum;
}

// Writes records 1..count, record n a time change of n seconds stamped n
// minutes after the epoch, so that a record names its sequence number.
void Fill(EventLog& log, std::uint32_t count) {
    // Counting starts at 1, so in a fresh log that has not wrapped, a record's mark, its position
    // and its sequence number are the same.
    for (std::uint32_t n = 1; n <= count; ++n) {
        log.InsertLogRecordAtTime(kEpoch + n * kMinute, TimeChange(static_cast<float>(n)), 0);
    }
}

// What a record holds: its time change, or -1 for a log-status record.
float Mark(const BACnetEventLogRecord& record) {
    // Whatever is not a time change gives -1, which no record from Fill can have.
    const BACnetEventLogDatum& datum = record.GetLogDatum();
    return datum.GetChoice() == BACnetEventLogDatum::kTimeChange ? datum.GetTimeChange().GetValue() : -1.0F;
}

std::vector<float> Marks(const EventLog& log) {
    std::vector<float> marks;
    for (std::uint64_t i = 0; i < log.GetRecordCount(); ++i) {
        marks.push_back(Mark(log.GetRecord(i)));
    }
    return marks;
}

// An item of another type is marked 0, which neither Fill nor a status record produces, so it
// makes the comparison fail instead of crashing the test.
std::vector<float> Marks(const BACnetReadRangeACK& ack) {
    std::vector<float> marks;
    const BACnetAbstractSyntaxType& items = ack.GetItemData();
    for (std::size_t i = 0; i < items.GetNumberOfObjects(); ++i) {
        const auto* record = dynamic_cast<const BACnetEventLogRecord*>(items.GetObjectAtOffset(i));
        marks.push_back(record == nullptr ? 0.0F : Mark(*record));
    }
    return marks;
}

std::vector<float> Sequence(std::uint32_t first, std::uint32_t last) {
    std::vector<float> marks;
    for (std::uint32_t n = first; n <= last; ++n) {
        marks.push_back(static_cast<float>(n));
    }
    return marks;
}

// Bits 0 to 2 from left to right, so "101" means first-item and more-items are set and last-item
// is clear.
std::string Flags(const BACnetReadRangeACK& ack) {
    std::string flags;
    for (std::uint32_t bit = 0; bit < 3; ++bit) {
        flags += ack.GetResultFlags().GetBit(bit) ? '1' : '0';
    }
    return flags;
}

// False means either that the bit is clear or that the record is no log-status record at all.
bool LogStatusBit(const BACnetEventLogRecord& record, std::uint32_t bit) {
    const BACnetEventLogDatum& datum = record.GetLogDatum();
    return datum.GetChoice() == BACnetEventLogDatum::kLogStatus && datum.GetLogStatus().GetBit(bit);
}

std::uint32_t ReadUnsigned(const EventLog& log, std::uint32_t property) {
    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType value;
    EXPECT_TRUE(log.GetEventLogProperty(property, false, 0, &error, &value));
    const auto* number = dynamic_cast<const BACnetPrimitiveUINT*>(value.GetObjectAtOffset(0));
    return number == nullptr ? 0xFFFFFFFFU : number->GetValue();
}

template <class Primitive, class... Args>
BACnetAbstractSyntaxType Holder(Args... args) {
    BACnetAbstractSyntaxType value;
    value.InsertObjectAndTakeOwnership(new Primitive(args...));
    return value;
}

bool Write(EventLog& log, std::uint32_t property, const BACnetAbstractSyntaxType& value,
           BACnetStackErrorContainer& error) {
    const BACnetStackCallbackTable callbacks = Clock();
    return log.SetEventLogProperty(property, &value, &callbacks, &error, 0);
}

// Stop_When_Full keeps the last slot for the log-disabled status record, so a log of size 3 takes
// two ordinary records.
TEST(BACnetStackEventLog, StopWhenFullEndsTheLogWithAStatusRecordInTheLastSlot) {
    StackLogCapture log;
    EventLog three(3);
    three.SetStopWhenFull(true);
    Fill(three, 1);
    // The record that takes the second-to-last slot is followed by the
    // status record, and the log stops.
    EXPECT_TRUE(three.InsertLogRecordAtTime(kEpoch, TimeChange(2.0F), 0));
    EXPECT_EQ(Marks(three), (std::vector<float>{1.0F, 2.0F, -1.0F}));
    EXPECT_TRUE(LogStatusBit(three.GetRecord(2), BACnetLogStatus::kLogDisabled));
    EXPECT_FALSE(three.IsEnabled());
    EXPECT_EQ(three.GetTotalRecordCount(), 3U);
    EXPECT_FALSE(three.InsertLogRecordAtTime(kEpoch, TimeChange(4.0F), 0));
    EXPECT_TRUE(log.Contains("the log buffer is full and Stop_When_Full is TRUE - the record is not logged"));
    EXPECT_EQ(three.GetTotalRecordCount(), 3U);

    // With one slot left only the status record is written.
    EventLog oneLeft(3);
    Fill(oneLeft, 2);
    oneLeft.SetStopWhenFull(true);
    // The call returns false because the offered record was dropped, although the total still
    // rises from 2 to 3 for the status record.
    EXPECT_FALSE(oneLeft.InsertLogRecordAtTime(kEpoch, TimeChange(3.0F), 0));
    EXPECT_EQ(Marks(oneLeft), (std::vector<float>{1.0F, 2.0F, -1.0F}));
    EXPECT_EQ(oneLeft.GetTotalRecordCount(), 3U);
    EXPECT_FALSE(oneLeft.IsEnabled());
}

TEST(BACnetStackEventLog, WithoutStopWhenFullTheRingKeepsTheNewestRecords) {
    EventLog two(2);
    Fill(two, 4);
    // Records 1 and 2 have been overwritten by 3 and 4. The total and Records_Since_Notification
    // count what was written, 4, not the 2 that are kept.
    EXPECT_EQ(Marks(two), (std::vector<float>{3.0F, 4.0F}));
    EXPECT_EQ(two.GetTotalRecordCount(), 4U);
    EXPECT_EQ(ReadUnsigned(two, Property::kRecordsSinceNotification), 4U);

    // Total_Record_Count goes from its last value to 1.
    two.SetTotalRecordCount(0xFFFFFFFFU);
    Fill(two, 1);
    EXPECT_EQ(two.GetTotalRecordCount(), 1U);

    StackLogCapture log;
    EventLog none(0);
    EXPECT_FALSE(none.InsertLogRecordAtTime(kEpoch, TimeChange(1.0F), 0));
    EXPECT_TRUE(log.Contains("failed to insert event log record"));
    EXPECT_EQ(none.GetTotalRecordCount(), 0U);
}

TEST(BACnetStackEventLog, ReadRangeSelectsRecordsWithTheirFlagsAndFirstSequenceNumber) {
    // 8 minutes 30 seconds lies between records 8 and 9, so a forward read starts at 9 and a
    // backward one ends at 8, with no record exactly on the reference.
    const BACnetDateTime before(static_cast<std::time_t>(kEpoch + 8 * kMinute + 30), 0);
    struct Case {
        const char* name;
        std::uint64_t size;
        std::uint32_t records;
        std::uint8_t rangeType;
        // A position counts from 1 at the oldest record kept, while a sequence number is the one a
        // record got when it was written. With size 5 and 12 records, 8 to 12 are kept: sequence 8
        // is the oldest, 7 is overwritten and 13 does not exist yet. The by-time cases leave this
        // 0 and use the time above.
        std::uint32_t reference;
        // The sign gives the direction. A negative count makes the reference the last item and
        // reaches back from it, so reference 12 with -3 covers 10, 11 and 12.
        std::int16_t count;
        // Oldest first, for backward reads too, and at most 50 records: asking for 60 from
        // position 1 gives 1 to 50 with more-items set.
        std::vector<float> expected;
        // First-item and last-item tell whether the reply reaches the oldest and the newest record
        // kept. More-items is set where the cap cut the reply short, not where the count was met:
        // position 5 with count 2 of 60 records gives "000". An empty log read without a range
        // gives "110", whereas a reference that matches nothing gives "000".
        const char* flags;  // first-item, last-item, more-items
        // The number of the first record returned, expected for by-sequence and by-time reads that
        // find something. As Fill's sequence numbers start at 1, 0 is free to mean absent.
        std::uint32_t firstSequenceNumber;  // 0: absent
    };
    const Case cases[] = {
        {"position forward to the end", 5, 3, Request::kByPosition, 2, 5, {2.0F, 3.0F}, "010", 0},
        {"position backward to the reference", 5, 3, Request::kByPosition, 3, -2, {2.0F, 3.0F}, "010", 0},
        {"position backward past the oldest", 5, 3, Request::kByPosition, 2, -5, {1.0F, 2.0F}, "100", 0},
        {"position beyond the records", 5, 3, Request::kByPosition, 4, 1, {}, "000", 0},
        {"position capped at fifty", 100, 60, Request::kByPosition, 1, 60, Sequence(1, 50), "101", 0},
        {"position count met exactly", 100, 60, Request::kByPosition, 5, 2, {5.0F, 6.0F}, "000", 0},
        {"sequence inside a wrapped ring", 5, 12, Request::kBySequenceNumber, 8, 2, {8.0F, 9.0F}, "100", 8},
        {"sequence backward", 5, 12, Request::kBySequenceNumber, 12, -3, {10.0F, 11.0F, 12.0F}, "010", 10},
        {"sequence overwritten already", 5, 12, Request::kBySequenceNumber, 7, 2, {}, "000", 0},
        {"sequence not yet written", 5, 12, Request::kBySequenceNumber, 13, 2, {}, "000", 0},
        {"time forward from the first later record", 20, 12, Request::kByTime, 0, 2, {9.0F, 10.0F}, "000", 9},
        {"time backward from the last earlier record", 20, 12, Request::kByTime, 0, -20, Sequence(1, 8), "100", 1},
        {"no range over sixty records", 100, 60, Request::kNoRange, 0, 0, Sequence(1, 50), "101", 0},
        {"no range over an empty log", 5, 0, Request::kNoRange, 0, 0, {}, "110", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log(c.size);
        Fill(log, c.records);
        BACnetStackErrorContainer error;
        BACnetReadRangeACK ack;
        // The reference time is passed for each range type, so the other cases also show that it
        // plays no part outside a by-time read.
        ASSERT_TRUE(log.HandleReadRangeRequest(c.rangeType, c.reference, &before, c.count, &error, &ack));
        EXPECT_EQ(Marks(ack), c.expected);
        EXPECT_EQ(ack.GetItemCount().GetValue(), c.expected.size());
        EXPECT_EQ(Flags(ack), c.flags);
        EXPECT_EQ(ack.HasFirstSequenceNumber(), c.firstSequenceNumber != 0);
        if (c.firstSequenceNumber != 0) {
            EXPECT_EQ(ack.GetFirstSequenceNumber(), c.firstSequenceNumber);
        }
    }
}

TEST(BACnetStackEventLog, ReadRangeRefusesWhatItCannotAnswer) {
    EventLog log(5);
    Fill(log, 3);
    BACnetStackErrorContainer error;
    BACnetReadRangeACK ack;
    StackLogCapture capture;
    // A by-position read refuses a count of 0, which has no direction; a read without a range
    // takes it, as the cases above show.
    EXPECT_FALSE(log.HandleReadRangeRequest(Request::kByPosition, 1, nullptr, 0, &error, &ack));
    EXPECT_FALSE(log.HandleReadRangeRequest(Request::kByTime, 0, nullptr, 1, &error, &ack));
    EXPECT_FALSE(log.HandleReadRangeRequest(4, 1, nullptr, 1, &error, &ack));
    EXPECT_FALSE(log.HandleReadRangeRequest(Request::kNoRange, 0, nullptr, 0, nullptr, &ack));
    EXPECT_FALSE(log.HandleReadRangeRequest(Request::kNoRange, 0, nullptr, 0, &error, nullptr));
    const std::string& text = capture.Text();
    for (const char* line : {"count cannot be zero", "referenceTime does not exist", "error storage does not exist",
                             "read range ack does not exist"}) {
        EXPECT_TRUE(Contains(text, line)) << line;
    }
    EXPECT_EQ(ack.GetItemData().GetNumberOfObjects(), 0U);
    // These refusals are told by the return value and the log; the error container and the reply
    // stay empty.
    EXPECT_FALSE(error.IsSet());
}

TEST(BACnetStackEventLog, WritingRecordCountZeroPurgesTheBuffer) {
    EventLog log(5);
    Fill(log, 4);
    BACnetStackErrorContainer error;
    EXPECT_FALSE(Write(log, Property::kRecordCount, Holder<BACnetPrimitiveUINT>(5U), error));
    EXPECT_EQ(error.GetErrorClass(), BACnetErrorClass::kProperty);
    EXPECT_EQ(error.GetCode(), BACnetErrorCode::kInvalidValueInThisState);
    EXPECT_EQ(log.GetRecordCount(), 4U);

    // The purge record is stamped by the callback clock. One hour after the epoch gives hour 1,
    // which the records from Fill, stamped 00:01 to 00:04, could not show.
    gNow = kEpoch + kMinute * 60;
    ASSERT_TRUE(Write(log, Property::kRecordCount, Holder<BACnetPrimitiveUINT>(0U), error));
    ASSERT_EQ(log.GetRecordCount(), 1U);
    EXPECT_TRUE(LogStatusBit(log.GetRecord(0), BACnetLogStatus::kBufferPurged));
    EXPECT_EQ(log.GetRecord(0).GetTimestamp().GetTime().GetHour(), 1);
    // The purge empties the buffer but not the history: the total runs on from 4 to 5 with the
    // purge record, while Records_Since_Notification starts over and counts that record alone.
    EXPECT_EQ(log.GetTotalRecordCount(), 5U);
    EXPECT_EQ(ReadUnsigned(log, Property::kRecordsSinceNotification), 1U);
    // The purge is over once recorded: the next status record does not
    // carry it.
    ASSERT_TRUE(Write(log, Property::kEnable, Holder<BACnetPrimitiveBOOL>(false), error));
    EXPECT_FALSE(LogStatusBit(log.GetRecord(1), BACnetLogStatus::kBufferPurged));
}

TEST(BACnetStackEventLog, EnableWritesAStatusRecordOnlyWhenLoggingChanges) {
    EventLog log(5);
    BACnetStackErrorContainer error;
    // A new log is enabled, so the first write changes something and adds a record, and the
    // second, equal write adds none.
    ASSERT_TRUE(Write(log, Property::kEnable, Holder<BACnetPrimitiveBOOL>(false), error));
    ASSERT_TRUE(Write(log, Property::kEnable, Holder<BACnetPrimitiveBOOL>(false), error));
    ASSERT_EQ(log.GetRecordCount(), 1U);
    EXPECT_TRUE(LogStatusBit(log.GetRecord(0), BACnetLogStatus::kLogDisabled));
    ASSERT_TRUE(Write(log, Property::kEnable, Holder<BACnetPrimitiveBOOL>(true), error));
    ASSERT_EQ(log.GetRecordCount(), 2U);
    EXPECT_FALSE(LogStatusBit(log.GetRecord(1), BACnetLogStatus::kLogDisabled));
    EXPECT_TRUE(log.IsEnabled());

    // Turning Stop_When_Full on over a buffer with one slot left stops the
    // log, and it cannot be enabled again until it is purged.
    Fill(log, 2);
    ASSERT_TRUE(Write(log, Property::kStopWhenFull, Holder<BACnetPrimitiveBOOL>(true), error));
    // Two status records and two from Fill make 4 of 5; the write itself adds the status record
    // that takes the last slot.
    EXPECT_EQ(log.GetRecordCount(), 5U);
    EXPECT_FALSE(log.IsEnabled());
    EXPECT_FALSE(Write(log, Property::kEnable, Holder<BACnetPrimitiveBOOL>(true), error));
    EXPECT_EQ(error.GetErrorClass(), BACnetErrorClass::kObject);
    EXPECT_EQ(error.GetCode(), BACnetErrorCode::kLogBufferFull);
    ASSERT_TRUE(Write(log, Property::kRecordCount, Holder<BACnetPrimitiveUINT>(0U), error));
    EXPECT_TRUE(Write(log, Property::kEnable, Holder<BACnetPrimitiveBOOL>(true), error));
}

TEST(BACnetStackEventLog, WritesOfTheWrongDatatypeAreRefused) {
    struct Case {
        std::uint32_t property;
        const char* log;
    };
    const Case cases[] = {
        {Property::kEnable, "not a valid value for enable"},
        {Property::kNotificationThreshold, "not a valid value for notificationThreshold"},
        {Property::kRecordCount, "not a valid value for recordCount"},
        {Property::kStartTime, "not a valid value for startTime"},
        {Property::kStopTime, "not a valid value for stopTime"},
        {Property::kStopWhenFull, "not a valid value for stopWhenFull"},
    };
    EventLog log(5);
    const BACnetAbstractSyntaxType text = Holder<BACnetPrimitiveCharSTRING>(std::string_view("x"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        StackLogCapture capture;
        BACnetStackErrorContainer error;
        EXPECT_FALSE(Write(log, c.property, text, error));
        EXPECT_TRUE(capture.Contains(c.log));
        EXPECT_EQ(error.GetCode(), BACnetErrorCode::kInvalidDataType);
    }
    // Buffer_Size is turned down without an error being set, unlike the wrong datatypes above, so
    // a caller must look at both the result and the container.
    BACnetStackErrorContainer error;
    EXPECT_FALSE(Write(log, Property::kBufferSize, Holder<BACnetPrimitiveUINT>(9U), error));
    EXPECT_FALSE(error.IsSet());
    EXPECT_EQ(log.GetRecordCount(), 0U);
}

// A ConfirmedEventNotification's parameters: process 1, device 2, Analog
// Input 1, a sequence-number time stamp, class 1, priority 100, event type
// change-of-reliability, notify type alarm, ack required, from normal to
// fault.
constexpr const char* kNotificationBody =
    "09 01 1C 02 00 00 02 2C 00 00 00 01 3E 19 05 3F 49 01 59 64 69 11 89 00 99 01 A9 00 B9 01";

TEST(BACnetStackEventLog, OfferedNotificationsAreLoggedWhileEnabledAndInTheWindow) {
    const auto notification = DecodedWhole<BACnetConfirmedEventNotificationRequest>(kNotificationBody);
    EventLog log(10);
    log.OfferEventNotification(true, notification, nullptr, kEpoch, 0);
    ASSERT_EQ(log.GetRecordCount(), 1U);
    const BACnetEventLogDatum& datum = log.GetRecord(0).GetLogDatum();
    EXPECT_EQ(datum.GetChoice(), BACnetEventLogDatum::kNotification);
    // 1E and 1F are the opening and closing context tag 1 of the notification choice; between them
    // the parameters come back octet for octet.
    EXPECT_EQ(EncodeValue(datum).hex, std::string("1E ") + kNotificationBody + " 1F");

    // Start_Time at 01:00 and Stop_Time at 02:00 of the day leave out what
    // comes before and at the stop.
    const BACnetPrimitiveDATE day(126, 1, 1, 4);
    BACnetStackErrorContainer error;
    // The date counts years from 1900, so 126 is 2026, the day of kEpoch, and 4 is Thursday.
    ASSERT_TRUE(Write(log, Property::kStartTime, Holder<BACnetDateTime>(day, BACnetPrimitiveTIME(1, 0, 0, 0)), error));
    ASSERT_TRUE(Write(log, Property::kStopTime, Holder<BACnetDateTime>(day, BACnetPrimitiveTIME(2, 0, 0, 0)), error));
    log.OfferEventNotification(false, notification, nullptr, kEpoch + 30 * kMinute, 0);
    log.OfferEventNotification(false, notification, nullptr, kEpoch + 90 * kMinute, 0);
    log.OfferEventNotification(false, notification, nullptr, kEpoch + 120 * kMinute, 0);
    // 00:30 is before the start and 02:00 is the stop itself, so 01:30 alone is added to the first
    // notification. Writing the two times adds no record.
    EXPECT_EQ(log.GetRecordCount(), 2U);
    // The window is in local time: an offset of 60 minutes west puts 01:30
    // UTC at 00:30 local.
    log.OfferEventNotification(false, notification, nullptr, kEpoch + 90 * kMinute, 60);
    EXPECT_EQ(log.GetRecordCount(), 2U);

    ASSERT_TRUE(Write(log, Property::kEnable, Holder<BACnetPrimitiveBOOL>(false), error));
    log.OfferEventNotification(false, notification, nullptr, kEpoch + 90 * kMinute, 0);
    // The third record is the status record from disabling. The offer at 01:30 lies inside the
    // window and is dropped because the log is off.
    EXPECT_EQ(log.GetRecordCount(), 3U);
}

}  // namespace
}  // namespace ZyrBACnetStack
