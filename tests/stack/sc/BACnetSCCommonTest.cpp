/*
 * Draws 64 random VMACs and checks the fixed low half of the first octet, the variation elsewhere
 * and the refusal of a short buffer.
 */
#include "stack/sc/BACnetSCCommon.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>

namespace ZyrBACnetStack {
namespace {

TEST(BACnetSCCommon, RandomVmacsHaveTheRandom48FormAndVaryInTheirOtherBits) {
    std::set<std::array<std::uint8_t, 6>> drawn;
    std::set<std::uint8_t> firstOctets;
    for (int draw = 0; draw < 64; ++draw) {
        std::array<std::uint8_t, 6> vmac{};
        ASSERT_TRUE(BACnetSCCommon::GenerateRandomVMAC(vmac.data(), 6));
        EXPECT_EQ(vmac[0] & 0x0F, 0x02) << "draw " << draw;
        drawn.insert(vmac);
        firstOctets.insert(vmac[0]);
    }
    // At least 61 distinct values are required, which leaves room for three repeats.
    EXPECT_GT(drawn.size(), 60u);
    EXPECT_GT(firstOctets.size(), 1u) << "the high bits of the first octet are random too";
    std::array<std::uint8_t, 5> shortBuffer{};
    EXPECT_FALSE(BACnetSCCommon::GenerateRandomVMAC(shortBuffer.data(), 5));
}

}  // namespace
}  // namespace ZyrBACnetStack
