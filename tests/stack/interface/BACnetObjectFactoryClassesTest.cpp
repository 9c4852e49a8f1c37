#include "stack/encoding/BACnetObjectFactoryClasses.h"

#include "stack/encoding/BACnetObjectFactoryRegistry.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

namespace {

using ZyrBACnetStack::BACnetObjectFactoryClasses;
using ZyrBACnetStack::BACnetObjectFactoryRegistry;

// The layers' lists name a class for every number the factory builds, none
// twice with different classes: a number added to the datatype table
// without its row, or a row of the wrong number, fails here.
TEST(BACnetObjectFactoryClasses, TheListsCoverEveryFactoryNumber) {
    ZyrTest::StackLogCapture log;
    EXPECT_TRUE(BACnetObjectFactoryClasses::RegisterAll());
    EXPECT_EQ(BACnetObjectFactoryRegistry::CountMissing(), 0U);
    EXPECT_EQ(log.Text(), "");
}

}  // namespace
