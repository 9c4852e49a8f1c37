/*
 * Runs tables of inputs through EscapeForLog and CopyUtf8Bounded and checks how each shortens
 * text: the first marks a cut with "...", the second cuts silently, at the start of a character.
 */
#include "hub/log/LogText.h"

#include <gtest/gtest.h>

#include <string>

namespace ZyrSc {
namespace {

TEST(LogTextTest, EscapeForLog) {
    struct Case {
        std::string text;
        // Not a hard bound on the result: nine letters and a newline under a limit of 10 come out
        // as 13 characters.
        std::size_t maximum;
        std::string expected;
    };
    const Case cases[] = {
        {"a\tb", 10, "a\\x09b"},
        {std::string(12, 'x'), 10, std::string(10, 'x') + "..."},
        {std::string(10, 'x'), 10, std::string(10, 'x')},  // used up exactly: no "..."
        {"abcdefghi\n", 10, "abcdefghi\\x0a"},               // the escape may run past
        {"abcdefghi\nz", 10, "abcdefghi\\x0a..."},
        {std::string("\x7f\x01", 2), 10, "\\x7f\\x01"},
        {std::string("nul\0x", 5), 10, "nul\\x00x"},
        {"caf\xc3\xa9 \x80\xff", 20, "caf\xc3\xa9 \x80\xff"},  // high bytes unchanged
        {"", 5, ""},
        {"abc", 0, "..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeForLog(c.text, c.maximum), c.expected) << c.text;
    }
}

TEST(LogTextTest, CopyUtf8Bounded) {
    // The literal is split because "\x9fe" would be read as one longer hex escape.
    const std::string gruesse = "Gr\xc3\xbc\xc3\x9f" "e";  // 7 bytes
    struct Case {
        std::string source;
        // One byte stays unused: capacity 8 is needed for all 7 bytes, and capacity 7 yields 6.
        std::uint32_t capacity;
        std::string copied;
    };
    const Case cases[] = {
        {gruesse, 4, "Gr"},  // n = 3 points at the umlaut's continuation byte
        {gruesse, 5, "Gr\xc3\xbc"},
        {gruesse, 7, "Gr\xc3\xbc\xc3\x9f"},
        {gruesse, 8, gruesse},
        {gruesse, 0, gruesse},  // no limit
        {gruesse, 1, ""},
        {"abc", 3, "ab"},
        {"", 4, ""},
    };
    for (const Case& c : cases) {
        char buffer[16];
        // Both start with wrong values, so a call that left either unset would fail.
        std::uint32_t length = 99;
        std::uint8_t encoding = 9;
        EXPECT_TRUE(CopyUtf8Bounded(c.source, buffer, length, c.capacity, encoding));
        EXPECT_EQ(std::string(buffer, length), c.copied) << "capacity " << c.capacity;
        EXPECT_EQ(encoding, 0u);
    }
}

}  // namespace
}  // namespace ZyrSc
