#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ZyrSc {

// Makes text from the network or a file safe for a log line: control bytes
// and DEL become \xNN, the bidirectional and format controls \uNNNN
// (FormatControls.def), every other byte stays; once `maximum` characters
// are written the rest is replaced by "...". An escape begun just below the
// maximum may take the result up to five characters past it.
std::string EscapeForLog(std::string_view text, std::size_t maximum);

// True when the text holds what EscapeForLog escapes.
bool HoldsControlBytes(std::string_view text);

// Copies UTF-8 text into a fixed buffer of `capacity` octets (0 = no limit),
// leaving room for one octet and never cutting a multi-byte character. No
// terminating zero is written. The encoding is 0 (UTF-8). Always true.
bool CopyUtf8Bounded(std::string_view source, char* destination, std::uint32_t& length, std::uint32_t capacity,
                     std::uint8_t& encoding);

}  // namespace ZyrSc
