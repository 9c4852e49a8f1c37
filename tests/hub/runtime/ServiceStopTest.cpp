/*
 * Runs a small hub loop as a service under a fake systemd, stops it, and checks the exit code, the
 * order of the reports and the finished log file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "hub/log/LogFile.h"
#include "hub/runtime/HubService.h"
#include "hub/runtime/StopRequest.h"
#include "tests/support/Argv.h"
#include "tests/support/FakeSystemd.h"
#include "tests/support/TempDir.h"

namespace ZyrSc {
namespace {

// A hub in miniature: a log file beside the configuration, the end of its
// start-up, a loop until a stop is requested, and the shutdown's last line.
int RunUntilStopped(int, const char* const[]) {
    // Comes before the first printf, because the test expects both printed lines in hub.log; 3
    // tells a failed log file from the clean 0.
    if (!StartLogFile("hub.log", 1 << 20, 5)) {
        return 3;
    }
    std::printf("started\n");
    ReportServiceStarted();
    while (!StopRequested()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Printed before CloseLogFile, or the file would lack its last line.
    std::printf("FYI: stopped.\n");
    CloseLogFile();
    return 0;
}

TEST(ServiceStopTest, AServiceStoppedWithSigtermEndsCleanlyWithItsLogFileComplete) {
    ZyrTest::TempDir dir;
    const std::string config = dir.Write("hub.conf", "");
    ZyrTest::FakeSystemd systemd(dir.File("notify"));
    ASSERT_TRUE(systemd.Start([&] {
        ZyrTest::Argv args{"--service", "--config", config};
        return RunAsServiceOrConsole(args.argc(), args.argv(), RunUntilStopped);
    }));
    // The stop is requested only after READY=1, so that it reaches a service that has finished
    // starting.
    EXPECT_EQ(systemd.NextReport(std::chrono::seconds(10)), std::optional<std::string>("READY=1"));
    systemd.RequestStop();
    EXPECT_EQ(systemd.WaitForExit(std::chrono::seconds(10)), std::optional<int>(0));
    // No waiting is needed: the process has ended, so its reports have already been sent.
    EXPECT_EQ(systemd.NextReport(std::chrono::milliseconds(0)), std::optional<std::string>("STOPPING=1"));
    EXPECT_EQ(systemd.NextReport(std::chrono::milliseconds(0)),
              std::optional<std::string>("STOPPING=1\nEXIT_STATUS=0"));
    EXPECT_EQ(ZyrTest::ReadWholeFile(dir.File("hub.log")), "started\nFYI: stopped.\n");
}

}  // namespace
}  // namespace ZyrSc
