/*
 * Follows a log line from its level to the stream, label and colour it is written with, both for
 * direct LogMessage calls and for lines bridged from libwebsockets. The console set-up tests cover
 * the step before that, where terminal checks and environment values decide the colour flags.
 * Those flags are shared state that outlives a single call, so tests that switch them on also have
 * to leave them off.
 */
#include "hub/runtime/LogMessage.h"

#include <gtest/gtest.h>
#include <libwebsockets.h>

#include <regex>
#include <string>

#include "hub/runtime/ConsoleSetup.h"
#include "hub/runtime/UtcTime.h"
#include "platform/fake/FakeConsole.h"
#include "tests/support/CaptureOutput.h"

namespace ZyrSc {
namespace {

using CapturedLine = ZyrTest::CapturedOutput;

template <typename Body>
CapturedLine Capture(Body body) {
    return ZyrTest::CaptureOutput(body);
}

class LogMessageTest : public testing::Test {
protected:
    // The colour flags would otherwise carry over into the next test and put escape codes into its
    // captured lines.
    void TearDown() override { SetLogColours(false, false); }
};

TEST_F(LogMessageTest, TimeStampIsUtcInLogLineStyle) {
    // 2026-01-31 23:59:58 UTC
    EXPECT_EQ(FormatUtcTime(1769903998, UtcTimeStyle::LogLine), "2026-01-31 23:59:58");
    EXPECT_EQ(FormatUtcTime(1769903998, UtcTimeStyle::Iso8601), "2026-01-31T23:59:58Z");
    EXPECT_EQ(FormatUtcTime(1769903998, UtcTimeStyle::Readable), "2026-01-31 23:59:58 UTC");
    EXPECT_EQ(FormatUtcTime(0, UtcTimeStyle::LogLine), "1970-01-01 00:00:00");
}

TEST_F(LogMessageTest, LevelsStreamsLabelsAndColours) {
    struct Case {
        std::int32_t level;
        bool stdoutColour;
        bool stderrColour;
        bool toStderr;     // else standard output; nothing at all when both are empty
        const char* body;  // the line after the time stamp, without the line end
        const char* colour;
    };
    // Only the flag of the stream written to matters: kLogOk goes to standard output, so it stays
    // plain when just stderrColour is set. The unknown level 7 is still printed, with its own
    // label, while -1 prints nothing.
    const Case cases[] = {
        {kLogDebug, true, true, false, nullptr, nullptr},
        {kLogInfo, true, true, false, "[INFO] hello", nullptr},
        {kLogOk, true, true, false, "[OK] hello", "\x1b[32m"},
        {kLogOk, false, true, false, "[OK] hello", nullptr},
        {kLogWarning, true, true, true, "[WARNING] hello", "\x1b[33m"},
        {kLogWarning, true, false, true, "[WARNING] hello", nullptr},
        {kLogError, false, true, true, "[ERROR] hello", "\x1b[31m"},
        {kLogError, false, false, true, "[ERROR] hello", nullptr},
        {7, true, true, false, "[UNKNOWN] hello", nullptr},
        {-1, true, true, false, nullptr, nullptr},
    };
    const std::regex stamp(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} )");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " colours " << c.stdoutColour
                                        << c.stderrColour);
        SetLogColours(c.stdoutColour, c.stderrColour);
        // Level 0 writes nothing on either stream, whichever colours are on.
        const CapturedLine captured = Capture([] { LogMessage(0, "%s", "unused"); });
        EXPECT_EQ(captured.out + captured.err, "");
        const CapturedLine line = Capture([&] { LogMessage(c.level, "%s", "hello"); });
        if (c.body == nullptr) {
            EXPECT_EQ(line.out + line.err, "");
            continue;
        }
        const std::string& written = c.toStderr ? line.err : line.out;
        EXPECT_EQ(c.toStderr ? line.out : line.err, "");
        std::string expectedTail = std::string(c.body);
        std::string text = written;
        // The colour code comes before the time stamp, so it is removed before the anchored
        // pattern is tried. The reset code belongs ahead of the line end, which is why it is added
        // to the tail first.
        if (c.colour != nullptr) {
            ASSERT_EQ(text.rfind(c.colour, 0), 0u) << text;
            text.erase(0, std::string(c.colour).size());
            expectedTail += "\x1b[0m";
        }
        expectedTail += "\n";
        EXPECT_TRUE(std::regex_search(text, stamp)) << text;
        // The stamp takes 19 characters and the space after it one, so the label starts at index
        // 20.
        EXPECT_EQ(text.substr(20), expectedTail);
        EXPECT_EQ(written.find('\x1b') == std::string::npos, c.colour == nullptr);
    }
}

TEST_F(LogMessageTest, LongMessageIsCutAt1023Bytes) {
    const std::string longText(5000, 'x');
    // The limit covers the message alone, not the stamp or label: 20 + 7 + 1023 + 1 for the line
    // end makes 1051 bytes.
    const CapturedLine line = Capture([&] { LogMessage(kLogInfo, "%s", longText.c_str()); });
    EXPECT_EQ(line.out.size(), 20 + std::string("[INFO] ").size() + 1023 + 1);
}

TEST_F(LogMessageTest, LibwebsocketsLinesAreBridgedWithPrefix) {
    struct Case {
        int lwsLevel;
        const char* text;
        const char* expected;  // after the time stamp; null for no line
        bool toStderr;
    };
    // Line ends that come with the text are dropped and a single one is added, so text made of
    // nothing else gives no line, as does a null pointer. When error and warning bits are both
    // set, error wins.
    const Case cases[] = {
        {LLL_NOTICE, "hello\r\n", "[INFO] lws: hello\n", false},
        {LLL_NOTICE, "\n", nullptr, false},
        {LLL_NOTICE, nullptr, nullptr, false},
        {LLL_WARN, "careful\n", "[WARNING] lws: careful\n", true},
        {LLL_ERR, "broken", "[ERROR] lws: broken\n", true},
        {LLL_ERR | LLL_WARN, "both", "[ERROR] lws: both\n", true},
        {LLL_INFO, "info", "[INFO] lws: info\n", false},
    };
    for (const Case& c : cases) {
        const CapturedLine line = Capture([&] { OnLwsLog(c.lwsLevel, c.text); });
        if (c.expected == nullptr) {
            EXPECT_EQ(line.out + line.err, "");
            continue;
        }
        const std::string& written = c.toStderr ? line.err : line.out;
        // substr throws when its start lies past the end, so a line that is too short has to stop
        // the test here.
        ASSERT_GE(written.size(), 20u);
        EXPECT_EQ(written.substr(20), c.expected);
    }
}

TEST_F(LogMessageTest, EmitterIsInstalledInLibwebsockets) {
    RegisterLwsLogEmitter();
    const CapturedLine line = Capture([] { lwsl_notice("from the library\n"); });
    ASSERT_GE(line.out.size(), 20u);
    EXPECT_EQ(line.out.substr(20), "[INFO] lws: from the library\n");
    // OnLwsLog itself does print LLL_INFO, as the bridging cases show, so the silence here means
    // the library held the line back before calling it.
    const CapturedLine debug = Capture([] { lwsl_info("not in the mask\n"); });
    EXPECT_EQ(debug.out + debug.err, "");
}

TEST(ConsoleSetupTest, ColoursAllowedByEnvironment) {
    struct Case {
        const char* noColor;
        const char* term;
        bool allowed;
    };
    // An empty noColor counts as unset, but any other value turns colours off, even "0". The
    // terminal name has to match "dumb" in full: "dumber" keeps its colours.
    const Case cases[] = {
        {nullptr, nullptr, true}, {"", nullptr, true},        {"1", nullptr, false},
        {"0", "xterm", false},    {nullptr, "dumb", false},   {nullptr, "xterm-256color", true},
        {nullptr, "dumber", true}, {"", "dumb", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColoursAllowed(c.noColor, c.term), c.allowed)
            << (c.noColor ? c.noColor : "(unset)") << " / " << (c.term ? c.term : "(unset)");
    }
}

TEST(ConsoleSetupTest, ColourChoicePerStream) {
    struct Case {
        bool in, out, err;
        const char* noColor;
        bool stdoutColour, stderrColour, interactive;
    };
    // Interactive use needs both input and output on a terminal; losing either one ends it.
    // Turning colours off through noColor leaves it untouched, as the second case shows.
    const Case cases[] = {
        {true, true, true, nullptr, true, true, true},
        {true, true, true, "1", false, false, true},
        {true, false, true, nullptr, false, true, false},  // output redirected to a file
        {false, true, false, nullptr, true, false, false},
        {false, false, false, nullptr, false, false, false},
    };
    for (const Case& c : cases) {
        ZyrPlatform::FakeConsole console;
        console.inputIsTerminal = c.in;
        console.outputIsTerminal = c.out;
        console.errorIsTerminal = c.err;
        InitConsole(console, c.noColor, "xterm");
        EXPECT_EQ(CurrentConsoleState().stdoutColour, c.stdoutColour);
        EXPECT_EQ(CurrentConsoleState().stderrColour, c.stderrColour);
        EXPECT_EQ(IsInteractiveConsole(), c.interactive);
    }
    // A terminal that does not take VT sequences gets no colours.
    ZyrPlatform::FakeConsole noVt;
    // Both streams are terminals and only standard output refuses VT sequences, which shows that
    // the two are judged separately.
    noVt.outputIsTerminal = noVt.errorIsTerminal = true;
    noVt.outputTakesVt = false;
    InitConsole(noVt, nullptr, nullptr);
    EXPECT_FALSE(CurrentConsoleState().stdoutColour);
    EXPECT_TRUE(CurrentConsoleState().stderrColour);
    // This suite has no fixture to reset the flags, and stderrColour is still on at this point.
    SetLogColours(false, false);
}

TEST(ConsoleSetupTest, RedirectedStreamsFollowStandardOutput) {
    ZyrPlatform::FakeConsole console;
    console.errorIsTerminal = true;  // output to a file, errors to the console
    InitConsole(console, nullptr, nullptr);
    // Without colour on standard error at the start, the checks after the redirect would pass
    // without proving anything.
    ASSERT_TRUE(CurrentConsoleState().stderrColour);
    ApplyColourAfterRedirect();
    EXPECT_FALSE(CurrentConsoleState().stderrColour);
    const CapturedLine line = Capture([] { LogMessage(kLogError, "x"); });
    EXPECT_EQ(line.err.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace ZyrSc
