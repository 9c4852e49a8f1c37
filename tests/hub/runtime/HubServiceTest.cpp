#include "hub/runtime/HubService.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "hub/runtime/StopRequest.h"
#include "platform/fake/FakeServiceManager.h"
#include "platform/fake/FakeStopSignals.h"
#include "tests/support/CaptureOutput.h"
#include "tests/support/TempDir.h"

namespace ZyrSc {
namespace {

using ZyrPlatform::FakeServiceManager;
using ZyrPlatform::ServiceControl;
using ZyrPlatform::ServiceState;
using ZyrTest::Argv;
using ZyrTest::CaptureOutput;

struct Handled {
    bool handled = false;
    int exitCode = -1;
    ZyrTest::CapturedOutput output;
};

Handled Handle(FakeServiceManager& manager, const Argv& args) {
    Handled result;
    result.output = CaptureOutput(
        [&] { result.handled = HandleServiceCommands(manager, args.argc(), args.argv(), result.exitCode); });
    return result;
}

void InstallRunning(FakeServiceManager& manager, int queriesUntilStopped) {
    FakeServiceManager::Service service;
    service.definition.name = kServiceName;
    service.running = true;
    service.queriesUntilStopped = queriesUntilStopped;
    manager.services[kServiceName] = service;
}

TEST(HubServiceTest, InstallRegistersTheServiceWithItsAbsoluteConfiguration) {
    FakeServiceManager manager;
    // Both flags: only the install runs.
    const Handled installed =
        Handle(manager, {"--uninstall-service", "--config", "conf/../hub.conf", "--install-service"});
    ASSERT_TRUE(installed.handled);
    EXPECT_EQ(installed.exitCode, 0) << installed.output.err;
    const std::string config = (std::filesystem::current_path() / "hub.conf").string();
    const ZyrPlatform::ServiceDefinition& definition = manager.services.at(kServiceName).definition;
    EXPECT_EQ(definition.programPath, "/opt/hub/bacnet-sc-hub");
    EXPECT_EQ(definition.arguments, (std::vector<std::string>{"--service", "--config", config}));
    EXPECT_EQ(definition.workingFolder, std::filesystem::current_path().string());
    EXPECT_EQ(definition.displayName, "Brenvik BACnet SC Hub");
    EXPECT_EQ(definition.description,
              "BACnet Secure Connect hub built on the Zyr BACnet Stack. See the manual for configuration.");
    EXPECT_EQ(definition.restartDelays, (std::vector<std::chrono::milliseconds>{
                                            std::chrono::milliseconds(5000), std::chrono::milliseconds(30000),
                                            std::chrono::milliseconds(60000)}));
    EXPECT_EQ(definition.failureResetPeriod, std::chrono::seconds(86400));
    EXPECT_EQ(installed.output.out, "Installed the \"BACnetSCHub\" service: \"/opt/hub/bacnet-sc-hub\" --service "
                                    "--config \"" + config + "\"\nStart it with: sc start BACnetSCHub\n");
    EXPECT_EQ(installed.output.err, "");
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"Connect", "Create BACnetSCHub", "Close"}));

    const Handled twice = Handle(manager, {"--install-service"});
    EXPECT_EQ(twice.exitCode, 1);
    EXPECT_EQ(twice.output.err,
              "Warning: no --config given; the service will run with the built-in defaults and ./certs relative to "
              "/opt/hub/bacnet-sc-hub.\n"
              "Error: could not create the service (error 1073: it is already installed - --uninstall-service "
              "first).\n");
}

TEST(HubServiceTest, InstallRefusals) {
    struct Case {
        const char* what;
        void (*setUp)(FakeServiceManager&);
        std::vector<std::string> args;
        const char* err;
    };
    const Case cases[] = {
        {"no program path", [](FakeServiceManager& m) { m.programPath.reset(); }, {"--install-service"},
         "Error: could not find this program's own path.\n"},
        {"empty --config", [](FakeServiceManager&) {}, {"--install-service", "--config", ""},
         "Error: could not resolve --config \"\".\n"},
        {"no manager", [](FakeServiceManager& m) { m.connectError = 5; }, {"--install-service", "--config", "/h.conf"},
         "Error: could not open the Service Control Manager (error 5). Run this from an Administrator command "
         "prompt.\n"},
        {"not created", [](FakeServiceManager& m) { m.createError = 87; }, {"--install-service", "--config", "/h.conf"},
         "Error: could not create the service (error 87).\n"},
    };
    for (const Case& c : cases) {
        FakeServiceManager manager;
        c.setUp(manager);
        const Handled result = Handle(manager, Argv(c.args));
        EXPECT_TRUE(result.handled) << c.what;
        EXPECT_EQ(result.exitCode, 1) << c.what;
        EXPECT_EQ(result.output.err, c.err) << c.what;
        EXPECT_EQ(result.output.out, "") << c.what;
        EXPECT_TRUE(manager.services.empty()) << c.what;
    }
}

TEST(HubServiceTest, UninstallStopsARunningServiceThenDeletesIt) {
    FakeServiceManager manager;
    InstallRunning(manager, 2);
    const Handled removed = Handle(manager, {"--uninstall-service"});
    EXPECT_TRUE(removed.handled);
    EXPECT_EQ(removed.exitCode, 0);
    EXPECT_EQ(removed.output.out, "Removed the \"BACnetSCHub\" service.\n");
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"Connect", "Open BACnetSCHub", "Stop BACnetSCHub",
                                                       "IsStopped BACnetSCHub", "IsStopped BACnetSCHub",
                                                       "IsStopped BACnetSCHub", "Delete BACnetSCHub", "Close"}));

    const Handled notInstalled = Handle(manager, {"--uninstall-service"});
    EXPECT_EQ(notInstalled.exitCode, 1);
    EXPECT_EQ(notInstalled.output.err, "Error: the \"BACnetSCHub\" service is not installed (error 1060).\n");

    // A stop that is refused is not waited for; the service is deleted all the same.
    InstallRunning(manager, 0);
    manager.stopFails = true;
    manager.deleteError = 1072;
    manager.calls.clear();
    const Handled notDeleted = Handle(manager, {"--uninstall-service"});
    EXPECT_EQ(notDeleted.exitCode, 1);
    EXPECT_EQ(notDeleted.output.err, "Error: could not remove the service (error 1072).\n");
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"Connect", "Open BACnetSCHub", "Stop BACnetSCHub",
                                                       "Delete BACnetSCHub", "Close"}));

    FakeServiceManager unreachable;
    unreachable.connectError = 5;
    EXPECT_EQ(Handle(unreachable, {"--uninstall-service"}).output.err,
              "Error: could not open the Service Control Manager (error 5). Run this from an Administrator "
              "command prompt.\n");
    EXPECT_FALSE(Handle(unreachable, {"--service", "--config", "/h.conf"}).handled);
}

const char* const* g_seenArgv = nullptr;
int RunInConsole(int, const char* const argv[]) {
    g_seenArgv = argv;
    return IsRunningAsService() ? 9 : 4;
}

TEST(HubServiceTest, TheConsoleRunsTheHubWithStopSignalsInstalled) {
    FakeServiceManager manager;
    ZyrPlatform::FakeStopSignals signals;
    Argv args{"--sc-port", "4443"};
    EXPECT_EQ(RunAsServiceOrConsole(manager, signals, args.argc(), args.argv(), RunInConsole), 4);
    EXPECT_EQ(g_seenArgv, args.argv());
    EXPECT_EQ(signals.installs, 1);
    EXPECT_EQ(signals.handler, &RequestStop);
    EXPECT_TRUE(manager.calls.empty());
}

// The tests below set the process's stop and service flags, which are never
// cleared: each runs in a child process of its own.

FakeServiceManager* g_manager = nullptr;

// Checks, while it runs as the service, what a stop request does; the exit
// code tells the test what it saw.
int RunAsTheService(int argc, const char* const argv[]) {
    const bool sawArguments = argc == 4 && std::string(argv[1]) == "--service";
    const bool flagsBefore = IsRunningAsService() && !StopRequested();
    g_manager->SendControl(ServiceControl::Interrogate);
    const bool quietOnInterrogate = !StopRequested() && g_manager->reports.size() == 1;
    g_manager->SendControl(ServiceControl::Stop);
    const bool stopped = StopRequested() && g_manager->reports.size() == 2 &&
                         g_manager->reports[1].state == ServiceState::StopPending &&
                         g_manager->reports[1].waitHintMs == 10000 && !g_manager->reports[1].acceptsStop;
    return sawArguments && flagsBefore && quietOnInterrogate && stopped ? 7 : 100;
}

// Runs the hub as the service of a fake manager; 0 when the reports, the
// result and the folder are what they must be.
int ServiceRunChecks(const ZyrTest::TempDir& dir, const std::string& config) {
    FakeServiceManager manager;
    manager.startedByManager = true;
    g_manager = &manager;
    ZyrPlatform::FakeStopSignals signals;
    Argv args{"--service", "--config", config};
    const int result = RunAsServiceOrConsole(manager, signals, args.argc(), args.argv(), RunAsTheService);
    const auto& reports = manager.reports;
    const bool reported = reports.size() == 3 && reports[0].state == ServiceState::Running &&
                          reports[0].acceptsStop && reports[2].state == ServiceState::Stopped &&
                          reports[2].exitCode == 7 && !reports[2].acceptsStop;
    const bool inFolder = std::filesystem::current_path() == dir.Path();
    return result == 7 && reported && inFolder && signals.installs == 1 ? 0 : 1;
}

TEST(HubServiceTest, TheServiceReportsRunningStopPendingAndStopped) {
    ZyrTest::TempDir dir;
    const std::string config = dir.Write("hub.conf", "");
    EXPECT_EXIT(std::exit(ServiceRunChecks(dir, config)), testing::ExitedWithCode(0), "");
}

// --service outside the manager; 0 when refused after changing the folder.
int ConsoleServiceChecks(const ZyrTest::TempDir& dir, const std::string& config) {
    FakeServiceManager manager;
    ZyrPlatform::FakeStopSignals signals;
    Argv args{"--config", config, "--service"};
    const int result = RunAsServiceOrConsole(manager, signals, args.argc(), args.argv(), RunInConsole);
    return result == 1 && std::filesystem::current_path() == dir.Path() ? 0 : 2;
}

TEST(HubServiceTest, ServiceTypedInAConsoleIsRefused) {
    ZyrTest::TempDir dir;
    const std::string config = dir.Write("hub.conf", "");
    EXPECT_EXIT(std::exit(ConsoleServiceChecks(dir, config)), testing::ExitedWithCode(0),
                "Error: --service is only for the Windows Service Control Manager \\(error 1063\\)\\. Install "
                "it with --install-service\\.");
}

// A manager that refuses the control handler; 0 when the hub never ran
// and the result is a failure.
int UnregisteredServiceChecks() {
    FakeServiceManager manager;
    manager.startedByManager = true;
    manager.registerFails = true;
    ZyrPlatform::FakeStopSignals signals;
    Argv args{"--service"};
    g_seenArgv = nullptr;
    const int result = RunAsServiceOrConsole(manager, signals, args.argc(), args.argv(), RunInConsole);
    return result == 1 && g_seenArgv == nullptr && manager.reports.empty() ? 0 : 2;
}

TEST(HubServiceTest, AServiceThatCannotTakeRequestsNeverRuns) {
    EXPECT_EXIT(std::exit(UnregisteredServiceChecks()), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace ZyrSc
