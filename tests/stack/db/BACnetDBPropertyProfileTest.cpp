/*
 * Checks the property profile record, the built-in profile tables behind it and the code that
 * relies on them. The record tests come first; then every object type is looked up with a wide
 * range of property identifiers, and the results are compared with fixed counts, with the
 * required-property lists and with what a new object in a device reports. Further tests decode
 * tagged values by the datatype a profile gives. The last ones swap in small tables through
 * UseProfileTable, which changes state shared by all lookups, so a guard object puts the former
 * table back before the next test runs.
 */
#include "stack/db/BACnetDBPropertyProfile.h"

#include "stack/datatypes/BACnetPropertyDatatype.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPropertyProfileRegistry.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace ZyrBACnetStack {
namespace {

namespace Datatype = BACnetStackDatatype;
using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;
using Entry = BACnetDBPropertyProfile::Entry;
using ZyrTest::StackLogCapture;

// An object type constant as the lookups take it.
constexpr std::uint16_t T(std::uint32_t objectType) {
    // The enumeration constants are wider than the 16-bit object type of the lookups. The explicit
    // cast allows them in braced initializers, where a narrowing conversion of a non-constant
    // value would not compile.
    return static_cast<std::uint16_t>(objectType);
}

// The object types with profiles: 0 to 64 but 38.
constexpr std::uint16_t kLastStandardType = T(ObjectType::kColorTemperature);
constexpr bool HasProfiles(std::uint16_t objectType) {
    // Both conditions matter to the loops below, which run from 0 to 64: the upper bound turns
    // away 65 and above, and the second test leaves the one gap at 38.
    return objectType <= kLastStandardType && objectType != T(ObjectType::kNetworkSecurity);
}

// The property identifiers a lookup is tried with: every standard one, the
// first proprietary ones, and the extended ones from 4194304 on.
std::vector<std::uint32_t> CandidateProperties() {
    // The extended identifiers begin right after the last proprietary one, so this gives 4194304.
    constexpr std::uint32_t kFirstExtended = Property::kLastProprietary + 1;
    std::vector<std::uint32_t> properties;
    // With the first proprietary identifier at 512 this covers 0 to 1023, so 512 proprietary
    // identifiers are tried as well as the whole standard range.
    for (std::uint32_t property = 0; property < 2 * Property::kFirstProprietary; ++property) {
        properties.push_back(property);
    }
    // A further 128 identifiers, 4194304 to 4194431, bring the total to 1152. An extended property
    // added to a table beyond that range would be missed by the counts below until this bound is
    // raised.
    for (std::uint32_t property = kFirstExtended; property < kFirstExtended + 128; ++property) {
        properties.push_back(property);
    }
    return properties;
}

// --- the record --------------------------------------------------------------

TEST(BACnetDBPropertyProfile, RecordFieldsChangeOneAtATime) {
    // A record made without arguments starts with each flag false and datatype 0, the same state
    // that Clear leaves at the end of this test.
    BACnetDBPropertyProfile profile;
    EXPECT_FALSE(profile.IsRequired() || profile.IsWritable() || profile.IsSubscribable() || profile.IsArray() ||
                 profile.IsList());
    EXPECT_EQ(profile.GetDatatype(), 0);

    // With each flag set to true first, a setter that touched a neighbouring flag would show up,
    // because the checks after it expect the other flags still to be true.
    profile.Set(true, true, Datatype::kPriorityArray, true, true, true);
    profile.SetWritable(false);
    EXPECT_TRUE(profile.IsRequired() && profile.IsSubscribable() && profile.IsArray() && profile.IsList());
    EXPECT_FALSE(profile.IsWritable());
    EXPECT_EQ(profile.GetDatatype(), Datatype::kPriorityArray);
    profile.SetSubscribable(false);
    EXPECT_FALSE(profile.IsSubscribable());
    EXPECT_TRUE(profile.IsRequired() && profile.IsArray() && profile.IsList());

    // The argument order of Set is that of the constructor.
    profile.Set(false, true, Datatype::kReal, false, true, false);
    // The mixed values tell the arguments apart by position: required, writable, datatype, array,
    // list, subscribable. Swapping array and list, for example, would turn IsArray true and IsList
    // false in the loop below.
    const BACnetDBPropertyProfile constructed(false, true, Datatype::kReal, false, true, false);
    BACnetDBPropertyProfile copy = constructed;
    // Assigning the record to itself must leave it as it was; the loop below then checks `copy`
    // after both the copy construction and this assignment.
    copy = *&copy;
    // One loop checks both ways of filling a record: `profile` got its values from Set, `copy`
    // from the constructor by way of a copy.
    for (const BACnetDBPropertyProfile* record : {&profile, &copy}) {
        EXPECT_FALSE(record->IsRequired());
        EXPECT_TRUE(record->IsWritable());
        EXPECT_FALSE(record->IsArray());
        EXPECT_TRUE(record->IsList());
        EXPECT_FALSE(record->IsSubscribable());
        EXPECT_EQ(record->GetDatatype(), Datatype::kReal);
    }
    copy.Clear();
    EXPECT_FALSE(copy.IsWritable() || copy.IsList());
    EXPECT_EQ(copy.GetDatatype(), 0);
}

// --- the built-in profiles ---------------------------------------------------

struct Expected {
    // The key of the lookup. The common-property test fills in 0 here and supplies the object type
    // from its own loop instead.
    std::uint16_t objectType;
    std::uint32_t property;
    // Whether the lookup succeeds. In a row where this is false, the remaining fields are false
    // and 0, because a failed lookup is expected to clear the record it was given.
    bool found;
    bool required;
    bool writable;
    std::uint8_t datatype;
    bool array;
    bool list;
};

// GetPropertyProfile, and the value classes through the registry, give
// what `c` expects; what the records held before never shows through.
void ExpectLookup(const Expected& c) {
    SCOPED_TRACE(testing::Message() << c.objectType << "/" << c.property);
    // The record starts with each flag true, so a lookup that left a field unwritten would fail
    // the checks below. This matters most for the rows that are not found, where each field must
    // come back false or 0.
    BACnetDBPropertyProfile profile(true, true, Datatype::kNone, true, true, true);
    EXPECT_EQ(BACnetDBPropertyProfile::GetPropertyProfile(c.objectType, c.property, profile), c.found);
    EXPECT_EQ(profile.IsRequired(), c.required);
    EXPECT_EQ(profile.IsWritable(), c.writable);
    EXPECT_EQ(profile.GetDatatype(), c.datatype);
    EXPECT_EQ(profile.IsArray(), c.array);
    EXPECT_EQ(profile.IsList(), c.list);
    // The table rows have no subscribable column, so a lookup must turn off the flag that was set
    // to true above, whether or not it finds a row.
    EXPECT_FALSE(profile.IsSubscribable());

    // The registry gives the value classes only the datatype, array and list flags. It starts from
    // wrong values too, and must agree with the profile lookup on the same key, including whether
    // there is a row at all.
    BACnetPropertyValueProfile seen{Datatype::kNone, true, true};
    EXPECT_EQ(BACnetPropertyProfileRegistry::Find(c.objectType, c.property, seen), c.found);
    EXPECT_EQ(seen.datatype, c.datatype);
    EXPECT_EQ(seen.array, c.array);
    EXPECT_EQ(seen.list, c.list);
}

TEST(BACnetDBPropertyProfile, BuiltInProfilesOfSampleProperties) {
    // Short names keep the rows below readable as a table: each capital stands for true in its own
    // column (required, writable, array, list), and the small o for false in any of them.
    constexpr bool R = true;
    constexpr bool W = true;
    constexpr bool A = true;
    constexpr bool L = true;
    constexpr bool o = false;
    const Expected cases[] = {
        {T(ObjectType::kAnalogInput), Property::kPresentValue, true, R, o, Datatype::kReal, o, o},
        {T(ObjectType::kAnalogOutput), Property::kPresentValue, true, R, W, Datatype::kReal, o, o},
        {T(ObjectType::kAnalogOutput), Property::kPriorityArray, true, R, o, Datatype::kPriorityArray, A, o},
        {T(ObjectType::kAnalogInput), Property::kEventMessageTexts, true, o, o, Datatype::kCharacterString, A, o},
        {T(ObjectType::kAnalogOutput), Property::kProfileName, true, o, o, Datatype::kCharacterString, o, o},
        {T(ObjectType::kAnalogInput), Property::kInterfaceValue, true, o, o, Datatype::kOptionalReal, o, o},
        {T(ObjectType::kNetworkPort), Property::kScPrimaryHubUri, true, o, W, Datatype::kCharacterString, o, o},
        {T(ObjectType::kNetworkPort), Property::kScHubFunctionEnable, true, o, o, Datatype::kBoolean, o, o},
        {T(ObjectType::kDevice), Property::kObjectList, true, R, o, Datatype::kObjectIdentifier, A, o},
        {T(ObjectType::kDevice), Property::kDeviceAddressBinding, true, R, o, Datatype::kAddressBinding, o, L},
        {T(ObjectType::kDevice), Property::kStatusFlags, true, o, o, Datatype::kBitString, o, o},
        {T(ObjectType::kGroup), Property::kPresentValue, true, R, o, Datatype::kReadAccessResult, o, L},
        {T(ObjectType::kGlobalGroup), Property::kPresentValue, true, R, o, Datatype::kPropertyAccessResult, A, o},
        {T(ObjectType::kSchedule), Property::kPresentValue, true, R, o, Datatype::kAnyValue, o, o},
        {T(ObjectType::kColor), Property::kDefaultColor, true, R, o, Datatype::kAnyValue, o, o},
        {T(ObjectType::kDateValue), Property::kPresentValue, true, R, o, Datatype::kDate, o, o},
        {T(ObjectType::kDatepatternValue), Property::kPresentValue, true, R, o, Datatype::kDate, o, o},
        {T(ObjectType::kBinaryLightingOutput), Property::kPresentValue, true, R, W, Datatype::kBinaryLightingPV, o, o},
        {T(ObjectType::kAccessUser), Property::kMembers, true, R, W, Datatype::kDeviceObjectReference, o, L},
        {T(ObjectType::kLightingOutput), Property::kEventState, true, R, o, Datatype::kEnumerated, o, o},
        {T(ObjectType::kNotificationClass), Property::kNotificationClass, true, R, o, Datatype::kUnsignedInteger, o, o},
        {T(ObjectType::kChannel), Property::kExecutionDelay, true, o, W, Datatype::kUnsignedInteger, A, o},
        // Object_Identifier is in every table, but these types have none.
        {T(ObjectType::kNetworkSecurity), Property::kObjectIdentifier, false, o, o, 0, o, o},
        {T(ObjectType::kColorTemperature + 1), Property::kObjectIdentifier, false, o, o, 0, o, o},
        {T(ObjectType::kFirstProprietary), Property::kObjectIdentifier, false, o, o, 0, o, o},
        {T(ObjectType::kDevice), Property::kAll, false, o, o, 0, o, o},
        {T(ObjectType::kLift), Property::kFloorNumber, false, o, o, 0, o, o},
        {T(ObjectType::kSchedule), Property::kWriteEveryScheduledAction, false, o, o, 0, o, o},
        {T(ObjectType::kAnalogInput), 512, false, o, o, 0, o, o},
    };
    for (const Expected& c : cases) {
        // A failing row does not stop the loop, since the checks inside are EXPECTs; the trace set
        // there names the object type and property of the row at fault.
        ExpectLookup(c);
    }
}

// The number of profiles of each object type 0 to 64.
constexpr std::array<int, kLastStandardType + 1> kProfilesOfType = {
    40, 44, 44, 37, 46, 43, 10, 26, 71, 28, 15, 10, 49,  //
    32, 38, 23, 27, 28, 19, 37, 41, 41, 39, 43, 40, 33,  //
    35, 39, 37, 17, 46, 40, 30, 54, 16, 19, 42, 25, 0,   //
    36, 35, 29, 29, 30, 30, 44, 44, 21, 44, 29, 29, 17,  //
    20, 30, 43, 41, 101, 14, 35, 51, 23, 31, 20, 15, 22,
};

TEST(BACnetDBPropertyProfile, BuiltInProfilesHoldTheStandardTables) {
    using Shape = std::tuple<std::uint8_t, bool, bool>;
    int entries = 0;
    int required = 0;
    int writable = 0;
    int arrays = 0;
    int lists = 0;
    // Collects, for each property, the distinct combinations of datatype, array and list flag seen
    // over all object types. A property that looks the same everywhere ends up with a set of one.
    std::map<std::uint32_t, std::set<Shape>> shapes;
    const std::vector<std::uint32_t> candidates = CandidateProperties();
    // Type 38 is not skipped here: its count must come out as 0, as the table above says.
    for (std::uint16_t objectType = 0; objectType <= kLastStandardType; ++objectType) {
        SCOPED_TRACE(objectType);
        int ofType = 0;
        for (const std::uint32_t property : candidates) {
            BACnetDBPropertyProfile profile;
            if (!BACnetDBPropertyProfile::GetPropertyProfile(objectType, property, profile)) {
                continue;
            }
            ++ofType;
            // A bool adds 0 or 1, so these sums count the profiles that have each flag.
            required += profile.IsRequired();
            writable += profile.IsWritable();
            arrays += profile.IsArray();
            lists += profile.IsList();
            // A property is an array or a list or neither. Decoding and indexed access treat the
            // two differently, so a row with both flags would be contradictory.
            EXPECT_FALSE(profile.IsArray() && profile.IsList()) << property;
            EXPECT_FALSE(profile.IsSubscribable()) << property;
            shapes[property].insert({profile.GetDatatype(), profile.IsArray(), profile.IsList()});
        }
        // The counts by type narrow down a failure that the totals would only announce. Adding a
        // row to a table means raising the entry of that type here as well as the totals below.
        EXPECT_EQ(ofType, kProfilesOfType[objectType]);
        entries += ofType;
    }
    // This is the sum of the 65 counts in kProfilesOfType, so the two must be changed together.
    EXPECT_EQ(entries, 2167);
    EXPECT_EQ(required, 690);
    EXPECT_EQ(writable, 80);
    EXPECT_EQ(arrays, 396);
    EXPECT_EQ(lists, 64);
    // Counts distinct properties, not rows: one that many object types share, such as Object_Name,
    // adds a single key here but a row for each type to the total above.
    EXPECT_EQ(shapes.size(), 493u);

    // A property has one datatype and shape wherever it is, but these.
    const std::set<std::uint32_t> byObjectType = {
        Property::kAction, Property::kAlarmValues, Property::kCovIncrement, Property::kDeadband,
        Property::kFaultValues, Property::kFeedbackValue, Property::kHighLimit,
        Property::kListOfObjectPropertyReferences, Property::kLowLimit, Property::kMaxPresValue,
        Property::kMinPresValue, Property::kPresentValue, Property::kRelinquishDefault, Property::kResolution,
        Property::kLogBuffer, Property::kLogDeviceObjectProperty, Property::kMaintenanceRequired,
        Property::kTrackingValue, Property::kAdjustValue, Property::kUpdateTime, Property::kGroupMembers,
        Property::kDefaultRampRate, Property::kDefaultStepIncrement, Property::kInterfaceValue,
        Property::kFaultHighLimit, Property::kFaultLowLimit,
    };
    // A set drops duplicates silently, so the size shows that the 26 names above are 26 different
    // properties.
    EXPECT_EQ(byObjectType.size(), 26u);
    std::set<std::uint32_t> varying;
    for (const auto& [property, seen] : shapes) {
        // Present_Value is one of these: it is a single REAL in an Analog Input but a list of read
        // access results in a Group. Comparing whole sets catches both a property that varies
        // unexpectedly and one that no longer varies.
        if (seen.size() > 1) {
            varying.insert(property);
        }
    }
    EXPECT_EQ(varying, byObjectType);

    // Named by the enumeration, held by no table.
    for (const std::uint32_t property :
         {Property::kAll, Property::kOptional, Property::kProcessIdentifier, Property::kRequired,
          Property::kBaseDeviceSecurityPolicy, Property::kDistributionKeyRevision, Property::kDoNotHide,
          Property::kKeySets, Property::kLastKeyServer, Property::kNetworkAccessSecurityPolicies,
          Property::kPacketReorderTime, Property::kSecurityPduTimeout, Property::kSecurityTimeWindow,
          Property::kSupportedSecurityAlgorithms, Property::kAuditNotificationRecipient, Property::kFloorNumber,
          Property::kAdditionalReferencePorts, Property::kWriteEveryScheduledAction, Property::kHighEndTrim,
          Property::kLowEndTrim, Property::kTrimFadeTime, Property::kDeviceAddressProxyTable,
          Property::kAuthorizationCache, Property::kAuthorizationGroups, Property::kAuthorizationPolicy,
          Property::kAuthorizationScope, Property::kAuthorizationServer, Property::kAuthorizationStatus,
          Property::kMaxProxiedIAmsPerSecond}) {
        // Uses count and not operator[], which would insert an empty set for each property asked
        // about.
        EXPECT_EQ(shapes.count(property), 0u) << property;
    }
}

TEST(BACnetDBPropertyProfile, EveryTableHoldsTheCommonProperties) {
    const Expected common[] = {
        {0, Property::kObjectIdentifier, true, true, false, Datatype::kObjectIdentifier, false, false},
        {0, Property::kObjectName, true, true, false, Datatype::kCharacterString, false, false},
        {0, Property::kObjectType, true, true, false, Datatype::kEnumerated, false, false},
        {0, Property::kDescription, true, false, false, Datatype::kCharacterString, false, false},
        {0, Property::kProfileName, true, false, false, Datatype::kCharacterString, false, false},
        {0, Property::kProfileLocation, true, false, false, Datatype::kCharacterString, false, false},
        {0, Property::kPropertyList, true, true, false, Datatype::kEnumerated, true, false},
        {0, Property::kTags, true, false, false, Datatype::kNameValue, true, false},
    };
    for (std::uint16_t objectType = 0; objectType <= kLastStandardType; ++objectType) {
        if (!HasProfiles(objectType)) {
            continue;
        }
        // The objectType of these rows is not used; the same eight rows are checked against each
        // type that has profiles.
        for (const Expected& c : common) {
            SCOPED_TRACE(testing::Message() << objectType << "/" << c.property);
            BACnetDBPropertyProfile profile;
            // Without a row there is nothing to compare, so the test stops here at the first type
            // that lacks a common property.
            ASSERT_TRUE(BACnetDBPropertyProfile::GetPropertyProfile(objectType, c.property, profile));
            EXPECT_EQ(profile.IsRequired(), c.required);
            // None of the common properties is writable or a list by its profile, so these two are
            // checked as constants and not from the row.
            EXPECT_FALSE(profile.IsWritable());
            EXPECT_EQ(profile.GetDatatype(), c.datatype);
            EXPECT_EQ(profile.IsArray(), c.array);
            EXPECT_FALSE(profile.IsList());
        }
    }
}

TEST(BACnetDBPropertyProfile, TypesThatShareATableAnswerAlike) {
    const std::vector<std::uint32_t> candidates = CandidateProperties();
    for (const auto& [one, other] : {std::pair{ObjectType::kDatepatternValue, ObjectType::kDateValue},
                                     std::pair{ObjectType::kDatetimepatternValue, ObjectType::kDatetimeValue},
                                     std::pair{ObjectType::kTimepatternValue, ObjectType::kTimeValue}}) {
        int found = 0;
        for (const std::uint32_t property : candidates) {
            SCOPED_TRACE(testing::Message() << one << "/" << other << "/" << property);
            BACnetDBPropertyProfile a;
            BACnetDBPropertyProfile b;
            const bool inOne = BACnetDBPropertyProfile::GetPropertyProfile(T(one), property, a);
            // Both types must agree on a miss as well as on a hit; otherwise one of them would
            // have a property the other lacks.
            ASSERT_EQ(BACnetDBPropertyProfile::GetPropertyProfile(T(other), property, b), inOne);
            found += inOne;
            // These comparisons also run when neither type has the property, in which case both
            // records must have been left in the same state.
            EXPECT_EQ(a.IsRequired(), b.IsRequired());
            EXPECT_EQ(a.IsWritable(), b.IsWritable());
            EXPECT_EQ(a.GetDatatype(), b.GetDatatype());
            EXPECT_EQ(a.IsArray(), b.IsArray());
            EXPECT_EQ(a.IsList(), b.IsList());
        }
        // Two lookups that found nothing at all would agree too. Checking the number of hits
        // against the known count rules that out.
        EXPECT_EQ(found, kProfilesOfType[one]);
    }
}

TEST(BACnetDBPropertyProfile, ProprietaryObjectTypesHaveNoProfiles) {
    const std::vector<std::uint32_t> candidates = CandidateProperties();
    // The gap at 38, the first number past the last table, both ends of the proprietary range and
    // the largest 16-bit value. The last two would show a lookup that indexes by object type
    // without checking the range.
    for (const std::uint16_t objectType : {T(ObjectType::kNetworkSecurity), T(kLastStandardType + 1),
                                           T(ObjectType::kFirstProprietary), T(ObjectType::kLastProprietary),
                                           T(0xFFFF)}) {
        for (const std::uint32_t property : candidates) {
            BACnetDBPropertyProfile profile;
            // An assertion ends the test at the first wrong hit, since a broken range check could
            // otherwise report a failure for more than a thousand properties of each type.
            ASSERT_FALSE(BACnetDBPropertyProfile::GetPropertyProfile(objectType, property, profile))
                << objectType << "/" << property;
        }
    }
}

// --- the required-property lists ---------------------------------------------

std::set<std::uint32_t> RequiredOf(std::uint16_t objectType) {
    // The set starts empty, so what is returned comes from the call alone. A failed call is
    // reported as a test failure here, and the caller still gets a set to compare.
    std::set<std::uint32_t> properties;
    EXPECT_TRUE(BACnetDBPropertyProfile::GetListOfRequiredProperties(objectType, properties)) << objectType;
    return properties;
}

TEST(BACnetDBPropertyProfile, RequiredPropertiesOfSampleTypes) {
    const struct {
        std::uint32_t objectType;
        std::set<std::uint32_t> required;
    } cases[] = {
        {ObjectType::kDevice,
         {Property::kApduTimeout, Property::kApplicationSoftwareVersion, Property::kDeviceAddressBinding,
          Property::kFirmwareRevision, Property::kMaxApduLengthAccepted, Property::kModelName,
          Property::kNumberOfApduRetries, Property::kObjectIdentifier, Property::kObjectList, Property::kObjectName,
          Property::kObjectType, Property::kProtocolObjectTypesSupported, Property::kProtocolServicesSupported,
          Property::kProtocolVersion, Property::kSegmentationSupported, Property::kSystemStatus,
          Property::kVendorIdentifier, Property::kVendorName, Property::kProtocolRevision,
          Property::kDatabaseRevision, Property::kPropertyList}},
        // Event_State too, as its profile requires.
        {ObjectType::kLightingOutput,
         {Property::kEventState, Property::kObjectIdentifier, Property::kObjectName, Property::kObjectType,
          Property::kOutOfService, Property::kPresentValue, Property::kPriorityArray, Property::kRelinquishDefault,
          Property::kStatusFlags, Property::kTrackingValue, Property::kPropertyList, Property::kBlinkWarnEnable,
          Property::kDefaultFadeTime, Property::kDefaultRampRate, Property::kDefaultStepIncrement,
          Property::kEgressTime, Property::kInProgress, Property::kLightingCommand,
          Property::kLightingCommandDefaultPriority, Property::kEgressActive, Property::kCurrentCommandPriority,
          Property::kDefaultOnValue, Property::kLastOnValue}},
        {ObjectType::kAnalogInput,
         {Property::kEventState, Property::kObjectIdentifier, Property::kObjectName, Property::kObjectType,
          Property::kOutOfService, Property::kPresentValue, Property::kStatusFlags, Property::kUnits,
          Property::kPropertyList}},
        {ObjectType::kCalendar,
         {Property::kDateList, Property::kObjectIdentifier, Property::kObjectName, Property::kObjectType,
          Property::kPresentValue, Property::kPropertyList}},
        {ObjectType::kGroup,
         {Property::kListOfGroupMembers, Property::kObjectIdentifier, Property::kObjectName, Property::kObjectType,
          Property::kPresentValue, Property::kPropertyList}},
    };
    // The sizes guard the longest two lists against a name entered twice, which the set would
    // swallow without a sign.
    EXPECT_EQ(cases[0].required.size(), 21u);
    EXPECT_EQ(cases[1].required.size(), 23u);
    for (const auto& c : cases) {
        EXPECT_EQ(RequiredOf(T(c.objectType)), c.required) << c.objectType;
    }
}

// Over the whole table: a type's list of required properties is exactly the
// properties its profiles require, so none of them is left off.
TEST(BACnetDBPropertyProfile, RequiredPropertiesAreThoseWithARequiredProfile) {
    const std::vector<std::uint32_t> candidates = CandidateProperties();
    // Summed over the types and compared at the end with 690, the same number of required profiles
    // that the test of the standard tables counts row by row.
    std::size_t total = 0;
    for (std::uint16_t objectType = 0; objectType <= kLastStandardType; ++objectType) {
        if (!HasProfiles(objectType)) {
            continue;
        }
        SCOPED_TRACE(objectType);
        std::set<std::uint32_t> expected;
        for (const std::uint32_t property : candidates) {
            BACnetDBPropertyProfile profile;
            // The order of the two conditions matters: the record says something about the
            // property only after the lookup has succeeded.
            if (BACnetDBPropertyProfile::GetPropertyProfile(objectType, property, profile) && profile.IsRequired()) {
                expected.insert(property);
            }
        }
        const std::set<std::uint32_t> required = RequiredOf(objectType);
        // Compares in both directions, so a required property missing from the list fails just as
        // an optional one that slipped into it does.
        EXPECT_EQ(required, expected);
        total += required.size();
    }
    EXPECT_EQ(total, 690u);
}

// What a peer sees of a new object of every type: each property it can read
// is in its Property_List (but the four the list leaves out) and in an
// answer to ReadPropertyMultiple of ALL and of REQUIRED.
TEST(BACnetDBPropertyProfile, ANewObjectListsEveryPropertyItHas) {
    const std::vector<std::uint32_t> candidates = CandidateProperties();
    const std::set<std::uint32_t> leftOut = {Property::kObjectIdentifier, Property::kObjectName, Property::kObjectType,
                                             Property::kPropertyList};
    // One device serves all the types. The objects added in the loop stay in it, and their
    // identifiers differ by object type although each has instance 1.
    BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    for (std::uint16_t objectType = 0; objectType <= kLastStandardType; ++objectType) {
        if (!HasProfiles(objectType) || objectType == T(ObjectType::kDevice)) {
            continue;
        }
        SCOPED_TRACE(objectType);
        const std::uint32_t object = BACnetDBDevice::MakeObjectIdentifier(objectType, 1);
        ASSERT_TRUE(device.AddObject(object));
        std::set<std::uint32_t> readable;
        // Asks about each identifier separately instead of taking the device's own list, so that
        // the list can be checked against an independent answer.
        for (const std::uint32_t property : candidates) {
            if (device.IsPropertyEnabled(object, property)) {
                readable.insert(property);
            }
        }
        std::set<std::uint32_t> all;
        std::set<std::uint32_t> required;
        ASSERT_TRUE(device.GetPropertyList(object, all));
        ASSERT_TRUE(device.GetRequiredProperties(object, required));
        EXPECT_EQ(all, readable);
        // A new object normally has just its required properties. The two types below bring
        // optional ones as well, which are added before the comparison.
        std::set<std::uint32_t> present = required;
        if (objectType == T(ObjectType::kEventEnrollment)) {
            // An Event Enrollment's record brings its fault properties.
            present.insert({Property::kReliabilityEvaluationInhibit, Property::kFaultParameters, Property::kFaultType});
        }
        if (objectType == T(ObjectType::kSchedule)) {
            // A Schedule's state brings both of its schedules.
            present.insert({Property::kWeeklySchedule, Property::kExceptionSchedule});
        }
        EXPECT_EQ(present, readable);

        BACnetStackErrorContainer error;
        BACnetAbstractSyntaxType propertyList;
        // Builds the encoded value of Property_List for the whole property, without an array
        // index.
        ASSERT_TRUE(device.BuildPropertyList(object, false, 0, &error, &propertyList));
        std::set<std::uint32_t> listed;
        for (std::size_t i = 0; i < propertyList.GetNumberOfObjects(); ++i) {
            // The cast to a reference throws if an element is not an enumerated value, so a wrong
            // element type fails the test instead of being read as something else.
            listed.insert(dynamic_cast<const BACnetPrimitiveENUM&>(*propertyList.GetObjectAtOffset(i)).GetValue());
        }
        std::set<std::uint32_t> expected;
        // std::set_difference needs both inputs in the same sorted order, which iterating over a
        // std::set provides.
        std::set_difference(readable.begin(), readable.end(), leftOut.begin(), leftOut.end(),
                            std::inserter(expected, expected.end()));
        EXPECT_EQ(listed, expected);
    }
}

TEST(BACnetDBPropertyProfile, RequiredPropertiesAddToWhatTheSetHolds) {
    // One of the two is also a required property of a Calendar and must appear once; 512 is not
    // and must survive. The six required properties and 512 make seven in the end.
    std::set<std::uint32_t> properties = {Property::kObjectIdentifier, 512};
    ASSERT_TRUE(BACnetDBPropertyProfile::GetListOfRequiredProperties(T(ObjectType::kCalendar), properties));
    EXPECT_EQ(properties, (std::set<std::uint32_t>{Property::kDateList, Property::kObjectIdentifier,
                                                   Property::kObjectName, Property::kObjectType,
                                                   Property::kPresentValue, Property::kPropertyList, 512}));
}

TEST(BACnetDBPropertyProfile, NoRequiredPropertiesForTypesWithoutProfiles) {
    for (const std::uint16_t objectType :
         {T(ObjectType::kNetworkSecurity), T(kLastStandardType + 1), T(ObjectType::kFirstProprietary)}) {
        SCOPED_TRACE(objectType);
        // The set is not empty beforehand, so the check after the call shows that a refused type
        // neither adds to the set nor clears it.
        std::set<std::uint32_t> properties = {Property::kObjectName};
        // A new capture for each type keeps the messages apart, which the count of one line
        // further down depends on.
        StackLogCapture log;
        EXPECT_FALSE(BACnetDBPropertyProfile::GetListOfRequiredProperties(objectType, properties));
        EXPECT_EQ(properties, std::set<std::uint32_t>{Property::kObjectName});
        const std::string& text = log.Text();
        EXPECT_TRUE(ZyrTest::Contains(text, "ZyrBACnetStack::BACnetDBPropertyProfile::GetListOfRequiredProperties"));
        EXPECT_TRUE(ZyrTest::Contains(text, "Error: objectType=[" + std::to_string(objectType) +
                                                "] is not a standard BACnet object or is not currently supported"));
        // One newline means that the whole failure was logged as a single line, with the method
        // name and the message together.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    }
}

// --- typed decoding by the built-in profiles ---------------------------------

// Decodes the value between the opening and closing tag 3 of `hex` into
// `holder` as the profile of the property says, as a read result does.
ZyrTest::CodecResult DecodeAsProperty(BACnetAbstractSyntaxType& holder, const std::string& hex,
                                      std::uint16_t objectType, std::uint32_t property, bool hasIndex,
                                      std::uint32_t index) {
    constexpr std::uint8_t kTag = 3;
    const ZyrTest::ExactBlock octets(ZyrTest::FromHex(hex));
    // The index takes part in the choice. For Object_List of a Device, the whole array and element
    // 2 hold object identifiers, whereas index 0 asks for the array size, an unsigned integer.
    const std::uint8_t datatype = BACnetPropertyDatatype::GetDatatype(objectType, property, hasIndex, index);
    ZyrTest::CodecResult result;
    // A proprietary datatype has a decoder of its own that gets neither object type nor property.
    // The other one needs both, because an enumeration or a nested result is typed by them. Note
    // that the tag and the error come in a different order in the two calls.
    result.octets = datatype == Datatype::kProprietary
                        ? holder.DecodeProprietaryValue(octets.Data(), octets.Size(), kTag, &result.error)
                        : holder.DecodeByDatatype(octets.Data(), octets.Size(), &result.error, kTag, objectType,
                                                  property, datatype);
    return result;
}

TEST(BACnetDBPropertyProfile, TypedDecodingFollowsTheBuiltInProfiles) {
    // Names the hasIndex argument of a request for the whole property; the index that follows it
    // is then 0.
    constexpr bool kWhole = false;
    const struct Case {
        const char* what;
        std::uint16_t objectType;
        std::uint32_t property;
        bool hasIndex;
        std::uint32_t index;
        // The octets with their enclosing tags, written with single spaces in capitals, because
        // the text is later compared with the encoder's output as it stands. In the first case 3E
        // opens context tag 3, 44 announces a REAL of four octets, 42 28 00 00 is 42.0, and 3F
        // closes the tag.
        const char* hex;
        std::vector<std::uint8_t> held;  // the datatypes of the held values
    } cases[] = {
        {"REAL", T(ObjectType::kAnalogInput), Property::kPresentValue, kWhole, 0, "3E 44 42 28 00 00 3F",
         {Datatype::kReal}},
        {"array of object identifiers", T(ObjectType::kDevice), Property::kObjectList, kWhole, 0,
         "3E C4 02 00 00 05 C4 00 00 00 01 3F", {Datatype::kObjectIdentifier, Datatype::kObjectIdentifier}},
        {"empty array", T(ObjectType::kDevice), Property::kObjectList, kWhole, 0, "3E 3F", {}},
        {"array size", T(ObjectType::kDevice), Property::kObjectList, true, 0, "3E 21 02 3F",
         {Datatype::kUnsignedInteger}},
        {"array element", T(ObjectType::kDevice), Property::kObjectList, true, 2, "3E C4 00 00 00 01 3F",
         {Datatype::kObjectIdentifier}},
        {"list of address bindings", T(ObjectType::kDevice), Property::kDeviceAddressBinding, kWhole, 0,
         "3E C4 02 00 00 07 21 00 61 05 C4 02 00 00 08 22 01 00 62 0A 0B 3F",
         {Datatype::kAddressBinding, Datatype::kAddressBinding}},
        {"priority array", T(ObjectType::kAnalogOutput), Property::kPriorityArray, kWhole, 0,
         "3E 00 00 00 00 00 00 00 44 42 28 00 00 00 00 00 00 00 00 00 00 3F", {Datatype::kPriorityArray}},
        {"priority array slot", T(ObjectType::kAnalogOutput), Property::kPriorityArray, true, 8,
         "3E 44 42 28 00 00 3F", {Datatype::kPriorityValue}},
        // Each result's values are typed by the object type of the result.
        {"list of read access results", T(ObjectType::kGroup), Property::kPresentValue, kWhole, 0,
         "3E 0C 00 00 00 01 1E 29 55 4E 44 42 28 00 00 4F 29 6F 4E 82 04 00 4F 1F 3F", {Datatype::kReadAccessResult}},
        {"any value", T(ObjectType::kSchedule), Property::kPresentValue, kWhole, 0, "3E 21 05 3F",
         {Datatype::kUnsignedInteger}},
        {"extended property", T(ObjectType::kNetworkPort), Property::kScPrimaryHubUri, kWhole, 0,
         "3E 75 05 00 77 73 73 3A 3F", {Datatype::kCharacterString}},
        {"proprietary property", T(ObjectType::kAnalogInput), 512, kWhole, 0, "3E 21 05 0E 00 0F 3F",
         {Datatype::kUnsignedInteger, Datatype::kAbstractSyntaxType}},
        {"proprietary object type", T(ObjectType::kFirstProprietary), Property::kPresentValue, kWhole, 0,
         "3E 44 42 28 00 00 3F", {Datatype::kReal}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetAbstractSyntaxType holder;
        StackLogCapture log;
        const ZyrTest::CodecResult result =
            DecodeAsProperty(holder, c.hex, c.objectType, c.property, c.hasIndex, c.index);
        // All octets must be consumed, the opening and closing tag included: 7 for the REAL case,
        // and 2 for the empty array, which is still a valid value.
        EXPECT_EQ(result.octets, ZyrTest::FromHex(c.hex).size());
        EXPECT_FALSE(result.error.IsSet());
        EXPECT_TRUE(holder.IsValid());
        std::vector<std::uint8_t> held;
        for (std::size_t i = 0; i < holder.GetNumberOfObjects(); ++i) {
            // One entry stands for one decoded object, not for one tag. The two address bindings
            // are six tagged values, three to a binding (device, network, address), and give two
            // entries. The priority array has sixteen slots, seven Nulls, a REAL and eight Nulls,
            // but is held as one.
            held.push_back(holder.GetDatatypeAtOffset(i));
        }
        EXPECT_EQ(held, c.held);
        // Encoding the decoded value again must give the same octets, which shows that nothing was
        // lost or reordered even where only the datatype was checked above.
        EXPECT_EQ(ZyrTest::EncodeValueWithContext(holder, 3).hex, c.hex);
        EXPECT_EQ(log.Text(), "");
    }

    // A Binary_Input's present value takes the class of its enumeration.
    BACnetAbstractSyntaxType binary;
    // 91 01 is an enumerated value of 1 between the tags, four octets in all. The assertion
    // protects the next line, which takes the first held object without asking whether there is
    // one.
    ASSERT_EQ(DecodeAsProperty(binary, "3E 91 01 3F", T(ObjectType::kBinaryInput), Property::kPresentValue, kWhole, 0)
                  .octets,
              4);
    // The text comes from the enumeration chosen for this object type and property; the octets
    // themselves carry only the number 1.
    EXPECT_EQ(binary.GetObjectAtOffset(0)->GetValueText(), "active");

    // A value of another datatype than the profile's is refused.
    for (const auto& [objectType, property] :
         {std::pair{T(ObjectType::kAnalogInput), Property::kPresentValue},
          std::pair{T(ObjectType::kDevice), Property::kObjectList},
          std::pair{T(ObjectType::kDevice), Property::kDeviceAddressBinding}}) {
        SCOPED_TRACE(property);
        BACnetAbstractSyntaxType holder;
        StackLogCapture log;
        // 21 05 is a well-formed unsigned 5, so it is the datatype that gets refused: the three
        // properties want a REAL, an object identifier, and a binding that starts with an object
        // identifier. A return of 0 octets means failure.
        EXPECT_EQ(DecodeAsProperty(holder, "3E 21 05 3F", objectType, property, kWhole, 0).octets, 0);
        EXPECT_FALSE(holder.IsValid());
    }
}

// --- a table put in place of the built-in profiles ---------------------------

// Two object types that share property numbers, a property number that
// exceeds 16 bits, and a property with two rows.
constexpr Entry kProfiles[] = {
    // objectType, property, required, writable, datatype, array, list
    {2, 85, true, true, Datatype::kReal, false, false},
    {19, 85, true, false, Datatype::kUnsignedInteger, false, false},
    {2, 87, true, false, Datatype::kPriorityArray, true, false},
    {19, 110, false, true, Datatype::kCharacterString, true, false},
    {2, 65646, false, false, Datatype::kBoolean, false, true},
    {19, 85, false, true, Datatype::kNull, false, false},
};

// Puts a table in use for the length of a scope. The table is shared by every lookup, so a test
// that left its own behind would change the results of the tests after it; the destructor also
// runs when a failed assertion returns early.
class ProfileTableInUse {
public:
    explicit ProfileTableInUse(std::span<const Entry> entries)
        : previous_(BACnetDBPropertyProfile::UseProfileTable(entries)) {}
    // Hands back what UseProfileTable returned on entry. Guards may be nested, since scopes end in
    // reverse order and each one restores the table its predecessor had put in use.
    ~ProfileTableInUse() { BACnetDBPropertyProfile::UseProfileTable(previous_); }
    // A copy would put the former table back a second time, possibly while another guard's table
    // is in use, so copying is ruled out.
    ProfileTableInUse(const ProfileTableInUse&) = delete;
    ProfileTableInUse& operator=(const ProfileTableInUse&) = delete;

private:
    // A span only refers to the rows and does not own them. Any array given to this class must
    // therefore outlive the guard, which is why the tables in these tests are constexpr arrays
    // with static storage. It is empty if the built-in profiles were in use.
    std::span<const Entry> previous_;
};

TEST(BACnetDBPropertyProfile, FindsTheRowOfEachPropertyOfEachObjectType) {
    const ProfileTableInUse table(kProfiles);
    // The rows 2/65646 and 3/110 guard the search key. Shifting the type by only 16 bits and
    // adding the property gives 131072 + 65646 = 196718 for the first and 196608 + 110 = 196718
    // for the second, so 3/110 would wrongly find the row of 2/65646.
    const Expected cases[] = {
        {2, 85, true, true, true, Datatype::kReal, false, false},
        {19, 85, true, true, false, Datatype::kUnsignedInteger, false, false},  // the first of two rows stands
        {2, 87, true, true, false, Datatype::kPriorityArray, true, false},
        {19, 110, true, false, true, Datatype::kCharacterString, true, false},
        {2, 65646, true, false, false, Datatype::kBoolean, false, true},
        {2, 110, false, false, false, 0, false, false},  // a property of another object type
        {19, 87, false, false, false, 0, false, false},
        {3, 110, false, false, false, 0, false, false},  // 2/65646 with the type shifted by 16 bits only
        {0, 85, false, false, false, 0, false, false},   // built-in, but not in the table in use
    };
    for (const Expected& c : cases) {
        // This goes through the registry as well, so the value classes must follow the table in
        // use just as the profile lookup does.
        ExpectLookup(c);
    }
    // The required lists stay the built-in ones.
    EXPECT_EQ(RequiredOf(T(ObjectType::kAnalogValue)).size(), 9u);
}

TEST(BACnetDBPropertyProfile, AnotherTableTakesTheIndexWithIt) {
    // Shares no key with kProfiles: 3/85 is only in this table and 2/85 only in the other. Each
    // lookup below therefore tells which of the two is being searched.
    static constexpr Entry kOther[] = {{3, 85, true, false, Datatype::kEnumerated, false, false}};
    BACnetDBPropertyProfile profile;
    {
        const ProfileTableInUse first(kProfiles);
        {
            const ProfileTableInUse second(kOther);
            // Fails if the index built for the first table were still searched after the second
            // was put in use.
            EXPECT_FALSE(BACnetDBPropertyProfile::GetPropertyProfile(2, 85, profile));
            ASSERT_TRUE(BACnetDBPropertyProfile::GetPropertyProfile(3, 85, profile));
            EXPECT_EQ(profile.GetDatatype(), Datatype::kEnumerated);
        }
        // The inner guard is gone, so the first table must be back together with its index: 3/85
        // is no longer found, and 2/85 is again the writable REAL.
        EXPECT_FALSE(BACnetDBPropertyProfile::GetPropertyProfile(3, 85, profile));
        ASSERT_TRUE(BACnetDBPropertyProfile::GetPropertyProfile(2, 85, profile));
        EXPECT_EQ(profile.GetDatatype(), Datatype::kReal);
        EXPECT_TRUE(profile.IsWritable());
    }

    // An empty table puts the built-in profiles back.
    ASSERT_TRUE(BACnetDBPropertyProfile::GetPropertyProfile(2, 85, profile));
    // The built-in profile of 2/85 is not writable while the row in kProfiles is, so this tells
    // the two apart although both have a row for the key.
    EXPECT_FALSE(profile.IsWritable());
    ASSERT_TRUE(BACnetDBPropertyProfile::GetPropertyProfile(3, 85, profile));
    EXPECT_EQ(profile.GetDatatype(), Datatype::kEnumerated);
    // The call returns the table that was in use before. An empty span confirms that both guards
    // have restored the built-in state, and passing an empty one keeps it so.
    EXPECT_TRUE(BACnetDBPropertyProfile::UseProfileTable(std::span<const Entry>()).empty());
}

}  // namespace
}  // namespace ZyrBACnetStack
