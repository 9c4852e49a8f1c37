#include "platform/WindowsVersion.h"

#include <gtest/gtest.h>

#include "platform/fake/FakeWindowsVersion.h"

namespace ZyrPlatform {
namespace {

TEST(WindowsVersionTest, UnavailableOutsideWindows) {
    EXPECT_FALSE(ProcessWindowsVersion().Query().has_value());
}

TEST(WindowsVersionTest, FakeAnswersItsRecord) {
    FakeWindowsVersion fake(WindowsVersionRecord{10, 0, 19045, 1});
    WindowsVersionSource& source = fake;
    ASSERT_TRUE(source.Query().has_value());
    EXPECT_EQ(source.Query()->buildNumber, 19045u);
    fake.Set(std::nullopt);
    EXPECT_FALSE(source.Query().has_value());
}

}  // namespace
}  // namespace ZyrPlatform
