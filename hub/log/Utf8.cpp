/*
 * Recognises format controls in UTF-8 text and writes them as visible escapes. A position is first
 * measured by the structure of its bytes, then decoded, then looked up in a table of controls.
 * Decoding trusts the length it is given, so measuring has to come first.
 */
#include "hub/log/Utf8.h"

#include <algorithm>
#include <array>

namespace ZyrSc {
namespace {

// Filled from the same list as the FormatControl enum, so an entry added there is also found by
// the lookup.
constexpr std::array kFormatControls = {
#define ZYR_FORMAT_CONTROL(Id, Number, Name) FormatControl::Id,
#include "hub/log/FormatControls.def"
#undef ZYR_FORMAT_CONTROL
};

}  // namespace

char32_t DecodeUtf8(std::string_view text, std::size_t position, std::size_t length) {
    // Indexed by sequence length: the bits of the lead byte that carry data. For E2 80 AE the lead
    // gives 2, the next byte makes 0x80 and the last 0x202E.
    static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t codePoint = static_cast<unsigned char>(text[position]) & kLeadBits[length];
    for (std::size_t i = 1; i < length; ++i) {
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[position + i]) & 0x3Fu);
    }
    return codePoint;
}

std::size_t StructuralUtf8Length(std::string_view text, std::size_t position) {
    const auto lead = static_cast<unsigned char>(text[position]);
    std::size_t length = 0;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
    } else {
        return 0;
    }
    // Keeps the loop below from reading past the end when a sequence is cut off; `position` must
    // lie inside the text.
    if (text.size() - position < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsUtf8ContinuationByte(static_cast<unsigned char>(text[position + i]))) {
            return 0;
        }
    }
    return length;
}

std::size_t FormatControlLength(std::string_view text, std::size_t position) {
    if (static_cast<unsigned char>(text[position]) < 0x80) {
        return 0;
    }
    const std::size_t length = StructuralUtf8Length(text, position);
    if (length == 0) {
        return 0;
    }
    const auto control = static_cast<FormatControl>(DecodeUtf8(text, position, length));
    return std::find(kFormatControls.begin(), kFormatControls.end(), control) != kFormatControls.end() ? length : 0;
}

void AppendFormatControlEscape(std::string& out, std::string_view text, std::size_t position) {
    static constexpr char kDigits[] = "0123456789abcdef";
    const char32_t codePoint = DecodeUtf8(text, position, StructuralUtf8Length(text, position));
    out += "\\u";
    // Four digits, highest first, which covers code points up to 0xFFFF: 0x202E becomes 2, 0, 2,
    // e.
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kDigits[(codePoint >> shift) & 0xF];
    }
}

}  // namespace ZyrSc
