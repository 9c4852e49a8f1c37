/*
 * Checks the small shared console helpers through their results and the exact text they print. The
 * number and device id tests feed in strings and compare the value returned, with printed warnings
 * captured as text. The key test queues key presses in a fake console and reads them back in the
 * same order. The banner test swaps in a version source shared beyond the call, so it has to clear
 * it again afterwards.
 */
#include <gtest/gtest.h>

#include "common/ConsoleKeys.h"
#include "common/DeviceIdOption.h"
#include "common/NumericText.h"
#include "common/VersionBanner.h"
#include "platform/fake/FakeConsole.h"
#include "tests/support/CaptureOutput.h"

namespace ZyrCommon {
namespace {

using ZyrTest::Argv;

TEST(NumericTextTest, WholeDecimalNumbers) {
    EXPECT_EQ(ParseUnsignedDecimal("42"), 42ul);
    EXPECT_EQ(ParseUnsignedDecimal(" 42"), 42ul);
    // A leading blank is accepted but a trailing one is not: the digits must run to the end of the
    // text.
    EXPECT_FALSE(ParseUnsignedDecimal("42 "));
    EXPECT_FALSE(ParseUnsignedDecimal(""));
    EXPECT_FALSE(ParseUnsignedDecimal("0x10"));
    // At 23 digits this exceeds even a 64-bit unsigned long, and overflow has to give no value
    // rather than a clamped maximum.
    EXPECT_FALSE(ParseUnsignedDecimal("99999999999999999999999"));
    // The bound is one below the 32-bit maximum, so the check holds whether unsigned long has 32
    // bits (4294967295 > 4294967294) or 64.
    EXPECT_GT(*ParseUnsignedDecimal("-1"), 4294967295ul - 1);  // wraps, as strtoul does
    EXPECT_EQ(ParseSignedDecimal("-7"), -7l);
    EXPECT_FALSE(ParseSignedDecimal("7a"));
    EXPECT_FALSE(ParseUnsignedDecimal(nullptr));
}

TEST(DeviceIdOptionTest, FirstValidValueWins) {
    struct Case {
        std::vector<std::string> args;
        std::uint32_t expected;
        std::string out;
    };
    const std::string warn = "Warning: ignoring invalid --deviceID ";
    // An option with no value after it falls back silently, while a bad value also warns. The
    // range is tested at both ends: 4194302 is taken, 4194303 is not. "-1" must be refused
    // although ParseUnsignedDecimal accepts it. After "x" is refused, the search goes on and takes
    // 5.
    const Case cases[] = {
        {{}, 99, ""},
        {{"--deviceID"}, 99, ""},
        {{"--deviceID", "0"}, 0, ""},
        {{"--deviceID", "4194302"}, 4194302, ""},
        {{"--deviceID", "4194303"}, 99, warn + "\"4194303\" (want 0..4194302); using 99.\n"},
        {{"--deviceID", "12ab"}, 99, warn + "\"12ab\" (want 0..4194302); using 99.\n"},
        {{"--deviceID", ""}, 99, warn + "\"\" (want 0..4194302); using 99.\n"},
        {{"--deviceID", "-1"}, 99, warn + "\"-1\" (want 0..4194302); using 99.\n"},
        {{"--deviceID", "x", "--deviceID", "5"}, 5, warn + "\"x\" (want 0..4194302); using 99.\n"},
    };
    for (const Case& c : cases) {
        Argv argv(c.args);
        // Starts away from the fallback of 99, so a fallback case passes only if the call's result
        // was stored.
        std::uint32_t value = 0;
        const ZyrTest::CapturedOutput output =
            ZyrTest::CaptureOutput([&] { value = ReadDeviceIdOption(argv.argc(), argv.argv(), 99); });
        EXPECT_EQ(value, c.expected) << testing::PrintToString(c.args);
        EXPECT_EQ(output.out, c.out);
    }
}

TEST(ConsoleKeysTest, KeyCodes) {
    using Kind = ZyrPlatform::KeyPress::Kind;
    struct Case {
        ZyrPlatform::KeyPress key;
        ConsoleKey code;
    };
    // Unmapped characters and special keys give the same code as no key at all. '\xe9' is negative
    // where char is signed, so it covers characters outside ASCII.
    const Case cases[] = {
        {{Kind::Character, 'h'}, kConsoleKeyHelp},  {{Kind::Character, 'H'}, kConsoleKeyHelp},
        {{Kind::Character, 'q'}, kConsoleKeyQuit},  {{Kind::Character, 'Q'}, kConsoleKeyQuit},
        {{Kind::ArrowUp, 0}, kConsoleKeyUp},        {{Kind::ArrowDown, 0}, kConsoleKeyDown},
        {{Kind::Character, 's'}, kConsoleKeyS},     {{Kind::Character, 'W'}, kConsoleKeyW},
        {{Kind::Character, 'd'}, kConsoleKeyD},     {{Kind::Character, 'r'}, kConsoleKeyR},
        {{Kind::Character, 'm'}, kConsoleKeyMetrics}, {{Kind::Character, 'M'}, kConsoleKeyMetrics},
        {{Kind::Character, 'x'}, kConsoleKeyNone},  {{Kind::Character, '\xe9'}, kConsoleKeyNone},
        {{Kind::OtherSpecial, 0}, kConsoleKeyNone},
    };
    ZyrPlatform::FakeConsole console;
    for (const Case& c : cases) {
        console.keys.push_back(c.key);
    }
    for (const Case& c : cases) {
        EXPECT_EQ(ReadConsoleKey(console), c.code) << c.key.character;
    }
    // One read more than the keys queued: an empty console must answer at once, not wait.
    EXPECT_EQ(ReadConsoleKey(console), kConsoleKeyNone);  // nothing waiting
}

TEST(VersionBannerTest, BannerAndConsoleHelp) {
    SetStackApiVersionSource([] { return StackApiVersion{6, 0, 23, 0}; });
    const ZyrTest::CapturedOutput output =
        ZyrTest::CaptureOutput([] { PrintConsoleHelp("Hub", "1.2.3"); });
    SetStackApiVersionSource(nullptr);
    EXPECT_EQ(output.out,
              "Hub v1.2.3\n"
              "Zyr BACnet Stack version: 6.0.23.0\n"
              "Common helper (common/) version: 3.1.0\n"
              "Commands:\n"
              "  h     - show this help (version + commands)\n"
              "  m     - a health/metrics snapshot\n"
              "  q     - quit\n"
              "  up    - increase Analog Input 1 by 1.1\n"
              "  down  - decrease Analog Input 1 by 1.1\n");
    EXPECT_EQ(CurrentStackApiVersion().major, 0u);
}

}  // namespace
}  // namespace ZyrCommon
