/*
 * Checks the helpers that turn octets and numbers into text, read hex text back, make text fit for
 * a log line and count UTF-8 characters. They are tried one by one on literal input, with no state
 * shared between the tests. Input that cannot be converted shows as an empty string, a count of 0
 * or an empty optional, depending on the helper.
 */
#include "stack/encoding/BACnetValueText.h"
#include "tests/support/OctetText.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>
#include <string>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::Hex;
using ZyrTest::Octets;

TEST(BACnetValueText, BytesToHexString) {
    const std::uint8_t octets[] = {0x00, 0xAB, 0x5f};
    // Null gives an empty text, while a valid pointer with length 0 still gives the bare prefix.
    EXPECT_EQ(BytesToHexString(nullptr, 3), "");
    EXPECT_EQ(BytesToHexString(octets, 0), "0x");
    EXPECT_EQ(BytesToHexString(octets, 2), "0x00AB");
    EXPECT_EQ(BytesToHexString(octets, 3), "0x00AB5F");
}

TEST(BACnetValueText, HexStringToBytes) {
    // Conversion is all or nothing. Four digits need two octets, so a capacity of 1 refuses the
    // whole text instead of writing its first pair.
    struct Case {
        const char* text;
        std::uint32_t capacity;
        Octets expected;  // empty: refused, nothing written
    } cases[] = {
        {"0a0B", 4, {0x0A, 0x0B}},
        {"FFff00", 3, {0xFF, 0xFF, 0x00}},
        {"0a0b", 2, {0x0A, 0x0B}},
        {"0a0b", 1, {}},
        {"0a0", 4, {}},
        {"0g", 4, {}},
        {"00zz", 4, {}},  // a bad pair after a good one: the good one is not written either
        {"0 ", 4, {}},
        {"", 4, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        // Form 0 passes pointer and length, form 1 a string view; both must behave alike.
        for (int form = 0; form < 2; ++form) {
            std::array<std::uint8_t, 4> out;
            // The filler shows how far the call wrote. No row expects more than three octets, so
            // the one after them is still inside the array, and for a refused row it is the first
            // one.
            out.fill(0xEE);
            const std::uint32_t written = form == 0
                                              ? HexStringToBytes(text.data(), text.size(), out.data(), c.capacity)
                                              : HexStringToBytes(std::string_view(text), out.data(), c.capacity);
            EXPECT_EQ(written, c.expected.size());
            EXPECT_EQ(Hex(out.data(), c.expected.size()), Hex(c.expected));
            EXPECT_EQ(out[c.expected.size()], 0xEE) << "wrote past the octets";
        }
    }
    std::uint8_t out[2] = {};
    EXPECT_EQ(HexStringToBytes(nullptr, 2, out, 2), 0u);
    EXPECT_EQ(HexStringToBytes("00", 2, nullptr, 2), 0u);
}

TEST(BACnetValueText, DecimalTexts) {
    // The width is a minimum: shorter numbers are filled from the left and longer ones are kept
    // whole, so 123 at width 2 stays 123.
    EXPECT_EQ(UIntToPaddedString(7, 2, '0'), "07");
    EXPECT_EQ(UIntToPaddedString(123, 2, '0'), "123");
    EXPECT_EQ(UIntToPaddedString(255, 2, '0'), "255");
    EXPECT_EQ(UIntToPaddedString(5, 4, ' '), "   5");
    EXPECT_EQ(UIntToPaddedString(0, 0, '0'), "0");
    EXPECT_EQ(UIntToPaddedString(std::numeric_limits<std::uint32_t>::max(), 12, '0'), "004294967295");
    EXPECT_EQ(UInt64ToString(0), "0");
    EXPECT_EQ(UInt64ToString(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
}

TEST(BACnetValueText, EscapeForLogKeepsOnlyPrintableAsciiAndBoundsTheText) {
    EXPECT_EQ(EscapeForLog("plain text", 32), "plain text");
    // The length 12 is given because the text holds a zero octet. The backslash is escaped too, so
    // an escape in the result cannot be mistaken for one that stood in the input.
    EXPECT_EQ(EscapeForLog(std::string("a\0b\x1b[2J\\\n\x7f\xc3\xa9", 12), 32), "a\\x00b\\x1B[2J\\x5C\\x0A\\x7F\\xC3\\xA9");
    // The limit of 6 applies to the text kept; the three dots come on top.
    EXPECT_EQ(EscapeForLog("secret-password", 6), "secret...");
    EXPECT_EQ(EscapeForLog("", 6), "");
}

// Empty text counts 0, which differs from the empty optional for malformed text. The mixed row has
// 1 + 2 + 3 + 4 octets and counts 4. C0 AF would give 0x2F, which fits in one octet; ED A0 80
// would be the surrogate U+D800 and F4 90 80 80 would be U+110000.
TEST(BACnetValueText, CountUtf8CharactersAcceptsOnlyWellFormedText) {
    const struct {
        const char* what;
        std::string text;
        std::optional<std::size_t> characters;
    } cases[] = {
        {"empty", "", 0},
        {"ASCII", "abc", 3},
        {"one of each length", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 4},
        {"the last code point", "\xF4\x8F\xBF\xBF", 1},
        {"a stray continuation", "abc\x80", std::nullopt},
        {"a lead without its continuation", "\xC3", std::nullopt},
        {"a four-octet lead cut short", "\xF0\x9F\x98", std::nullopt},
        {"a continuation missing inside", "\xE2\x82!", std::nullopt},
        {"an overlong two-octet form", "\xC0\xAF", std::nullopt},
        {"an overlong three-octet form", "\xE0\x80\xAF", std::nullopt},
        {"an overlong four-octet form", "\xF0\x80\x80\xAF", std::nullopt},
        {"a surrogate", "\xED\xA0\x80", std::nullopt},
        {"above U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
        {"a lead that never begins UTF-8", "\xF8\x88\x80\x80\x80", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountUtf8Characters(c.text), c.characters) << c.what;
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
