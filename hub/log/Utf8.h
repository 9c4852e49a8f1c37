#pragma once

#include <cstddef>
#include <string_view>

namespace ZyrSc {

inline bool IsUtf8ContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the UTF-8 sequence that starts at `position` when its lead
// byte and continuation bytes are well formed (1 for an ASCII byte), else 0.
// Only the structure is checked, not the code point.
std::size_t StructuralUtf8Length(std::string_view text, std::size_t position);

}  // namespace ZyrSc
