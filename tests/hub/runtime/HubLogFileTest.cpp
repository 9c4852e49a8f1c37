#include "hub/runtime/HubLogFile.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "hub/log/LogFile.h"
#include "hub/log/LogMessage.h"
#include "hub/runtime/ConsoleSetup.h"
#include "platform/fake/FakeConsole.h"
#include "tests/support/FakeLogSink.h"
#include "tests/support/TempDir.h"

namespace ZyrSc {
namespace {

// Starts the process's log file as the start-up does; 0 when the log line,
// the colours and the file are what they must be. Each stream keeps its own
// colours, and a warning reaches the file without the mark that sends it to
// standard error. It changes the process's streams: run in a child process.
int StartUpLogFileChecks(const std::string& path) {
    ZyrPlatform::FakeConsole console;
    console.outputIsTerminal = true;  // standard error is not: only output lines are coloured
    InitConsole(console, nullptr, "xterm");
    ZyrTest::FakeLogSink log;
    HubSettings settings;
    if (OpenHubLogFile(settings, log) || !log.entries.empty()) {
        return 1;  // no file set: nothing happens
    }
    settings.logFile = path;
    settings.logMaxSizeMb = 3;
    settings.logMaxFiles = 2;
    if (!OpenHubLogFile(settings, log)) {
        return 2;
    }
    const std::string expected = "[INFO] logging to \"" + path + "\" too (rotated at 3 MB, 2 old file(s) kept)\n";
    if (log.Text() != expected || !CurrentConsoleState().stdoutColour || CurrentConsoleState().stderrColour) {
        return 3;
    }
    std::printf("into the file\n");
    std::fflush(stdout);
    LogMessage(kLogWarning, "careful");
    CloseLogFile();
    const std::string written = ZyrTest::ReadWholeFile(path);
    return written.rfind("into the file\n", 0) == 0 && written.find("[WARNING] hub: careful\n") != std::string::npos &&
                   written.find('\x1e') == std::string::npos
               ? 0
               : 4;
}

TEST(HubLogFileTest, TheStartUpOpensTheLogFileAndSaysSo) {
    ZyrTest::TempDir dir;
    const std::string path = dir.File("hub.log");
    EXPECT_EXIT(std::exit(StartUpLogFileChecks(path)), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace ZyrSc
