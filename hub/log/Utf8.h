#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ZyrSc {

inline bool IsUtf8ContinuationByte(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence that starts at `position` when its lead
// byte and continuation bytes are well formed (1 for an ASCII byte), else 0.
// Only the structure is checked, not the code point.
std::size_t StructuralUtf8Length(std::string_view text, std::size_t position);

// The code point of the structurally sound sequence of `length` bytes
// (StructuralUtf8Length) at `position`.
char32_t DecodeUtf8(std::string_view text, std::size_t position, std::size_t length);

// A bidirectional or format control that text from outside never carries
// raw into a log line, a JSON document or a page (FormatControls.def).
enum class FormatControl : char32_t {
#define ZYR_FORMAT_CONTROL(Id, Number, Name) Id = Number,
#include "hub/log/FormatControls.def"
#undef ZYR_FORMAT_CONTROL
};

// The length of the UTF-8 sequence of a format control that starts at
// `position`; 0 when none starts there.
std::size_t FormatControlLength(std::string_view text, std::size_t position);

// Appends the visible form of the format control whose sequence of
// FormatControlLength bytes starts at `position`: "\u" and the four
// lower-case hexadecimal digits of its code point, as the log, the JSON
// documents and the pages all show it.
void AppendFormatControlEscape(std::string& out, std::string_view text, std::size_t position);

}  // namespace ZyrSc
