/*
 * Checks how the hub is installed as a service, removed, and run either by a service manager or
 * from a console. The install and uninstall tests go through Handle, which calls
 * HandleServiceCommands with fake managers and accounts and keeps the result, the exit code and
 * the output. The run tests call RunAsServiceOrConsole with a small function in place of the hub,
 * whose exit code tells what it saw. Running as a service sets flags of the process and changes
 * its current folder, so those tests do their work in a child process and report through its exit
 * code.
 */
#include "hub/runtime/HubService.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "hub/runtime/StopRequest.h"
#include "platform/fake/FakeConsole.h"
#include "platform/fake/FakeServiceAccounts.h"
#include "platform/fake/FakeServiceManager.h"
#include "platform/fake/FakeStopSignals.h"
#include "tests/support/CaptureOutput.h"
#include "tests/support/TempDir.h"

namespace ZyrSc {
namespace {

using ZyrPlatform::FakeServiceAccounts;
using ZyrPlatform::FakeServiceManager;
using ZyrPlatform::ServiceControl;
using ZyrPlatform::ServiceState;
using ZyrTest::Argv;
using ZyrTest::CaptureOutput;

// What one command line led to: whether it was a service command, its exit code and what it
// printed.
struct Handled {
    bool handled = false;
    // Starts at -1, so a code that was not set cannot pass for success.
    int exitCode = -1;
    ZyrTest::CapturedOutput output;
};

// Runs one command line against the given fakes, which keep their state, so a test can call it
// twice to see a second install or removal.
Handled Handle(FakeServiceManager& manager, FakeServiceAccounts& accounts, const Argv& args) {
    Handled result;
    result.output = CaptureOutput(
        [&] { result.handled = HandleServiceCommands(manager, accounts, args.argc(), args.argv(), result.exitCode); });
    return result;
}

// For tests that do not look at the accounts: these are new for the call and are gone after it.
Handled Handle(FakeServiceManager& manager, const Argv& args) {
    FakeServiceAccounts accounts;
    return Handle(manager, accounts, args);
}

// Where the install's tests keep their files: a temporary folder is one the
// service does not see, and the install refuses a file there.
const char* const kServiceFolders = ZYR_BINARY_DIR "/service-test-folders";

// Puts a running service straight into the fake's table, so the recorded calls hold no install.
// The number says how many questions are answered with "not stopped yet": with 2, the third one
// finds it stopped.
void InstallRunning(FakeServiceManager& manager, int queriesUntilStopped) {
    FakeServiceManager::Service service;
    service.definition.name = kServiceName;
    service.running = true;
    service.queriesUntilStopped = queriesUntilStopped;
    manager.services[kServiceName] = service;
}

// Follows a whole install: the paths of the command line and the file become absolute, the account
// gets its folders, and the service is created with its limits. A second install on the same
// manager must then fail.
TEST(HubServiceTest, InstallRegistersTheServiceWithItsAbsoluteConfiguration) {
    ZyrTest::TempDir dir(kServiceFolders);
    // The relative log path is taken from the folder of the file, so the log folder becomes "logs"
    // next to hub.conf.
    const std::string config = dir.Write("hub.conf", "log-file = logs/hub.log\n");
    // The certificate folder exists and the log folder does not, so the warning further down names
    // the log folder alone.
    std::filesystem::create_directory(dir.File("certs"));
    FakeServiceManager manager;
    FakeServiceAccounts accounts;
    // Both flags: only the install runs.
    const Handled installed = Handle(
        manager, accounts, {"--uninstall-service", "--config", dir.File("conf/../hub.conf"), "--install-service"});
    ASSERT_TRUE(installed.handled);
    EXPECT_EQ(installed.exitCode, 0) << installed.output.err;
    const ZyrPlatform::ServiceDefinition& definition = manager.services.at(kServiceName).definition;
    EXPECT_EQ(definition.programPath, "/opt/hub/bacnet-sc-hub");
    // The file was named as conf/../hub.conf, and no folder conf was made. The service gets the
    // plain path without the detour.
    EXPECT_EQ(definition.arguments, (std::vector<std::string>{"--service", "--config", config}));
    // The service starts in the folder of its file, so relative paths in the file mean the same as
    // they did at the install.
    EXPECT_EQ(definition.workingFolder, dir.Path().string());
    // The same code that InstallRefusals expects for a configuration error; starting again would
    // not mend one.
    EXPECT_EQ(definition.finalExitCodes, std::vector<int>{78});
    EXPECT_TRUE(definition.needsNetwork);
    EXPECT_TRUE(definition.confined);
    // The file names no certificate folder, so the default ./certs is used, next to the file. The
    // second entry is the folder of the log file and not the file itself.
    EXPECT_EQ(definition.writableFolders, (std::vector<std::string>{dir.File("certs"), dir.File("logs")}));
    // The service runs as its own account, which owns what it writes and may read its file.
    EXPECT_EQ(definition.account, "bacnet-sc-hub");
    // The order counts: the account must be there before folders can be given to it. The
    // configuration file is made readable to it but not handed over.
    EXPECT_EQ(accounts.calls, (std::vector<std::string>{
                                  "Ensure bacnet-sc-hub", "GiveFolder bacnet-sc-hub " + dir.File("certs"),
                                  "GiveFolder bacnet-sc-hub " + dir.File("logs"), "LetRead bacnet-sc-hub " + config}));
    EXPECT_FALSE(definition.usesHomeFolders);
    EXPECT_FALSE(definition.bindsLowPort) << "the default ports need no privilege";
    EXPECT_EQ(definition.displayName, "Brenvik BACnet SC Hub");
    EXPECT_EQ(definition.description,
              "BACnet Secure Connect hub built on the Zyr BACnet Stack. See the manual for configuration.");
    // The delays grow from 5 s to 30 s to 60 s, so a short fault is over soon and a lasting one
    // does not keep the computer busy.
    EXPECT_EQ(definition.restartDelays,
              (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(5000), std::chrono::milliseconds(30000),
                                                      std::chrono::milliseconds(60000)}));
    // 86400 s is one day.
    EXPECT_EQ(definition.failureResetPeriod, std::chrono::seconds(86400));
    EXPECT_EQ(definition.startLimit, 5u) << "a service that keeps failing is left failed";
    // 600 s, so the limit above means five starts within ten minutes.
    EXPECT_EQ(definition.startLimitPeriod, std::chrono::seconds(600));
    EXPECT_EQ(installed.output.out,
              "Installed the \"BACnetSCHub\" service: \"/opt/hub/bacnet-sc-hub\" --service "
              "--config \"" +
                  config + "\"\nStart it with: sc start BACnetSCHub\n");
    // A missing log folder is a warning and not an error: the exit code above is still 0 and the
    // service is there.
    EXPECT_EQ(installed.output.err, "Warning: the folder \"" + dir.File("logs") +
                                        "\" does not exist yet; make it before the service starts (the service "
                                        "may write only to folders that exist when it starts).\n");
    // There is a Create but no Delete, although --uninstall-service came first on the command
    // line.
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"Connect", "Create BACnetSCHub", "Close"}));

    // The service of the first install is still in the manager. Without --config the certificate
    // folder is looked for next to the program, and both warnings come out before the create call
    // fails.
    const Handled twice = Handle(manager, {"--install-service"});
    EXPECT_EQ(twice.exitCode, 1);
    EXPECT_EQ(twice.output.err,
              "Warning: no --config given; the service will run with the built-in defaults and ./certs relative to "
              "/opt/hub/bacnet-sc-hub.\n"
              "Warning: the folder \"/opt/hub/certs\" does not exist yet; make it before the service starts (the "
              "service may write only to folders that exist when it starts).\n"
              "Error: could not create the service (error 1073: it is already installed - --uninstall-service "
              "first).\n");
}

// What the install's command line gives but the service's does not get is
// warned about; a folder in the users' home folders is kept readable.
TEST(HubServiceTest, InstallWarnsAboutOptionsItDoesNotCarry) {
    // The file lies where the service can see it. What is in a home folder here is the certificate
    // folder that the file names.
    ZyrTest::TempDir dir(kServiceFolders);
    const std::string config = dir.Write("hub.conf", "sc-cert-dir = /home/hub/certs\n");
    FakeServiceManager manager;
    const Handled installed =
        Handle(manager, {"--install-service", "--sc-port", "5000", "--sc-accept-hub-without-hello", "on", "--config",
                         config, "--sc-keylog-file", "keys.log", "--deviceID", "7"});
    EXPECT_EQ(installed.exitCode, 0);
    const std::string& err = installed.output.err;
    // Each text is searched for by itself, so the order of the warnings is free and others may
    // stand between them. The key may be spelled unlike the option: --deviceID is device-id in the
    // file.
    for (const char* warning :
         {"Warning: --install-service does not carry --sc-port into the service; set sc-port in the --config file "
          "instead.\n",
          "Warning: --install-service does not carry --sc-accept-hub-without-hello into the service; set "
          "sc-accept-hub-without-hello in the --config file instead.\n",
          "Warning: --install-service does not carry --sc-keylog-file into the service (it has no "
          "configuration-file key).\n",
          "Warning: --install-service does not carry --deviceID into the service; set device-id in the --config "
          "file instead.\n",
          "Warning: \"/home/hub/certs\" is in the users' home folders, which the service's account "
          "\"bacnet-sc-hub\" may not be let into. Move it elsewhere (for example under /etc or /opt).\n"}) {
        EXPECT_NE(err.find(warning), std::string::npos) << warning << err;
    }
    // --config is the one option that is carried over, so no warning may name it.
    EXPECT_EQ(err.find("--config into"), std::string::npos);
    const ZyrPlatform::ServiceDefinition& definition = manager.services.at(kServiceName).definition;
    // None of the other options of the command line may turn up in the service's own.
    EXPECT_EQ(definition.arguments, (std::vector<std::string>{"--service", "--config", config}));
    EXPECT_EQ(definition.writableFolders, std::vector<std::string>{"/home/hub/certs"});
    // A home folder draws a warning but no refusal, so the service must be set up to reach it.
    EXPECT_TRUE(definition.usesHomeFolders);
}

// The one privilege a confined service may keep is the one to listen on a
// port below 1024, and only when the file configures one.
TEST(HubServiceTest, AServiceMayListenBelow1024OnlyWhereItsFileSaysSo) {
    ZyrTest::TempDir dir(kServiceFolders);
    std::filesystem::create_directory(dir.File("certs"));
    struct Case {
        const char* file;
        bool bindsLowPort;
    };
    // 443 and 80 are below the limit, and 1024 is the first port that needs no privilege. The
    // empty file leaves the defaults 4443 and 8080, which need none either.
    for (const Case& c : {Case{"sc-port = 443\n", true}, Case{"http-port = 80\n", true},
                          Case{"sc-port = 1024\nhttp-port = 8443\n", false}, Case{"", false}}) {
        SCOPED_TRACE(c.file);
        const std::string config = dir.Write("hub.conf", c.file);
        // A new manager per case, as a service left from the case before would make the install
        // fail.
        FakeServiceManager manager;
        ASSERT_EQ(Handle(manager, {"--install-service", "--config", config}).exitCode, 0);
        EXPECT_EQ(manager.services.at(kServiceName).definition.bindsLowPort, c.bindsLowPort);
    }
}

// Goes through the ways an install can fail. Whatever the reason, the message must be exact,
// nothing may go to standard output and no service may be left behind.
TEST(HubServiceTest, InstallRefusals) {
    ZyrTest::TempDir dir(kServiceFolders);
    // This folder is in the system's temporary place, unlike the one above, and serves the case
    // where the configuration file itself lies there.
    ZyrTest::TempDir temporary;
    const std::string good = dir.Write("h.conf", "sc-cert-dir = /var/lib/hub\n");
    // 21 characters are one more than the 20 that are allowed.
    const std::string bad = dir.Write("bad.conf", "dcc-password = " + std::string(21, 'p') + "\n");
    // The third character is the letter O and not a zero, so the value is no number.
    const std::string typo = dir.Write("typo.conf", "sc-port = 45O84\n");
    const std::string missing = dir.File("missing.conf");
    // This names the shared folder /var/lib itself, while the good file names a folder below it.
    const std::string shared = dir.Write("shared.conf", "sc-cert-dir = /var/lib/\n");
    const std::string inTemporaryFolder = temporary.Write("h.conf", "sc-cert-dir = /var/lib/hub\n");
    const std::string temporaryCerts = dir.Write("tmp.conf", "sc-cert-dir = /var/tmp/hub/certs\n");
    // The log file is what the file names, but its folder /var/log is what the account would take
    // over, so the refusal names the folder.
    const std::string sharedLog = dir.Write("log.conf", "sc-cert-dir = /var/lib/hub\nlog-file = /var/log/hub.log\n");
    const std::string takenOver =
        " is a folder the system shares; the service's account \"bacnet-sc-hub\" takes over its certificate "
        "folder and its log file's folder: give it folders of its own.\n";
    // The set-up is a plain function pointer, so the lambdas in the table capture nothing and work
    // on the fakes they are given.
    struct Case {
        const char* what;
        void (*setUp)(FakeServiceManager&, FakeServiceAccounts&);
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    };
    // This warning comes after the account is set up and before the service is created. So it
    // stands before the error of a failed create, and the cases that fail at the manager or the
    // account do not have it. It takes for granted that the computer has no folder /var/lib/hub.
    const std::string missingFolder =
        "Warning: the folder \"/var/lib/hub\" does not exist yet; make it before the service starts (the service "
        "may write only to folders that exist when it starts).\n";
    // Exit code 78 goes with a file, a folder or a program place that has to be changed first.
    // Failures of the manager or the accounts give 1, and so do an unknown program path and an
    // empty --config.
    const Case cases[] = {
        {"no program path",
         [](FakeServiceManager& m, FakeServiceAccounts&) { m.programPath.reset(); },
         {"--install-service"},
         1,
         "Error: could not find this program's own path.\n"},
        {"empty --config",
         [](FakeServiceManager&, FakeServiceAccounts&) {},
         {"--install-service", "--config", ""},
         1,
         "Error: could not resolve --config \"\".\n"},
        {"missing --config",
         [](FakeServiceManager&, FakeServiceAccounts&) {},
         {"--install-service", "--config", missing},
         78,
         "Error: could not open --config file \"" + missing + "\": no such file or directory.\n"},
        {"--config that does not parse",
         [](FakeServiceManager&, FakeServiceAccounts&) {},
         {"--install-service", "--config", bad},
         78,
         "Error: config file " + bad +
             ":1: dcc-password is 21 characters; BACnet allows at most 20 (DeviceCommunicationControl / "
             "ReinitializeDevice password).\n"},
        {"--config with a typo in a port",
         [](FakeServiceManager&, FakeServiceAccounts&) {},
         {"--install-service", "--config", typo},
         78,
         "Error: config file " + typo + ":1: sc-port = \"45O84\" is not valid (want 1..65535).\n"},
        {"no manager",
         [](FakeServiceManager& m, FakeServiceAccounts&) { m.connectError = 5; },
         {"--install-service", "--config", good},
         1,
         "Error: could not open the Service Control Manager (error 5). Run this from an Administrator command "
         "prompt.\n"},
        {"not created",
         [](FakeServiceManager& m, FakeServiceAccounts&) { m.createError = 87; },
         {"--install-service", "--config", good},
         1,
         missingFolder + "Error: could not create the service (error 87).\n"},
        // The service's account and what it owns are set up before the service is made, or nothing is.
        {"no account",
         [](FakeServiceManager&, FakeServiceAccounts& a) { a.failing = "Ensure"; },
         {"--install-service", "--config", good},
         1,
         "Error: could not make the service's account \"bacnet-sc-hub\": refused.\n"},
        {"folder not given",
         [](FakeServiceManager&, FakeServiceAccounts& a) { a.failing = "GiveFolder"; },
         {"--install-service", "--config", good},
         1,
         "Error: could not give the folder \"/var/lib/hub\" to the service's account \"bacnet-sc-hub\": "
         "refused.\n"},
        {"file not shared",
         [](FakeServiceManager&, FakeServiceAccounts& a) { a.failing = "LetRead"; },
         {"--install-service", "--config", good},
         1,
         "Error: could not let the service's account \"bacnet-sc-hub\" read \"" + good + "\": refused.\n"},
        // A unit whose program the service cannot start is never written.
        {"a program in a temporary folder",
         [](FakeServiceManager& m, FakeServiceAccounts&) { m.programPath = "/tmp/hub/bacnet-sc-hub"; },
         {"--install-service", "--config", good},
         78,
         "Error: the program \"/tmp/hub/bacnet-sc-hub\" is in a temporary folder, which the service does not see (it "
         "gets one of its own). Install it where the system keeps programs, for example from the repository with "
         "\"cmake --install build/hub --component hub --prefix /usr/local\" after scripts/run-hub.sh has built it, and run "
         "/usr/local/bin/bacnet-sc-hub --install-service.\n"},
        {"a program in a home folder",
         [](FakeServiceManager& m, FakeServiceAccounts&) { m.programPath = "/root/hub/build/hub/hub/bacnet-sc-hub"; },
         {"--install-service", "--config", good},
         78,
         "Error: the program \"/root/hub/build/hub/hub/bacnet-sc-hub\" is in the users' home folders, which the "
         "service's account may not enter. Install it where the system keeps programs, for example from the "
         "repository with \"cmake --install build/hub --component hub --prefix /usr/local\" after scripts/run-hub.sh has built it, "
         "and run /usr/local/bin/bacnet-sc-hub --install-service.\n"},
        {"a file in a temporary folder",
         [](FakeServiceManager&, FakeServiceAccounts&) {},
         {"--install-service", "--config", inTemporaryFolder},
         78,
         "Error: \"" + inTemporaryFolder +
             "\" is in a temporary folder, which the service does not see (it gets one of its own). Move it "
             "elsewhere (for example under /etc/bacnet-sc-hub or /var/lib/bacnet-sc-hub).\n"},
        {"a certificate folder in a temporary folder",
         [](FakeServiceManager&, FakeServiceAccounts&) {},
         {"--install-service", "--config", temporaryCerts},
         78,
         "Error: \"/var/tmp/hub/certs\" is in a temporary folder, which the service does not see (it gets one of "
         "its own). Move it elsewhere (for example under /etc/bacnet-sc-hub or /var/lib/bacnet-sc-hub).\n"},
        {"shared certificate folder",
         [](FakeServiceManager&, FakeServiceAccounts&) {},
         {"--install-service", "--config", shared},
         78,
         "Error: \"/var/lib/\"" + takenOver},
        {"shared log folder",
         [](FakeServiceManager&, FakeServiceAccounts&) {},
         {"--install-service", "--config", sharedLog},
         78,
         "Error: \"/var/log\"" + takenOver},
    };
    for (const Case& c : cases) {
        // New fakes for each case, so a failure set up for one does not reach the next.
        FakeServiceManager manager;
        FakeServiceAccounts accounts;
        // Has to come before the command, which meets the failure set here.
        c.setUp(manager, accounts);
        const Handled result = Handle(manager, accounts, Argv(c.args));
        EXPECT_TRUE(result.handled) << c.what;
        EXPECT_EQ(result.exitCode, c.exitCode) << c.what;
        EXPECT_EQ(result.output.err, c.err) << c.what;
        EXPECT_EQ(result.output.out, "") << c.what;
        // Holds also where the account was already set up: a failure on the way leaves no service.
        EXPECT_TRUE(manager.services.empty()) << c.what;
        // These faults are found before the account is made or a folder changes hands, so a
        // refused configuration leaves the system as it was.
        if (c.exitCode == 78) {
            EXPECT_TRUE(accounts.calls.empty()) << c.what << ": a configuration error touches no account";
        }
    }
}

// Covers a removal that waits for the stop, one with nothing to remove, one where both stop and
// delete fail, and one where the manager cannot be reached.
TEST(HubServiceTest, UninstallStopsARunningServiceThenDeletesIt) {
    FakeServiceManager manager;
    InstallRunning(manager, 2);
    const Handled removed = Handle(manager, {"--uninstall-service"});
    EXPECT_TRUE(removed.handled);
    EXPECT_EQ(removed.exitCode, 0);
    EXPECT_EQ(removed.output.out, "Removed the \"BACnetSCHub\" service.\n");
    // The stop is asked for once and then followed up: two questions find the service still
    // running, the third finds it stopped, and then it is deleted. The manager is closed at the
    // end.
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"Connect", "Open BACnetSCHub", "Stop BACnetSCHub",
                                                       "IsStopped BACnetSCHub", "IsStopped BACnetSCHub",
                                                       "IsStopped BACnetSCHub", "Delete BACnetSCHub", "Close"}));

    // The service is gone after the first removal, so opening it fails and the exit code is 1.
    const Handled notInstalled = Handle(manager, {"--uninstall-service"});
    EXPECT_EQ(notInstalled.exitCode, 1);
    EXPECT_EQ(notInstalled.output.err, "Error: the \"BACnetSCHub\" service is not installed (error 1060).\n");

    // A stop that is refused is not waited for; the service is deleted all the same.
    InstallRunning(manager, 0);
    manager.stopFails = true;
    manager.deleteError = 1072;
    // Forgets the calls of the two removals above, so the list below holds this one alone.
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
    // --service is no install or uninstall command, so it is left to the caller, and the manager's
    // error plays no part.
    EXPECT_FALSE(Handle(unreachable, {"--service", "--config", "/h.conf"}).handled);
}

// The arguments that RunInConsole was last called with. It keeps its value from test to test, so a
// test that wants to see that the hub did not run sets it to null first.
const char* const* g_seenArgv = nullptr;
// Takes the place of the hub's main function. The exit code shows the mode it ran in: 4 for a
// console, 9 for a service.
int RunInConsole(int, const char* const argv[]) {
    g_seenArgv = argv;
    return IsRunningAsService() ? 9 : 4;
}

TEST(HubServiceTest, TheConsoleRunsTheHubWithStopSignalsInstalled) {
    FakeServiceManager manager;
    ZyrPlatform::FakeStopSignals signals;
    ZyrPlatform::FakeConsole console;
    console.controllingTerminal = true;
    Argv args{"--sc-port", "4443"};
    // The 4 shows two things: the exit code is passed on unchanged, and the hub was not marked as
    // a service.
    EXPECT_EQ(RunAsServiceOrConsole(manager, signals, console, args.argc(), args.argv(), RunInConsole), 4);
    // Compares the pointers: the hub gets the very arguments of the caller and no copy.
    EXPECT_EQ(g_seenArgv, args.argv());
    EXPECT_EQ(signals.installs, 1);
    EXPECT_EQ(signals.handler, &RequestStop);
    EXPECT_EQ(signals.hangUpHandler, &RequestStop) << "a closed terminal stops the hub";
    // A run from a console does not talk to the service manager at all.
    EXPECT_TRUE(manager.calls.empty());
}

// A hang-up is the closed terminal's only where there is one (and not under
// nohup); without one it asks for the log file to be opened again.
TEST(HubServiceTest, AHangUpStopsOnlyAHubInATerminal) {
    struct Case {
        bool terminal;
        bool ignored;
        ZyrPlatform::StopSignals::Handler hangUp;
    };
    // With a terminal, an ignored hang-up stays ignored, so no handler is given. Without a
    // terminal it makes no difference whether it was ignored: the signal asks for the log file to
    // be reopened.
    const Case cases[] = {
        {true, false, &RequestStop},
        {true, true, nullptr},
        {false, false, &RequestLogReopen},
        {false, true, &RequestLogReopen},
    };
    for (const Case& c : cases) {
        FakeServiceManager manager;
        ZyrPlatform::FakeStopSignals signals;
        signals.hangUpIgnored = c.ignored;
        ZyrPlatform::FakeConsole console;
        console.controllingTerminal = c.terminal;
        Argv args{};
        // The exit code is of no interest here; the test looks at the handler that was installed.
        RunAsServiceOrConsole(manager, signals, console, args.argc(), args.argv(), RunInConsole);
        EXPECT_EQ(signals.hangUpHandler, c.hangUp) << c.terminal << c.ignored;
    }
}

// The tests below set the process's stop and service flags, which are never
// cleared: each runs in a child process of its own.

FakeServiceManager* g_manager = nullptr;

// The path that the service must find behind --config. The main function receives its arguments
// and nothing else, so the expected path and the manager reach it through globals.
std::string g_absoluteConfig;

// Checks, while it runs as the service, what its start-up's end and a stop
// request do; the exit code tells the test what it saw.
int RunAsTheService(int argc, const char* const argv[]) {
    // The four arguments are the program, --service, --config and the path. The path was given
    // relative and must have become absolute before the hub runs.
    const bool sawArguments =
        argc == 4 && std::string(argv[1]) == "--service" && std::string(argv[3]) == g_absoluteConfig;
    // Nothing may be reported before the hub says that it has started, or the manager would take
    // it as running too early.
    const bool flagsBefore = IsRunningAsService() && !StopRequested() && g_manager->reports.empty();
    // Called twice on purpose: one report in all is expected, which the size check below confirms.
    ReportServiceStarted();
    ReportServiceStarted();
    // A question about the state must neither stop the hub nor add a report.
    g_manager->SendControl(ServiceControl::Interrogate);
    const bool quietOnInterrogate = !StopRequested() && g_manager->reports.size() == 1;
    // The stop request has to set the stop flag and also tell the manager at once that the stop is
    // under way, with a hint of 10000 ms and no further stop accepted.
    g_manager->SendControl(ServiceControl::Stop);
    const bool stopped = StopRequested() && g_manager->reports.size() == 2 &&
                         g_manager->reports[1].state == ServiceState::StopPending &&
                         g_manager->reports[1].waitHintMs == 10000 && !g_manager->reports[1].acceptsStop;
    // 7 becomes the exit code in the last report. 100 stands for any check that failed, and
    // ServiceRunChecks then fails as well.
    return sawArguments && flagsBefore && quietOnInterrogate && stopped ? 7 : 100;
}

// Runs the hub as the service of a fake manager; 0 when the reports, the
// result and the folder are what they must be.
int ServiceRunChecks(const ZyrTest::TempDir& dir, const std::string& config) {
    FakeServiceManager manager;
    manager.startedByManager = true;
    // Both globals must be set before the run, because RunAsTheService reads them.
    g_manager = &manager;
    g_absoluteConfig = config;
    ZyrPlatform::FakeStopSignals signals;
    ZyrPlatform::FakeConsole console;
    // Named relative to where the service starts, before it moves to the file's folder.
    std::filesystem::current_path(dir.Path().parent_path());
    // Worked out after the change of folder above, so it is relative to the parent folder. It
    // would no longer lead to the file once the run has moved to the file's own folder, which is
    // why the path has to be made absolute first.
    Argv args{"--service", "--config", std::filesystem::relative(config).string()};
    const int result = RunAsServiceOrConsole(manager, signals, console, args.argc(), args.argv(), RunAsTheService);
    const auto& reports = manager.reports;
    // Three reports in this order: Running, StopPending and Stopped. The middle one was already
    // checked in RunAsTheService; the last carries the hub's exit code 7.
    const bool reported = reports.size() == 3 && reports[0].state == ServiceState::Running && reports[0].acceptsStop &&
                          reports[2].state == ServiceState::Stopped && reports[2].exitCode == 7 &&
                          !reports[2].acceptsStop;
    // Shows that the run moved from the parent folder to the folder of the configuration file.
    const bool inFolder = std::filesystem::current_path() == dir.Path();
    // A service has no terminal that could be closed, so a hang-up asks for the log file to be
    // reopened.
    return result == 7 && reported && inFolder && signals.installs == 1 && signals.hangUpHandler == &RequestLogReopen
               ? 0
               : 1;
}

TEST(HubServiceTest, TheServiceReportsRunningOnceStartedThenStopPendingAndStopped) {
    ZyrTest::TempDir dir;
    const std::string config = dir.Write("hub.conf", "");
    // The child process ends with the result of the checks, so its flags, its current folder and
    // the globals do not reach the other tests.
    EXPECT_EXIT(std::exit(ServiceRunChecks(dir, config)), testing::ExitedWithCode(0), "");
}

// --service outside the manager; 0 when refused after changing the folder.
int ConsoleServiceChecks(const ZyrTest::TempDir& dir, const std::string& config) {
    // This manager is not told that it started the process, which is what makes the run a misuse
    // of --service.
    FakeServiceManager manager;
    ZyrPlatform::FakeStopSignals signals;
    ZyrPlatform::FakeConsole console;
    // --service stands last here: it is recognised in any of these places, not just as the first
    // argument.
    Argv args{"--config", config, "--service"};
    const int result = RunAsServiceOrConsole(manager, signals, console, args.argc(), args.argv(), RunInConsole);
    // The refusal comes after the change of folder, so both the exit code 1 and the new folder are
    // checked.
    return result == 1 && std::filesystem::current_path() == dir.Path() ? 0 : 2;
}

TEST(HubServiceTest, ServiceTypedInAConsoleIsRefused) {
    ZyrTest::TempDir dir;
    const std::string config = dir.Write("hub.conf", "");
    // The text is a regular expression matched against the child's standard error, so its brackets
    // and full stops are escaped.
    EXPECT_EXIT(std::exit(ConsoleServiceChecks(dir, config)), testing::ExitedWithCode(0),
                "Error: --service is only for the Windows Service Control Manager \\(error 1063\\)\\. Install "
                "it with --install-service\\.");
}

// A manager that refuses the control handler; 0 when the hub never ran
// and the result is a failure.
int UnregisteredServiceChecks() {
    FakeServiceManager manager;
    // The manager did start the process, so the failure below is due to the refused handler alone.
    manager.startedByManager = true;
    manager.registerFails = true;
    ZyrPlatform::FakeStopSignals signals;
    ZyrPlatform::FakeConsole console;
    Argv args{"--service"};
    // Cleared first, as another test may have left a pointer here; a null afterwards proves that
    // the hub was not run.
    g_seenArgv = nullptr;
    const int result = RunAsServiceOrConsole(manager, signals, console, args.argc(), args.argv(), RunInConsole);
    // No report is expected either: the handler was refused, so there is nothing to report
    // through.
    return result == 1 && g_seenArgv == nullptr && manager.reports.empty() ? 0 : 2;
}

// A service that could not be told to stop must not start at all, so the run ends with a failure
// before the hub's main function is called.
TEST(HubServiceTest, AServiceThatCannotTakeRequestsNeverRuns) {
    EXPECT_EXIT(std::exit(UnregisteredServiceChecks()), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace ZyrSc
