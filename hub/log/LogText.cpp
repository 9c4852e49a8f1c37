/*
 * Classifies text byte by byte for the log and trims text for fixed buffers. The test and the
 * escaping walk the text with the same two checks, one for single control bytes and one for
 * multi-byte format controls, so they agree on what needs an escape. The bounded copy uses neither
 * check; it just finds a cut between characters.
 */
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
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsControlByte(text[i]) || FormatControlLength(text, i) != 0) {
            return true;
        }
    }
    return false;
}

std::string EscapeForLog(std::string_view text, std::size_t maximum) {
    std::string result;
    result.reserve(std::min(text.size(), maximum));
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Checked before a byte is taken, so a text of exactly `maximum` plain characters ends the
        // loop without "...".
        if (result.size() >= maximum) {
            result += "...";
            break;
        }
        const char c = text[i];
        if (IsControlByte(c)) {
            char escape[5];
            std::snprintf(escape, sizeof(escape), "\\x%02x", static_cast<unsigned char>(c));
            result += escape;
        } else if (const std::size_t length = FormatControlLength(text, i); length != 0) {
            AppendFormatControlEscape(result, text, i);
            // The loop's own ++i steps over the last byte of the sequence.
            i += length - 1;
        } else {
            result += c;
        }
    }
    return result;
}

bool CopyUtf8Bounded(std::string_view source, char* destination, std::uint32_t& length, std::uint32_t capacity,
                     std::uint8_t& encoding) {
    std::size_t n = source.size();
    if (capacity != 0 && n >= capacity) {
        n = capacity - 1;
        // Moves back while the first octet left out is a continuation byte. With "abc" and a
        // three-byte character, n is 6; capacity 5 gives 4, source[4] and then source[3] are
        // looked at, and the lead byte at 3 stops it: "abc" is copied.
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
