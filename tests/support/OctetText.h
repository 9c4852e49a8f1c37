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

// The octets of a hex text such as "21 FF" (blanks between octets optional).
inline Octets FromHex(const std::string& text) {
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        return -1;
    };
    Octets octets;
    int high = -1;
    for (const char c : text) {
        const int d = digit(c);
        if (d < 0) {
            continue;
        }
        if (high < 0) {
            high = d;
        } else {
            octets.push_back(static_cast<std::uint8_t>(high * 16 + d));
            high = -1;
        }
    }
    return octets;
}

// `header` followed by `body`.
inline Octets Concat(Octets header, const Octets& body) {
    header.insert(header.end(), body.begin(), body.end());
    return header;
}

// `count` times the octets of the hex text `hex`, each time after a blank.
inline std::string RepeatedHex(const std::string& hex, int count) {
    std::string all;
    for (int i = 0; i < count; ++i) {
        all += " " + hex;
    }
    return all;
}

// `count` octets 0, 1, 2, ... (wrapping).
inline Octets Counting(std::size_t count) {
    Octets octets(count);
    for (std::size_t i = 0; i < count; ++i) {
        octets[i] = static_cast<std::uint8_t>(i);
    }
    return octets;
}

}  // namespace ZyrTest
