#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ZyrTest {

using Octets = std::vector<std::uint8_t>;

// Octets as spaced upper-case hex ("21 FF"), for readable failure messages.
inline std::string Hex(const std::uint8_t* octets, std::size_t count) {
    static const char* const kDigits = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i != 0) {
            text += ' ';
        }
        text += kDigits[octets[i] >> 4];
        text += kDigits[octets[i] & 0x0F];
    }
    return text;
}

inline std::string Hex(const Octets& octets) {
    return Hex(octets.data(), octets.size());
}

}  // namespace ZyrTest
