#include "hub/log/LogText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "hub/log/Utf8.h"

namespace ZyrSc {
namespace {

bool IsControlByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

}  // namespace

bool HoldsControlBytes(std::string_view text) {
    return std::any_of(text.begin(), text.end(), IsControlByte);
}

std::string EscapeForLog(std::string_view text, std::size_t maximum) {
    std::string result;
    result.reserve(std::min(text.size(), maximum));
    for (const char c : text) {
        if (result.size() >= maximum) {
            result += "...";
            break;
        }
        if (IsControlByte(c)) {
            char escape[5];
            std::snprintf(escape, sizeof(escape), "\\x%02x", static_cast<unsigned char>(c));
            result += escape;
        } else {
            result += c;
        }
    }
    return result;
}

bool CopyUtf8Bounded(std::string_view source, char* destination, std::uint32_t& length,
                     std::uint32_t capacity, std::uint8_t& encoding) {
    std::size_t n = source.size();
    if (capacity != 0 && n >= capacity) {
        n = capacity - 1;
        while (n > 0 && IsUtf8ContinuationByte(static_cast<unsigned char>(source[n]))) {
            --n;
        }
    }
    if (n > 0) {
        std::memcpy(destination, source.data(), n);
    }
    length = static_cast<std::uint32_t>(n);
    encoding = 0;
    return true;
}

}  // namespace ZyrSc
