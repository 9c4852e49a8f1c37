#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ZyrBACnetStack {

// Texts of octets and numbers shared by the renderers of the stack.

// "0x" and two upper-case hexadecimal digits per octet ("0x00AB"). No buffer
// gives empty text; a buffer of length 0 gives "0x".
std::string BytesToHexString(const std::uint8_t* octets, std::uint16_t length);

// Reads pairs of hexadecimal digits (either case, first digit the high
// nibble) into `output`. Returns the octets written, count / 2, or 0 with
// nothing written when there are no characters or no output, the count is
// odd, the octets would not fit into `capacity`, or any character is not a
// hexadecimal digit.
std::uint32_t HexStringToBytes(const char* characters, std::size_t count, std::uint8_t* output,
                               std::uint32_t capacity);
std::uint32_t HexStringToBytes(std::string_view text, std::uint8_t* output, std::uint32_t capacity);

// The value in decimal, led by `fill` up to `width` characters; a longer
// number is not cut (7 with width 2 and fill '0' gives "07").
std::string UIntToPaddedString(std::uint32_t value, std::size_t width, char fill);

// The value in decimal, without grouping or leading zeros.
std::string UInt64ToString(std::uint64_t value);

// `text` made safe for a log line: printable ASCII stays, every other octet
// and the backslash are written as "\xHH", and at most `maxOctets` octets of
// the text are shown, followed by "..." when it is longer. For values that
// come from a peer or may hold a secret.
std::string EscapeForLog(std::string_view text, std::size_t maxOctets);
// The octets of an object name that a log line shows.
inline constexpr std::size_t kLoggedNameOctets = 64;

// The characters of `text` when it is well-formed UTF-8 (RFC 3629: no stray
// or missing continuation octet, no overlong form, no surrogate, nothing
// above U+10FFFF); none when it is not.
std::optional<std::size_t> CountUtf8Characters(std::string_view text);

}  // namespace ZyrBACnetStack
