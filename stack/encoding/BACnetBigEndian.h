#pragma once

#include <cstddef>
#include <cstdint>

namespace ZyrBACnetStack {

// Network byte order, for counts of 0 to 8 octets. The caller has checked
// that the octets are there.

inline std::uint64_t ReadBigEndian(const std::uint8_t* octets, std::size_t count) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value = (value << 8) | octets[i];
    }
    return value;
}

// Writes the low `count` octets of `value`, most significant first.
inline void WriteBigEndian(std::uint8_t* octets, std::size_t count, std::uint64_t value) {
    for (std::size_t i = count; i > 0; --i) {
        octets[i - 1] = static_cast<std::uint8_t>(value);
        value >>= 8;
    }
}

}  // namespace ZyrBACnetStack
