#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/encoding/BACnetPropertyProfileRegistry.h"
#include "stack/encoding/BACnetStackDatatype.h"

#include <gtest/gtest.h>

#include <span>

namespace ZyrBACnetStack {
namespace {

namespace Datatype = BACnetStackDatatype;

using Entry = BACnetDBPropertyProfile::Entry;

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

class ProfileTableInUse {
public:
    explicit ProfileTableInUse(std::span<const Entry> entries)
        : previous_(BACnetDBPropertyProfile::UseProfileTable(entries)) {}
    ~ProfileTableInUse() { BACnetDBPropertyProfile::UseProfileTable(previous_); }
    ProfileTableInUse(const ProfileTableInUse&) = delete;
    ProfileTableInUse& operator=(const ProfileTableInUse&) = delete;

private:
    std::span<const Entry> previous_;
};

TEST(BACnetDBPropertyProfile, FindsTheRowOfEachPropertyOfEachObjectType) {
    const ProfileTableInUse table(kProfiles);
    const struct {
        std::uint16_t objectType;
        std::uint32_t property;
        bool found;
        bool required;
        bool writable;
        std::uint8_t datatype;
        bool array;
        bool list;
    } cases[] = {
        {2, 85, true, true, true, Datatype::kReal, false, false},
        {19, 85, true, true, false, Datatype::kUnsignedInteger, false, false},  // the first of two rows stands
        {2, 87, true, true, false, Datatype::kPriorityArray, true, false},
        {19, 110, true, false, true, Datatype::kCharacterString, true, false},
        {2, 65646, true, false, false, Datatype::kBoolean, false, true},
        {2, 110, false, false, false, 0, false, false},  // a property of another object type
        {19, 87, false, false, false, 0, false, false},
        {3, 110, false, false, false, 0, false, false},  // 2/65646 with the type shifted by 16 bits only
        {0, 85, false, false, false, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.objectType << "/" << c.property);
        BACnetDBPropertyProfile profile(true, true, 9, true, true, true);
        EXPECT_EQ(BACnetDBPropertyProfile::GetPropertyProfile(c.objectType, c.property, profile), c.found);
        EXPECT_EQ(profile.IsRequired(), c.required);
        EXPECT_EQ(profile.IsWritable(), c.writable);
        EXPECT_EQ(profile.GetDatatype(), c.datatype);
        EXPECT_EQ(profile.IsArray(), c.array);
        EXPECT_EQ(profile.IsList(), c.list);
        EXPECT_FALSE(profile.IsSubscribable());

        // The value classes see the same profiles.
        BACnetPropertyValueProfile seen{9, true, true};
        EXPECT_EQ(BACnetPropertyProfileRegistry::Find(c.objectType, c.property, seen), c.found);
        EXPECT_EQ(seen.datatype, c.datatype);
        EXPECT_EQ(seen.array, c.array);
        EXPECT_EQ(seen.list, c.list);
    }
}

TEST(BACnetDBPropertyProfile, AnotherTableTakesTheIndexWithIt) {
    static constexpr Entry kOther[] = {{3, 85, true, false, Datatype::kEnumerated, false, false}};
    const ProfileTableInUse first(kProfiles);
    BACnetDBPropertyProfile profile;
    {
        const ProfileTableInUse second(kOther);
        EXPECT_FALSE(BACnetDBPropertyProfile::GetPropertyProfile(2, 85, profile));
        ASSERT_TRUE(BACnetDBPropertyProfile::GetPropertyProfile(3, 85, profile));
        EXPECT_EQ(profile.GetDatatype(), Datatype::kEnumerated);
    }
    EXPECT_FALSE(BACnetDBPropertyProfile::GetPropertyProfile(3, 85, profile));
    ASSERT_TRUE(BACnetDBPropertyProfile::GetPropertyProfile(2, 85, profile));
    EXPECT_EQ(profile.GetDatatype(), Datatype::kReal);

    const ProfileTableInUse none{std::span<const Entry>()};
    EXPECT_FALSE(BACnetDBPropertyProfile::GetPropertyProfile(2, 85, profile));
}

}  // namespace
}  // namespace ZyrBACnetStack
