#include "stack/network/BACnetDataLinkApplication.h"

#include "stack/app/BACnetApplicationEntry.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

// A program that links the stack has the application layer's entry in place
// for its data links before anything runs, without the stack's interface.
TEST(DataLinkApplication, TheDataLinksFindTheApplicationLayerRegisteredAtLoad) {
    EXPECT_NE(dynamic_cast<const BACnetApplicationEntry*>(&BACnetDataLinkApplication::Get()), nullptr);
    EXPECT_TRUE(BACnetApplicationEntry::Register());
}

}  // namespace
}  // namespace ZyrBACnetStack
