#include "stack/encoding/BACnetPropertyProfileRegistry.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

bool AnswersEverything(std::uint16_t, std::uint32_t, BACnetPropertyValueProfile& profile) {
    profile.datatype = 1;
    return true;
}

// The value library's registration has handed in the built-in profiles'
// lookup while the program started; no other lookup takes its place.
TEST(BACnetPropertyProfileRegistry, KeepsTheLookupTheValueLibraryRegistered) {
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(BACnetPropertyProfileRegistry::Register(&AnswersEverything));
    EXPECT_FALSE(BACnetPropertyProfileRegistry::Register(nullptr));
    EXPECT_TRUE(log.Contains("another property profile lookup is registered already"));
    EXPECT_TRUE(log.Contains("no property profile lookup given"));

    // The built-in profiles answer; where they have nothing, the record is
    // cleared.
    BACnetPropertyValueProfile profile{9, true, true};
    EXPECT_TRUE(BACnetPropertyProfileRegistry::Find(2, 85, profile));
    EXPECT_EQ(profile.datatype, BACnetStackDatatype::kReal);
    EXPECT_FALSE(profile.array);
    profile = BACnetPropertyValueProfile{9, true, true};
    EXPECT_FALSE(BACnetPropertyProfileRegistry::Find(2, 512, profile));
    EXPECT_EQ(profile.datatype, 0);
    EXPECT_FALSE(profile.array);
    EXPECT_FALSE(profile.list);
}

}  // namespace
}  // namespace ZyrBACnetStack
