/*
 * Follows a debug message from the call to the written line: its layout, the gate that can hold it
 * back, the sink that can take it from standard output, and the log macros that fill in scope and
 * method. Most tests call DebugMessage through the Capture macro and compare the whole line. Gate
 * and sink stay in force after the call that sets them, so a test that installs one resets it with
 * null before its own context object goes out of scope.
 */
#include "stack/encoding/DebugMessage.h"

#include "stack/encoding/BACnetTag.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

// The scope has no leading colons here; the written line puts them in front.
constexpr BACnetLogSite kSite{"ZyrBACnetStack::BACnetTag", "Decode"};

// The format stays a literal at every call, so the compiler checks it.
#define Capture(level, line, ...)                                                                 \
    [&] {                                                                                         \
        testing::internal::CaptureStdout();                                                       \
        DebugMessage(level, kSite, "stack/encoding/BACnetTag.cpp", line, __VA_ARGS__);            \
        std::fflush(stdout);                                                                      \
        return testing::internal::GetCapturedStdout();                                            \
    }()

// Stops at the bracket before the line number, so the tests append the number, the separator, the
// level text and the message.
const std::string kPrefix = "::ZyrBACnetStack::BACnetTag::Decode() in file: stack/encoding/BACnetTag.cpp(";

TEST(DebugMessage, LineLayoutByLevel) {
    // Level 3 has no level text, yet its line is still written. Line numbers are signed and
    // printed as given, so -17 keeps its sign.
    struct Case {
        std::uint8_t level;
        std::int32_t line;
        const char* levelText;
        const char* lineText;
    } cases[] = {
        {0, 295, "Error: ", "295"},
        {1, 0, "FYI: ", "0"},
        {2, -17, "DEBUG: ", "-17"},
        {3, 12, "", "12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Capture(c.level, c.line, "value=%u", 7u),
                  kPrefix + c.lineText + ") - " + c.levelText + "value=7\n");
    }
}

// The gate sees each line's level and site before it is written and can hold it back.
TEST(DebugMessage, GateDecidesWhichLinesAreWritten) {
    // The context handed to the gate: it records what the gate was shown and holds the answer the
    // gate returns, which the test changes between calls.
    struct Seen {
        std::vector<std::string> sites;
        bool write = false;
    } seen;
    // The lambda captures nothing and reaches seen through the context pointer.
    SetDebugMessageGate(
        [](void* context, std::uint8_t level, const char* scope, const char* method, std::int32_t line) {
            auto& into = *static_cast<Seen*>(context);
            into.sites.push_back(std::to_string(level) + " " + scope + "::" + method + ":" + std::to_string(line));
            return into.write;
        },
        &seen);
    EXPECT_EQ(Capture(1, 40, "held back"), "");
    seen.write = true;
    EXPECT_EQ(Capture(0, 41, "written"), kPrefix + "41) - Error: written\n");
    // The gate holds the address of seen, so it is taken out while seen is alive. Lines are then
    // written unasked.
    SetDebugMessageGate(nullptr, nullptr);
    EXPECT_EQ(Capture(0, 42, "no gate"), kPrefix + "42) - Error: no gate\n");
    EXPECT_EQ(seen.sites, (std::vector<std::string>{"1 ZyrBACnetStack::BACnetTag::Decode:40",
                                                    "0 ZyrBACnetStack::BACnetTag::Decode:41"}));
}

// With a sink, the lines that pass the gate go to it, whole but for the
// line end, and nothing to standard output.
TEST(DebugMessage, ASinkTakesTheLinesInsteadOfStandardOutput) {
    struct Taken {
        std::vector<std::string> lines;
    } taken;
    // The line arrives as pointer and length, and the string is built from both.
    SetDebugMessageSink(
        [](void* context, std::uint8_t level, const char* line, std::uint32_t length) {
            static_cast<Taken*>(context)->lines.push_back(std::to_string(level) + " " + std::string(line, length));
        },
        &taken);
    EXPECT_EQ(Capture(0, 42, "to the %s", "sink"), "");
    // Resetting the sink ends its use of taken and sends later lines to standard output again.
    SetDebugMessageSink(nullptr, nullptr);
    EXPECT_EQ(taken.lines, std::vector<std::string>{"0 " + kPrefix + "42) - Error: to the sink"});
    EXPECT_EQ(Capture(1, 43, "back"), kPrefix + "43) - FYI: back\n");
}

// The limit counts the formatted message alone, not the prefix or the level text. Exactly 255
// characters pass whole; of 300 the first 255 are kept, and the line end still follows.
TEST(DebugMessage, MessageIsCutAt255Characters) {
    const std::string exact(255, 'a');
    EXPECT_EQ(Capture(0, 1, "%s", exact.c_str()), kPrefix + "1) - Error: " + exact + "\n");
    const std::string longer(300, 'b');
    EXPECT_EQ(Capture(0, 1, "%s", longer.c_str()), kPrefix + "1) - Error: " + std::string(255, 'b') + "\n");
}

// The formatted text must not serve as a format a second time, or the %d and %s in it would ask
// for arguments that were never passed.
TEST(DebugMessage, PercentAfterFormattingIsPrintedAsItStands) {
    EXPECT_EQ(Capture(1, 5, "%s", "100% %d %s"), kPrefix + "5) - FYI: 100% %d %s\n");
}

TEST(DebugMessage, FormattingFailureIsReplaced) {
    // A wide character that the C locale cannot convert makes glibc's
    // vsnprintf fail. mingw-w64's does not fail on any format: it ends the
    // wide text there, and the line still goes out whole around it.
    const wchar_t bad[] = {static_cast<wchar_t>(0x20AC), 0};
#if defined(_WIN32)
    EXPECT_EQ(Capture(0, 9, "<%ls>", bad), kPrefix + "9) - Error: <>\n");
#else
    // Only the message is replaced; place and level are still reported.
    EXPECT_EQ(Capture(0, 9, "%ls", bad), kPrefix + "9) - Error: <debug message formatting failed>\n");
#endif
}

// Each log form names the scope and the method it is written in.
void LogForCaller(BACnetLogSite site) { BACNET_LOG_ERROR_AT(site, "for the caller"); }
void FreeFunction() { BACNET_LOG_FYI("free"); }

// The name in the log is that of the class whose body holds the macro, not of the object's own
// type. Run called on a Probe therefore logs as ProbeBase, and Check as Probe.
class ProbeBase {
    BACNET_LOG_CLASS(ProbeBase)
public:
    ProbeBase() { BACNET_LOG_ERROR("constructed"); }
    void Run() const {
        BACNET_LOG_ERROR("run");
        // Here the method name is given by the caller and replaces Run in the line.
        BACNET_LOG_FYI_IN("Other", "named");
        // Passing the site along makes the line name Run, although the macro that writes it stands
        // in LogForCaller.
        LogForCaller(BACNET_LOG_SITE);
    }
};

class Probe : public ProbeBase {
    BACNET_LOG_CLASS(Probe)
public:
    void Check() const { BACNET_LOG_ERROR("derived"); }
};

TEST(DebugMessage, LogFormsNameTheirScopeAndMethod) {
    const std::string log = ZyrTest::CaptureStackLog([] {
        // Building the object already logs a line from the base constructor, so that pair comes
        // first in the expected list.
        const Probe probe;
        probe.Run();
        probe.Check();
        FreeFunction();
    });
    const std::vector<std::string> expected = {
        "::ZyrBACnetStack::ProbeBase::ProbeBase() in file: ", "Error: constructed\n",
        "::ZyrBACnetStack::ProbeBase::Run() in file: ",       "Error: run\n",
        "::ZyrBACnetStack::ProbeBase::Other() in file: ",     "FYI: named\n",
        "::ZyrBACnetStack::ProbeBase::Run() in file: ",       "Error: for the caller\n",
        "::ZyrBACnetStack::Probe::Check() in file: ",         "Error: derived\n",
        "::ZyrBACnetStack::FreeFunction() in file: ",         "FYI: free\n",
    };
    // Each search starts where the last match ended, which fixes the order of the lines. File path
    // and line number lie between the two parts of a line and are skipped.
    std::size_t position = 0;
    for (const std::string& part : expected) {
        const std::size_t found = log.find(part, position);
        ASSERT_NE(found, std::string::npos) << part << "\n" << log;
        position = found + part.size();
    }
    // The last part must end the log, so nothing may follow it.
    EXPECT_EQ(position, log.size()) << log;
}

TEST(DebugMessage, StackLinesNameTheirSourceFromTheRepositoryRoot) {
    BACnetTag tag;
    ZyrTest::StackLogCapture log;
    // The reserved number makes Set refuse and log, which yields a line written by the stack's own
    // source instead of by this test.
    EXPECT_FALSE(tag.Set(BACnetTag::kReservedTagNumber, BACnetTag::kApplication, 0));
    const std::string text = log.Text();
    EXPECT_NE(text.find("::ZyrBACnetStack::BACnetTag::Set() in file: stack/encoding/BACnetTag.cpp("), std::string::npos)
        << text;
    EXPECT_EQ(text.find(ZYR_SOURCE_DIR), std::string::npos) << "the build machine's path: " << text;
}

}  // namespace
}  // namespace ZyrBACnetStack
