/*
 * Checks how a database object keeps a record for a property once it is enabled or made writable,
 * and answers from that record afterwards. Each test starts from a fresh object, changes it
 * through SetPropertyEnabled or SetPropertyWritable, and reads the result back through
 * GetPropertyProfile or the property lists. Where the caller passes no record, the built-in
 * profile of the object type supplies one, so the tests use standard properties as well as one
 * without a profile.
 */
#include "stack/db/BACnetDBObject.h"

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <set>

namespace ZyrBACnetStack {
namespace {

using Property = BACnetPropertyIdentifier;
constexpr std::uint16_t kAnalogInput = BACnetObjectType::kAnalogInput;
// No profile names it.
constexpr std::uint32_t kUnknown = Property::kFirstProprietary;

TEST(BACnetDBObject, EnablingKeepsTheRecordOfAPropertyEnabledBefore) {
    BACnetDBObject object;
    ASSERT_TRUE(object.SetPropertyEnabled(kAnalogInput, Property::kReliability, true));
    ASSERT_TRUE(object.SetPropertyWritable(kAnalogInput, Property::kReliability, true));
    // A record passed in now does not replace the one kept.
    const BACnetDBPropertyProfile other(true, false, BACnetStackDatatype::kReal, true, false, true);
    EXPECT_TRUE(object.SetPropertyEnabled(kAnalogInput, Property::kReliability, true, &other));
    BACnetDBPropertyProfile profile;
    ASSERT_TRUE(object.GetPropertyProfile(kAnalogInput, Property::kReliability, profile));
    // Each of these three checks would turn out the other way had `other` been taken, since it is
    // not writable, is required and holds a REAL.
    EXPECT_TRUE(profile.IsWritable());
    EXPECT_FALSE(profile.IsRequired());
    EXPECT_EQ(profile.GetDatatype(), BACnetStackDatatype::kEnumerated);

    // Disabling succeeds whether or not the property is enabled.
    EXPECT_TRUE(object.SetPropertyEnabled(kAnalogInput, Property::kReliability, false));
    EXPECT_TRUE(object.SetPropertyEnabled(kAnalogInput, Property::kReliability, false));
    EXPECT_FALSE(object.IsPropertyEnabled(Property::kReliability));
}

TEST(BACnetDBObject, APropertyWithoutAProfileNeedsARecord) {
    BACnetDBObject object;
    {
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(object.SetPropertyEnabled(kAnalogInput, kUnknown, true));
        // SetPropertyEnabled reports the refusal by its return value alone, while
        // SetPropertyWritable below logs it too, so each call gets a capture of its own.
        EXPECT_EQ(log.Text(), "");
    }
    {
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(object.SetPropertyWritable(kAnalogInput, kUnknown, true));
        EXPECT_TRUE(log.Contains("BACnetDBObject::SetPropertyWritable"));
        EXPECT_TRUE(log.Contains("Failed to enable the property=[512]"));
    }
    // Neither of the failed calls may leave a record behind.
    EXPECT_FALSE(object.IsPropertyEnabled(kUnknown));

    const BACnetDBPropertyProfile record(false, false, BACnetStackDatatype::kBoolean, false, true, false);
    // The record says not writable, but the flag argument decides: the property is enabled with
    // the record's datatype and list flag, and ends up writable.
    ASSERT_TRUE(object.SetPropertyWritable(kAnalogInput, kUnknown, true, &record));
    BACnetDBPropertyProfile profile;
    ASSERT_TRUE(object.GetPropertyProfile(kAnalogInput, kUnknown, profile));
    EXPECT_TRUE(profile.IsWritable());
    EXPECT_TRUE(profile.IsList());
    EXPECT_EQ(profile.GetDatatype(), BACnetStackDatatype::kBoolean);
}

TEST(BACnetDBObject, MakingWritableEnablesWithTheBuiltInProfile) {
    BACnetDBObject object;
    ASSERT_TRUE(object.SetPropertyWritable(kAnalogInput, Property::kEventTimeStamps, true));
    EXPECT_TRUE(object.IsPropertyEnabled(Property::kEventTimeStamps));
    BACnetDBPropertyProfile profile;
    ASSERT_TRUE(object.GetPropertyProfile(kAnalogInput, Property::kEventTimeStamps, profile));
    EXPECT_TRUE(profile.IsWritable());
    EXPECT_TRUE(profile.IsArray());
    EXPECT_EQ(profile.GetDatatype(), BACnetStackDatatype::kTimeStamp);
    // A property without a record answers from the built-in profile.
    ASSERT_TRUE(object.GetPropertyProfile(kAnalogInput, Property::kPresentValue, profile));
    EXPECT_TRUE(profile.IsRequired());
    // With neither a record nor a built-in profile to answer from, the lookup fails.
    EXPECT_FALSE(object.GetPropertyProfile(kAnalogInput, kUnknown, profile));
}

TEST(BACnetDBObject, ListsAndOptInFollowTheRecords) {
    BACnetDBObject object(true);
    EXPECT_TRUE(object.IsDeletable());
    const BACnetDBPropertyProfile subscribable(false, false, BACnetStackDatatype::kReal, false, false, true);
    ASSERT_TRUE(object.SetPropertyEnabled(kAnalogInput, Property::kPresentValue, true));
    ASSERT_TRUE(object.SetPropertyEnabled(kAnalogInput, Property::kCovIncrement, true, &subscribable));
    ASSERT_TRUE(object.SetPropertyEnabled(kAnalogInput, Property::kReliability, true));

    // Object_Name is not enabled on this object. It is in the set beforehand to show that the call
    // adds to the set and does not clear it.
    std::set<std::uint32_t> required = {Property::kObjectName};
    EXPECT_TRUE(object.GetRequiredProperties(required));
    EXPECT_EQ(required, (std::set<std::uint32_t>{Property::kObjectName, Property::kPresentValue}));
    std::set<std::uint32_t> optional;
    EXPECT_TRUE(object.GetOptionalProperties(optional));
    EXPECT_EQ(optional, (std::set<std::uint32_t>{Property::kCovIncrement, Property::kReliability}));

    // One subscribable record is enough for the whole object; here only that of Cov_Increment has
    // the flag.
    EXPECT_TRUE(object.IsObjectSubscribable());
    bool optIn = false;
    EXPECT_TRUE(object.GetPropertySubscribable(Property::kCovIncrement, optIn));
    EXPECT_TRUE(optIn);
    // optIn still holds true from the call before, so the false checked next must have been
    // written by this call.
    EXPECT_TRUE(object.GetPropertySubscribable(Property::kReliability, optIn));
    EXPECT_FALSE(optIn);
    EXPECT_FALSE(object.GetPropertySubscribable(Property::kDescription, optIn));

    // Besides the records, Reset drops the deletable flag that the constructor was given as true.
    object.Reset();
    EXPECT_FALSE(object.IsDeletable());
    EXPECT_FALSE(object.IsPropertyEnabled(Property::kPresentValue));
    EXPECT_FALSE(object.IsObjectSubscribable());
}

}  // namespace
}  // namespace ZyrBACnetStack
