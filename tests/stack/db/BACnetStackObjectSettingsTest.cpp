#include "stack/db/BACnetStackObjectSettings.h"

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <set>

namespace ZyrBACnetStack {
namespace {

using Property = BACnetPropertyIdentifier;
constexpr std::uint16_t kFile = BACnetObjectType::kFile;

TEST(BACnetStackObjectSetting, TheBuiltInProfileWithTheSettingsFlags) {
    BACnetStackObjectSetting setting;
    // Archive: required and writable by its profile.
    ASSERT_TRUE(setting.SetPropertyByObjectTypeEnabled(kFile, Property::kArchive, true));
    BACnetDBPropertyProfile profile;
    ASSERT_TRUE(setting.GetPropertyProfile(kFile, Property::kArchive, profile));
    EXPECT_TRUE(profile.IsWritable());
    EXPECT_TRUE(profile.IsRequired());
    EXPECT_EQ(profile.GetDatatype(), BACnetStackDatatype::kBoolean);

    ASSERT_TRUE(setting.SetPropertyByObjectTypeWritable(kFile, Property::kArchive, false));
    ASSERT_TRUE(setting.GetPropertyProfile(kFile, Property::kArchive, profile));
    EXPECT_FALSE(profile.IsWritable());
    EXPECT_TRUE(profile.IsRequired());

    // The array flag, too, is the built-in profile's.
    ASSERT_TRUE(setting.SetPropertyByObjectTypeEnabled(kFile, Property::kTags, true));
    ASSERT_TRUE(setting.GetPropertyProfile(kFile, Property::kTags, profile));
    EXPECT_TRUE(profile.IsArray());
    EXPECT_FALSE(setting.GetPropertyProfile(kFile, Property::kDescription, profile));
}

TEST(BACnetStackObjectSetting, WritableOnlyForAnEnabledProperty) {
    BACnetStackObjectSetting setting;
    {
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(setting.SetPropertyByObjectTypeWritable(kFile, Property::kRecordCount, true));
        EXPECT_TRUE(log.Contains("BACnetStackObjectSetting::SetPropertyByObjectTypeWritable"));
        EXPECT_TRUE(
            log.Contains("property=[recordCount] on objectType=[file] must be enabled before it can be made writable - "
                         "call SetPropertyByObjectTypeEnabled first"));
    }
    EXPECT_FALSE(setting.IsPropertyEnabled(Property::kRecordCount));
    EXPECT_FALSE(setting.SetPropertyByObjectTypeEnabled(kFile, Property::kFirstProprietary, true));
    EXPECT_TRUE(setting.SetPropertyByObjectTypeEnabled(kFile, Property::kRecordCount, false));
}

TEST(BACnetStackObjectSetting, ListsByTheBuiltInRequiredFlag) {
    BACnetStackObjectSetting setting;
    EXPECT_FALSE(setting.IsSupported());
    setting.SetSupported();
    EXPECT_TRUE(setting.IsSupported());
    ASSERT_TRUE(setting.SetPropertyByObjectTypeEnabled(kFile, Property::kArchive, true));
    ASSERT_TRUE(setting.SetPropertyByObjectTypeEnabled(kFile, Property::kRecordCount, true));
    std::set<std::uint32_t> required;
    std::set<std::uint32_t> optional;
    EXPECT_TRUE(setting.GetRequiredProperties(kFile, required));
    EXPECT_TRUE(setting.GetOptionalProperties(kFile, optional));
    EXPECT_EQ(required, std::set<std::uint32_t>{Property::kArchive});
    EXPECT_EQ(optional, std::set<std::uint32_t>{Property::kRecordCount});
    // No built-in profile opts a property in.
    EXPECT_FALSE(setting.IsObjectSubscribable());
    bool optIn = true;
    EXPECT_TRUE(setting.GetPropertySubscribable(Property::kArchive, optIn));
    EXPECT_FALSE(optIn);
}

}  // namespace
}  // namespace ZyrBACnetStack
