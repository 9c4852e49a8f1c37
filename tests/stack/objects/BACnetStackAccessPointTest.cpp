#include "stack/objects/BACnetStackAccessPoint.h"

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetAccessControlEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>

// The Access Point's state on its own: the lockout and its relinquish by
// time, the failed-attempts timer, the access events it makes, and its
// reads and writes.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Property = BACnetPropertyIdentifier;
using Event = BACnetAccessEvent;

// 2026-12-27 10:00:00, local.
const BACnetDateTime kNow(static_cast<std::time_t>(1798365600), 0);
// The unknown credential: Access Credential 4194303, no device.
constexpr const char* kUnknownCredential = "1C 08 3F FF FF";

BACnetStackAccessPoint Point(std::uint32_t lockoutRelinquishTime, std::uint32_t failedAttemptsTime = 0) {
    BACnetStackAccessPoint::Configuration configuration;
    configuration.lockoutRelinquishTime = lockoutRelinquishTime;
    configuration.failedAttemptsTime = failedAttemptsTime;
    return BACnetStackAccessPoint(std::move(configuration));
}

std::string Read(const BACnetStackAccessPoint& point, std::uint32_t property, bool outOfService = false) {
    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType value;
    if (!point.GetProperty(property, false, 0, &error, &value, outOfService)) {
        return error.IsSet() ? "error " + std::to_string(error.GetCode()) : "not held";
    }
    return EncodeValue(value).hex;
}

std::string Write(BACnetStackAccessPoint& point, std::uint32_t property, BACnetObjectBase* written,
                  const BACnetDateTime& now = kNow) {
    BACnetAbstractSyntaxType value(written);
    BACnetStackErrorContainer error;
    if (point.SetProperty(property, &value, now, &error)) {
        return "ok";
    }
    return error.IsSet() ? std::to_string(error.GetErrorClass()) + "/" + std::to_string(error.GetCode()) : "not held";
}

// The last access event: event, tag and credential.
std::string LastEvent(const BACnetStackAccessPoint& point) {
    return std::to_string(point.GetAccessEvent()) + " tag " + std::to_string(point.GetAccessEventTag()) + " " +
           Read(point, Property::kAccessEventCredential);
}

TEST(AccessPoint, ALockoutIsRelinquishedByTime) {
    BACnetStackAccessPoint point = Point(5);
    EXPECT_EQ(LastEvent(point), std::string("0 tag 0 ") + kUnknownCredential);
    ASSERT_EQ(Write(point, Property::kLockout, new BACnetPrimitiveBOOL(true)), "ok");
    EXPECT_EQ(LastEvent(point), std::string("7 tag 1 ") + kUnknownCredential);
    // 2026-12-27 (a Sunday) 10:00:00.00.
    EXPECT_EQ(Read(point, Property::kAccessEventTime), "2E A4 7E 0C 1B 07 B4 0A 00 00 00 2F");
    // Set again: no new event.
    ASSERT_EQ(Write(point, Property::kLockout, new BACnetPrimitiveBOOL(true)), "ok");
    EXPECT_EQ(point.GetAccessEventTag(), 1U);
    EXPECT_EQ(point.GetNextTimerEnd(), 5000U);
    point.AdvanceTime(4999, kNow);
    EXPECT_TRUE(point.GetLockout());
    point.AdvanceTime(1, kNow);
    EXPECT_FALSE(point.GetLockout());
    EXPECT_EQ(Read(point, Property::kLockout), "10");
    EXPECT_EQ(LastEvent(point), std::string("8 tag 2 ") + kUnknownCredential);
    EXPECT_FALSE(point.IsTimerRunning());
    // Cleared while clear: no event.
    ASSERT_EQ(Write(point, Property::kLockout, new BACnetPrimitiveBOOL(false)), "ok");
    EXPECT_EQ(point.GetAccessEventTag(), 2U);
}

TEST(AccessPoint, WithoutARelinquishTimeALockoutStaysUntilCleared) {
    BACnetStackAccessPoint point = Point(0);
    ASSERT_TRUE(point.SetLockout(true, kNow));
    EXPECT_FALSE(point.IsTimerRunning());
    point.AdvanceTime(86400000, kNow);
    EXPECT_TRUE(point.GetLockout());
    // An event made without a valid time has every field unspecified.
    ASSERT_TRUE(point.SetLockout(false, BACnetDateTime()));
    EXPECT_EQ(point.GetAccessEvent(), Event::kLockoutRelinquished);
    EXPECT_EQ(Read(point, Property::kAccessEventTime), "2E A4 FF FF FF FF B4 FF FF FF FF 2F");
}

TEST(AccessPoint, FailedAttemptsReturnToZeroWhenTheirTimeRunsOutOrTheLockoutEnds) {
    BACnetStackAccessPoint point = Point(60, 3);
    point.RecordFailedAttempt();
    point.AdvanceTime(2000, kNow);
    point.RecordFailedAttempt();
    EXPECT_EQ(point.GetFailedAttempts(), 2U);
    // The time counts from the last attempt.
    point.AdvanceTime(2999, kNow);
    EXPECT_EQ(Read(point, Property::kFailedAttempts), "21 02");
    point.AdvanceTime(1, kNow);
    EXPECT_EQ(point.GetFailedAttempts(), 0U);

    point.RecordFailedAttempt();
    ASSERT_TRUE(point.SetLockout(true, kNow));
    ASSERT_TRUE(point.SetLockout(false, kNow));
    EXPECT_EQ(point.GetFailedAttempts(), 0U);
    EXPECT_FALSE(point.IsTimerRunning());

    // Without a time they stay.
    BACnetStackAccessPoint untimed = Point(0, 0);
    untimed.RecordFailedAttempt();
    untimed.AdvanceTime(86400000, kNow);
    EXPECT_EQ(untimed.GetFailedAttempts(), 1U);
}

TEST(AccessPoint, OnlyAChangeOfOutOfServiceAfterTheFirstReportMakesAnEvent) {
    BACnetStackAccessPoint point = Point(0);
    EXPECT_FALSE(point.SetOutOfService(false, kNow));
    EXPECT_FALSE(point.SetOutOfService(false, kNow));
    EXPECT_TRUE(point.SetOutOfService(true, kNow));
    EXPECT_EQ(LastEvent(point), std::string("10 tag 1 ").append(kUnknownCredential));
    EXPECT_EQ(Read(point, Property::kAuthenticationStatus, true), "91 02");
    EXPECT_EQ(Read(point, Property::kAuthenticationStatus, false), "91 01");
    EXPECT_TRUE(point.SetOutOfService(false, kNow));
    EXPECT_EQ(point.GetAccessEvent(), Event::kOutOfServiceRelinquished);
    EXPECT_EQ(point.GetAccessEventTag(), 2U);

    // A point first reported out of service makes no event for it.
    BACnetStackAccessPoint other = Point(0);
    EXPECT_FALSE(other.SetOutOfService(true, kNow));
    EXPECT_EQ(other.GetAccessEvent(), Event::kNone);
}

TEST(AccessPoint, WritesAreCheckedAndOthersLeftAlone) {
    BACnetStackAccessPoint point = Point(0);
    struct Case {
        std::uint32_t property;
        BACnetObjectBase* written;
        const char* result;
        const char* logged;
    };
    for (const Case& c : {
             Case{Property::kActiveAuthenticationPolicy, new BACnetPrimitiveUINT(0), "2/37",
                  "access point activeAuthenticationPolicy=[0] is out of range (list size=[0])"},
             Case{Property::kActiveAuthenticationPolicy, new BACnetPrimitiveBOOL(true), "2/9",
                  "not a valid value for activeAuthenticationPolicy"},
             Case{Property::kThreatLevel, new BACnetPrimitiveUINT(100), "ok", ""},
             Case{Property::kThreatLevel, new BACnetPrimitiveUINT(101), "2/37",
                  "access point threatLevel=[101] must be 0..100"},
             Case{Property::kThreatLevel, new BACnetPrimitiveREAL(5.0F), "2/9", "not a valid value for threatLevel"},
             Case{Property::kLockout, new BACnetPrimitiveUINT(1), "2/9", "not a valid value for lockout"},
             Case{Property::kMusterPoint, new BACnetPrimitiveBOOL(true), "not held", ""},
         }) {
        std::string result;
        const std::string log = CaptureStackLog([&] { result = Write(point, c.property, c.written); });
        EXPECT_EQ(result, c.result) << c.property;
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
    EXPECT_EQ(Read(point, Property::kThreatLevel), "21 64");
    EXPECT_FALSE(point.GetLockout());

    BACnetStackAccessPoint::Configuration configuration;
    configuration.authenticationPolicies.resize(2);
    BACnetStackAccessPoint withPolicies(std::move(configuration));
    EXPECT_EQ(Read(withPolicies, Property::kNumberOfAuthenticationPolicies), "21 02");
    EXPECT_EQ(Write(withPolicies, Property::kActiveAuthenticationPolicy, new BACnetPrimitiveUINT(1)), "ok");
    EXPECT_EQ(Write(withPolicies, Property::kActiveAuthenticationPolicy, new BACnetPrimitiveUINT(2)), "2/37");
    EXPECT_EQ(Read(withPolicies, Property::kActiveAuthenticationPolicy), "21 01");
}

TEST(AccessPoint, ReadsItsConfiguration) {
    BACnetStackAccessPoint::Configuration configuration;
    configuration.lockoutRelinquishTime = 30;
    configuration.priorityForWriting = 9;
    configuration.musterPoint = true;
    configuration.accessDoors = {BACnetDeviceObjectReference(false, 0, BACnetObjectType::kAccessDoor, 1)};
    const BACnetStackAccessPoint point(std::move(configuration));
    EXPECT_EQ(Read(point, Property::kLockoutRelinquishTime), "21 1E");
    EXPECT_EQ(Read(point, Property::kPriorityForWriting), "21 09");
    EXPECT_EQ(Read(point, Property::kMusterPoint), "11");
    EXPECT_EQ(Read(point, Property::kAuthorizationMode), "91 00");
    EXPECT_EQ(Read(point, Property::kAccessDoors), "1C 07 80 00 01");
    EXPECT_EQ(Read(point, Property::kZoneTo), "1C 09 3F FF FF");
    EXPECT_EQ(Read(point, Property::kAccessEventTag), "21 00");
    EXPECT_EQ(Read(point, Property::kOutOfService), "not held");
}

}  // namespace
}  // namespace ZyrBACnetStack
