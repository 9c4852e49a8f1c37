/*
 * Captures standard output and standard error around calls to LogMessage and ConsoleLog and
 * compares the text: stream, time stamp, label, colours, journal priorities and escaping.
 * LogMessage's stamp is matched by its shape, while ConsoleLog runs on a FakeClock whose fixed
 * time lets whole lines be compared. Colours are set through a free function and outlast a test,
 * so the fixture switches them off after each one.
 */
#include "hub/log/LogMessage.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "hub/log/ConsoleLog.h"
#include "hub/log/UtcTime.h"
#include "platform/fake/FakeClock.h"
#include "tests/support/CaptureOutput.h"

namespace ZyrSc {
namespace {

using CapturedLine = ZyrTest::CapturedOutput;
using ZyrTest::CaptureOutput;

class LogMessageTest : public testing::Test {
protected:
    // The level table ends with both colours on, and later tests expect text without escape
    // sequences. TearDown also runs when an ASSERT has left a test early.
    void TearDown() override { SetLogColours(false, false); }
};

TEST_F(LogMessageTest, TimeStampIsUtcWithItsZone) {
    // 2026-01-31 23:59:58 UTC
    EXPECT_EQ(FormatUtcTime(1769903998, UtcTimeStyle::Iso8601), "2026-01-31T23:59:58Z");
    EXPECT_EQ(FormatUtcTime(1769903998, UtcTimeStyle::Readable), "2026-01-31 23:59:58 UTC");
    // Zero is a valid time, the start of the epoch, not a missing one.
    EXPECT_EQ(FormatUtcTime(0, UtcTimeStyle::Iso8601), "1970-01-01T00:00:00Z");
}

TEST_F(LogMessageTest, LevelsStreamsLabelsAndColours) {
    struct Case {
        std::int32_t level;
        bool stdoutColour;
        bool stderrColour;
        bool toStderr;     // else standard output; nothing at all when both are empty
        const char* body;  // the line after the time stamp, without the line end
        // Null where the line must hold no escape sequence.
        const char* colour;
    };
    // The colour follows the setting of the stream the line goes to: an OK line stays plain when
    // only standard error is coloured, a warning when only standard output is. Info has no colour
    // even with both on. Debug and -1 write nothing, while the unknown level 7 is still written,
    // labelled as such.
    const Case cases[] = {
        {kLogDebug, true, true, false, nullptr, nullptr},
        {kLogInfo, true, true, false, "[INFO] hub: hello", nullptr},
        {kLogOk, true, true, false, "[OK] hub: hello", "\x1b[32m"},
        {kLogOk, false, true, false, "[OK] hub: hello", nullptr},
        {kLogWarning, true, true, true, "[WARNING] hub: hello", "\x1b[33m"},
        {kLogWarning, true, false, true, "[WARNING] hub: hello", nullptr},
        {kLogError, false, true, true, "[ERROR] hub: hello", "\x1b[31m"},
        {kLogError, false, false, true, "[ERROR] hub: hello", nullptr},
        {7, true, true, false, "[UNKNOWN] hub: hello", nullptr},
        {-1, true, true, false, nullptr, nullptr},
    };
    const std::regex stamp(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z )");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " colours " << c.stdoutColour
                                        << c.stderrColour);
        SetLogColours(c.stdoutColour, c.stderrColour);
        // Level 0 writes nothing under any of the colour settings in the table.
        const CapturedLine captured = CaptureOutput([] { LogMessage(0, "%s", "unused"); });
        EXPECT_EQ(captured.out + captured.err, "");
        const CapturedLine line = CaptureOutput([&] { LogMessage(c.level, "%s", "hello"); });
        if (c.body == nullptr) {
            EXPECT_EQ(line.out + line.err, "");
            continue;
        }
        const std::string& written = c.toStderr ? line.err : line.out;
        EXPECT_EQ(c.toStderr ? line.out : line.err, "");
        std::string expectedTail = std::string(c.body);
        std::string text = written;
        // The colour starts before the time stamp, so it is taken off first; otherwise the
        // anchored pattern and the fixed offset below would not fit. The reset comes after the
        // text but before the line end.
        if (c.colour != nullptr) {
            ASSERT_EQ(text.rfind(c.colour, 0), 0u) << text;
            text.erase(0, std::string(c.colour).size());
            expectedTail += "\x1b[0m";
        }
        expectedTail += "\n";
        EXPECT_TRUE(std::regex_search(text, stamp)) << text;
        // The stamp takes 20 characters and the space after it one, so the label starts at offset
        // 21.
        EXPECT_EQ(text.substr(21), expectedTail);
        // An escape byte must be there exactly when a colour is expected, which also catches a
        // stray one in a plain line.
        EXPECT_EQ(written.find('\x1b') == std::string::npos, c.colour == nullptr);
    }
}

TEST_F(LogMessageTest, LongMessageIsCutAt1023Bytes) {
    const std::string longText(5000, 'x');
    const CapturedLine line = CaptureOutput([&] { LogMessage(kLogInfo, "%s", longText.c_str()); });
    // The limit counts the message alone: 21 for the stamp, 12 for the label, 1023 of the 5000
    // bytes and the line end, which survives the cut, make 1057.
    EXPECT_EQ(line.out.size(), 21 + std::string("[INFO] hub: ").size() + 1023 + 1);
}

TEST_F(LogMessageTest, ConsoleLogStampsWithItsClockAndPrintsPlainTextUncut) {
    ZyrPlatform::FakeClock clock;
    ConsoleLog log(clock);
    const std::string longText(5000, 'y');
    const CapturedLine captured = CaptureOutput([&] {
        log.Line(kLogWarning, "%s", "careful");
        log.Line(kLogDebug, "%s", "never");
        // Print adds no stamp, label or line end; the format brings its own. The 5000 bytes below
        // come out whole, unlike a LogMessage of that length.
        log.Print(LogStream::Output, "plain %d\n", 7);
        log.Print(LogStream::Error, "%s\n", longText.c_str());
    });
    EXPECT_EQ(captured.out, "plain 7\n");
    EXPECT_EQ(captured.err, "2026-01-31T23:59:58Z [WARNING] hub: careful\n" + longText + "\n");
}

// A stream that is the journal's gets the priority first; while the streams
// share the log file's pipe, lines for standard error carry the mark
// before everything.
TEST_F(LogMessageTest, JournalPrioritiesAndTheErrorLineMark) {
    ZyrPlatform::FakeClock clock;
    ConsoleLog log(clock);
    const std::string stamp = "2026-01-31T23:59:58Z ";
    const std::string mark(1, ConsoleLog::kErrorLineMark);
    // The first switch is for standard output, the second for standard error. Info and OK share
    // priority 6, a warning gets 4 and an error 3.
    log.SetJournalPriorities(true, true);
    CapturedLine captured = CaptureOutput([&] {
        log.Text(kLogInfo, LogSource::Stack, "::ZyrBACnetStack::X::Y() in file: x.cpp(1) - FYI: up");
        log.Line(kLogOk, "ready");
        log.Text(kLogWarning, LogSource::Library, "slow");
        log.Line(kLogError, "down");
    });
    EXPECT_EQ(captured.out, "<6>" + stamp + "[INFO] stack: ::ZyrBACnetStack::X::Y() in file: x.cpp(1) - FYI: up\n<6>" +
                                stamp + "[OK] hub: ready\n");
    EXPECT_EQ(captured.err, "<4>" + stamp + "[WARNING] lws: slow\n<3>" + stamp + "[ERROR] hub: down\n");

    log.SetJournalPriorities(false, true);
    // The mark goes before the priority, the order in which LogPipeFilter's tests feed them: the
    // mark sends the line to standard error, and the file gets it without either.
    log.SetErrorLinesMarked(true);
    captured = CaptureOutput([&] {
        log.Line(kLogInfo, "in");
        log.Line(kLogWarning, "careful");
    });
    EXPECT_EQ(captured.out, stamp + "[INFO] hub: in\n");
    EXPECT_EQ(captured.err, mark + "<4>" + stamp + "[WARNING] hub: careful\n");
}

// Text of another's cannot begin a line of its own.
TEST_F(LogMessageTest, ForeignTextHasItsControlBytesEscaped) {
    ZyrPlatform::FakeClock clock;
    ConsoleLog log(clock);
    const CapturedLine captured =
        CaptureOutput([&] { log.ForeignText(kLogInfo, LogSource::Stack, "a\n2026-01-01T00:00:00Z [OK] hub: forged"); });
    // The line feed comes out as the four characters \x0a, so the forged stamp stays inside the
    // one line and the only real line end is the log's own.
    EXPECT_EQ(captured.out, "2026-01-31T23:59:58Z [INFO] stack: a\\x0a2026-01-01T00:00:00Z [OK] hub: forged\n");
}

}  // namespace
}  // namespace ZyrSc
