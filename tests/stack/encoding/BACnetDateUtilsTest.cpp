#include "stack/encoding/BACnetDateUtils.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::StackLogCapture;

TEST(BACnetDateUtils, DateToNumberOrdersDates) {
    EXPECT_EQ(BACnetDateUtils::DateToNumber(2024, 3, 15), 20240315);
    EXPECT_LT(BACnetDateUtils::DateToNumber(2023, 12, 31), BACnetDateUtils::DateToNumber(2024, 1, 1));
    EXPECT_EQ(BACnetDateUtils::DateToNumber(65535, 255, 255), 655375755);
}

TEST(BACnetDateUtils, DayOfWeek) {
    const struct {
        std::uint16_t year;
        std::uint8_t month;
        std::uint8_t day;
        std::uint8_t weekday;
    } cases[] = {
        {2024, 3, 15, 4},  {2000, 1, 1, 5},  {1900, 1, 1, 0},  {2024, 2, 29, 3},  {2023, 12, 31, 6},
        {2154, 12, 31, 1}, {2024, 13, 1, 255}, {2024, 0, 1, 255}, {2024, 3, 0, 255},
        {2024, 3, 32, 255},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BACnetDateUtils::DayOfWeek(c.year, c.month, c.day), c.weekday)
            << c.year << "-" << unsigned{c.month} << "-" << unsigned{c.day};
    }
}

TEST(BACnetDateUtils, LastDayOfMonth) {
    const struct {
        std::uint8_t month;
        std::uint16_t year;
        std::uint8_t last;
    } cases[] = {
        {2, 2000, 29}, {2, 2024, 29}, {2, 1900, 28}, {2, 2023, 28}, {1, 2023, 31},
        {4, 2023, 30}, {6, 2023, 30}, {9, 2023, 30}, {11, 2023, 30}, {12, 2023, 31},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BACnetDateUtils::LastDayOfMonth(c.month, c.year), c.last) << unsigned{c.month} << "/" << c.year;
    }
    for (std::uint8_t month : {std::uint8_t{0}, std::uint8_t{13}}) {
        StackLogCapture log;
        EXPECT_EQ(BACnetDateUtils::LastDayOfMonth(month, 2024), 31);
        EXPECT_TRUE(log.Contains("Error: BACnetDateUtils::LastDayOfMonth - month out of range [" +
                                 std::to_string(month) + "]"))
            << log.Text();
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
