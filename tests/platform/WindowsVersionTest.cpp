/*
 * Checks the Windows version query on both kinds of build: the real source must give plausible
 * values on Windows and nothing elsewhere, while the fake gives back the record it holds.
 */
#include "platform/WindowsVersion.h"

#include <gtest/gtest.h>

#include "platform/fake/FakeWindowsVersion.h"

namespace ZyrPlatform {
namespace {

#if defined(_WIN32)
TEST(WindowsVersionTest, TheKernelAnswersItsVersion) {
    const std::optional<WindowsVersionRecord> version = ProcessWindowsVersion().Query();
    ASSERT_TRUE(version.has_value());
    EXPECT_GE(version->majorVersion, 6u);
    EXPECT_GT(version->buildNumber, 0u);
    EXPECT_GE(version->productType, 1u);
    EXPECT_LE(version->productType, 3u);
}
#else
TEST(WindowsVersionTest, UnavailableOutsideWindows) {
    EXPECT_FALSE(ProcessWindowsVersion().Query().has_value());
}
#endif

TEST(WindowsVersionTest, FakeAnswersItsRecord) {
    FakeWindowsVersion fake(WindowsVersionRecord{10, 0, 19045, 1});
    // Queries go through the interface, while Set is called on the fake itself; the reference sees
    // the change at once.
    WindowsVersionSource& source = fake;
    ASSERT_TRUE(source.Query().has_value());
    EXPECT_EQ(source.Query()->buildNumber, 19045u);
    fake.Set(std::nullopt);
    EXPECT_FALSE(source.Query().has_value());
}

}  // namespace
}  // namespace ZyrPlatform
