#include "hub/certs/DccPassword.h"

#include <gtest/gtest.h>

#include "hub/certs/SecretEquals.h"

namespace ZyrSc {
namespace {

TEST(DccPasswordTest, OnlyTheConfiguredPasswordIsAccepted) {
    const DccPassword set("s3cret");
    EXPECT_TRUE(set.IsConfigured());
    EXPECT_TRUE(set.Accepts("s3cret", 6));
    EXPECT_FALSE(set.Accepts("s3cret", 5)) << "the length given counts";
    EXPECT_FALSE(set.Accepts("s3cret!", 7));
    EXPECT_FALSE(set.Accepts(nullptr, 0)) << "no password counts as empty";

    const DccPassword none("");
    EXPECT_FALSE(none.IsConfigured());
    EXPECT_TRUE(none.Accepts(nullptr, 0));
    EXPECT_TRUE(none.Accepts("anything", 8));

    EXPECT_TRUE(SecretEquals("", ""));
    EXPECT_FALSE(SecretEquals("a", "b"));
}

}  // namespace
}  // namespace ZyrSc
