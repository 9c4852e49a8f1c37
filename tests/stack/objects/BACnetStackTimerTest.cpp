/*
 * Checks a BACnet timer object from the outside: its state at rest, its state machine, the
 * properties that refuse a write, what it reads back and its date arithmetic. The timer is told
 * the time through the arguments of Start, CountDown, SetProperty and GetProperty, so the expected
 * times are exact and no test waits. Read and Text turn a property into a string, a refused read
 * included, so one comparison covers both value and refusal. The state machine test builds a new
 * timer for each table row, brings it to the row's starting state and applies one action.
 */
#include "stack/objects/BACnetStackTimer.h"

#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetLightingColorTimerEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Property = BACnetPropertyIdentifier;
using State = BACnetTimerState;
using Transition = BACnetTimerTransition;

// The BACnet value for an unspecified date or time field. At uses it for the weekday, and the
// AddMilliseconds cases use it for the day or the year.
constexpr std::uint8_t kAny = 255;

// The defaults put a time in December 2026, as the year counts from 1900: At(27, 10, 0, 2) is
// 2026-12-27 10:00:02.00. Hundredths, month and year come last so that most calls can leave them
// out.
BACnetDateTime At(std::uint8_t day, std::uint8_t hour, std::uint8_t minute, std::uint8_t second,
                  std::uint8_t hundredths = 0, std::uint8_t month = 12, std::uint8_t year = 126) {
    return BACnetDateTime(BACnetPrimitiveDATE(year, month, day, kAny),
                          BACnetPrimitiveTIME(hour, minute, second, hundredths));
}

// Prints the raw fields, so the year stays an offset from 1900 (126 for 2026) and an unspecified
// field shows as 255. The weekday is left out, so comparing two of these texts says nothing about
// it.
std::string Text(const BACnetDateTime& time) {
    const BACnetPrimitiveDATE& d = time.GetDate();
    const BACnetPrimitiveTIME& t = time.GetTime();
    char text[64];
    // The longest text expected here, with all seven fields at 255, has 27 characters, well within
    // the buffer.
    std::snprintf(text, sizeof text, "%u-%u-%u %u:%02u:%02u.%02u", d.GetYear(), d.GetMonth(), d.GetDay(), t.GetHour(),
                  t.GetMinute(), t.GetSecond(), t.GetHundredths());
    return text;
}

// The value read back, as text; the error code when the read is refused.
std::string Read(const BACnetStackTimer& timer, std::uint32_t property, const BACnetDateTime* now = nullptr,
                 std::optional<std::uint32_t> index = std::nullopt) {
    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType value;
    // Without an index the whole property is asked for. The time is passed on even when null,
    // which matters for Expiration_Time of a running timer.
    if (!timer.GetProperty(property, index.has_value(), index.value_or(0), &error, &value, now)) {
        // A failed read has two meanings: with an error set the timer refuses the request, without
        // one the property is not the timer's own. The two texts keep them apart.
        return error.IsSet() ? "error " + std::to_string(error.GetCode()) : "not held";
    }
    std::string text;
    // An array or list comes back as several objects in one container, joined here with commas. An
    // empty list gives an empty string, which differs from both failure texts.
    for (std::size_t offset = 0; offset < value.GetNumberOfObjects(); ++offset) {
        const BACnetObjectBase* object = value.GetObjectAtOffset(offset);
        if (const auto* datetime = dynamic_cast<const BACnetDateTime*>(object)) {
            text += Text(*datetime);
        } else if (const auto* number = dynamic_cast<const BACnetPrimitiveUINT*>(object)) {
            text += std::to_string(number->GetValue());
        } else if (const auto* enumerated = dynamic_cast<const BACnetPrimitiveENUM*>(object)) {
            text += std::to_string(enumerated->GetValue());
        } else if (const auto* flag = dynamic_cast<const BACnetPrimitiveBOOL*>(object)) {
            text += flag->GetValue() ? "true" : "false";
        } else {
            // A constructed value shows only the name of its type. Tests that care about its
            // contents fetch the object themselves.
            text += object->GetName();
        }
        text += offset + 1 < value.GetNumberOfObjects() ? "," : "";
    }
    return text;
}

TEST(BACnetStackTimer, StartsAtRest) {
    BACnetStackTimer timer;
    // State 0 is idle. Timer_Running is no independent flag: the state machine test checks that it
    // is true exactly when the state is running.
    EXPECT_EQ(Read(timer, Property::kTimerState), "0");
    EXPECT_EQ(Read(timer, Property::kTimerRunning), "false");
    EXPECT_EQ(Read(timer, Property::kPresentValue), "0");
    // The default upper limit is the largest 32-bit unsigned value, so a new timer does not
    // restrict long timeouts until SetPresValueRange is called.
    EXPECT_EQ(Read(timer, Property::kMaxPresValue), "4294967295");
    EXPECT_EQ(Read(timer, Property::kResolution), "1");
    EXPECT_EQ(Read(timer, Property::kPriorityForWriting), "1");
    EXPECT_EQ(Read(timer, Property::kLastStateChange), "0");
    // Neither time has happened yet: every field unspecified, and readable.
    EXPECT_EQ(Read(timer, Property::kUpdateTime), "255-255-255 255:255:255.255");
    EXPECT_EQ(Read(timer, Property::kExpirationTime), "255-255-255 255:255:255.255");
    EXPECT_EQ(Read(timer, Property::kListOfObjectPropertyReferences), "");
    EXPECT_EQ(Read(timer, Property::kStateChangeValues),
              "TimerStateChangeValue,TimerStateChangeValue,TimerStateChangeValue,TimerStateChangeValue,"
              "TimerStateChangeValue,TimerStateChangeValue,TimerStateChangeValue");
    // Transitions 1 to 7 have an entry each, present from the start with the no-value choice. The
    // none transition and 8, just past the last, give a null pointer, so a caller must check
    // before using the result.
    for (std::uint8_t transition = Transition::kIdleToRunning; transition <= Transition::kExpiredToRunning;
         ++transition) {
        ASSERT_NE(timer.GetStateChangeValue(transition), nullptr);
        EXPECT_EQ(timer.GetStateChangeValue(transition)->GetChoice(), BACnetTimerStateChangeValue::kNoValue);
    }
    EXPECT_EQ(timer.GetStateChangeValue(Transition::kNone), nullptr);
    EXPECT_EQ(timer.GetStateChangeValue(8), nullptr);
    // The capture starts just before the read of a foreign property, whose refusal is reported in
    // the log and not through the error container.
    StackLogCapture log;
    EXPECT_EQ(Read(timer, Property::kDescription), "not held");
    EXPECT_TRUE(log.Contains("propertyIdentifier=[description] is not handled by this timer memory object"))
        << log.Text();
}

// Every transition of the state machine, and the writes that are refused,
// from each state: the timer runs 5000 ms from 10:00:00 when it is running
// and expired at 10:00:05 when it is expired; what happens is at 10:00:02.
TEST(BACnetStackTimer, StateMachine) {
    enum class From { kIdle, kRunning, kExpired };
    // One row: the starting state, the action, and what the timer must show afterwards. For a
    // refused action the transition column is kNone, which selects the checks that nothing was
    // stamped.
    struct Case {
        const char* name;
        From from;
        // One signature for property writes and for CountDown, so both kinds of action can share
        // the table. The result tells whether the action was accepted, and the transition goes out
        // through the pointer.
        std::function<bool(BACnetStackTimer&, const BACnetDateTime&, std::uint8_t*, BACnetStackErrorContainer*)> action;
        int errorCode;  // -1: accepted
        std::uint8_t transition;
        std::uint8_t state;
        std::uint32_t presentValue;
        const char* expiration;
    };
    // Takes ownership of the object. A std::function must be copyable and so must the lambda it
    // holds, hence a shared pointer and not a unique one.
    const auto write = [](std::uint32_t property, BACnetObjectBase* object) {
        const std::shared_ptr<const BACnetObjectBase> written(object);
        return [property, written](BACnetStackTimer& timer, const BACnetDateTime& now, std::uint8_t* transition,
                                   BACnetStackErrorContainer* error) {
            // The container gets a clone of its own, so the shared original outlives the call and
            // the action could be run again.
            const BACnetAbstractSyntaxType value(written->Clone());
            return timer.SetProperty(property, false, 0, &value, now, error, transition);
        };
    };
    const auto presentValue = [&](std::uint32_t ms) {
        return write(Property::kPresentValue, new BACnetPrimitiveUINT(ms));
    };
    const auto running = [&](bool on) { return write(Property::kTimerRunning, new BACnetPrimitiveBOOL(on)); };
    const auto state = [&](std::uint32_t to) { return write(Property::kTimerState, new BACnetPrimitiveENUM(to)); };
    // CountDown has no way to refuse and returns its transition directly. This wrapper gives it
    // the shape of a write that is accepted.
    const auto countDown = [](std::uint64_t ms) {
        return [ms](BACnetStackTimer& timer, const BACnetDateTime& now, std::uint8_t* transition,
                    BACnetStackErrorContainer*) {
            *transition = timer.CountDown(ms, now);
            return true;
        };
    };
    // The text of an Expiration_Time with all fields unspecified, as an idle timer reads. It is
    // unrelated to Transition::kNone.
    const char* kNone = "255-255-255 255:255:255.255";
    // Start times add up from 10:00:02: 7000 ms ends at 10:00:09, and the 1000 ms minimum at
    // 10:00:03. A timer that is stopped or runs out reads the moment that happened, 10:00:02, as
    // its expiration. Writing 0 is accepted although it lies below the minimum of 1000, since it
    // means stop and not a timeout. Going to idle clears the expiration time again.
    const Case cases[] = {
        {"start", From::kIdle, presentValue(7000), -1, Transition::kIdleToRunning, State::kRunning, 7000,
         "126-12-27 10:00:09.00"},
        {"restart", From::kRunning, presentValue(7000), -1, Transition::kRunningToRunning, State::kRunning, 7000,
         "126-12-27 10:00:09.00"},
        {"start when expired", From::kExpired, presentValue(7000), -1, Transition::kExpiredToRunning, State::kRunning,
         7000, "126-12-27 10:00:09.00"},
        {"zero when idle", From::kIdle, presentValue(0), -1, Transition::kNone, State::kIdle, 0, kNone},
        {"zero when running", From::kRunning, presentValue(0), -1, Transition::kForcedToExpired, State::kExpired, 0,
         "126-12-27 10:00:02.00"},
        {"zero when expired", From::kExpired, presentValue(0), -1, Transition::kNone, State::kExpired, 0,
         "126-12-27 10:00:05.00"},
        {"below Min_Pres_Value", From::kIdle, presentValue(999), 37, Transition::kNone, State::kIdle, 0, kNone},
        {"above Max_Pres_Value", From::kRunning, presentValue(60001), 37, Transition::kNone, State::kRunning, 5000,
         "126-12-27 10:00:05.00"},
        {"not an Unsigned", From::kIdle, write(Property::kPresentValue, new BACnetPrimitiveREAL(5.0F)), 9,
         Transition::kNone, State::kIdle, 0, kNone},
        {"running TRUE starts with Default_Timeout brought up to Min_Pres_Value", From::kIdle, running(true), -1,
         Transition::kIdleToRunning, State::kRunning, 1000, "126-12-27 10:00:03.00"},
        {"running TRUE restarts", From::kRunning, running(true), -1, Transition::kRunningToRunning, State::kRunning,
         1000, "126-12-27 10:00:03.00"},
        {"running FALSE stops by force", From::kRunning, running(false), -1, Transition::kForcedToExpired,
         State::kExpired, 0, "126-12-27 10:00:02.00"},
        {"running FALSE when idle", From::kIdle, running(false), -1, Transition::kNone, State::kIdle, 0, kNone},
        {"running as an Unsigned", From::kIdle, write(Property::kTimerRunning, new BACnetPrimitiveUINT(1)), 9,
         Transition::kNone, State::kIdle, 0, kNone},
        {"idle when running", From::kRunning, state(State::kIdle), -1, Transition::kRunningToIdle, State::kIdle, 0,
         kNone},
        {"idle when expired", From::kExpired, state(State::kIdle), -1, Transition::kExpiredToIdle, State::kIdle, 0,
         kNone},
        {"idle when idle", From::kIdle, state(State::kIdle), -1, Transition::kNone, State::kIdle, 0, kNone},
        {"expired is not written", From::kRunning, state(State::kExpired), 37, Transition::kNone, State::kRunning, 5000,
         "126-12-27 10:00:05.00"},
        {"running is not written", From::kIdle, state(State::kRunning), 37, Transition::kNone, State::kIdle, 0, kNone},
        {"counting down", From::kRunning, countDown(2000), -1, Transition::kNone, State::kRunning, 3000,
         "126-12-27 10:00:05.00"},
        {"running out", From::kRunning, countDown(5000), -1, Transition::kRunningToExpired, State::kExpired, 0,
         "126-12-27 10:00:02.00"},
        {"counting down when expired", From::kExpired, countDown(5000), -1, Transition::kNone, State::kExpired, 0,
         "126-12-27 10:00:05.00"},
        {"counting down when idle", From::kIdle, countDown(5000), -1, Transition::kNone, State::kIdle, 0, kNone},
    };
    const BACnetDateTime start = At(27, 10, 0, 0);
    const BACnetDateTime now = At(27, 10, 0, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BACnetStackTimer timer;
        // The limits make 999 and 60001 the nearest values outside the range, while the 5000 and
        // 7000 used by other rows lie inside it.
        ASSERT_TRUE(timer.SetPresValueRange(1000, 60000));
        // Expired can be reached only by way of running, so both other starting states begin with
        // Start, and the expired one then counts the full 5000 ms down.
        if (c.from != From::kIdle) {
            ASSERT_EQ(timer.Start(5000, start), Transition::kIdleToRunning);
        }
        if (c.from == From::kExpired) {
            ASSERT_EQ(timer.CountDown(5000, At(27, 10, 0, 5)), Transition::kRunningToExpired);
        }
        // Taken after the set-up, because Start and CountDown have already stamped these
        // properties. A row without a transition must leave exactly these texts in place.
        const std::string updateBefore = Read(timer, Property::kUpdateTime);
        const std::string lastBefore = Read(timer, Property::kLastStateChange);
        // No transition has the number 99, so an accepted action that forgets to report one fails
        // the comparison, even where kNone is expected.
        std::uint8_t transition = 99;
        BACnetStackErrorContainer error;
        const bool accepted = c.action(timer, now, &transition, &error);
        if (c.errorCode < 0) {
            ASSERT_TRUE(accepted);
            EXPECT_FALSE(error.IsSet());
            EXPECT_EQ(transition, c.transition);
        } else {
            // A refused write need not fill in the transition, so it is not looked at here. In
            // this table code 37 goes with a value or state that may not be written and 9 with a
            // wrong datatype.
            EXPECT_FALSE(accepted);
            EXPECT_EQ(error.GetErrorClass(), 2u);
            EXPECT_EQ(error.GetCode(), static_cast<std::uint32_t>(c.errorCode));
        }
        EXPECT_EQ(timer.GetTimerState(), c.state);
        EXPECT_EQ(Read(timer, Property::kTimerRunning), c.state == State::kRunning ? "true" : "false");
        EXPECT_EQ(timer.GetPresentValue(), c.presentValue);
        // No time is given, so this reads the stored expiry. In the row that counts down 2000 of
        // 5000 ms it stays 10:00:05, which agrees with 3000 ms left at 10:00:02.
        EXPECT_EQ(Read(timer, Property::kExpirationTime), c.expiration);
        // A transition is recorded together with its time. An action that changes nothing, such as
        // writing 0 to an idle timer, must not touch Update_Time or Last_State_Change.
        if (c.transition != Transition::kNone) {
            EXPECT_EQ(timer.GetLastStateChange(), c.transition);
            EXPECT_EQ(Read(timer, Property::kUpdateTime), Text(now));
        } else {
            EXPECT_EQ(Read(timer, Property::kLastStateChange), lastBefore);
            EXPECT_EQ(Read(timer, Property::kUpdateTime), updateBefore);
        }
        // Each row that starts or restarts the timer must also renew Initial_Timeout. For a start
        // through Timer_Running that is the raised value 1000 and not the Default_Timeout.
        if (c.state == State::kRunning && c.transition != Transition::kNone) {
            EXPECT_EQ(timer.GetInitialTimeout(), c.presentValue);
        }
    }
}

TEST(BACnetStackTimer, HeldPropertiesAreRefused) {
    BACnetStackTimer timer;
    const BACnetDateTime now = At(27, 10, 0, 0);
    // The same Unsigned is written to every property, also to lists and times. The refusal must
    // come before any look at the datatype, or the error would not be 40 throughout.
    const BACnetAbstractSyntaxType number(new BACnetPrimitiveUINT(1));
    std::uint8_t transition = 0;
    for (const std::uint32_t property :
         {Property::kListOfObjectPropertyReferences, Property::kMaxPresValue, Property::kMinPresValue,
          Property::kPriorityForWriting, Property::kResolution, Property::kUpdateTime, Property::kExpirationTime,
          Property::kInitialTimeout, Property::kLastStateChange, Property::kStateChangeValues}) {
        SCOPED_TRACE(property);
        BACnetStackErrorContainer error;
        // A new capture and a new error container for each property, so a message left by one
        // refusal cannot satisfy the check for the next.
        StackLogCapture log;
        EXPECT_FALSE(timer.SetProperty(property, false, 0, &number, now, &error, &transition));
        EXPECT_EQ(error.GetCode(), 40u);
        EXPECT_TRUE(log.Contains("is held by the timer engine and cannot be written")) << log.Text();
    }
    // Default_Timeout lies within the range; a property the timer does not
    // hold is left to the database.
    ASSERT_TRUE(timer.SetPresValueRange(10, 100));
    BACnetStackErrorContainer error;
    const BACnetAbstractSyntaxType tooLong(new BACnetPrimitiveUINT(101));
    // The upper limit belongs to the range: 101 is refused against a maximum of 100, and 100
    // itself is accepted below.
    EXPECT_FALSE(timer.SetProperty(Property::kDefaultTimeout, false, 0, &tooLong, now, &error, &transition));
    EXPECT_EQ(error.GetCode(), 37u);
    const BACnetAbstractSyntaxType inRange(new BACnetPrimitiveUINT(100));
    EXPECT_TRUE(timer.SetProperty(Property::kDefaultTimeout, false, 0, &inRange, now, &error, &transition));
    EXPECT_EQ(Read(timer, Property::kDefaultTimeout), "100");
    // The container still holds the refusal of 101. It must be empty here, because the next check
    // rests on no error being set.
    error.Clear();
    // False without an error is the signal that the timer does not hold the property, which lets a
    // caller tell it from a refused write.
    EXPECT_FALSE(timer.SetProperty(Property::kDescription, false, 0, &inRange, now, &error, &transition));
    EXPECT_FALSE(error.IsSet());
    StackLogCapture log;
    // The transition pointer is required even though the value is fine, as a caller must learn
    // about a change of state.
    EXPECT_FALSE(timer.SetProperty(Property::kPresentValue, false, 0, &inRange, now, &error, nullptr));
    EXPECT_TRUE(log.Contains("missing errorContainer, value container, or transitionOut")) << log.Text();
}

TEST(BACnetStackTimer, Reads) {
    BACnetStackTimer timer;
    ASSERT_TRUE(timer.SetPriorityForWriting(8));
    // BACnet write priorities run from 1 to 16. The read further down shows that the refused 17
    // left the 8 in place.
    EXPECT_FALSE(timer.SetPriorityForWriting(17));
    // The first number is the device instance. 4194303, the highest BACnet instance, stands for no
    // particular device, so the first reference must come back without a device identifier and the
    // second with device 77.
    timer.SetTargets(
        {{4194303, 2, 1, Property::kPresentValue, false, 0}, {77, 4, 2, Property::kPriorityArray, true, 3}});
    const auto entry = DecodedWhole<BACnetTimerStateChangeValue>("44 00 00 00 00");  // REAL 0.0
    ASSERT_TRUE(timer.SetStateChangeValue(Transition::kRunningToExpired, entry));
    // Kept apart from the accepted call: there is no slot for the none transition, as index 0 of
    // the array is its size.
    EXPECT_FALSE(timer.SetStateChangeValue(Transition::kNone, entry));
    EXPECT_EQ(Read(timer, Property::kPriorityForWriting), "8");

    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType targets;
    ASSERT_TRUE(timer.GetProperty(Property::kListOfObjectPropertyReferences, false, 0, &error, &targets, nullptr));
    ASSERT_EQ(targets.GetNumberOfObjects(), 2u);
    const auto* local = dynamic_cast<const BACnetDeviceObjectPropertyReference*>(targets.GetObjectAtOffset(0));
    const auto* remote = dynamic_cast<const BACnetDeviceObjectPropertyReference*>(targets.GetObjectAtOffset(1));
    ASSERT_TRUE(local != nullptr && remote != nullptr);
    EXPECT_FALSE(local->HasDeviceIdentifier());
    ASSERT_TRUE(remote->HasDeviceIdentifier());
    EXPECT_EQ(remote->GetDeviceIdentifier().GetObjectInstance(), 77u);

    // State_Change_Values: index 0 is the count, 1 to 7 an entry, 8 is no
    // element.
    EXPECT_EQ(Read(timer, Property::kStateChangeValues, nullptr, 0), "7");
    EXPECT_EQ(Read(timer, Property::kStateChangeValues, nullptr, 8), "error 42");
    BACnetAbstractSyntaxType fourth;
    // The array index is the number of the transition, so element 4 is the entry stored for
    // running to expired.
    ASSERT_TRUE(timer.GetProperty(Property::kStateChangeValues, true, 4, &error, &fourth, nullptr));
    ASSERT_EQ(fourth.GetNumberOfObjects(), 1u);
    EXPECT_TRUE(fourth.GetObjectAtOffset(0)->IsEqual(&entry));

    // Expiration_Time while running is the time given plus the time left;
    // without a time, the expiry worked out at the start.
    ASSERT_EQ(timer.Start(90000, At(27, 10, 0, 0)), Transition::kIdleToRunning);
    ASSERT_EQ(timer.CountDown(30000, At(27, 10, 0, 30)), Transition::kNone);
    const BACnetDateTime later = At(27, 10, 0, 45);
    // 60000 of the 90000 ms are left after the count-down, and 10:00:45 plus 60 s is 10:01:45. The
    // stored expiry below is still 10:00:00 plus 90 s.
    EXPECT_EQ(Read(timer, Property::kExpirationTime, &later), "126-12-27 10:01:45.00");
    EXPECT_EQ(Read(timer, Property::kExpirationTime), "126-12-27 10:01:30.00");
    EXPECT_EQ(Read(timer, Property::kPresentValue), "60000");
    EXPECT_EQ(Read(timer, Property::kInitialTimeout), "90000");
    EXPECT_EQ(Read(timer, Property::kLastStateChange), "1");
    // Counting down without running out is no transition, so Update_Time keeps the time of the
    // start, not 10:00:30.
    EXPECT_EQ(Read(timer, Property::kUpdateTime), "126-12-27 10:00:00.00");
}

TEST(BACnetStackTimer, AddMilliseconds) {
    // Sums are in whole hundredths and the rest is dropped: 1234 ms adds 1.23 s, so 0.50 becomes
    // 1.73. The largest 32-bit count is 49 days, 17:02:47.29, which leads from 27 December to 14
    // February and so checks for overflow in the arithmetic.
    const struct {
        BACnetDateTime time;
        std::uint32_t milliseconds;
        const char* sum;
    } cases[] = {
        {At(27, 10, 0, 0, 50), 1234, "126-12-27 10:00:01.73"},
        {At(27, 10, 0, 0, 95), 50, "126-12-27 10:00:01.00"},            // hundredths carry
        {At(31, 23, 59, 59, 90), 200, "127-1-1 0:00:00.10"},            // into the next year
        {At(28, 23, 0, 0, 0, 2, 128), 3600000, "128-2-29 0:00:00.00"},  // a leap day
        {At(27, 0, 0, 0), 4294967295u, "127-2-14 17:02:47.29"},
        // A date with a wildcard only moves the time, round midnight.
        {At(kAny, 23, 59, 30), 45000, "126-12-255 0:00:15.00"},
        {At(27, 22, 0, 0, 0, 12, kAny), 7200500, "255-12-27 0:00:00.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sum);
        // With an unspecified day or year there is no calendar date to carry into, so 23:59:30
        // plus 45 s becomes 0:00:15 with the date unchanged. The result must count as valid in
        // that case too.
        const BACnetDateTime sum = BACnetStackTimer::AddMilliseconds(c.time, c.milliseconds);
        EXPECT_TRUE(sum.IsValid());
        EXPECT_EQ(Text(sum), c.sum);
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
