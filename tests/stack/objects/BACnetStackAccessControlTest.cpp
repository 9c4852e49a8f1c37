#include "stack/datatypes/BACnetAssignedAccessRights.h"
#include "stack/datatypes/BACnetAuthenticationFactor.h"
#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetDeviceObjectReference.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackAccessCredential.h"
#include "stack/objects/BACnetStackAccessRights.h"
#include "stack/objects/BACnetStackAccessUser.h"
#include "stack/objects/BACnetStackAccessZone.h"
#include "stack/objects/BACnetStackCredentialDataInput.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The states of the access credential, user, rights, zone and credential
// data input objects on their own: what each answers, the writes each
// takes, a credential's validity and a zone's count.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Property = BACnetPropertyIdentifier;

// 2026-12-27 10:00:00 UTC.
constexpr std::time_t kNow = 1798365600;
constexpr std::time_t kDay = 86400;

BACnetDateTime Utc(std::time_t seconds) {
    return BACnetDateTime(seconds, 0);
}

// A state's answer as the encoded value, or the refusal.
template <typename State>
std::string Read(const State& state, std::uint32_t property, std::optional<std::uint32_t> index = std::nullopt) {
    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType value;
    if (!state.GetProperty(property, index.has_value(), index.value_or(0), &error, &value)) {
        return error.IsSet() ? "error " + std::to_string(error.GetErrorClass()) + "/" + std::to_string(error.GetCode())
                             : "not held";
    }
    return EncodeValue(value).hex;
}

std::string Refusal(bool accepted, const BACnetStackErrorContainer& error) {
    if (accepted) {
        return "ok";
    }
    if (!error.IsSet()) {
        return "not held";
    }
    if (error.GetKind() == BACnetStackErrorContainer::kAbort) {
        return "abort " + std::to_string(error.GetCode());
    }
    return std::to_string(error.GetErrorClass()) + "/" + std::to_string(error.GetCode());
}

TEST(AccessCredentialState, ReasonsForDisableAndTheNextChange) {
    using Setup = std::function<void(BACnetStackAccessCredential&)>;
    const auto disable = [](std::uint32_t mode) {
        return [mode](BACnetStackAccessCredential& credential) {
            BACnetAbstractSyntaxType value(new BACnetPrimitiveENUM(mode));
            BACnetStackErrorContainer error;
            ASSERT_TRUE(credential.SetProperty(Property::kCredentialDisable, &value, &error));
        };
    };
    struct Case {
        const char* name;
        Setup setup;
        std::int32_t offset;
        std::vector<std::uint32_t> reasons;
        std::optional<std::time_t> next;
    };
    const std::vector<Case> cases = {
        {"new credential", [](auto&) {}, 0, {}, std::nullopt},
        {"no days and no uses left",
         [](auto& c) {
             c.SetDaysRemaining(0);
             c.SetUsesRemaining(0);
         },
         0,
         {6, 7},
         std::nullopt},
        {"activated in 10 s", [](auto& c) { c.SetActivationTime(Utc(kNow + 10)); }, 0, {3}, kNow + 10},
        {"activated now", [](auto& c) { c.SetActivationTime(Utc(kNow)); }, 0, {}, std::nullopt},
        {"expired a second ago", [](auto& c) { c.SetExpirationTime(Utc(kNow - 1)); }, 0, {4}, std::nullopt},
        {"expiring now", [](auto& c) { c.SetExpirationTime(Utc(kNow)); }, 0, {}, kNow + 1},
        // One hour east of UTC: local 11:00:10 is 10:00:10 UTC.
        {"activated at local time",
         [](auto& c) { c.SetActivationTime(BACnetDateTime(kNow + 10, -60)); },
         -60,
         {3},
         kNow + 10},
        {"last used three calendar days ago, limit 2",
         [](auto& c) {
             c.SetAbsenteeLimit(2);
             c.SetLastUseTime(Utc(kNow - 2 * kDay - 10 * 3600 - 1));
         },
         0,
         {8},
         std::nullopt},
        // Used on the 25th: inactive from the 28th at midnight.
        {"last used two calendar days ago, limit 2",
         [](auto& c) {
             c.SetAbsenteeLimit(2);
             c.SetLastUseTime(Utc(kNow - 2 * kDay - 10 * 3600));
         },
         0,
         {},
         kNow + 14 * 3600},
        {"no limit",
         [](auto& c) {
             c.SetAbsenteeLimit(65535);
             c.SetLastUseTime(Utc(kNow - 3000 * kDay));
         },
         0,
         {},
         std::nullopt},
        {"disabled", disable(1), 0, {0}, std::nullopt},
        {"disabled by hand", disable(2), 0, {9}, std::nullopt},
        {"locked out, expired, no days left, not yet active",
         [&](auto& c) {
             disable(3)(c);
             c.SetExpirationTime(Utc(kNow - 1));
             c.SetActivationTime(Utc(kNow + 5));
             c.SetDaysRemaining(0);
         },
         0,
         {3, 4, 5, 6},
         kNow + 5},
        {"times with unspecified fields",
         [](auto& c) {
             c.SetActivationTime(BACnetDateTime::Unspecified());
             c.SetExpirationTime(BACnetDateTime::Unspecified());
         },
         0,
         {},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BACnetStackAccessCredential credential;
        c.setup(credential);
        EXPECT_EQ(credential.EvaluateValidity(BACnetDateTime(kNow, c.offset), c.offset), c.next);
        EXPECT_EQ(credential.BuildReasonForDisable(), c.reasons);
        EXPECT_EQ(Read(credential, Property::kCredentialStatus), c.reasons.empty() ? "91 01" : "91 00");
    }
}

TEST(AccessCredentialState, AnswersItsPropertiesAndTakesCredentialDisable) {
    BACnetStackAccessCredential credential;
    EXPECT_EQ(Read(credential, Property::kReasonForDisable), "");
    EXPECT_EQ(Read(credential, Property::kReasonForDisable, 0), "21 00");
    EXPECT_EQ(Read(credential, Property::kDaysRemaining), "31 FF");
    EXPECT_EQ(Read(credential, Property::kAbsenteeLimit), "22 FF FF");
    EXPECT_EQ(Read(credential, Property::kActivationTime), "A4 FF FF FF FF B4 FF FF FF FF");
    // Access User 4194303.
    EXPECT_EQ(Read(credential, Property::kBelongsTo), "1C 08 FF FF FF");
    EXPECT_EQ(Read(credential, Property::kObjectName), "not held");
    credential.SetAssignedAccessRights({DecodedWhole<BACnetAssignedAccessRights>("0E 1C 08 80 00 01 0F 19 01")});
    EXPECT_EQ(Read(credential, Property::kAssignedAccessRights, 0), "21 01");
    EXPECT_EQ(Read(credential, Property::kAssignedAccessRights, 1), "0E 1C 08 80 00 01 0F 19 01");
    EXPECT_EQ(Read(credential, Property::kAssignedAccessRights, 2), "error 2/42");
    credential.SetUsesRemaining(0);
    EXPECT_EQ(Read(credential, Property::kReasonForDisable), "91 07");
    EXPECT_EQ(Read(credential, Property::kReasonForDisable, 2), "error 2/42");

    const auto write = [&](BACnetObjectBase* written, std::uint32_t property = Property::kCredentialDisable) {
        BACnetAbstractSyntaxType value(written);
        BACnetStackErrorContainer error;
        const bool accepted = credential.SetProperty(property, &value, &error);
        return Refusal(accepted, error);
    };
    EXPECT_EQ(write(new BACnetPrimitiveENUM(3)), "ok");
    EXPECT_EQ(write(new BACnetPrimitiveENUM(4)), "2/37");
    EXPECT_EQ(write(new BACnetPrimitiveUINT(1)), "2/9");
    EXPECT_EQ(write(new BACnetPrimitiveENUM(1), Property::kDaysRemaining), "not held");
    EXPECT_EQ(Read(credential, Property::kCredentialDisable), "91 03");
    BACnetStackErrorContainer error;
    EXPECT_EQ(Refusal(credential.SetProperty(Property::kCredentialDisable, nullptr, &error), error), "abort 0");
    const std::string log = CaptureStackLog(
        [&] { EXPECT_FALSE(credential.GetProperty(Property::kCredentialDisable, false, 0, &error, nullptr)); });
    EXPECT_NE(log.find("BACnetStackAccessCredential::GetProperty()"), std::string::npos);
    EXPECT_NE(log.find("AbstractSyntaxType to store the value does not exist"), std::string::npos);
}

TEST(AccessZoneState, OccupancyStateFromTheCountAndLimits) {
    struct Case {
        bool enable;
        std::uint32_t lower;
        std::uint32_t upper;
        std::uint32_t count;
        std::string state;
    };
    const std::vector<Case> cases = {
        {true, 2, 10, 10, "91 03"}, {true, 2, 10, 11, "91 04"}, {true, 2, 10, 5, "91 00"}, {true, 2, 10, 2, "91 02"},
        {true, 2, 10, 1, "91 01"},  {true, 0, 0, 0, "91 00"},   {true, 0, 10, 0, "91 00"}, {false, 2, 10, 5, "91 05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " limits " << c.lower << ".." << c.upper);
        BACnetStackAccessZone zone;
        zone.SetOccupancyCountEnable(c.enable);
        zone.SetOccupancyLimits(c.lower, c.upper);
        zone.SetOccupancyCountDirect(c.count);
        EXPECT_EQ(Read(zone, Property::kOccupancyState), c.state);
    }
}

TEST(AccessZoneState, AdjustValueStaysWithinTheCountsRange) {
    constexpr std::uint32_t kMax = UINT32_MAX;
    struct Case {
        bool enable;
        bool outOfService;
        std::uint32_t count;
        std::int32_t adjust;
        bool accepted;
        std::uint32_t countAfter;
        std::int32_t adjustAfter;
    };
    const std::vector<Case> cases = {
        {true, false, 3, -5, true, 0, -5},
        {true, false, 5, -5, true, 0, -5},
        {true, false, 7, 0, true, 0, 0},
        {true, false, 7, 4, true, 11, 4},
        {false, false, 7, 5, true, 7, 0},
        {true, true, 7, 5, true, 7, 5},
        {true, false, 0, INT_MIN, true, 0, INT_MIN},
        {true, false, kMax, INT_MIN, true, kMax - 2147483648U, INT_MIN},
        {true, false, kMax - INT_MAX, INT_MAX, true, kMax, INT_MAX},
        {true, false, kMax - INT_MAX + 1, INT_MAX, false, kMax - INT_MAX + 1, 9},
        {true, false, kMax, 1, false, kMax, 9},
        {true, true, kMax, INT_MAX, true, kMax, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " adjusted by " << c.adjust);
        BACnetStackAccessZone zone;
        ASSERT_TRUE(zone.SetAdjustValue(9, true));
        zone.SetOccupancyCountEnable(c.enable);
        zone.SetOccupancyCountDirect(c.count);
        EXPECT_EQ(zone.SetAdjustValue(c.adjust, c.outOfService), c.accepted);
        EXPECT_EQ(zone.GetOccupancyCount(), c.countAfter);
        EXPECT_EQ(zone.GetAdjustValue(), c.adjustAfter);
    }
}

TEST(AccessUserState, ListsAreReplacedWhole) {
    BACnetStackAccessUser user;
    EXPECT_EQ(Read(user, Property::kMembers), "");
    EXPECT_EQ(Read(user, Property::kMembers, 0), "21 00");
    EXPECT_EQ(Read(user, Property::kUserType), "not held");
    const auto write = [&](std::uint32_t property, BACnetAbstractSyntaxType& value) {
        BACnetStackErrorContainer error;
        const bool accepted = user.SetProperty(property, &value, &error);
        return Refusal(accepted, error);
    };
    BACnetAbstractSyntaxType two(new BACnetDeviceObjectReference(false, 0, BACnetObjectType::kAccessUser, 1));
    two.InsertObjectAndTakeOwnership(new BACnetDeviceObjectReference(true, 9, BACnetObjectType::kAccessUser, 2));
    EXPECT_EQ(write(Property::kMemberOf, two), "ok");
    EXPECT_EQ(Read(user, Property::kMemberOf), "1C 08 C0 00 01 0C 02 00 00 09 1C 08 C0 00 02");
    EXPECT_EQ(Read(user, Property::kMemberOf, 2), "0C 02 00 00 09 1C 08 C0 00 02");
    EXPECT_EQ(Read(user, Property::kMemberOf, 3), "error 2/42");
    BACnetAbstractSyntaxType mixed(new BACnetDeviceObjectReference(false, 0, BACnetObjectType::kAccessUser, 3));
    mixed.InsertObjectAndTakeOwnership(new BACnetPrimitiveUINT(3));
    EXPECT_EQ(write(Property::kMemberOf, mixed), "2/9");
    EXPECT_EQ(Read(user, Property::kMemberOf, 0), "21 02");
    BACnetAbstractSyntaxType none;
    EXPECT_EQ(write(Property::kMemberOf, none), "ok");
    EXPECT_EQ(Read(user, Property::kMemberOf, 0), "21 00");
    EXPECT_EQ(write(Property::kUserName, two), "not held");
}

TEST(AccessRightsState, AnswersEnableAndItsRules) {
    BACnetStackAccessRights rights;
    EXPECT_EQ(Read(rights, Property::kEnable), "11");
    rights.SetEnable(false);
    EXPECT_EQ(Read(rights, Property::kEnable), "10");
    EXPECT_EQ(Read(rights, Property::kPositiveAccessRules, 0), "21 00");
    EXPECT_EQ(Read(rights, Property::kNegativeAccessRules, 1), "error 2/42");
    EXPECT_EQ(Read(rights, Property::kAccompaniment), "not held");
}

TEST(CredentialDataInputState, EachFactorTakenAdvancesTheSequenceNumber) {
    BACnetStackCredentialDataInput input;
    // Format type undefined, class 0, no octets; sequence number 0.
    EXPECT_EQ(Read(input, Property::kPresentValue), "09 00 19 00 28");
    EXPECT_EQ(Read(input, Property::kUpdateTime), "19 00");
    EXPECT_EQ(Read(input, Property::kSupportedFormats, 0), "21 00");
    const std::uint8_t octets[] = {0x12, 0x34};
    const BACnetAuthenticationFactor factor(1, 2, octets, sizeof octets);
    ASSERT_TRUE(input.SetPresentValueDirect(factor));
    ASSERT_TRUE(input.SetPresentValueDirect(factor));
    EXPECT_EQ(Read(input, Property::kUpdateTime), "19 02");
    EXPECT_EQ(Read(input, Property::kPresentValue), "09 01 19 02 2A 12 34");
    std::string log = CaptureStackLog([&] { EXPECT_FALSE(input.SetPresentValueDirect(BACnetAuthenticationFactor())); });
    EXPECT_NE(log.find("BACnetStackCredentialDataInput::SetPresentValueDirect()"), std::string::npos);
    EXPECT_NE(log.find("supplied factor is invalid"), std::string::npos);
    EXPECT_EQ(Read(input, Property::kUpdateTime), "19 02");
    while (input.GetUpdateTime().GetSequenceNumber() != 65535) {
        ASSERT_TRUE(input.SetPresentValueDirect(factor));
    }
    ASSERT_TRUE(input.SetPresentValueDirect(factor));
    EXPECT_EQ(Read(input, Property::kUpdateTime), "19 00");
}

}  // namespace
}  // namespace ZyrBACnetStack
