#include "hub/certs/KeyPassword.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/FixedKeyPassword.h"

namespace ZyrSc {
namespace {

TEST(KeyPasswordTest, PemCallbackCopiesOnlyAPasswordThatFits) {
    ZyrTest::FixedKeyPassword source;
    source.text = "pa55";
    struct Case {
        const char* name;
        const char* password;
        int size;
        bool withBuffer;
        int result;
    } cases[] = {
        {"one byte more than the password", "pa55", 5, true, 4},
        {"exactly as long as the password", "pa55", 4, true, 0},
        {"no buffer", "pa55", 16, false, 0},
        {"size 0", "pa55", 0, true, 0},
        {"no password", "", 16, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        source.text = c.password;
        char buffer[16];
        std::memset(buffer, 'x', sizeof buffer);
        KeyPasswordSource* given = &source;
        EXPECT_EQ(PemPasswordFromSource(c.withBuffer ? buffer : nullptr, c.size, 0, given), c.result);
        if (c.result > 0) {
            EXPECT_STREQ(buffer, c.password);
        } else {
            EXPECT_EQ(buffer[0], 'x') << "nothing is copied";
        }
    }
    char buffer[16];
    EXPECT_EQ(PemPasswordFromSource(buffer, sizeof buffer, 0, nullptr), 0);
}

TEST(KeyPasswordTest, HeldPasswordIsTheSourceOfTheTlsSetUps) {
    const HeldKeyPassword held;
    HoldKeyPassword("s3cret");
    EXPECT_STREQ(held.Password(), "s3cret");
    char buffer[16] = {};
    EXPECT_EQ(PemPasswordCallback(buffer, sizeof buffer, 0, nullptr), 6);
    EXPECT_STREQ(buffer, "s3cret");
    HoldKeyPassword("");
    EXPECT_EQ(held.Password(), nullptr);
    EXPECT_EQ(PemPasswordCallback(buffer, sizeof buffer, 0, nullptr), 0);
}

}  // namespace
}  // namespace ZyrSc
