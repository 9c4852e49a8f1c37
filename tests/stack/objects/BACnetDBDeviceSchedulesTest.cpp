/*
 * Drives a device's Schedule and Calendar by calling its loop at chosen system times and comparing
 * the writes that reach a fake host with the expected ones. The tests start from the week that the
 * fixture's constructor writes, then move the clock, change properties or delete objects. A pass
 * sets the host's local date and time, clears the recorded calls and only then runs the loop, so
 * the writes it returns are its own. System time and local time are separate inputs, which lets a
 * test shift one against the other. Properties are written and read through the stack's business
 * logic, while some tests also look at the stored states directly.
 */
#include "stack/db/BACnetDBDevice.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetCalendarEntry.h"
#include "stack/datatypes/BACnetDailySchedule.h"
#include "stack/datatypes/BACnetDateRange.h"
#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/datatypes/BACnetSpecialEvent.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetScheduleObjects.h"
#include "stack/objects/BACnetStackCalendar.h"
#include "stack/objects/BACnetStackSchedule.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/DecodedList.h"
#include "tests/stack/support/FakePropertyHost.h"
#include "tests/support/StackLogCapture.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;
using Host = FakePropertyHost;

constexpr std::uint32_t kDevice = 5;
// The system time of Monday 15 April 2024, 00:00:00 local time.
constexpr std::uint64_t kMondayMidnight = 1713139200;
constexpr std::uint64_t kHour = 3600;
constexpr std::uint64_t kDay = 24 * kHour;

// An opening and a closing tag with no time and value between them: on such a day the schedule has
// nothing but its default to give.
constexpr const char* kEmptyDay = "0E 0F";
// Monday 08:00 21.0; Tuesday 06:00 19.0; default 15.0.
constexpr const char* kMonday = "0E B4 08 00 00 00 44 41 A8 00 00 0F";
constexpr const char* kTuesday = "0E B4 06 00 00 00 44 41 98 00 00 0F";

// A device with Schedule 1 writing Analog Output 1's Present_Value (held by
// the host) at priority 8, and Calendar 1; the host gives Local_Date and
// Local_Time from the system time the test passes at.
class ScheduleRun : public ::testing::Test {
protected:
    // The setup uses EXPECT rather than ASSERT because a fatal assertion returns from its
    // function, which GoogleTest does not allow in a constructor. A failed step is therefore
    // reported and the test still runs.
    ScheduleRun() : device_(kDevice, TestPropertyAccess(), ZyrTest::StackObjectTypes()) {
        const std::uint32_t deviceObject = device_.GetDeviceObjectIdentifier();
        EXPECT_TRUE(device_.SetPropertyEnabled(deviceObject, Property::kLocalDate, true));
        EXPECT_TRUE(device_.SetPropertyEnabled(deviceObject, Property::kLocalTime, true));
        for (const std::uint32_t object :
             {Id(ObjectType::kSchedule, 1), Id(ObjectType::kCalendar, 1), Id(ObjectType::kAnalogOutput, 1)}) {
            EXPECT_TRUE(device_.AddObject(object));
        }
        host_.Hold(ObjectType::kAnalogOutput, 1, Property::kPresentValue, 0.0F);
        // The array holds seven days starting with Monday, so element 1 is Monday and element 2
        // Tuesday. Wednesday to Sunday are empty.
        Write(Property::kWeeklySchedule, DecodedListOf<BACnetDailySchedule>({kMonday, kTuesday, kEmptyDay, kEmptyDay,
                                                                             kEmptyDay, kEmptyDay, kEmptyDay}));
        Write(Property::kScheduleDefault, DecodedListOf<BACnetPrimitiveREAL>({"44 41 70 00 00"}));
        Write(Property::kListOfObjectPropertyReferences,
              DecodedListOf<BACnetDeviceObjectPropertyReference>({"0C 00 40 00 01 19 55"}));
        Write(Property::kPriorityForWriting, DecodedListOf<BACnetPrimitiveUINT>({"21 08"}));
    }

    static std::uint32_t Id(std::uint16_t type, std::uint32_t instance) {
        return BACnetDBDevice::MakeObjectIdentifier(type, instance);
    }

    // The host's local clock at `systemTime`: local time is system time
    // plus `localOffset_` here.
    void SetLocalClock(std::uint64_t systemTime) {
        // The difference is made signed before the offset is added, so a negative offset works:
        // 08:00 with -1800 s gives 28800 - 1800 = 27000, which is 07:30. The sum must not fall
        // before Monday midnight, or the cast back to unsigned turns it into a huge day count.
        const auto local =
            static_cast<std::uint64_t>(static_cast<std::int64_t>(systemTime - kMondayMidnight) + localOffset_);
        // Whole days since Monday give both the date and the weekday: 1 becomes the 16th and
        // weekday 2, Tuesday. The year 124 counts from 1900. The month is fixed, so the count must
        // stay at 15 or below to remain in April.
        const std::uint64_t days = local / kDay;
        const std::uint64_t ofDay = local % kDay;
        // 15 April 2024 and the days after it, in April.
        host_.Hold(ObjectType::kDevice, kDevice, Property::kLocalDate,
                   Host::Date{124, 4, static_cast<std::uint8_t>(15 + days), static_cast<std::uint8_t>(1 + days % 7)});
        host_.Hold(ObjectType::kDevice, kDevice, Property::kLocalTime,
                   Host::Time{static_cast<std::uint8_t>(ofDay / kHour), static_cast<std::uint8_t>(ofDay % kHour / 60),
                              static_cast<std::uint8_t>(ofDay % 60), 0});
    }
    // One pass of the loop at `systemTime`; the values it wrote to the
    // target.
    std::vector<std::string> PassAt(std::uint64_t systemTime) {
        SetLocalClock(systemTime);
        // Drops whatever property writes or earlier passes recorded. The calls of this pass stay
        // in the host afterwards, so a test can still count its reads once the writes are
        // returned.
        host_.ClearCalls();
        // The loop gets the system time as an argument but learns the local date and time through
        // the host's callbacks, so both must describe the same moment unless a test means them to
        // differ.
        device_.Loop(systemTime, &host_.Callbacks(), nullptr, nullptr);
        return host_.CallsStartingWith("SetReal");
    }
    // The text names object type 1 instance 1, property 85 and priority 8. Comparing with a list
    // of one element also proves that the pass wrote exactly once.
    static std::vector<std::string> Wrote(const char* value) { return {std::string("SetReal 1:1 85 p8 = ") + value}; }
    // Writes to instance 1 of the given type, by default the schedule. A refusal fails the test
    // here with its error class and code, so the constructor can ignore the result, while a test
    // that depends on the write asserts it.
    bool Write(std::uint32_t property, BACnetAbstractSyntaxType value, std::uint16_t type = ObjectType::kSchedule,
               bool useArrayIndex = false, std::uint32_t arrayIndex = 0) {
        BACnetStackErrorContainer error;
        const bool written =
            BACnetBusinessLogic::SetProperty(&device_, type, 1, property, useArrayIndex, arrayIndex, 16, &value,
                                             &host_.Callbacks(), &error, false, nullptr, nullptr);
        EXPECT_TRUE(written) << property << " " << error.GetErrorClass() << "/" << error.GetCode();
        return written;
    }
    // Gives the encoded value as hex, or the error class and code as text, so that one string
    // comparison covers both outcomes.
    std::string Read(std::uint16_t type, std::uint32_t property, bool useArrayIndex = false,
                     std::uint32_t arrayIndex = 0) {
        BACnetStackErrorContainer error;
        BACnetAbstractSyntaxType value;
        if (!BACnetBusinessLogic::GetProperty(&device_, type, 1, property, useArrayIndex, arrayIndex,
                                              &host_.Callbacks(), &error, &value, nullptr)) {
            return "error " + std::to_string(error.GetErrorClass()) + "/" + std::to_string(error.GetCode());
        }
        return EncodeValue(value).hex;
    }

    // Declared before the device, so it is destroyed after it and outlives the object that calls
    // into it.
    Host host_;
    BACnetDBDevice device_;
    // Seconds by which local time leads system time. It replaces the previous offset rather than
    // adding to it.
    std::int64_t localOffset_ = 0;
};

TEST_F(ScheduleRun, WritesTheTargetAtEachBoundaryAndAcrossMidnight) {
    const std::uint64_t t0 = kMondayMidnight + 7 * kHour;
    // Monday's first entry is at 08:00, so at 07:00 the default applies, and it is written
    // although no boundary was crossed.
    EXPECT_EQ(PassAt(t0), Wrote("15"));  // the first evaluation
    EXPECT_TRUE(PassAt(t0 + kHour - 1).empty());
    EXPECT_EQ(PassAt(t0 + kHour), Wrote("21"));               // 08:00
    EXPECT_TRUE(PassAt(kMondayMidnight + kDay - 1).empty());  // 23:59:59
    // Monday's 21 does not carry over midnight. Tuesday has no entry before 06:00, so the default
    // comes back until then.
    EXPECT_EQ(PassAt(kMondayMidnight + kDay), Wrote("15"));   // Tuesday 00:00
    EXPECT_TRUE(PassAt(kMondayMidnight + kDay + 6 * kHour - 1).empty());
    EXPECT_EQ(PassAt(kMondayMidnight + kDay + 6 * kHour), Wrote("19"));
    EXPECT_EQ(Read(ObjectType::kSchedule, Property::kPresentValue), "44 41 98 00 00");
}

TEST_F(ScheduleRun, StepsOnlyWhenDue) {
    const std::uint64_t nine = kMondayMidnight + 9 * kHour;
    PassAt(nine);
    // Between boundaries a pass a second on reads the local date and time
    // once, to see whether the local clock moved, and steps nothing.
    for (const std::uint64_t later : {nine + 1, nine + 14 * 60 + 59}) {
        PassAt(later);
        // The prefix matches every kind of read, so a total of two with one date read leaves room
        // for a single time read and nothing else.
        EXPECT_EQ(host_.CallsStartingWith("Get").size(), 2u) << later;
        EXPECT_EQ(host_.CallsStartingWith("GetDate").size(), 1u) << later;
    }
    // At each quarter hour the schedule and the calendar look again, and
    // write nothing while nothing changed.
    EXPECT_TRUE(PassAt(nine + 15 * 60).empty());
    // Three reads of each instead of one: the quarter hour adds two looks at the clock to the
    // check that a pass makes between boundaries.
    EXPECT_EQ(host_.CallsStartingWith("GetDate").size(), 3u);
    EXPECT_EQ(host_.CallsStartingWith("GetTime").size(), 3u);
}

TEST_F(ScheduleRun, FollowsALocalClockMovedByDaylightSaving) {
    const std::uint64_t half = kMondayMidnight + 7 * kHour + 30 * 60;
    EXPECT_EQ(PassAt(half), Wrote("15"));
    // At 07:44:59 system time the local clock goes an hour ahead, to
    // 08:44:59: the schedule follows at that pass.
    localOffset_ = 60 * 60;
    EXPECT_EQ(PassAt(half + 15 * 60 - 1), Wrote("21"));
    EXPECT_TRUE(PassAt(half + 15 * 60).empty());
    // At 08:00 system time it goes back to 07:30: 08:00 local comes again.
    localOffset_ = -30 * 60;
    // The offset goes from +60 to -30 minutes, so local time jumps back from the 09:00 it would
    // have shown to 07:30. That is before Monday's first entry, and the default is written again.
    EXPECT_EQ(PassAt(half + 30 * 60), Wrote("15"));
    EXPECT_TRUE(PassAt(half + 45 * 60).empty());
    // 08:30 system time less 30 minutes is 08:00 local: the boundary is met by the local clock,
    // not by the system time.
    EXPECT_EQ(PassAt(half + kHour), Wrote("21"));
}

TEST_F(ScheduleRun, FollowsTheHostClockSetBackAndForward) {
    const std::uint64_t nine = kMondayMidnight + 9 * kHour;
    PassAt(nine);
    PassAt(nine + 1);
    // Here the system time itself runs backwards, below that of the last pass, and local time goes
    // with it. The schedule must not wait until the old time is reached again.
    EXPECT_EQ(PassAt(nine - 2 * kHour), Wrote("15"));  // back to 07:00
    EXPECT_EQ(PassAt(nine - kHour), Wrote("21"));      // 08:00 again, at its time
    // The jump skips Tuesday's midnight and 06:00 boundaries. They are not replayed: one write
    // brings the value that holds now, with no 15 before it.
    EXPECT_EQ(PassAt(nine + kDay), Wrote("19"));       // forward to Tuesday 09:00
    EXPECT_TRUE(PassAt(nine + kDay + 1).empty());
}

TEST_F(ScheduleRun, AWrittenScheduleIsEvaluatedAtTheNextPass) {
    const std::uint64_t nine = kMondayMidnight + 9 * kHour;
    EXPECT_EQ(PassAt(nine), Wrote("21"));
    // Array index 1 replaces Monday alone, with 23.0 from 08:00.
    ASSERT_TRUE(Write(Property::kWeeklySchedule,
                      DecodedListOf<BACnetDailySchedule>({"0E B4 08 00 00 00 44 41 B8 00 00 0F"}),
                      ObjectType::kSchedule, true, 1));
    // One second after the last pass no boundary is due, so it is the write that makes the
    // schedule evaluate again.
    EXPECT_EQ(PassAt(nine + 1), Wrote("23"));
    // An Exception_Schedule entry of a higher priority, then its removal.
    ASSERT_TRUE(
        Write(Property::kExceptionSchedule,
              DecodedListOf<BACnetSpecialEvent>({"0E 0C FF FF FF FF 0F 2E B4 00 00 00 00 44 41 C8 00 00 2F 39 01"})));
    // The entry's date leaves all its fields unspecified and so matches today, and its 00:00 has
    // passed by 09:00. Its 25 therefore wins over the 23 of the weekly schedule.
    EXPECT_EQ(PassAt(nine + 2), Wrote("25"));
    // Index 0 of an array is its size, so writing 0 there removes all the entries.
    ASSERT_TRUE(Write(Property::kExceptionSchedule, DecodedListOf<BACnetPrimitiveUINT>({"21 00"}),
                      ObjectType::kSchedule, true, 0));
    EXPECT_EQ(PassAt(nine + 3), Wrote("23"));
    // The size is still 7: writing one element left the other days in place.
    EXPECT_EQ(Read(ObjectType::kSchedule, Property::kWeeklySchedule, true, 0), "21 07");
}

TEST_F(ScheduleRun, OutOfServiceItsWrittenValueReachesTheTargets) {
    const std::uint64_t nine = kMondayMidnight + 9 * kHour;
    EXPECT_EQ(PassAt(nine), Wrote("21"));
    // The host holds Out_Of_Service and lets peers write it.
    host_.Hold(ObjectType::kSchedule, 1, Property::kOutOfService, true);
    ASSERT_TRUE(device_.SetPropertyWritable(Id(ObjectType::kSchedule, 1), Property::kOutOfService, true));
    // The write below is made outside a pass, so the calls of the last pass have to be dropped by
    // hand.
    host_.ClearCalls();
    ASSERT_TRUE(Write(Property::kPresentValue, DecodedListOf<BACnetPrimitiveREAL>({"44 41 D8 00 00"})));
    // The value goes out during the write itself, with no loop pass between.
    EXPECT_EQ(host_.CallsStartingWith("SetReal"), Wrote("27"));
    EXPECT_EQ(Read(ObjectType::kSchedule, Property::kPresentValue), "44 41 D8 00 00");
    // The schedule does not evaluate while out of service...
    EXPECT_TRUE(PassAt(nine + 15 * 60).empty());
    EXPECT_EQ(Read(ObjectType::kSchedule, Property::kPresentValue), "44 41 D8 00 00");
    // ...and takes over again at the next pass once it is back in service.
    ASSERT_TRUE(Write(Property::kOutOfService, DecodedListOf<BACnetPrimitiveBOOL>({"10"})));
    EXPECT_EQ(PassAt(nine + 15 * 60 + 1), Wrote("21"));
}

TEST_F(ScheduleRun, EnteringTheEffectivePeriodWritesTheValueAgain) {
    const std::uint64_t nine = kMondayMidnight + 9 * kHour;
    EXPECT_EQ(PassAt(nine), Wrote("21"));
    // Ended on Sunday: nothing is evaluated or written.
    ASSERT_TRUE(Write(Property::kEffectivePeriod, DecodedListOf<BACnetDateRange>({"A4 7C 04 01 FF A4 7C 04 0E FF"})));
    EXPECT_TRUE(PassAt(nine + 1).empty());
    // Open again: the unchanged value is written once more.
    ASSERT_TRUE(Write(Property::kEffectivePeriod, DecodedListOf<BACnetDateRange>({"A4 FF FF FF FF A4 FF FF FF FF"})));
    // The target was last given 21 too, so comparing values alone would have written nothing.
    // Coming back into the period forces the write.
    EXPECT_EQ(PassAt(nine + 2), Wrote("21"));
    // The forced write happens once: at 10:00 the value is still 21 and nothing goes out.
    EXPECT_TRUE(PassAt(nine + kHour).empty());
}

TEST_F(ScheduleRun, ACalendarChangeReachesTheSchedulesThatNameIt) {
    const std::uint64_t nine = kMondayMidnight + 9 * kHour;
    // This entry names Calendar 1 instead of a date and gives 30.0 from 00:00. It applies on the
    // days when that calendar is true.
    ASSERT_TRUE(Write(Property::kExceptionSchedule,
                      DecodedListOf<BACnetSpecialEvent>({"1C 01 80 00 01 2E B4 00 00 00 00 44 41 F0 00 00 2F 39 01"})));
    // The calendar has no dates yet, so it is false, and Monday's own entry decides.
    EXPECT_EQ(PassAt(nine), Wrote("21"));
    EXPECT_EQ(Read(ObjectType::kCalendar, Property::kPresentValue), "10");
    // Today enters the Date_List: calendar and schedule follow at the next pass.
    ASSERT_TRUE(
        Write(Property::kDateList, DecodedListOf<BACnetCalendarEntry>({"0C 7C 04 0F FF"}), ObjectType::kCalendar));
    // A single pass is enough for both objects: the schedule already sees the calendar's new state
    // in the pass in which it changes.
    EXPECT_EQ(PassAt(nine + 1), Wrote("30"));
    EXPECT_TRUE(BACnetScheduleObjects::GetCalendar(device_, 1)->GetPresentValue());
    EXPECT_EQ(Read(ObjectType::kCalendar, Property::kPresentValue), "11");
    EXPECT_EQ(Read(ObjectType::kCalendar, Property::kDateList), "0C 7C 04 0F FF");
    // Removed again through RemoveListElement.
    const BACnetAbstractSyntaxType today = DecodedListOf<BACnetCalendarEntry>({"0C 7C 04 0F FF"});
    BACnetStackErrorContainer error;
    ASSERT_TRUE(BACnetBusinessLogic::RemoveListElement(&device_, Id(ObjectType::kCalendar, 1), Property::kDateList,
                                                       false, 0, &today, &host_.Callbacks(), &error));
    EXPECT_EQ(PassAt(nine + 2), Wrote("21"));
    EXPECT_FALSE(BACnetScheduleObjects::GetCalendar(device_, 1)->GetPresentValue());
    // At midnight the calendar looks at the new date.
    ASSERT_TRUE(
        Write(Property::kDateList, DecodedListOf<BACnetCalendarEntry>({"0C 7C 04 10 FF"}), ObjectType::kCalendar));
    // This pass takes in the new list while it is still Monday. The list names the 16th, so the
    // calendar stays false, and the change at midnight comes from the date alone.
    PassAt(nine + 3);
    EXPECT_FALSE(BACnetScheduleObjects::GetCalendar(device_, 1)->GetPresentValue());
    // Without the calendar entry midnight would bring the default 15, as Tuesday's own entry
    // starts at 06:00.
    EXPECT_EQ(PassAt(kMondayMidnight + kDay), Wrote("30"));
    EXPECT_TRUE(BACnetScheduleObjects::GetCalendar(device_, 1)->GetPresentValue());
    // A deleted calendar names no date.
    ASSERT_TRUE(device_.DeleteObject(Id(ObjectType::kCalendar, 1)));
    EXPECT_EQ(PassAt(kMondayMidnight + kDay + 1), Wrote("15"));
}

TEST_F(ScheduleRun, CalendarPresentValueWithoutALocalDate) {
    PassAt(kMondayMidnight + 9 * kHour);
    ASSERT_TRUE(BACnetScheduleObjects::GetCalendar(device_, 1)->HasPresentValue());
    // Stores the opposite of what the empty Date_List gives, so that a read of true can come only
    // from the stored value and not from a new evaluation.
    BACnetScheduleObjects::GetCalendar(device_, 1)->SetPresentValue(true);
    host_.Hold(ObjectType::kDevice, kDevice, Property::kLocalDate, Host::Date{124, 4, 255, 255});
    EXPECT_EQ(Read(ObjectType::kCalendar, Property::kPresentValue), "11");  // the value last stored
    // Present_Value is not an array, so an index is refused with class property, code property is
    // not an array. The stored value does not hide that error.
    EXPECT_EQ(Read(ObjectType::kCalendar, Property::kPresentValue, true, 1), "error 2/50");
}

TEST_F(ScheduleRun, RunScheduleReadsTheLocalDateAndTime) {
    // One clock reading and its expected outcome: whether RunSchedule evaluates, and the encoded
    // value held afterwards, with "none" for no value.
    struct Case {
        const char* name;
        Host::Date date;
        Host::Time time;
        bool evaluated;
        const char* value;
    };
    // 255 marks an unspecified field. Missing seconds, hundredths or weekday do no harm: 16 April
    // 2024 is found to be a Tuesday, so 07:00 gives 19. A missing day or year leaves no date to
    // evaluate.
    const Case cases[] = {
        {"noon without seconds or hundredths", {124, 4, 15, 1}, {12, 0, 255, 255}, true, "44 41 A8 00 00"},
        {"weekday from the date", {124, 4, 16, 255}, {7, 0, 0, 0}, true, "44 41 98 00 00"},
        {"day unspecified", {124, 4, 255, 255}, {12, 0, 0, 0}, false, "none"},
        {"year unspecified", {255, 4, 15, 1}, {12, 0, 0, 0}, false, "none"},
    };
    for (const Case& c : cases) {
        BACnetStackSchedule* schedule = BACnetScheduleObjects::GetSchedule(device_, 1);
        ASSERT_NE(schedule, nullptr);
        // Clears the value left by the case before. Otherwise the third case would still show the
        // second one's 19 instead of "none".
        schedule->SetPresentValueAndTakeControl(nullptr);
        host_.Hold(ObjectType::kDevice, kDevice, Property::kLocalDate, c.date);
        host_.Hold(ObjectType::kDevice, kDevice, Property::kLocalTime, c.time);
        host_.ClearCalls();
        // Called directly, without the loop, so the result does not depend on whether a boundary
        // is due.
        EXPECT_EQ(BACnetScheduleObjects::RunSchedule(device_, 1, schedule, &host_.Callbacks()), c.evaluated) << c.name;
        const std::string value =
            schedule->GetPresentValue() == nullptr ? "none" : EncodeValue(*schedule->GetPresentValue()).hex;
        EXPECT_EQ(value, c.value) << c.name;
        EXPECT_EQ(host_.CallsStartingWith("SetReal").size(), c.evaluated ? 1u : 0u) << c.name;
    }
    // A missing schedule or callback table is answered with false, not by a crash.
    EXPECT_FALSE(BACnetScheduleObjects::RunSchedule(device_, 1, nullptr, &host_.Callbacks()));
    EXPECT_FALSE(
        BACnetScheduleObjects::RunSchedule(device_, 1, BACnetScheduleObjects::GetSchedule(device_, 1), nullptr));
}

TEST_F(ScheduleRun, StatesComeAndGoWithTheirObjects) {
    EXPECT_NE(BACnetScheduleObjects::GetSchedule(device_, 1), nullptr);
    EXPECT_EQ(BACnetScheduleObjects::GetCalendar(device_, 2), nullptr);
    EXPECT_TRUE(device_.DeleteObject(Id(ObjectType::kSchedule, 1)));
    EXPECT_EQ(BACnetScheduleObjects::GetSchedule(device_, 1), nullptr);
    EXPECT_TRUE(device_.AddObject(Id(ObjectType::kSchedule, 1)));
    // Fatal, because the next line dereferences the pointer.
    ASSERT_NE(BACnetScheduleObjects::GetSchedule(device_, 1), nullptr);
    // The constructor wrote 8, so reading 16 shows that nothing of the deleted schedule's state
    // came back with the same instance number.
    EXPECT_EQ(BACnetScheduleObjects::GetSchedule(device_, 1)->GetPriorityForWriting(), 16);  // a new state
    // Calendar 1 was not deleted by itself, so its missing state afterwards is the work of the
    // reset.
    device_.Reset();
    EXPECT_EQ(BACnetScheduleObjects::GetCalendar(device_, 1), nullptr);
}

}  // namespace
}  // namespace ZyrBACnetStack
