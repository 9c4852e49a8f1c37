/*
 * Tests a notification destination: its encoding, the transitions it wants, and whether a given
 * moment falls on its valid days and inside its time window. Most destinations are decoded from
 * octets, with Window varying only the two times, and are then asked about UTC seconds plus an
 * offset in minutes. The last test covers the encoding of the alarm acknowledgement record.
 */
#include "stack/datatypes/BACnetAcknowledgeAlarmInfo.h"
#include "stack/datatypes/BACnetDestination.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>

// A destination of a Notification Class: its encoding and when it is active.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// Every day, 08:00:00.00 to 17:00:00.00, device 100, process 5, confirmed,
// to-offnormal and to-normal only.
constexpr const char* kOfficeHours = "82 01 FE B4 08 00 00 00 B4 11 00 00 00 0C 02 00 00 64 21 05 11 82 05 A0";
// Monday 2024-01-01 00:00:00 UTC.
constexpr std::time_t kMonday = 1'704'067'200;
constexpr std::time_t kDay = 86'400;

// Day is a UTC midnight in seconds, such as kMonday + 5 * kDay for the Saturday of that week.
std::time_t At(std::time_t day, int hour, int minute, int second) {
    return day + hour * 3600 + minute * 60 + second;
}

// Expects the ten octets of the from and to times. The rest is fixed: seven valid days (FE with
// one unused bit), device 100, process 5, unconfirmed, and all three transitions (E0).
BACnetDestination Window(const std::string& fromTo) {
    return DecodedWhole<BACnetDestination>("82 01 FE " + fromTo + " 0C 02 00 00 64 21 05 10 82 05 E0");
}

TEST(BACnetDestination, RoundTripAndRefusals) {
    const auto destination = DecodedWhole<BACnetDestination>(kOfficeHours);
    ExpectRoundTrip(destination, kOfficeHours);
    EXPECT_TRUE(destination.IsRecipientDevice());
    EXPECT_EQ(destination.GetRecipientDeviceInstance(), 100u);
    EXPECT_EQ(destination.GetProcessIdentifier(), 5u);
    EXPECT_TRUE(destination.GetIssueConfirmedNotifications());
    // The transition bits A0 begin 1, 0, 1 for to-offnormal, to-fault and to-normal. A high limit
    // counts as offnormal and follows the first bit.
    EXPECT_TRUE(destination.WantsTransitionTo(BACnetEventState::kHighLimit));
    EXPECT_FALSE(destination.WantsTransitionTo(BACnetEventState::kFault));
    EXPECT_TRUE(destination.WantsTransitionTo(BACnetEventState::kNormal));

    // Six valid days are too few.
    ExpectDecodeRejected<BACnetDestination>("82 02 FC B4 08 00 00 00 B4 11 00 00 00 0C 02 00 00 64 21 05 11 82 05 A0",
                                            BACnetRejectReasonCode::kInvalidDataEncoding,
                                            "Valid Days bitstring is [6] bits; it must carry at least [7]");
    ExpectEveryCutRefused<BACnetDestination>(FromHex(kOfficeHours), 0xFFFF);
}

TEST(BACnetDestination, ResetIsEveryDayAllDayToTheBroadcastAddress) {
    BACnetDestination destination;
    destination.SetProcessIdentifier(0);
    // The window runs from 00:00:00.00 to 23:59:59.99. The recipient is an address (choice 1)
    // instead of a device: network 0 and the IP broadcast address with port hex BAC0.
    ExpectRoundTrip(destination,
                    "82 01 FE B4 00 00 00 00 B4 17 3B 3B 63 1E 21 00 65 06 FF FF FF FF BA C0 1F 21 00 10 82 05 E0");
    EXPECT_FALSE(destination.IsRecipientDevice());
}

// 82 06 00 leaves six of eight bits unused, so two bits remain, both clear. Even to-offnormal,
// whose bit is present, is then wanted.
TEST(BACnetDestination, TransitionsShorterThanThreeBitsWantEveryTransition) {
    const auto twoBits =
        DecodedWhole<BACnetDestination>("82 01 FE B4 08 00 00 00 B4 11 00 00 00 0C 02 00 00 64 21 05 11 82 06 00");
    for (const std::uint32_t state :
         {BACnetEventState::kNormal, BACnetEventState::kFault, BACnetEventState::kOffnormal}) {
        EXPECT_TRUE(twoBits.WantsTransitionTo(static_cast<std::uint16_t>(state))) << state;
    }
}

TEST(BACnetDestination, ActiveOnValidDaysInsideTheWindow) {
    struct Case {
        const char* window;
        std::time_t time;
        bool active;
    };
    const char* office = "B4 08 00 00 00 B4 11 00 00 00";
    const char* wildcards = "B4 FF FF FF FF B4 FF FF FF FF";
    const char* eightOClock = "B4 08 FF FF FF B4 08 FF FF FF";
    // Both ends belong to the window: 17:00:00 is active and 17:00:01 is not. An unspecified field
    // takes its lowest value in the from time and its highest in the to time, so 08 FF FF FF on
    // both sides spans 08:00:00 to 08:59:59.
    const Case cases[] = {
        {office, At(kMonday + 5 * kDay, 10, 0, 0), true},  // every day is valid here
        {office, At(kMonday, 17, 0, 0), true},
        {office, At(kMonday, 17, 0, 1), false},
        {office, At(kMonday, 7, 59, 59), false},
        {wildcards, At(kMonday, 0, 0, 0), true},
        {wildcards, At(kMonday, 23, 59, 59), true},
        {eightOClock, At(kMonday, 8, 0, 0), true},
        {eightOClock, At(kMonday, 8, 59, 59), true},
        {eightOClock, At(kMonday, 9, 0, 0), false},
        {eightOClock, At(kMonday, 7, 59, 59), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Window(c.window).IsValidDayAndTime(c.time, 0), c.active) << c.window << " at " << c.time;
    }

    // Monday to Friday, all day.
    const auto weekdays =
        DecodedWhole<BACnetDestination>("82 01 F8 B4 FF FF FF FF B4 FF FF FF FF 0C 02 00 00 64 21 05 11 82 05 A0");
    // The first bit is Monday, and F8 sets five bits, so Saturday is out.
    EXPECT_FALSE(weekdays.IsValidDayAndTime(At(kMonday + 5 * kDay, 10, 0, 0), 0));
    EXPECT_TRUE(weekdays.IsValidDayAndTime(At(kMonday + 4 * kDay, 23, 30, 0), 0));
    // 60 minutes east of Greenwich, Friday 23:30 UTC is Saturday 00:30.
    EXPECT_FALSE(weekdays.IsValidDayAndTime(At(kMonday + 4 * kDay, 23, 30, 0), -60));

    // From 22:00 to 06:00 does not wrap past midnight: 23:00 is inactive although it follows the
    // from time.
    const auto overnight = Window("B4 16 00 00 00 B4 06 00 00 00");
    StackLogCapture log;
    EXPECT_FALSE(overnight.IsValidDayAndTime(At(kMonday, 23, 0, 0), 0));
    EXPECT_TRUE(log.Contains("Destination From Time is later than To Time; the window is empty"));
}

TEST(BACnetAcknowledgeAlarmInfo, RoundTrip) {
    BACnetAcknowledgeAlarmInfo info;
    ASSERT_TRUE(info.Set(BACnetEventState::kFault, BACnetTimeStamp(10, 20, 30, 0)));
    // State 1 under tag 0, then tag 1 around a time stamp of the time kind, 10:20:30.00.
    ExpectRoundTrip(info, "09 01 1E 0C 0A 14 1E 00 1F");
    ExpectDecodeRejected<BACnetAcknowledgeAlarmInfo>("09 01", BACnetRejectReasonCode::kOther, "decode timestamp");
}

}  // namespace
}  // namespace ZyrBACnetStack
