#include "stack/encoding/BACnetValueText.h"

#include <array>
#include <charconv>

namespace ZyrBACnetStack {

namespace {

constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

// The value of a hexadecimal digit, or -1 for any other character.
int HexDigitValue(char character) {
    if (character >= '0' && character <= '9') {
        return character - '0';
    }
    if (character >= 'A' && character <= 'F') {
        return character - 'A' + 10;
    }
    if (character >= 'a' && character <= 'f') {
        return character - 'a' + 10;
    }
    return -1;
}

void AppendHexOctet(std::string& text, std::uint8_t octet) {
    text += kUpperHexDigits[octet >> 4];
    text += kUpperHexDigits[octet & 0x0F];
}

}  // namespace

std::string BytesToHexString(const std::uint8_t* octets, std::uint16_t length) {
    if (octets == nullptr) {
        return {};
    }
    std::string text;
    text.reserve(2 + 2 * static_cast<std::size_t>(length));
    text += "0x";
    for (std::size_t i = 0; i < length; ++i) {
        AppendHexOctet(text, octets[i]);
    }
    return text;
}

std::uint32_t HexStringToBytes(const char* characters, std::size_t count, std::uint8_t* output,
                               std::uint32_t capacity) {
    if (characters == nullptr || output == nullptr || count == 0 || count % 2 != 0 || count / 2 > capacity) {
        return 0;
    }
    // Check the whole text first so that a refusal writes nothing.
    for (std::size_t i = 0; i < count; ++i) {
        if (HexDigitValue(characters[i]) < 0) {
            return 0;
        }
    }
    const std::size_t octets = count / 2;
    for (std::size_t i = 0; i < octets; ++i) {
        output[i] = static_cast<std::uint8_t>((HexDigitValue(characters[2 * i]) << 4) |
                                              HexDigitValue(characters[2 * i + 1]));
    }
    return static_cast<std::uint32_t>(octets);
}

std::uint32_t HexStringToBytes(std::string_view text, std::uint8_t* output, std::uint32_t capacity) {
    return HexStringToBytes(text.data(), text.size(), output, capacity);
}

std::string UIntToPaddedString(std::uint32_t value, std::size_t width, char fill) {
    std::string digits = UInt64ToString(value);
    if (digits.size() < width) {
        digits.insert(0, width - digits.size(), fill);
    }
    return digits;
}

std::string UInt64ToString(std::uint64_t value) {
    std::array<char, 24> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

std::string EscapeForLog(std::string_view text, std::size_t maxOctets) {
    const std::size_t shown = text.size() < maxOctets ? text.size() : maxOctets;
    std::string escaped;
    escaped.reserve(shown + 3);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto octet = static_cast<std::uint8_t>(text[i]);
        if (octet >= 0x20 && octet < 0x7F && octet != '\\') {
            escaped += static_cast<char>(octet);
        } else {
            escaped += "\\x";
            AppendHexOctet(escaped, octet);
        }
    }
    if (shown < text.size()) {
        escaped += "...";
    }
    return escaped;
}

std::optional<std::size_t> CountUtf8Characters(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++characters) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        // The octets that follow the lead and the range the first of them
        // must fall in (which rules out overlong forms, surrogates and code
        // points above U+10FFFF); the later ones are 0x80..0xBF.
        std::size_t following = 0;
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        if (lead < 0x80) {
            following = 0;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            following = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            following = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            following = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return std::nullopt;
        }
        if (text.size() - i - 1 < following) {
            return std::nullopt;
        }
        for (std::size_t k = 1; k <= following; ++k) {
            const auto octet = static_cast<std::uint8_t>(text[i + k]);
            if (octet < low || octet > high) {
                return std::nullopt;
            }
            low = 0x80;
            high = 0xBF;
        }
        i += following + 1;
    }
    return characters;
}

}  // namespace ZyrBACnetStack
