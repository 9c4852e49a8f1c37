/*
 * Checks how the hub decides on colours, interactive use and journal priorities. The tests hand
 * environment strings to ColoursAllowed, or a FakeConsole to InitConsole, and then read the stored
 * console state or the log lines that result. The state outlasts a single test, so the tests that
 * call InitConsole switch log colours or priorities off again at their end.
 */
#include "hub/runtime/ConsoleSetup.h"

#include <gtest/gtest.h>

#include "hub/log/LogMessage.h"
#include "platform/fake/FakeConsole.h"
#include "tests/support/CaptureOutput.h"

namespace ZyrSc {
namespace {

using CapturedLine = ZyrTest::CapturedOutput;
using ZyrTest::CaptureOutput;

TEST(ConsoleSetupTest, ColoursAllowedByEnvironment) {
    struct Case {
        const char* noColor;
        const char* term;
        bool allowed;
    };
    // Any noColor text that is not empty forbids colours, even "0", while null and "" count as
    // unset. The terminal name is compared whole, so "dumb" forbids them and "dumber" does not.
    const Case cases[] = {
        {nullptr, nullptr, true}, {"", nullptr, true},        {"1", nullptr, false},
        {"0", "xterm", false},    {nullptr, "dumb", false},   {nullptr, "xterm-256color", true},
        {nullptr, "dumber", true}, {"", "dumb", false},
    };
    for (const Case& c : cases) {
        // Null stands for an unset variable and must not be streamed as text, so a word is printed
        // in its place.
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
    // Each stream follows its own terminal state, so redirecting the output leaves errors
    // coloured. Interactive use needs both input and output to be terminals and does not depend on
    // colours, as the row with noColor "1" shows.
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
    noVt.outputIsTerminal = noVt.errorIsTerminal = true;
    // Set for standard output alone, so the error stream has to keep its colours.
    noVt.outputTakesVt = false;
    InitConsole(noVt, nullptr, nullptr);
    EXPECT_FALSE(CurrentConsoleState().stdoutColour);
    EXPECT_TRUE(CurrentConsoleState().stderrColour);
    SetLogColours(false, false);
}

// Only a stream that is the journal's gets the priorities.
TEST(ConsoleSetupTest, TheJournalsStreamsGetPriorities) {
    ZyrPlatform::FakeConsole console;
    // With standard error alone marked, the information line on standard output must carry no
    // priority, while the error line must begin with "<3>", the syslog level for errors.
    console.errorIsJournal = true;
    InitConsole(console, nullptr, nullptr);
    EXPECT_FALSE(CurrentConsoleState().stdoutIsJournal);
    EXPECT_TRUE(CurrentConsoleState().stderrIsJournal);
    const CapturedLine line = CaptureOutput([] {
        LogMessage(kLogInfo, "x");
        LogMessage(kLogError, "y");
    });
    EXPECT_EQ(line.out.find('<'), std::string::npos) << line.out;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(line.err.rfind("<3>", 0), 0u) << line.err;
    SetLogJournalPriorities(false, false);
}

}  // namespace
}  // namespace ZyrSc
