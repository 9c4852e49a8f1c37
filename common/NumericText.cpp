/*
 * Strict number parsing on top of strtoul and strtol: the whole text must be one number.
 */
#include "common/NumericText.h"

#include <cerrno>
#include <cstdlib>

namespace ZyrCommon {

std::optional<unsigned long> ParseUnsignedDecimal(const char* text) {
    if (text == nullptr) {
        return std::nullopt;
    }
    char* end = nullptr;
    // The library sets errno on overflow but never clears it, so an old ERANGE would make a good
    // number fail.
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE) {
        return std::nullopt;
    }
    return value;
}

std::optional<long> ParseSignedDecimal(const char* text) {
    if (text == nullptr) {
        return std::nullopt;
    }
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // "12x" stops at the 'x' and is refused.
    if (end == text || *end != '\0' || errno == ERANGE) {
        return std::nullopt;
    }
    return value;
}

}  // namespace ZyrCommon
