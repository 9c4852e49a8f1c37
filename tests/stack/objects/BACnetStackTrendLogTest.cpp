/*
 * Checks trend log objects: how records enter a bounded buffer, how ReadRange picks them out
 * again, which property writes leave status records, and when the next sample is due. The clock is
 * passed in as seconds since 1970 together with a UTC offset in minutes, so the tests move time
 * forward and back at will. Kinds and StatusOf condense a buffer into short values that can be
 * compared at once. Most tests share this pattern: build a log with Sized, insert or write, then
 * compare buffer, total count and enable flag.
 */
#include "stack/objects/BACnetStackTrendLog.h"

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetLogData.h"
#include "stack/datatypes/BACnetLogDatum.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackTrendLogMultiple.h"
#include "stack/parameters/BACnetReadRangeACK.h"
#include "stack/parameters/BACnetReadRangeRequest.h"
#include "tests/stack/support/FailNothrowAllocations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using Property = BACnetPropertyIdentifier;
using Settings = BACnetStackTrendLogBase::Settings;

constexpr std::uint64_t kNoon = 1767268800;  // 2026-01-01 12:00:00 UTC

// The log is enabled from the start, since a disabled one takes no samples. Fields not set here
// keep their defaults, and the scheduling tests change some of them before building a log.
Settings Sized(std::uint32_t bufferSize, bool stopWhenFull) {
    Settings settings;
    settings.enable = true;
    settings.bufferSize = bufferSize;
    settings.stopWhenFull = stopWhenFull;
    return settings;
}

BACnetLogDatum Real(float value) {
    return BACnetLogDatum(value, BACnetLogDatum::kRealValue);
}

// The holder owns the value from here on, so a pointer may be given to this function once only.
BACnetAbstractSyntaxType Holding(BACnetObjectBase* value) {
    BACnetAbstractSyntaxType holder;
    holder.InsertObjectAndTakeOwnership(value);
    return holder;
}

// The kinds of the records from the oldest: 'R' a REAL value, 'S' a log
// status, 'T' a time change.
std::string Kinds(const BACnetStackTrendLog& log) {
    std::string kinds;
    // Offset 0 is the oldest record, also after the ring has overwritten some, so the string reads
    // in order of time.
    for (std::uint64_t i = 0; i < log.GetRecordCount(); ++i) {
        switch (log.GetLogBuffer().At(i).GetLogDatum().GetChoice()) {
            case BACnetLogDatum::kRealValue:
                kinds += 'R';
                break;
            case BACnetLogDatum::kLogStatus:
                kinds += 'S';
                break;
            case BACnetLogDatum::kTimeChange:
                kinds += 'T';
                break;
            // An unexpected kind still takes its place in the string, so the comparison fails
            // visibly and the positions of the others stay right.
            default:
                kinds += '?';
                break;
        }
    }
    return kinds;
}

// The log-status bits (disabled, purged, interrupted) of record i.
std::vector<bool> StatusOf(const BACnetStackTrendLog& log, std::uint64_t i) {
    const auto* bits = dynamic_cast<const BACnetPrimitiveBitSTRING*>(
        log.GetLogBuffer().At(i).GetLogDatum().GetValue().GetObjectAtOffset(0));
    // An empty vector differs from any three expected bits, so a record that is no log status
    // fails the comparison instead of dereferencing null.
    if (bits == nullptr) {
        return {};
    }
    return {bits->GetBit(0), bits->GetBit(1), bits->GetBit(2)};
}

TEST(BACnetStackTrendLog, StopWhenFullEndsTheLogWithAStatusRecord) {
    // The kinds, total and enable flag describe the log after all attempts, but lastAccepted
    // concerns the final insertion alone.
    struct Case {
        const char* name;
        std::uint32_t bufferSize;
        int attempts;
        bool lastAccepted;
        const char* kinds;
        std::uint32_t total;
        bool enabled;
    };
    // With size 3 the second insertion finds two free slots, stores its value, fills the last slot
    // with a status record and disables the log: three records, though only two values were given.
    // With size 1 the status record takes the single slot, so the value itself is refused. A log
    // without a buffer refuses too, but writes nothing and stays enabled.
    const Case cases[] = {
        {"an empty log logs normally", 3, 1, true, "R", 1, true},
        {"two free slots: the record, then a status record", 3, 2, true, "RRS", 3, false},
        {"a full log refuses", 3, 3, false, "RRS", 3, false},
        {"one free slot: only the status record", 1, 1, false, "S", 1, false},
        {"no buffer", 0, 1, false, "", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BACnetStackTrendLog log(Sized(c.bufferSize, true));
        bool accepted = false;
        for (int i = 0; i < c.attempts; ++i) {
            accepted = log.InsertLogRecord(kNoon + static_cast<std::uint64_t>(i), Real(1.0F), nullptr, 0);
        }
        EXPECT_EQ(accepted, c.lastAccepted);
        EXPECT_EQ(Kinds(log), c.kinds);
        EXPECT_EQ(log.GetTotalRecordCount(), c.total);
        EXPECT_EQ(log.GetEnable(), c.enabled);
        // The closing status record must have the disabled bit alone, which tells a client that
        // logging stopped without a purge or an interruption.
        if (std::string(c.kinds).ends_with('S')) {
            EXPECT_EQ(StatusOf(log, log.GetRecordCount() - 1), (std::vector<bool>{true, false, false}));
        }
    }
}

TEST(BACnetStackTrendLog, WithoutStopWhenFullTheRingKeepsTheNewest) {
    BACnetStackTrendLog log(Sized(2, false));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(
            log.InsertLogRecord(kNoon + static_cast<std::uint64_t>(i), Real(static_cast<float>(i)), nullptr, 0));
    }
    // Four insertions into two slots leave values 3 and 4. The total counts what was ever logged,
    // so it says 4 and does not follow the buffer size.
    ASSERT_EQ(log.GetRecordCount(), 2U);
    const BACnetLogDatum third = Real(3.0F);
    EXPECT_TRUE(log.GetLogBuffer().At(0).GetLogDatum().IsEqual(&third));
    EXPECT_EQ(log.GetTotalRecordCount(), 4U);
}

TEST(BACnetStackTrendLog, TotalRecordCountGoesFromItsLastValueToOne) {
    BACnetStackTrendLog log(Sized(5, false));
    // Starts one below the 32-bit maximum, so the first insertion reaches the maximum and the
    // second has to wrap. Zero is skipped, as sequence numbers begin at 1.
    log.SetTotalRecordCount(std::numeric_limits<std::uint32_t>::max() - 1);
    log.InsertLogRecord(kNoon, Real(1.0F), nullptr, 0);
    EXPECT_EQ(log.GetTotalRecordCount(), std::numeric_limits<std::uint32_t>::max());
    log.InsertLogRecord(kNoon + 1, Real(2.0F), nullptr, 0);
    EXPECT_EQ(log.GetTotalRecordCount(), 1U);
    log.InsertLogRecord(kNoon + 2, Real(3.0F), nullptr, 0);
    EXPECT_EQ(log.GetTotalRecordCount(), 2U);

    // The records keep their numbers across the wrap: 4294967295, 1, 2.
    BACnetReadRangeACK ack;
    BACnetStackErrorContainer error;
    ASSERT_TRUE(
        log.HandleReadRangeRequest(BACnetReadRangeRequest::kBySequenceNumber, 4294967295U, nullptr, 3, &error, &ack));
    EXPECT_EQ(ack.GetItemCount().GetValue(), 3U);
    EXPECT_EQ(ack.GetFirstSequenceNumber(), 4294967295U);
    BACnetReadRangeACK second;
    // A negative count reads backwards from the reference: the two records ending at number 2 are
    // 1 and 2. The answer is still ordered from the oldest, so its first sequence number is 1.
    ASSERT_TRUE(log.HandleReadRangeRequest(BACnetReadRangeRequest::kBySequenceNumber, 2, nullptr, -2, &error, &second));
    EXPECT_EQ(second.GetItemCount().GetValue(), 2U);
    EXPECT_EQ(second.GetFirstSequenceNumber(), 1U);
}

// The position (1 the oldest) of item i of an answer over records stamped
// kNoon + 10 * (position - 1).
std::uint64_t PositionOfItem(const BACnetReadRangeACK& ack, std::size_t i) {
    const auto* record = dynamic_cast<const BACnetLogRecord*>(ack.GetItemData().GetObjectAtOffset(i));
    std::time_t stamp = 0;
    // Positions start at 1, so 0 marks an item that is no log record or has no usable time. The
    // offset 0 reads the stamp as UTC, the way the tests insert it.
    if (record == nullptr || !record->GetTimestamp().TimeTFromDateTime(&stamp, 0)) {
        return 0;
    }
    // A record stamped 30 s after noon is at position 30 / 10 + 1 = 4.
    return (static_cast<std::uint64_t>(stamp) - kNoon) / 10 + 1;
}

TEST(BACnetStackTrendLog, ReadRangeByPositionSequenceNumberAndTime) {
    using Request = BACnetReadRangeRequest;
    // One request and its expected answer. The sign of the count gives the direction: positive
    // reads from the reference towards newer records, negative towards older ones.
    struct Case {
        const char* name;
        int records;
        std::uint8_t rangeType;
        std::uint32_t reference;  // position, sequence number or seconds after kNoon
        std::int16_t count;
        std::uint64_t firstPosition;  // 0: no items
        std::uint32_t items;
        const char* flags;  // first-item, last-item, more-items
        bool numbered;
    };
    // An answer carries 50 items at most, and the more-items flag is set only when that limit cut
    // it short, not when the count asked for less: 3 of 5 records gives F alone. Going back 100
    // from position 60 yields 11 to 60. By time the reference itself is excluded: records lie at
    // 0, 10, 20, 30 and 40 s, so after 20 begins at the fourth. A reference outside the buffer
    // gives an empty answer without flags, yet an empty buffer read whole sets first and last.
    const Case cases[] = {
        {"the whole buffer", 5, Request::kNoRange, 0, 0, 1, 5, "FL-", false},
        {"an empty buffer", 0, Request::kNoRange, 0, 0, 0, 0, "FL-", false},
        {"the whole buffer, 50 at most", 60, Request::kNoRange, 0, 0, 1, 50, "F-M", false},
        {"forward from the oldest", 5, Request::kByPosition, 1, 3, 1, 3, "F--", false},
        {"forward past the newest", 5, Request::kByPosition, 4, 5, 4, 2, "-L-", false},
        {"back from the newest", 5, Request::kByPosition, 5, -2, 4, 2, "-L-", false},
        {"back past the oldest", 5, Request::kByPosition, 2, -5, 1, 2, "F--", false},
        {"forward, 50 at most", 60, Request::kByPosition, 2, 100, 2, 50, "--M", false},
        {"back, 50 at most", 60, Request::kByPosition, 60, -100, 11, 50, "-LM", false},
        {"a position beyond the buffer", 5, Request::kByPosition, 6, 1, 0, 0, "---", false},
        {"position 0", 5, Request::kByPosition, 0, 1, 0, 0, "---", false},
        {"by sequence number forward", 5, Request::kBySequenceNumber, 2, 2, 2, 2, "---", true},
        {"by sequence number back", 5, Request::kBySequenceNumber, 2, -3, 1, 2, "F--", true},
        {"a sequence number not held", 5, Request::kBySequenceNumber, 6, 1, 0, 0, "---", true},
        {"after a time", 5, Request::kByTime, 15, 10, 3, 3, "-L-", true},
        {"strictly after a time", 5, Request::kByTime, 20, 1, 4, 1, "---", true},
        {"before a time", 5, Request::kByTime, 15, -10, 1, 2, "F--", true},
        {"after the newest", 5, Request::kByTime, 40, 1, 0, 0, "---", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The size exceeds the largest case of 60 records, so nothing is overwritten and the
        // sequence number of a record equals its position. The check of the first sequence number
        // relies on that.
        BACnetStackTrendLog log(Sized(100, false));
        for (int i = 0; i < c.records; ++i) {
            log.InsertLogRecord(kNoon + 10 * static_cast<std::uint64_t>(i), Real(1.0F), nullptr, 0);
        }
        // The reference does double duty: it is passed as a number and, as seconds after noon, as
        // a time.
        const BACnetDateTime time(static_cast<std::time_t>(kNoon + c.reference), 0);
        BACnetReadRangeACK ack;
        BACnetStackErrorContainer error;
        // A request that matches nothing is still answered successfully, with no items. False is
        // kept for malformed requests, such as the two at the end of this test.
        ASSERT_TRUE(log.HandleReadRangeRequest(c.rangeType, c.reference, &time, c.count, &error, &ack));
        EXPECT_EQ(ack.GetItemCount().GetValue(), c.items);
        EXPECT_EQ(ack.GetItemData().GetNumberOfObjects(), c.items);
        // Guards the index c.items - 1, which would wrap round for an empty answer. The first and
        // last positions together with the item count show that the answer is one unbroken run.
        if (c.items > 0) {
            EXPECT_EQ(PositionOfItem(ack, 0), c.firstPosition);
            EXPECT_EQ(PositionOfItem(ack, c.items - 1), c.firstPosition + c.items - 1);
        }
        const BACnetPrimitiveBitSTRING& flags = ack.GetResultFlags();
        const std::string shown =
            std::string(flags.GetBit(0) ? "F" : "-") + (flags.GetBit(1) ? "L" : "-") + (flags.GetBit(2) ? "M" : "-");
        EXPECT_EQ(shown, c.flags);
        // The first sequence number is present only for requests by sequence number or time, and
        // only if there is an item for it to describe.
        EXPECT_EQ(ack.HasFirstSequenceNumber(), c.numbered && c.items > 0);
        if (c.numbered && c.items > 0) {
            EXPECT_EQ(ack.GetFirstSequenceNumber(), c.firstPosition);
        }
    }
    BACnetStackTrendLog log(Sized(10, false));
    BACnetReadRangeACK ack;
    BACnetStackErrorContainer error;
    // A count of 0 has no direction and is refused for a request by position. The next call is
    // refused because a request by time comes without one.
    EXPECT_FALSE(log.HandleReadRangeRequest(Request::kByPosition, 1, nullptr, 0, &error, &ack));
    EXPECT_FALSE(log.HandleReadRangeRequest(Request::kByTime, 1, nullptr, 1, &error, &ack));
}

TEST(BACnetStackTrendLog, ReadRangeOutOfMemoryIsAnAbortAndNoPartialAnswer) {
    BACnetStackTrendLog log(Sized(10, false));
    // A NaN, which equals nothing, is answered like any value.
    const float values[] = {1.0F, 2.0F, std::numeric_limits<float>::quiet_NaN()};
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(log.InsertLogRecord(kNoon + i, Real(values[i]), nullptr, 0));
    }
    bool answered = false;
    // Lets one more allocation succeed on each pass, so the request fails at one point after
    // another until it gets through. The limit of 200 ends the loop if it never does, and the last
    // check of the test then fails.
    for (std::size_t succeed = 0; !answered && succeed < 200; ++succeed) {
        SCOPED_TRACE(succeed);
        // Both are new on each pass, so neither an error nor items of a failed attempt can be
        // taken for the result of the next.
        BACnetReadRangeACK ack;
        BACnetStackErrorContainer error;
        {
            // The inner block ends the forced failures before the checks run, which may allocate
            // memory themselves.
            ZyrTest::FailNothrowAllocations failing(succeed);
            answered = log.HandleReadRangeRequest(BACnetReadRangeRequest::kNoRange, 0, nullptr, 0, &error, &ack);
        }
        if (!answered) {
            EXPECT_TRUE(error.IsSet());
            // Lack of memory must come back as an abort, not as an ordinary error or a shortened
            // list of records.
            EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kAbort);
        } else {
            EXPECT_EQ(ack.GetItemData().GetNumberOfObjects(), 3U);
            for (std::size_t i = 0; i < 2; ++i) {
                EXPECT_TRUE(ack.GetItemData().GetObjectAtOffset(i)->IsEqual(&log.GetLogBuffer().At(i)));
            }
            // The third record holds the NaN, for which IsEqual is false even against itself, so
            // the encoded lengths are compared instead.
            EXPECT_EQ(ack.GetItemData().GetObjectAtOffset(2)->GetEncodedLength(),
                      log.GetLogBuffer().At(2).GetEncodedLength());
        }
    }
    EXPECT_TRUE(answered);
}

TEST(BACnetStackTrendLog, ChangeOfValueComparesWithTheLastLoggedValue) {
    // The pointer is not owned here. The loop below hands it to Holding, so a step can be used one
    // time only.
    struct Step {
        BACnetObjectBase* value;
        bool logged;
    };
    // An absent client increment means none was set on the log. An absent object increment reaches
    // HasValueChanged as a null pointer.
    struct Case {
        const char* name;
        std::optional<float> clientIncrement;
        std::optional<float> objectIncrement;
        std::vector<Step> steps;
    };
    // The first value counts as changed in each case. With increment 0.5, 20.4 is not logged after
    // 20.0, but 20.5 is: the distance is taken from the last logged value, 20.0, and reaching the
    // increment is enough. Measured from 20.4 it would be only 0.1. Without any increment the
    // smallest difference counts.
    const Case cases[] = {
        {"REAL without an increment",
         std::nullopt,
         std::nullopt,
         {{new BACnetPrimitiveREAL(20.0F), true},
          {new BACnetPrimitiveREAL(20.0F), false},
          {new BACnetPrimitiveREAL(20.1F), true}}},
        {"client increment 0.5",
         0.5F,
         std::nullopt,
         {{new BACnetPrimitiveREAL(20.0F), true},
          {new BACnetPrimitiveREAL(20.4F), false},
          {new BACnetPrimitiveREAL(20.5F), true}}},
        {"the object's increment 1.0",
         std::nullopt,
         1.0F,
         {{new BACnetPrimitiveREAL(20.0F), true},
          {new BACnetPrimitiveREAL(20.9F), false},
          {new BACnetPrimitiveREAL(21.0F), true}}},
        {"the client increment wins over the object's",
         0.1F,
         5.0F,
         {{new BACnetPrimitiveREAL(20.0F), true}, {new BACnetPrimitiveREAL(20.2F), true}}},
        {"a REAL client increment needs REAL values",
         0.5F,
         std::nullopt,
         {{new BACnetPrimitiveBOOL(false), true}, {new BACnetPrimitiveBOOL(true), false}}},
        {"BOOLEAN",
         std::nullopt,
         std::nullopt,
         {{new BACnetPrimitiveBOOL(false), true},
          {new BACnetPrimitiveBOOL(false), false},
          {new BACnetPrimitiveBOOL(true), true}}},
        {"UNSIGNED",
         std::nullopt,
         std::nullopt,
         {{new BACnetPrimitiveUINT(3), true}, {new BACnetPrimitiveUINT(3), false}, {new BACnetPrimitiveUINT(4), true}}},
        {"a CHARACTER STRING only once",
         std::nullopt,
         std::nullopt,
         {{new BACnetPrimitiveCharSTRING("a"), true}, {new BACnetPrimitiveCharSTRING("b"), false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new log for each case, because HasValueChanged remembers the value it last reported as
        // changed. No record is inserted here, so that memory does not depend on the buffer.
        BACnetStackTrendLog log(Sized(10, false));
        log.SetClientCovIncrement(c.clientIncrement);
        // The steps build on one another, so their order is part of the case.
        for (const Step& step : c.steps) {
            const BACnetAbstractSyntaxType value = Holding(step.value);
            const float* increment = c.objectIncrement.has_value() ? &*c.objectIncrement : nullptr;
            EXPECT_EQ(log.HasValueChanged(&value, increment), step.logged);
        }
    }
    BACnetStackTrendLog log(Sized(10, false));
    // Without a value there is nothing to compare, so the answer is no change, even for a log that
    // has not seen a value yet.
    EXPECT_FALSE(log.HasValueChanged(nullptr, nullptr));
}

TEST(BACnetStackTrendLog, WritesOfEnableAndRecordCountLeaveStatusRecords) {
    BACnetStackTrendLog log(Sized(10, false));
    BACnetStackErrorContainer error;
    ASSERT_TRUE(log.InsertLogRecord(kNoon, Real(1.0F), nullptr, 0));
    const BACnetAbstractSyntaxType off = Holding(new BACnetPrimitiveBOOL(false));
    // Disabling writes its status record although the log is then off: status records do not
    // depend on the enable flag, while samples do.
    ASSERT_TRUE(log.SetProperty(Property::kEnable, &off, kNoon + 1, 0, &error));
    // Disabling again changes no flag and writes nothing.
    ASSERT_TRUE(log.SetProperty(Property::kEnable, &off, kNoon + 2, 0, &error));
    EXPECT_EQ(Kinds(log), "RS");
    EXPECT_EQ(StatusOf(log, 1), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(log.IsLogDue(kNoon + 3, 0));

    const BACnetAbstractSyntaxType zero = Holding(new BACnetPrimitiveUINT(0));
    // Writing 0 purges the buffer, the earlier status record included, and then logs the purge.
    // The disabled bit is set along with the purged bit because the log is still off.
    ASSERT_TRUE(log.SetProperty(Property::kRecordCount, &zero, kNoon + 3, 0, &error));
    EXPECT_EQ(Kinds(log), "S");
    EXPECT_EQ(StatusOf(log, 0), (std::vector<bool>{true, true, false}));
    // The purge does not reset the total: one value, the record of disabling and the record of the
    // purge make 3.
    EXPECT_EQ(log.GetTotalRecordCount(), 3U);

    const BACnetAbstractSyntaxType one = Holding(new BACnetPrimitiveUINT(1));
    // Zero is the only count a client may write, as a log cannot be told to hold a given number of
    // records.
    EXPECT_FALSE(log.SetProperty(Property::kRecordCount, &one, kNoon + 4, 0, &error));
    EXPECT_EQ(error.GetCode(), BACnetErrorCode::kInvalidValueInThisState);

    const BACnetAbstractSyntaxType on = Holding(new BACnetPrimitiveBOOL(true));
    ASSERT_TRUE(log.SetProperty(Property::kEnable, &on, kNoon + 5, 0, &error));
    EXPECT_EQ(Kinds(log), "SS");
    // Enabling also leaves a record, with all three bits clear. The purged bit belonged to the
    // earlier event and is not carried over.
    EXPECT_EQ(StatusOf(log, 1), (std::vector<bool>{false, false, false}));

    // A separate container, since the other still holds the refusal of the record count.
    BACnetStackErrorContainer typeError;
    EXPECT_FALSE(log.SetProperty(Property::kEnable, &zero, kNoon + 6, 0, &typeError));
    EXPECT_EQ(typeError.GetCode(), BACnetErrorCode::kInvalidDataType);
}

TEST(BACnetStackTrendLog, EnablingAFullStoppedLogIsRefused) {
    BACnetStackTrendLog log(Sized(2, true));
    // Two slots are free, so this one insertion stores the value, adds the status record and
    // disables the log, as the next check confirms.
    log.InsertLogRecord(kNoon, Real(1.0F), nullptr, 0);
    ASSERT_FALSE(log.GetEnable());
    BACnetStackErrorContainer error;
    const BACnetAbstractSyntaxType on = Holding(new BACnetPrimitiveBOOL(true));
    // Enabling could not log anything, not even its own status record, so the write is refused
    // until the buffer has been purged.
    EXPECT_FALSE(log.SetProperty(Property::kEnable, &on, kNoon + 1, 0, &error));
    EXPECT_EQ(error.GetCode(), BACnetErrorCode::kLogBufferFull);

    // Turning Stop_When_Full on over a buffer with one free slot stops the
    // log with a status record in it.
    BACnetStackTrendLog nearlyFull(Sized(3, false));
    nearlyFull.InsertLogRecord(kNoon, Real(1.0F), nullptr, 0);
    nearlyFull.InsertLogRecord(kNoon + 1, Real(2.0F), nullptr, 0);
    // With two of three slots taken, the last one has to go to the status record at once. Waiting
    // for the next insertion would leave the log enabled with no room for a sample.
    ASSERT_TRUE(nearlyFull.SetProperty(Property::kStopWhenFull, &on, kNoon + 2, 0, &error));
    EXPECT_EQ(Kinds(nearlyFull), "RRS");
    EXPECT_FALSE(nearlyFull.GetEnable());
}

TEST(BACnetStackTrendLog, PolledLogIsDueEveryIntervalWithinStartAndStop) {
    Settings settings = Sized(100, false);
    // The interval is in hundredths of a second.
    settings.logInterval = 6000;  // 60 s
    BACnetStackTrendLog log(settings);
    // A log that has not sampled yet is due at once, without waiting for a first interval to pass.
    EXPECT_TRUE(log.IsLogDue(kNoon, 0));
    log.SetLastLogTime(kNoon);
    EXPECT_FALSE(log.IsLogDue(kNoon + 59, 0));
    EXPECT_EQ(log.GetNextLogTime(kNoon + 1, 0), kNoon + 60);
    // A late pass keeps the period: the next after 60 is 120.
    EXPECT_TRUE(log.IsLogDue(kNoon + 65, 0));
    log.SetLastLogTime(kNoon + 65);
    EXPECT_EQ(log.GetNextLogTime(kNoon + 66, 0), kNoon + 120);
    // A clock set back an hour does not hold the log back for the hour.
    EXPECT_TRUE(log.IsLogDue(kNoon - 3600, 0));
    {
        // A sample taken after the clock went back starts the period afresh: 60 s after noon -
        // 3600 is noon - 3540. Keeping the later stamp would block the log until the clock caught
        // up.
        BACnetStackTrendLog setBack(settings);
        setBack.SetLastLogTime(kNoon);
        setBack.SetLastLogTime(kNoon - 3600);
        EXPECT_EQ(setBack.GetNextLogTime(kNoon - 3599, 0), kNoon - 3540);
    }

    // Stop_Time at 12:02 local (UTC offset -60: local is UTC + 1 h).
    BACnetStackErrorContainer error;
    // The stop time is local: 13:02 at UTC + 1 h is 12:02 UTC, that is kNoon + 120.
    const BACnetAbstractSyntaxType stop =
        Holding(new BACnetDateTime(BACnetPrimitiveDATE(126, 1, 1, 4), BACnetPrimitiveTIME(13, 2, 0, 0)));
    ASSERT_TRUE(log.SetProperty(Property::kStopTime, &stop, kNoon + 66, -60, &error));
    // The stop time itself still belongs to the period, so the sample at kNoon + 120 is taken.
    // After it there is no next time at all, rather than one that would never be reached.
    EXPECT_EQ(log.GetNextLogTime(kNoon + 66, -60), kNoon + 120);
    log.SetLastLogTime(kNoon + 120);
    EXPECT_EQ(log.GetNextLogTime(kNoon + 121, -60), std::nullopt);
    EXPECT_FALSE(log.IsLogDue(kNoon + 180, -60));

    // Start_Time in the future holds the first sample back until then.
    BACnetStackTrendLog later(settings);
    const BACnetAbstractSyntaxType start =
        Holding(new BACnetDateTime(BACnetPrimitiveDATE(126, 1, 1, 4), BACnetPrimitiveTIME(12, 30, 0, 0)));
    ASSERT_TRUE(later.SetProperty(Property::kStartTime, &start, kNoon, 0, &error));
    EXPECT_FALSE(later.IsLogDue(kNoon, 0));
    // 12:30 is 1800 s after noon. The start time replaces the rule that a log without samples is
    // due at once.
    EXPECT_EQ(later.GetNextLogTime(kNoon, 0), kNoon + 1800);
}

TEST(BACnetStackTrendLog, AlignedIntervalsFallOnTheLocalClock) {
    Settings settings = Sized(100, false);
    settings.logInterval = 90000;  // 15 min
    settings.alignIntervals = true;
    settings.intervalOffset = 6000;  // 1 min past
    BACnetStackTrendLog log(settings);
    // 12:07 UTC, local 12:37 at UTC offset -30: next at 12:46 local.
    EXPECT_EQ(log.GetNextLogTime(kNoon + 7 * 60, -30), kNoon + 16 * 60);
    // Unlike an unaligned log, this one is not due right away although it has no sample yet. It
    // waits for the next mark on the clock.
    EXPECT_FALSE(log.IsLogDue(kNoon + 7 * 60, -30));
    EXPECT_TRUE(log.IsLogDue(kNoon + 16 * 60, -30));
    // Three seconds late. The next sample is still on the grid at kNoon + 31 * 60, not 15 minutes
    // after this one, so delays do not add up.
    log.SetLastLogTime(kNoon + 16 * 60 + 3);
    EXPECT_EQ(log.GetNextLogTime(kNoon + 16 * 60 + 4, -30), kNoon + 31 * 60);
    // Set back to 12:30 local, the next is 12:31, not after the last sample.
    EXPECT_EQ(log.GetNextLogTime(kNoon, -30), kNoon + 60);
}

TEST(BACnetStackTrendLog, TriggerAsksForOneRecord) {
    Settings settings = Sized(10, false);
    settings.loggingType = BACnetStackTrendLogBase::kTriggered;
    BACnetStackTrendLog log(settings);
    EXPECT_FALSE(log.IsLogDue(kNoon, 0));
    // No time can be foretold for a triggered log, so a scheduler gets an empty result and must
    // rely on IsLogDue.
    EXPECT_EQ(log.GetNextLogTime(kNoon, 0), std::nullopt);
    BACnetStackErrorContainer error;
    const BACnetAbstractSyntaxType on = Holding(new BACnetPrimitiveBOOL(true));
    ASSERT_TRUE(log.SetProperty(Property::kTrigger, &on, kNoon, 0, &error));
    EXPECT_TRUE(log.IsLogDue(kNoon, 0));
    // Recording the sample time is what uses up the trigger, so one write of TRUE yields one
    // record.
    log.SetLastLogTime(kNoon);
    EXPECT_FALSE(log.IsTriggerPending());
    EXPECT_FALSE(log.IsLogDue(kNoon + 1, 0));

    // A disabled log ignores the trigger.
    const BACnetAbstractSyntaxType off = Holding(new BACnetPrimitiveBOOL(false));
    ASSERT_TRUE(log.SetProperty(Property::kEnable, &off, kNoon + 1, 0, &error));
    // The write itself succeeds, but no request is kept that could fire a sample later, when the
    // log is enabled again.
    ASSERT_TRUE(log.SetProperty(Property::kTrigger, &on, kNoon + 2, 0, &error));
    EXPECT_FALSE(log.IsTriggerPending());
}

TEST(BACnetStackTrendLog, ClientCovIncrementIsARealOrNull) {
    BACnetStackTrendLog log(Sized(10, false));
    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType read;
    ASSERT_TRUE(log.GetProperty(Property::kClientCovIncrement, false, 0, &error, &read));
    // With no increment set the property reads as Null, not as 0.0, which would be a real
    // increment.
    EXPECT_EQ(read.GetDatatypeAtOffset(0), BACnetStackDatatype::kNull);
    const BACnetAbstractSyntaxType half = Holding(new BACnetPrimitiveREAL(0.5F));
    ASSERT_TRUE(log.SetProperty(Property::kClientCovIncrement, &half, kNoon, 0, &error));
    BACnetAbstractSyntaxType again;
    ASSERT_TRUE(log.GetProperty(Property::kClientCovIncrement, false, 0, &error, &again));
    EXPECT_TRUE(again.GetObjectAtOffset(0)->IsEqual(half.GetObjectAtOffset(0)));
    const BACnetAbstractSyntaxType negative = Holding(new BACnetPrimitiveREAL(-1.0F));
    // An increment is a distance, so a negative one is out of range even though its datatype is
    // right.
    EXPECT_FALSE(log.SetProperty(Property::kClientCovIncrement, &negative, kNoon, 0, &error));
    EXPECT_EQ(error.GetCode(), BACnetErrorCode::kValueOutOfRange);
    const BACnetAbstractSyntaxType null = Holding(new BACnetPrimitiveNULL());
    // Starts without an error, since the other container still holds the refusal above. Null is
    // the second datatype the property accepts.
    BACnetStackErrorContainer clear;
    EXPECT_TRUE(log.SetProperty(Property::kClientCovIncrement, &null, kNoon, 0, &clear));
}

// The log for several members follows the same rule for Stop_When_Full as the single one, but
// takes over a raw pointer with each insertion, also when it refuses. A caller must not use or
// free the data afterwards.
TEST(BACnetStackTrendLogMultiple, RecordsTakeTheirDataAndStopWhenFull) {
    BACnetStackTrendLogMultiple log(Sized(3, true));
    EXPECT_TRUE(log.InsertLogRecordAndTakeControl(kNoon, new BACnetLogData(1.0F), 0));
    // Of three slots two are free here, so this call stores its data, adds the status record and
    // disables the log.
    EXPECT_TRUE(log.InsertLogRecordAndTakeControl(kNoon + 1, new BACnetLogData(2.0F), 0));
    // Full: the data given is still taken over (and freed).
    EXPECT_FALSE(log.InsertLogRecordAndTakeControl(kNoon + 2, new BACnetLogData(3.0F), 0));
    // Null data is refused like any other insertion into the stopped log, and the counts below
    // show that neither refusal left a trace.
    EXPECT_FALSE(log.InsertLogRecordAndTakeControl(kNoon + 3, nullptr, 0));
    ASSERT_EQ(log.GetRecordCount(), 3U);
    EXPECT_EQ(log.GetLogBuffer().At(2).GetLogData()->GetChoice(), BACnetLogData::kLogStatus);
    EXPECT_EQ(log.GetTotalRecordCount(), 3U);
    EXPECT_FALSE(log.GetEnable());
}

}  // namespace
}  // namespace ZyrBACnetStack
