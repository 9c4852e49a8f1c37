#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetEventLogDatum.h"
#include "stack/datatypes/BACnetEventLogRecord.h"
#include "stack/db/BACnetStackActiveCOVSubscriptions.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/BACnetEventLogObjects.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/objects/BACnetStackEventLog.h"
#include "stack/parameters/BACnetTimeSynchronizationRequest.h"
#include "stack/services/BACnetTimeSynchronizationProcessor.h"
#include "tests/stack/app/ResponderTestBed.h"
#include "tests/stack/services/ServiceTestBed.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/ServiceBits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Property = BACnetPropertyIdentifier;

// 2024-03-10 (a Sunday) 07:30:15.50.
const std::string kSunday = "A4 7C 03 0A 07 B4 07 1E 0F 32";

// The year counts from 1900, so 124 is 2024, and weekday 7 is Sunday. Nothing is checked here,
// which lets the tests pass 255 for an unspecified field.
BACnetDateTime At(std::uint8_t year, std::uint8_t month, std::uint8_t day, std::uint8_t weekday, std::uint8_t hour,
                  std::uint8_t minute, std::uint8_t second = 0, std::uint8_t hundredths = 0) {
    return BACnetDateTime(BACnetPrimitiveDATE(year, month, day, weekday),
                          BACnetPrimitiveTIME(hour, minute, second, hundredths));
}

TEST(BACnetTimeSynchronizationRequest, Codec) {
    const auto local = DecodedWhole<BACnetTimeSynchronizationRequest>(kSunday);
    ExpectRoundTrip(local, kSunday);
    const auto utc = DecodedWhole<BACnetUTCTimeSynchronizationRequest>(kSunday);
    ExpectRoundTrip(utc, kSunday);
    EXPECT_EQ(utc.GetName(), "UTCTimeSynchronizationRequest");
    // Both requests have the same octets, so only their class tells local time from UTC; equality
    // has to take the class into account.
    EXPECT_FALSE(utc.IsEqual(&local));
    // The date takes five octets and the time five more. A cut after the fifth leaves a complete
    // date, which is still refused because the time is missing.
    ExpectEveryCutRefused<BACnetTimeSynchronizationRequest>(FromHex(kSunday), BACnetObjectBase::kNoContextTag,
                                                            kAnyKind);
    ExpectDecodes<BACnetTimeSynchronizationRequest>({
        {"no octets", "", 0, "Invalid parameters", 0},
    });
    const BACnetTimeSynchronizationRequest invalid;
    ExpectEncodeRefusals({
        {"not valid", &invalid, true, 16, {kAbort, 0, "Invalid TimeSynchronizationRequest object"}},
        {"no room", &local, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
    });
}

TEST(BACnetTimeSynchronizationProcessor, TurnsUtcIntoLocalTime) {
    using LocalTime = BACnetTimeSynchronizationProcessor::LocalTime;
    // The offset is in minutes and is subtracted: 7:30 less 300 is 2:30, and summer time adds an
    // hour for 3:30. East is negative, so 23:30 less -60 is 0:30 on the next day. Month, year and
    // weekday move along, with 29 February in 2024. Offsets of 1441 either way exceed a day's 1440
    // minutes and fail, as does a result in year 255, which is the unspecified value.
    const struct {
        const char* what;
        BACnetDateTime utc;
        std::int32_t offset;
        bool daylightSavings;
        bool ok;
        LocalTime local;
    } cases[] = {
        {"five hours west, summer time", At(124, 3, 10, 7, 7, 30), 300, true, true, {124, 3, 10, 7, 3, 30}},
        {"five hours west", At(124, 3, 10, 7, 7, 30), 300, false, true, {124, 3, 10, 7, 2, 30}},
        {"one hour east, into a new year", At(124, 12, 31, 2, 23, 30), -60, false, true, {125, 1, 1, 3, 0, 30}},
        {"back over a month's end", At(124, 3, 1, 5, 1, 0), 120, false, true, {124, 2, 29, 4, 23, 0}},
        {"an offset past a day", At(124, 3, 10, 7, 7, 30), 1441, false, false, {}},
        {"an offset past a day, east", At(124, 3, 10, 7, 7, 30), -1441, false, false, {}},
        {"past the last year", At(254, 12, 31, 5, 23, 0), -120, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LocalTime local{};
        bool ok = false;
        // The log is captured only to keep it out of the test output; the returned text is
        // dropped.
        CaptureStackLog([&] {
            ok = BACnetTimeSynchronizationProcessor::CalculateTimeUsingUTC(c.utc, c.offset, c.daylightSavings, &local);
        });
        ASSERT_EQ(ok, c.ok);
        // Failing rows carry an empty expected time, so the result is compared only after success.
        // It is also compared only down to the minute.
        if (ok) {
            EXPECT_EQ(std::vector<int>({local.year, local.month, local.day, local.weekday, local.hour, local.minute}),
                      std::vector<int>(
                          {c.local.year, c.local.month, c.local.day, c.local.weekday, c.local.hour, c.local.minute}));
        }
    }
}

// The host's clock: what it was asked to set, and whether it takes it.
struct Clock {
    // Static because the callback is a plain function. Tests clear sets before use and leave takes
    // true for those that follow.
    static inline std::vector<std::string> sets;
    static inline bool takes = true;
    static bool Set(std::uint32_t device, std::uint8_t year, std::uint8_t month, std::uint8_t day, std::uint8_t weekday,
                    std::uint8_t hour, std::uint8_t minute, std::uint8_t second, std::uint8_t hundredths) {
        // The call is written down before the answer is given, so a refused set is listed too.
        sets.push_back(std::to_string(device) + ": " + std::to_string(1900 + year) + "-" + std::to_string(month) + "-" +
                       std::to_string(day) + " w" + std::to_string(weekday) + " " + std::to_string(hour) + ":" +
                       std::to_string(minute) + ":" + std::to_string(second) + "." + std::to_string(hundredths));
        return takes;
    }
};

class TimeSynchronizationProcessor : public ServiceTestBed {
protected:
    // The list is shared by the whole program, so it is emptied for each test of this fixture.
    TimeSynchronizationProcessor() { Clock::sets.clear(); }
    // Runs one of the two entry points and returns what the stack logged. The tests read refusals
    // from that text, since no result comes back from either call.
    std::string Synchronize(bool utc, const BACnetDateTime& time) {
        return CaptureStackLog([&] {
            if (utc) {
                BACnetTimeSynchronizationProcessor::ProcessUtc(Callbacks(), Device(), &time);
            } else {
                BACnetTimeSynchronizationProcessor::Process(Callbacks(), Device(), &time);
            }
        });
    }
};

TEST_F(TimeSynchronizationProcessor, SetsOnlyASpecificTimeThroughTheHost) {
    // Without the host's clock callback nothing is ever set.
    EXPECT_TRUE(Contains(Synchronize(false, At(124, 3, 10, 7, 7, 30)),
                         "CallbackSetSystemTime needed for TimeSynchronization does not exist"));
    EXPECT_TRUE(Contains(Synchronize(true, At(124, 3, 10, 7, 7, 30)),
                         "CallbackSetSystemTime needed for UTCTimeSynchronization does not exist"));
    // From here on a refusal can no longer come from the missing callback.
    Callbacks()->CallbackSetSystemTime = &Clock::Set;
    // One unspecified field is enough to refuse the whole time: first the weekday, then the month,
    // then the second. The host must not be called for them.
    EXPECT_TRUE(Contains(Synchronize(false, At(124, 3, 10, 255, 7, 30)), "The date must be specific"));
    EXPECT_TRUE(Contains(Synchronize(false, At(124, 255, 10, 7, 7, 30)), "The date must be specific"));
    EXPECT_TRUE(Contains(Synchronize(false, At(124, 3, 10, 7, 7, 30, 255)), "The time must be specific"));
    EXPECT_TRUE(Clock::sets.empty());

    Synchronize(false, At(124, 3, 10, 7, 7, 30, 15, 50));
    // The conversion takes its offset and daylight saving status from these two properties of the
    // device object, so they are enabled and given values before the UTC request.
    for (const std::uint32_t property : {Property::kUtcOffset, Property::kDaylightSavingsStatus}) {
        Device()->SetPropertyEnabled(Id(ObjectType::kDevice, kDevice), property, true);
    }
    host_.Hold(ObjectType::kDevice, kDevice, Property::kUtcOffset, std::int32_t{300});
    host_.Hold(ObjectType::kDevice, kDevice, Property::kDaylightSavingsStatus, true);
    Synchronize(true, At(124, 3, 10, 7, 7, 30, 15, 50));
    // The same time is sent twice. As local time it arrives unchanged; as UTC, 7:30 becomes 3:30
    // while 15.50 seconds are carried over.
    EXPECT_EQ(Clock::sets, (std::vector<std::string>{"5: 2024-3-10 w7 7:30:15.50", "5: 2024-3-10 w7 3:30:15.50"}));

    // A refusal by the host is only logged.
    Clock::takes = false;
    EXPECT_TRUE(Contains(Synchronize(false, At(124, 3, 10, 7, 7, 30)),
                         "Failed to set the system time using the TimeSynchronization data"));
    Clock::takes = true;
}

// A host clock that a set moves back by `jump` seconds.
struct JumpingClock {
    // now and jump are set before each synchronization, because a set changes now and both values
    // outlive the test.
    static inline std::uint64_t now = 0;
    static inline std::uint64_t jump = 0;
    static std::uint64_t Get() { return now; }
    // Constant, so a set leaves this clock where it was.
    static std::uint64_t Milliseconds() { return 1'000'000; }
    static bool Set(std::uint32_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t,
                    std::uint8_t, std::uint8_t) {
        // The date and time passed in are ignored. jump must not exceed now, or the unsigned value
        // would wrap around.
        now -= jump;
        return true;
    }
};

TEST_F(TimeSynchronizationProcessor, AClockChangeKeepsEachSubscriptionsLifetime) {
    Callbacks()->CallbackSetSystemTime = &JumpingClock::Set;
    Callbacks()->CallbackGetSystemTime = &JumpingClock::Get;
    BACnetStackActiveCOVSubscriptions& store = Device()->GetActiveCOVSubscriptions();
    const BACnetPrimitiveUINT value(1);
    // Expiry 0 stands for no lifetime. The expiry doubles as the process identifier, which keeps
    // the two subscriptions apart.
    for (const std::uint64_t expiry : {std::uint64_t{0}, std::uint64_t{10'000}}) {
        ASSERT_NE(store.AddOrUpdateSubscription(static_cast<std::uint32_t>(expiry), ObjectType::kAnalogInput, 1,
                                                Property::kPresentValue, false, expiry, nullptr, &value,
                                                BACnetNetworkParameters(), false, false, 0, false, 0.0F, nullptr),
                  nullptr);
    }
    // Reads the expiries afresh on each call. The bucket is dereferenced unchecked, which holds
    // because both subscriptions were asserted to exist.
    const auto expiries = [&] {
        std::vector<std::uint64_t> times;
        for (const auto& [process, record] :
             *store.GetSubscriptions(ObjectType::kAnalogInput, 1, Property::kPresentValue)) {
            times.push_back(record->GetExpirationTime());
        }
        return times;
    };
    // Back an hour: the lifetime moves with it; none stays none.
    JumpingClock::now = 5'000;
    // The date sent below has nothing to do with 5,000, so the shift can only come from the host's
    // clock. It goes from 5,000 to 1,400, and the expiry from 10,000 to 6,400: 5,000 seconds
    // remain before and after.
    JumpingClock::jump = 3'600;
    Synchronize(false, At(124, 3, 10, 7, 7, 30));
    EXPECT_EQ(expiries(), (std::vector<std::uint64_t>{0, 6'400}));
    // A jump beyond what one shift holds saturates, and a lifetime never
    // turns into none.
    JumpingClock::now = 6'000'000'000;
    // The remaining expiry of 6,400 would fall far below zero. It stops at 1, because 0 would turn
    // the subscription into one that never expires.
    JumpingClock::jump = 6'000'000'000;
    Synchronize(false, At(124, 3, 10, 7, 7, 30));
    EXPECT_EQ(expiries(), (std::vector<std::uint64_t>{0, 1}));
    // A host with a millisecond clock measures lifetimes on it, which the set
    // does not move: nothing is shifted.
    Callbacks()->CallbackGetSystemTimeMilliseconds = &JumpingClock::Milliseconds;
    // The same jump as in the first case, so an unchanged list shows that the millisecond clock
    // made the difference.
    JumpingClock::now = 5'000;
    JumpingClock::jump = 3'600;
    Synchronize(false, At(124, 3, 10, 7, 7, 30));
    EXPECT_EQ(expiries(), (std::vector<std::uint64_t>{0, 1}));
}

TEST_F(TimeSynchronizationProcessor, AClockChangeIsRecordedInEveryEventLog) {
    Callbacks()->CallbackSetSystemTime = &JumpingClock::Set;
    Callbacks()->CallbackGetSystemTime = &JumpingClock::Get;
    // Two logs, so that a record written to just one of them would be noticed.
    for (const std::uint32_t instance : {1U, 2U}) {
        ASSERT_TRUE(Device()->AddObject(Id(ObjectType::kEventLog, instance)));
    }
    // 2026-01-01 01:00 UTC, set back an hour.
    JumpingClock::now = 1'767'229'200;
    JumpingClock::jump = 3'600;
    Synchronize(false, At(126, 1, 1, 4, 0, 0));
    for (const std::uint32_t instance : {1U, 2U}) {
        SCOPED_TRACE(instance);
        const BACnetStackEventLog* log = BACnetEventLogObjects::Get(*Device(), instance);
        ASSERT_NE(log, nullptr);
        ASSERT_EQ(log->GetRecordCount(), 1U);
        const BACnetEventLogRecord& record = log->GetRecord(0);
        EXPECT_EQ(record.GetLogDatum().GetChoice(), BACnetEventLogDatum::kTimeChange);
        // The change is new time minus old in seconds, hence negative for a clock set back.
        EXPECT_EQ(record.GetLogDatum().GetTimeChange().GetValue(), -3'600.0F);
        // Hour 0 is the time after the set; the old time would give 1. The record is stamped with
        // the new clock.
        EXPECT_EQ(record.GetTimestamp().GetTime().GetHour(), 0);
    }
    // A set that does not move the clock records nothing.
    JumpingClock::jump = 0;
    // The count of 1 is the record from the first set.
    Synchronize(false, At(126, 1, 1, 4, 0, 0));
    EXPECT_EQ(BACnetEventLogObjects::Get(*Device(), 1)->GetRecordCount(), 1U);
}

}  // namespace

namespace ResponderTest {
namespace {

TEST_F(ResponderTestBed, TimeSynchronizationReachesTheHostsClockAndIsNotAnswered) {
    ASSERT_TRUE(database_.SetServiceEnabled(kDevice, ZyrTest::ServiceBit::kTimeSynchronization, true));
    // This fixture does not clear the list itself.
    Clock::sets.clear();
    callbacks_.CallbackSetSystemTime = &Clock::Set;
    // 10 06 opens an unconfirmed request, which has no invoke id, and the octets of kSunday
    // follow.
    Receive("10 06 A4 7C 03 0A 07 B4 07 1E 0F 32");
    EXPECT_TRUE(Host::Take().empty());
    EXPECT_EQ(Clock::sets, std::vector<std::string>{"1: 2024-3-10 w7 7:30:15.50"});
}

}  // namespace
}  // namespace ResponderTest
}  // namespace ZyrBACnetStack
