#include "stack/objects/BACnetStackSchedule.h"

#include "stack/datatypes/BACnetDailySchedule.h"
#include "stack/datatypes/BACnetDateRange.h"
#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/datatypes/BACnetSpecialEvent.h"
#include "stack/db/CalendarDateListLookup.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/DecodedList.h"
#include "tests/support/StackLogCapture.h"

#include "stack/encoding/BACnetStackDatatype.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Property = BACnetPropertyIdentifier;

constexpr std::uint32_t At(std::uint32_t hour, std::uint32_t minute) {
    return (hour * 60 + minute) * 60 * 100;
}

// Monday 15 April 2024.
constexpr std::uint16_t kYear = 2024;
constexpr std::uint8_t kMonth = 4;
constexpr std::uint8_t kDay = 15;
constexpr std::uint8_t kMonday = 0;

constexpr const char* kReal15 = "44 41 70 00 00";
// Monday: 08:00 21.0, 17:00 NULL.
constexpr const char* kMondayDay = "0E B4 08 00 00 00 44 41 A8 00 00 B4 11 00 00 00 00 0F";
constexpr const char* kEmptyDay = "0E 0F";

// A special event that applies every day (any date), with one time value.
std::string EveryDay(const char* timeValues, unsigned priority) {
    char tail[8];
    std::snprintf(tail, sizeof tail, "%02X", priority);
    return std::string("0E 0C FF FF FF FF 0F 2E ") + timeValues + " 2F 39 " + tail;
}

// The schedule's value as encoded octets, or "none".
std::string PresentValueOf(const BACnetStackSchedule& schedule) {
    return schedule.GetPresentValue() == nullptr ? "none" : EncodeValue(*schedule.GetPresentValue()).hex;
}

class Schedule : public ::testing::Test {
protected:
    Schedule() {
        Write(Property::kWeeklySchedule,
              DecodedListOf<BACnetDailySchedule>(
                  {kMondayDay, kEmptyDay, kEmptyDay, kEmptyDay, kEmptyDay, kEmptyDay, kEmptyDay}));
        Write(Property::kScheduleDefault, DecodedListOf<BACnetPrimitiveREAL>({kReal15}));
    }
    void Write(std::uint32_t property, const BACnetAbstractSyntaxType& value, bool useArrayIndex = false,
               std::uint32_t arrayIndex = 0) {
        BACnetStackErrorContainer error;
        ASSERT_TRUE(schedule_.SetProperty(property, useArrayIndex, arrayIndex, &error, &value));
    }
    std::string EvaluateAt(std::uint32_t now, const CalendarDateListLookup* lookup = nullptr) {
        schedule_.Evaluate(kYear, kMonth, kDay, kMonday, now, lookup);
        return PresentValueOf(schedule_);
    }
    std::string Read(std::uint32_t property, bool useArrayIndex = false, std::uint32_t arrayIndex = 0) {
        BACnetStackErrorContainer error;
        BACnetAbstractSyntaxType value;
        EXPECT_TRUE(schedule_.GetProperty(property, useArrayIndex, arrayIndex, &error, &value)) << property;
        return EncodeValue(value).hex;
    }

    BACnetStackSchedule schedule_;
};

TEST_F(Schedule, WeeklyScheduleFallsBackOnScheduleDefault) {
    struct Case {
        std::uint32_t now;
        const char* value;
    };
    const Case cases[] = {
        {At(7, 59), kReal15},
        {At(8, 0), "44 41 A8 00 00"},
        {At(16, 59), "44 41 A8 00 00"},
        {At(17, 0), kReal15},  // NULL selects Schedule_Default
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EvaluateAt(c.now), c.value) << c.now;
    }
    // No time value on Tuesday and no default: nothing to choose, the value
    // stays.
    BACnetStackSchedule bare;
    EXPECT_FALSE(bare.Evaluate(kYear, kMonth, 16, 1, At(9, 0), nullptr));
    EXPECT_EQ(PresentValueOf(bare), "none");
    StackLogCapture log;
    EXPECT_FALSE(schedule_.EvaluateWeekly(7, At(9, 0)));
    EXPECT_TRUE(log.Contains("BACnetStackSchedule::EvaluateWeekly - invalid weekday=[7]")) << log.Text();
}

TEST_F(Schedule, ExceptionScheduleByPriorityOverTheWeeklySchedule) {
    // Priority 5 relinquishes at 06:00; priority 10 holds 25.0 from 12:00.
    Write(Property::kExceptionSchedule,
          DecodedListOf<BACnetSpecialEvent>(
              {EveryDay("B4 06 00 00 00 00", 5).c_str(), EveryDay("B4 0C 00 00 00 44 41 C8 00 00", 10).c_str()}));
    EXPECT_EQ(EvaluateAt(At(13, 0)), "44 41 C8 00 00");
    EXPECT_EQ(EvaluateAt(At(10, 0)), "44 41 A8 00 00");  // priority 10 has no value yet: weekly
    EXPECT_EQ(EvaluateAt(At(5, 0)), kReal15);            // neither has a value yet: default

    // Equal priorities: the earlier entry; a higher priority later in the
    // list wins over both.
    Write(Property::kExceptionSchedule,
          DecodedListOf<BACnetSpecialEvent>({EveryDay("B4 00 00 00 00 44 41 90 00 00", 8).c_str(),
                                             EveryDay("B4 00 00 00 00 44 41 98 00 00", 8).c_str()}));
    EXPECT_EQ(EvaluateAt(At(1, 0)), "44 41 90 00 00");
    Write(Property::kExceptionSchedule,
          DecodedListOf<BACnetSpecialEvent>({EveryDay("B4 00 00 00 00 44 41 A0 00 00", 2).c_str()}), true, 2);
    EXPECT_EQ(EvaluateAt(At(1, 0)), "44 41 A0 00 00");

    // An entry for another date does not apply.
    Write(Property::kExceptionSchedule,
          DecodedListOf<BACnetSpecialEvent>({"0E 0C 7C 0C 19 FF 0F 2E B4 00 00 00 00 44 41 A0 00 00 2F 39 01"}));
    EXPECT_EQ(EvaluateAt(At(9, 0)), "44 41 A8 00 00");
}

TEST_F(Schedule, CalendarReferenceAppliesWhenTheCalendarNamesTheDate) {
    struct Calendars final : CalendarDateListLookup {
        bool IsDateInCalendar(std::uint32_t instance, std::uint16_t year, std::uint8_t month, std::uint8_t day,
                              std::uint8_t weekday) const override {
            asked.insert(instance);
            return instance == 3 && year == kYear && month == kMonth && day == kDay && weekday == kMonday;
        }
        mutable std::set<std::uint32_t> asked;
    };
    Write(Property::kExceptionSchedule,
          DecodedListOf<BACnetSpecialEvent>({"1C 01 80 00 04 2E B4 00 00 00 00 44 41 90 00 00 2F 39 01",
                                             "1C 01 80 00 03 2E B4 00 00 00 00 44 41 A0 00 00 2F 39 09"}));
    EXPECT_EQ(EvaluateAt(At(9, 0)), "44 41 A8 00 00");  // no lookup: no calendar applies
    Calendars calendars;
    EXPECT_EQ(EvaluateAt(At(9, 0), &calendars), "44 41 A0 00 00");
    EXPECT_EQ(calendars.asked, (std::set<std::uint32_t>{3, 4}));
    EXPECT_TRUE(schedule_.RefersToCalendar(3));
    EXPECT_FALSE(schedule_.RefersToCalendar(5));
}

TEST_F(Schedule, EffectivePeriod) {
    // Open at first: every date is inside, and the first evaluation enters.
    EXPECT_EQ(Read(Property::kEffectivePeriod), "A4 FF FF FF FF A4 FF FF FF FF");
    EXPECT_TRUE(schedule_.Evaluate(kYear, kMonth, kDay, kMonday, At(9, 0), nullptr));
    EXPECT_TRUE(schedule_.HasEnteredEffectivePeriod());
    EXPECT_TRUE(schedule_.Evaluate(kYear, kMonth, kDay, kMonday, At(9, 0), nullptr));
    EXPECT_FALSE(schedule_.HasEnteredEffectivePeriod());

    // Ended yesterday: no evaluation, the value stays.
    Write(Property::kEffectivePeriod, DecodedListOf<BACnetDateRange>({"A4 7C 04 01 FF A4 7C 04 0E FF"}));
    EXPECT_EQ(Read(Property::kEffectivePeriod), "A4 7C 04 01 01 A4 7C 04 0E 07");
    EXPECT_FALSE(schedule_.Evaluate(kYear, kMonth, kDay, kMonday, At(7, 0), nullptr));
    EXPECT_EQ(PresentValueOf(schedule_), "44 41 A8 00 00");
    // From today on: entered again, once.
    Write(Property::kEffectivePeriod, DecodedListOf<BACnetDateRange>({"A4 7C 04 0F FF A4 FF FF FF FF"}));
    EXPECT_TRUE(schedule_.Evaluate(kYear, kMonth, kDay, kMonday, At(7, 0), nullptr));
    EXPECT_TRUE(schedule_.HasEnteredEffectivePeriod());
    EXPECT_EQ(PresentValueOf(schedule_), kReal15);
    EXPECT_EQ(Read(Property::kEffectivePeriod), "A4 7C 04 0F 01 A4 FF FF FF FF");
}

TEST_F(Schedule, ReadsArraysByIndex) {
    Write(Property::kExceptionSchedule, DecodedListOf<BACnetSpecialEvent>({EveryDay("B4 06 00 00 00 00", 5).c_str()}));
    EXPECT_EQ(Read(Property::kWeeklySchedule, true, 0), "21 07");
    EXPECT_EQ(Read(Property::kWeeklySchedule, true, 1), kMondayDay);
    EXPECT_EQ(Read(Property::kExceptionSchedule, true, 0), "21 01");
    EXPECT_EQ(Read(Property::kListOfObjectPropertyReferences, true, 0), "21 00");
    EXPECT_EQ(Read(Property::kPriorityForWriting), "21 10");
    for (const auto& [property, index] : {std::pair<std::uint32_t, std::uint32_t>{Property::kWeeklySchedule, 8},
                                          {Property::kExceptionSchedule, 2},
                                          {Property::kListOfObjectPropertyReferences, 1}}) {
        BACnetStackErrorContainer error;
        BACnetAbstractSyntaxType value;
        EXPECT_FALSE(schedule_.GetProperty(property, true, index, &error, &value));
        ExpectRecord(error, BACnetStackErrorContainer::kError, BACnetErrorCode::kInvalidArrayIndex);
    }
    // Not evaluated yet: NULL.
    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType value;
    EXPECT_TRUE(schedule_.GetProperty(Property::kPresentValue, false, 0, &error, &value));
    EXPECT_EQ(value.GetDatatypeAtOffset(0), BACnetStackDatatype::kNull);
}

TEST_F(Schedule, SpecialEventsReadBackAsWritten) {
    // A date, a range with an open end, a week-n-day and a calendar
    // reference, with NULL, REAL and Unsigned values.
    const char* const entries[] = {
        "0E 0C 7C 0C 19 FF 0F 2E B4 08 00 00 00 21 01 2F 39 0A",
        "0E 1E A4 7C 03 01 FF A4 FF FF FF FF 1F 0F 2E B4 00 00 00 00 00 2F 39 10",
        "0E 2B 05 06 01 0F 2E B4 06 1E 00 00 44 41 A8 00 00 B4 12 00 00 00 00 2F 39 01",
        "1C 01 80 00 07 2E 2F 39 03",
    };
    BACnetAbstractSyntaxType written;
    for (const char* hex : entries) {
        ASSERT_TRUE(
            written.InsertObjectAndTakeOwnership(new BACnetSpecialEvent(DecodedWhole<BACnetSpecialEvent>(hex))));
    }
    Write(Property::kExceptionSchedule, written);
    EXPECT_EQ(Read(Property::kExceptionSchedule), EncodeValue(written).hex);
    EXPECT_EQ(Read(Property::kExceptionSchedule, true, 3), entries[2]);
    // Index 0 grows the list by entries that apply every day, and shrinks it.
    Write(Property::kExceptionSchedule, DecodedListOf<BACnetPrimitiveUINT>({"21 05"}), true, 0);
    EXPECT_EQ(Read(Property::kExceptionSchedule, true, 5), "0E 0C FF FF FF FF 0F 2E 2F 39 10");
    Write(Property::kExceptionSchedule, DecodedListOf<BACnetPrimitiveUINT>({"21 00"}), true, 0);
    EXPECT_EQ(Read(Property::kExceptionSchedule, true, 0), "21 00");
}

TEST_F(Schedule, RefusedWritesLeaveTheScheduleAsItWas) {
    const std::string before = Read(Property::kWeeklySchedule);
    const char* const eventOk = "0E 0C FF FF FF FF 0F 2E 2F 39 10";
    Write(Property::kExceptionSchedule, DecodedListOf<BACnetSpecialEvent>({eventOk}));
    struct Case {
        const char* name;
        std::uint32_t property;
        bool useArrayIndex;
        std::uint32_t arrayIndex;
        BACnetAbstractSyntaxType value;
        std::uint16_t errorClass;
        std::uint16_t code;
    };
    const Case cases[] = {
        {"six days", Property::kWeeklySchedule, false, 0,
         DecodedListOf<BACnetDailySchedule>({kEmptyDay, kEmptyDay, kEmptyDay, kEmptyDay, kEmptyDay, kEmptyDay}),
         BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidArraySize},
        {"day index 0", Property::kWeeklySchedule, true, 0, DecodedListOf<BACnetPrimitiveUINT>({"21 07"}),
         BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidArraySize},
        {"day index 8", Property::kWeeklySchedule, true, 8, DecodedListOf<BACnetDailySchedule>({kEmptyDay}),
         BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidArrayIndex},
        {"day of duplicate times", Property::kWeeklySchedule, true, 2,
         DecodedListOf<BACnetDailySchedule>({"0E B4 08 00 00 00 00 B4 08 00 00 00 21 01 0F"}),
         BACnetErrorClass::kProperty, BACnetErrorCode::kDuplicateEntry},
        {"day with an unspecified minute", Property::kWeeklySchedule, true, 2,
         DecodedListOf<BACnetDailySchedule>({"0E B4 08 FF 00 00 00 0F"}), BACnetErrorClass::kProperty,
         BACnetErrorCode::kValueOutOfRange},
        {"seventh day not a day", Property::kWeeklySchedule, false, 0,
         [] {
             BACnetAbstractSyntaxType value = DecodedListOf<BACnetDailySchedule>(
                 {kMondayDay, kEmptyDay, kEmptyDay, kEmptyDay, kEmptyDay, kEmptyDay});
             value.InsertObjectAndTakeOwnership(new BACnetPrimitiveUINT(1));
             return value;
         }(),
         BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType},
        {"256 special events", Property::kExceptionSchedule, true, 0, DecodedListOf<BACnetPrimitiveUINT>({"22 01 00"}),
         BACnetErrorClass::kResources, BACnetErrorCode::kNoSpaceToWriteProperty},
        {"size not Unsigned", Property::kExceptionSchedule, true, 0, DecodedListOf<BACnetPrimitiveREAL>({kReal15}),
         BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType},
        {"entry beyond the count", Property::kExceptionSchedule, true, 2, DecodedListOf<BACnetSpecialEvent>({eventOk}),
         BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidArrayIndex},
        {"second entry a malformed week-n-day", Property::kExceptionSchedule, false, 0,
         DecodedListOf<BACnetSpecialEvent>({eventOk, "0E 2B 0F 01 01 0F 2E 2F 39 10"}), BACnetErrorClass::kProperty,
         BACnetErrorCode::kValueOutOfRange},
        {"range from odd months", Property::kExceptionSchedule, true, 1,
         DecodedListOf<BACnetSpecialEvent>({"0E 1E A4 7C 0D 01 FF A4 FF FF FF FF 1F 0F 2E 2F 39 10"}),
         BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange},
        {"entry of duplicate times", Property::kExceptionSchedule, true, 1,
         DecodedListOf<BACnetSpecialEvent>({"0E 0C FF FF FF FF 0F 2E B4 08 00 00 00 00 B4 08 00 00 00 00 2F 39 10"}),
         BACnetErrorClass::kProperty, BACnetErrorCode::kDuplicateEntry},
        {"priority 0", Property::kPriorityForWriting, false, 0, DecodedListOf<BACnetPrimitiveUINT>({"21 00"}),
         BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange},
        {"priority 17", Property::kPriorityForWriting, false, 0, DecodedListOf<BACnetPrimitiveUINT>({"21 11"}),
         BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange},
        {"period from an odd month", Property::kEffectivePeriod, false, 0,
         DecodedListOf<BACnetDateRange>({"A4 7C 0D 01 FF A4 FF FF FF FF"}), BACnetErrorClass::kProperty,
         BACnetErrorCode::kValueOutOfRange},
        {"targets not references", Property::kListOfObjectPropertyReferences, false, 0,
         DecodedListOf<BACnetPrimitiveUINT>({"21 01"}), BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType},
        {"Object_Name", Property::kObjectName, false, 0, DecodedListOf<BACnetPrimitiveUINT>({"21 01"}),
         BACnetErrorClass::kProperty, BACnetErrorCode::kWriteAccessDenied},
    };
    for (const Case& c : cases) {
        BACnetStackErrorContainer error;
        StackLogCapture log;
        EXPECT_FALSE(schedule_.SetProperty(c.property, c.useArrayIndex, c.arrayIndex, &error, &c.value)) << c.name;
        EXPECT_EQ(error.GetErrorClass(), c.errorClass) << c.name;
        EXPECT_EQ(error.GetCode(), c.code) << c.name;
    }
    EXPECT_EQ(Read(Property::kWeeklySchedule), before);
    EXPECT_EQ(Read(Property::kExceptionSchedule), eventOk);
    EXPECT_EQ(Read(Property::kPriorityForWriting), "21 10");
    EXPECT_EQ(Read(Property::kEffectivePeriod), "A4 FF FF FF FF A4 FF FF FF FF");

    // A Schedule_Default that is no primitive is refused without an error.
    const BACnetAbstractSyntaxType day = DecodedListOf<BACnetDailySchedule>({kEmptyDay});
    BACnetStackErrorContainer error;
    StackLogCapture log;
    EXPECT_FALSE(schedule_.SetProperty(Property::kScheduleDefault, false, 0, &error, &day));
    EXPECT_FALSE(error.IsSet());
    EXPECT_TRUE(log.Contains("BACnetStackSchedule::SetScheduleDefaultAndTakeControl - non-primitive datatype=[75]"))
        << log.Text();
    EXPECT_EQ(Read(Property::kScheduleDefault), kReal15);
}

TEST_F(Schedule, TargetsAndTheNextTimeValue) {
    Write(Property::kListOfObjectPropertyReferences,
          DecodedListOf<BACnetDeviceObjectPropertyReference>(
              {"0C 00 80 00 01 19 55", "0C 00 40 00 02 19 55 29 03 3C 02 00 00 09"}));
    ASSERT_EQ(schedule_.GetListOfObjectPropertyReferences().size(), 2u);
    const ObjectPropertyReferenceRecord& remote = schedule_.GetListOfObjectPropertyReferences()[1];
    EXPECT_EQ(remote.deviceInstance, 9u);
    EXPECT_EQ(remote.objectType, 1u);
    EXPECT_TRUE(remote.useArrayIndex);
    EXPECT_EQ(remote.arrayIndex, 3u);
    EXPECT_EQ(schedule_.GetListOfObjectPropertyReferences()[0].deviceInstance,
              ObjectPropertyReferenceRecord::kNoDevice);
    EXPECT_EQ(Read(Property::kListOfObjectPropertyReferences),
              "0C 00 80 00 01 19 55 0C 00 40 00 02 19 55 29 03 3C 02 00 00 09");
    Write(Property::kPriorityForWriting, DecodedListOf<BACnetPrimitiveUINT>({"21 08"}));
    EXPECT_EQ(schedule_.GetPriorityForWriting(), 8);

    // The next boundary of Monday: the weekly times and every special
    // event's; none after the last.
    Write(Property::kExceptionSchedule, DecodedListOf<BACnetSpecialEvent>({EveryDay("B4 0C 1E 00 00 00", 5).c_str()}));
    EXPECT_EQ(schedule_.GetNextTimeValueAfter(kMonday, At(7, 0)), At(8, 0));
    EXPECT_EQ(schedule_.GetNextTimeValueAfter(kMonday, At(8, 0)), At(12, 30));
    EXPECT_EQ(schedule_.GetNextTimeValueAfter(kMonday, At(12, 30)), At(17, 0));
    EXPECT_EQ(schedule_.GetNextTimeValueAfter(kMonday, At(17, 0)), std::nullopt);
    EXPECT_EQ(schedule_.GetNextTimeValueAfter(1, At(7, 0)), At(12, 30));
}

}  // namespace
}  // namespace ZyrBACnetStack
