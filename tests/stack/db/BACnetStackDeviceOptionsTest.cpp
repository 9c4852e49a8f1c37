#include "stack/db/BACnetStackDeviceOptions.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using Options = BACnetStackDeviceOptions;

TEST(BACnetStackDeviceOptions, DefaultsAndKeysWithoutAValue) {
    Options options;
    EXPECT_EQ(options.GetOption(Options::kMaxActiveCovSubscriptions), 1000u);
    EXPECT_EQ(options.GetOption(Options::kWhoIsRepeatSeconds), 3600u);
    EXPECT_EQ(options.GetOption(Options::kWhoIsInstanceGap), 10u);
    EXPECT_EQ(options.GetOption(Options::kWhoIsAttempts), 3u);
    std::uint32_t value = 77;
    EXPECT_TRUE(options.TryGetOption(Options::kWhoIsAttempts, &value));
    EXPECT_EQ(value, 3u);
    EXPECT_FALSE(options.TryGetOption(Options::kWhoIsAttempts, nullptr));

    // Key 4 is no key.
    value = 77;
    EXPECT_EQ(options.GetOption(4), Options::kNoValue);
    EXPECT_FALSE(options.TryGetOption(4, &value));
    EXPECT_EQ(value, 77u);

    options.Clear();
    EXPECT_FALSE(options.TryGetOption(Options::kWhoIsAttempts, &value));
    EXPECT_EQ(options.GetOption(Options::kWhoIsAttempts), Options::kNoValue);
    EXPECT_EQ(Options(false).GetOption(Options::kWhoIsRepeatSeconds), Options::kNoValue);
}

}  // namespace
}  // namespace ZyrBACnetStack
