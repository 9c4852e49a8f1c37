#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

// Bit access on one octet, used by every header codec of the stack. Bit
// indexes count from 0 (least significant); an index of 8 or more addresses
// no bit.

constexpr std::uint8_t GetBit(std::uint8_t octet, std::uint8_t bitIndex) {
    return bitIndex < 8 ? static_cast<std::uint8_t>((static_cast<unsigned>(octet) >> bitIndex) & 1U) : std::uint8_t{0};
}

constexpr bool TestMask(std::uint8_t octet, std::uint8_t mask) {
    return (octet & mask) != 0;
}

constexpr std::uint8_t SetBit(std::uint8_t octet, std::uint8_t bitIndex, std::uint8_t value) {
    if (bitIndex >= 8) {
        return octet;
    }
    const auto bit = static_cast<std::uint8_t>(1U << bitIndex);
    return value != 0 ? static_cast<std::uint8_t>(octet | bit) : static_cast<std::uint8_t>(octet & ~bit);
}

}  // namespace ZyrBACnetStack
