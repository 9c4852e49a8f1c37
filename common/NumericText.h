#pragma once

#include <optional>

namespace ZyrCommon {

// The value of a whole text read as an unsigned decimal number, the way the
// C library's strtoul reads it (leading blanks and a sign are allowed; a
// negative number wraps). Nothing when no digit was read, text is left over
// or the number does not fit.
std::optional<unsigned long> ParseUnsignedDecimal(const char* text);

// The same for a signed decimal number (strtol).
std::optional<long> ParseSignedDecimal(const char* text);

}  // namespace ZyrCommon
