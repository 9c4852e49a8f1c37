/*
 * Exercises the systemd service manager away from the machine's own units: unit files go to a
 * temporary folder, and systemctl is a small recording program whose call log is compared as exact
 * text. The install and uninstall tests share one bed for this and vary one service definition.
 * Other tests check the unit text directly, and systemd-analyze rates it where installed. The last
 * test plays systemd's part in the notify protocol: it binds a datagram socket, names it in
 * NOTIFY_SOCKET and has the service main raise SIGTERM in its own process. Manager and recorded
 * controls pass through globals there, since the service main takes no arguments.
 */
#include "platform/posix/SystemdServiceManager.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/RecordingProgram.h"
#include "tests/support/TempDir.h"

namespace ZyrPlatform {
namespace {

// Members are built in declaration order, so dir must stay first: both the units path and the
// recording program are made from it. Destruction runs the other way, so the folder outlives the
// manager.
struct SystemdBed {
    ZyrTest::TempDir dir;
    std::string units = dir.File("units");
    // A systemctl that notes each call and exits with the status of "<command>.status".
    SystemdServiceManager manager{units, ZyrTest::WriteRecordingProgram(dir, "systemctl")};

    // The manager has already been constructed with this path; the folder has to exist by the time
    // of Connect or Create.
    SystemdBed() { std::filesystem::create_directory(units); }
    std::string Calls() const { return ZyrTest::ReadWholeFile(dir.File("calls")); }
    // Removing the log makes the next Calls() start afresh, so a test can leave out the calls its
    // setup made.
    void ClearCalls() const { std::filesystem::remove(dir.File("calls")); }
    // The status holds for each later call of that command until its file is removed:
    // ExitWith("enable", 4) writes "4" to enable.status.
    void ExitWith(const std::string& command, int status) const {
        dir.Write(command + ".status", std::to_string(status));
    }
    // The file name repeats the name set in HubDefinition, so the two have to change together.
    std::string Unit() const { return units + "/BACnetSCHub.service"; }
};

// The working folder and the first writable folder follow from the config path:
// "/etc/hub/hub.conf" gives "/etc/hub" and "/etc/hub/certs".
ServiceDefinition HubDefinition(const std::string& program, const std::string& config) {
    ServiceDefinition definition;
    definition.name = "BACnetSCHub";
    definition.displayName = "Brenvik BACnet SC Hub";
    definition.description =
        "BACnet Secure Connect hub built on the Zyr BACnet Stack. See the manual for configuration.";
    definition.programPath = program;
    definition.arguments = {"--service", "--config", config};
    definition.workingFolder = std::filesystem::path(config).parent_path().string();
    // Of these three delays the expected unit carries only the first, as RestartSec=5000ms. The
    // reset period below has no line there either.
    definition.restartDelays = {std::chrono::milliseconds(5000), std::chrono::milliseconds(30000),
                                std::chrono::milliseconds(60000)};
    definition.failureResetPeriod = std::chrono::seconds(86400);
    // Together with the period below this becomes StartLimitBurst=5 within
    // StartLimitIntervalSec=600s: after five starts in ten minutes systemd refuses another.
    definition.startLimit = 5;
    definition.startLimitPeriod = std::chrono::seconds(600);
    // Becomes RestartPreventExitStatus, so an exit with 78 leaves the service down although
    // Restart=on-failure would otherwise start it again.
    definition.finalExitCodes = {78};
    definition.account = "bacnet-sc-hub";
    definition.needsNetwork = true;
    definition.confined = true;
    // ProtectSystem=strict makes the file system read-only for the service, and these folders are
    // the exceptions. The "-" written before each path lets systemd pass over a folder that does
    // not exist.
    definition.writableFolders = {definition.workingFolder + "/certs", "/var/log/hub"};
    return definition;
}

TEST(SystemdServiceManagerTest, InstallWritesTheUnitAndEnablesIt) {
    SystemdBed bed;
    ASSERT_TRUE(bed.manager.Connect().done);
    std::string commandLine;
    // Quotes, backslashes, "%" and "$" in a path neither split it nor expand.
    const ServiceOutcome created =
        bed.manager.Create(HubDefinition("/opt/my hub/bacnet-sc-hub", "/etc/hub 100%/a\"b\\c$HOME.conf"), commandLine);
    ASSERT_TRUE(created.done) << created.error;
    // systemd expands "%" specifiers and "$" variables in ExecStart, so both are doubled, while a
    // quote or a backslash gets a backslash before it. A word is quoted only where it needs it:
    // --config stays plain, the paths with blanks do not.
    EXPECT_EQ(commandLine,
              "\"/opt/my hub/bacnet-sc-hub\" --service --config \"/etc/hub 100%%/a\\\"b\\\\c$$HOME.conf\"");
    // The whole text is compared, so a setting that is added, lost or moved fails here. The folder
    // "/etc/hub 100%" appears in two forms: WorkingDirectory takes the rest of its line as one
    // path and needs no quotes, whereas ReadWritePaths is a list split at blanks and does.
    EXPECT_EQ(ZyrTest::ReadWholeFile(bed.Unit()),
              "# BACnet Secure Connect hub built on the Zyr BACnet Stack. See the manual for configuration.\n"
              "[Unit]\n"
              "Description=Brenvik BACnet SC Hub\n"
              "Wants=network-online.target\n"
              "After=network-online.target\n"
              "StartLimitIntervalSec=600s\n"
              "StartLimitBurst=5\n"
              "\n"
              "[Service]\n"
              "Type=notify\n"
              "ExecStart=" +
                  commandLine +
                  "\n"
                  "User=bacnet-sc-hub\n"
                  "Group=bacnet-sc-hub\n"
                  "WorkingDirectory=/etc/hub 100%%\n"
                  "Restart=on-failure\n"
                  "RestartSec=5000ms\n"
                  "RestartPreventExitStatus=78\n"
                  "NoNewPrivileges=yes\n"
                  "ProtectSystem=strict\n"
                  "ReadWritePaths=\"-/etc/hub 100%%/certs\"\n"
                  "ReadWritePaths=-/var/log/hub\n"
                  "PrivateTmp=yes\n"
                  "ProtectHome=yes\n"
                  "CapabilityBoundingSet=\n"
                  "ProtectKernelTunables=yes\n"
                  "ProtectKernelModules=yes\n"
                  "ProtectKernelLogs=yes\n"
                  "ProtectControlGroups=yes\n"
                  "ProtectClock=yes\n"
                  "ProtectHostname=yes\n"
                  "PrivateDevices=yes\n"
                  "RestrictAddressFamilies=AF_INET AF_INET6 AF_UNIX AF_NETLINK\n"
                  "RestrictNamespaces=yes\n"
                  "RestrictRealtime=yes\n"
                  "RestrictSUIDSGID=yes\n"
                  "LockPersonality=yes\n"
                  "MemoryDenyWriteExecute=yes\n"
                  "SystemCallArchitectures=native\n"
                  "SystemCallFilter=@system-service\n"
                  "UMask=0077\n"
                  "\n"
                  "[Install]\n"
                  "WantedBy=multi-user.target\n");
    // The reload tells systemd of the new file before enable names it. No start is among the
    // calls: installing does not run the service.
    EXPECT_EQ(bed.Calls(), "daemon-reload\nenable BACnetSCHub.service\n");

    // A second install leaves the first one as it is.
    const std::string first = ZyrTest::ReadWholeFile(bed.Unit());
    // Other paths than the first time, so that an overwrite would show in the file's text.
    const ServiceOutcome again = bed.manager.Create(HubDefinition("/other", "/other.conf"), commandLine);
    EXPECT_FALSE(again.done);
    EXPECT_TRUE(again.exists);
    EXPECT_EQ(ZyrTest::ReadWholeFile(bed.Unit()), first);
}

// The exposure systemd's own judge gives the unit, on a scale of 0 (none) to
// 10; nothing when it gives none.
std::optional<double> ExposureOf(const std::string& unit) {
    // --offline=yes rates the file itself instead of a unit systemd has loaded, and 2>&1 brings
    // error messages into the same output.
    const std::string command = "systemd-analyze security --offline=yes \"" + unit + "\" 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string output;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof(buffer), pipe)) != 0;) {
        output.append(buffer, got);
    }
    pclose(pipe);
    const std::string label = "Overall exposure level for BACnetSCHub.service: ";
    // The label contains the unit's name, so the file handed in must be called
    // BACnetSCHub.service. The number follows directly, and strtod stops at the first character
    // that is not part of it: "1.5 OK" gives 1.5.
    const std::size_t at = output.find(label);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    return std::strtod(output.c_str() + at + label.size(), nullptr);
}

// A confined service runs as its own account and keeps no capability, but
// the one to listen on a low port where it needs it, and systemd's judge
// rates it well below "medium" either way.
TEST(SystemdServiceManagerTest, AConfinedServiceKeepsNoPrivilegeItDoesNotNeed) {
    ZyrTest::TempDir dir;
    for (const bool lowPort : {false, true}) {
        SCOPED_TRACE(lowPort);
        ServiceDefinition definition = HubDefinition("/opt/hub/bacnet-sc-hub", "/etc/hub/hub.conf");
        definition.bindsLowPort = lowPort;
        std::string text;
        std::string commandLine;
        ASSERT_TRUE(SystemdServiceManager::UnitFileText(definition, text, commandLine));
        // The line ends on both sides make this match a whole line, so the empty set cannot be
        // mistaken for one that lists a capability.
        EXPECT_NE(text.find(lowPort ? "\nCapabilityBoundingSet=CAP_NET_BIND_SERVICE\n" : "\nCapabilityBoundingSet=\n"),
                  std::string::npos)
            << text;
        // The service's account holds the one capability it keeps; nothing more is handed on.
        EXPECT_EQ(text.find("\nAmbientCapabilities=CAP_NET_BIND_SERVICE\n") != std::string::npos, lowPort) << text;
        // First and last occurrence coincide when there is just one. Without any, both are npos,
        // which is what the round without a low port gives.
        EXPECT_EQ(text.find("AmbientCapabilities"), text.rfind("AmbientCapabilities"));

        // The shell also answers with a non-zero status when it cannot find the command.
        if (std::system("systemd-analyze --version > /dev/null 2>&1") != 0) {
            GTEST_SKIP() << "systemd-analyze is not installed";
        }
        // Both rounds write the same file name, which ExposureOf looks for in the output; the
        // second text replaces the first.
        const std::string unit = dir.Write("BACnetSCHub.service", text);
        const std::optional<double> exposure = ExposureOf(unit);
        ASSERT_TRUE(exposure.has_value()) << "systemd-analyze gave no overall exposure for\n" << text;
        EXPECT_LT(*exposure, 3.0) << text;
    }
}

// A service whose folders lie in the users' home folders gets them
// read-only instead of hidden, and its own writable ones writable.
TEST(SystemdServiceManagerTest, HomeFoldersAreReadOnlyForAServiceThatUsesThem) {
    ServiceDefinition definition = HubDefinition("/home/ops/hub/bacnet-sc-hub", "/home/ops/hub/hub.conf");
    definition.usesHomeFolders = true;
    std::string text;
    std::string commandLine;
    ASSERT_TRUE(SystemdServiceManager::UnitFileText(definition, text, commandLine));
    EXPECT_NE(text.find("ReadWritePaths=-/home/ops/hub/certs\n"), std::string::npos) << text;
    // read-only keeps the home folders visible, so the program and its configuration can be read,
    // and the ReadWritePaths line opens just the certs folder for writing.
    EXPECT_NE(text.find("ProtectHome=read-only\n"), std::string::npos) << text;

    // The line end would finish the ReadWritePaths line and make the rest a directive, so the
    // whole text is refused.
    definition.writableFolders.push_back("/var/log/bad\nExecStartPre=/bin/sh");
    EXPECT_FALSE(SystemdServiceManager::UnitFileText(definition, text, commandLine)) << "no setting of its own";
}

TEST(SystemdServiceManagerTest, InstallLeavesNothingBehindWhenRefused) {
    SystemdBed bed;
    std::string commandLine;
    // A line end in a path would start a setting of its own in the unit.
    const ServiceOutcome refused =
        bed.manager.Create(HubDefinition("/opt/hub", "/etc/hub.conf\nExecStartPre=/bin/evil"), commandLine);
    EXPECT_FALSE(refused.done);
    EXPECT_FALSE(refused.exists);
    EXPECT_FALSE(std::filesystem::exists(bed.Unit()));
    // The definition is turned down before systemctl is called at all, which also leaves the log
    // empty for the next attempt.
    EXPECT_EQ(bed.Calls(), "");

    // By the time enable fails the unit file has been written, so Create has to take it back. Its
    // error is the exit status of systemctl, here 4.
    bed.ExitWith("enable", 4);
    const ServiceOutcome notEnabled = bed.manager.Create(HubDefinition("/opt/hub", "/etc/hub.conf"), commandLine);
    EXPECT_FALSE(notEnabled.done);
    EXPECT_EQ(notEnabled.error, 4u);
    EXPECT_FALSE(std::filesystem::exists(bed.Unit()));
    // The second reload follows the removal of the file, so that systemd forgets the unit again.
    EXPECT_EQ(bed.Calls(), "daemon-reload\nenable BACnetSCHub.service\ndaemon-reload\n");

    SystemdServiceManager missingFolder(bed.dir.File("no-such-folder"), "systemctl");
    EXPECT_EQ(missingFolder.Connect().error, static_cast<std::uint32_t>(ENOENT));
}

TEST(SystemdServiceManagerTest, UninstallStopsDisablesAndRemoves) {
    SystemdBed bed;
    EXPECT_EQ(bed.manager.Open("BACnetSCHub").error, static_cast<std::uint32_t>(ENOENT));
    std::string commandLine;
    ASSERT_TRUE(bed.manager.Create(HubDefinition("/opt/hub", "/etc/hub.conf"), commandLine).done);
    // Drops the reload and enable of the install, so the log compared at the end holds the
    // uninstall alone.
    bed.ClearCalls();

    ASSERT_TRUE(bed.manager.Open("BACnetSCHub").done);
    EXPECT_TRUE(bed.manager.Stop("BACnetSCHub"));
    EXPECT_EQ(bed.manager.IsStopped("BACnetSCHub"), std::optional<bool>(false));  // is-active says active
    // is-active tells its answer by exit status: 0 for active, as the recording program gave
    // above, and non-zero for a service that is not.
    bed.ExitWith("is-active", 3);
    EXPECT_EQ(bed.manager.IsStopped("BACnetSCHub"), std::optional<bool>(true));

    // A failed disable ends Delete before the file goes, so the uninstall can be tried again. The
    // log shows it: no reload follows the first disable.
    bed.ExitWith("disable", 1);
    EXPECT_FALSE(bed.manager.Delete("BACnetSCHub").done);
    EXPECT_TRUE(std::filesystem::exists(bed.Unit()));
    std::filesystem::remove(bed.dir.File("disable.status"));
    EXPECT_TRUE(bed.manager.Delete("BACnetSCHub").done);
    EXPECT_FALSE(std::filesystem::exists(bed.Unit()));
    EXPECT_EQ(bed.Calls(),
              "stop BACnetSCHub.service\n"
              "is-active --quiet BACnetSCHub.service\n"
              "is-active --quiet BACnetSCHub.service\n"
              "disable BACnetSCHub.service\n"
              "disable BACnetSCHub.service\n"
              "daemon-reload\n");

    // With a program that cannot be started the state is unknown, and IsStopped gives nothing
    // instead of claiming the service has stopped.
    SystemdServiceManager noSystemctl(bed.units, bed.dir.File("no-such-program"));
    EXPECT_FALSE(noSystemctl.Stop("BACnetSCHub"));
    EXPECT_EQ(noSystemctl.IsStopped("BACnetSCHub"), std::nullopt);
}

// The manager's side of the notify protocol: a datagram socket that takes
// the service's reports.
class NotifyListener {
public:
    // The address must not be empty and must fit sun_path. Datagrams keep each report a message of
    // its own.
    explicit NotifyListener(const std::string& address) {
        fd_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un local{};
        local.sun_family = AF_UNIX;
        std::memcpy(local.sun_path, address.data(), address.size());
        // A leading "@" stands for Linux's abstract namespace, where the name starts with a zero
        // byte and has no file.
        if (address[0] == '@') {
            local.sun_path[0] = '\0';
        }
        // The length counts just the bytes of the address. In an abstract name every byte counts,
        // so passing the full structure size would bind a different name.
        bind(fd_, reinterpret_cast<const sockaddr*>(&local),
             static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + address.size()));
    }
    ~NotifyListener() { close(fd_); }

    // The reports that have arrived, in order.
    std::vector<std::string> Reports() const {
        std::vector<std::string> reports;
        char buffer[256];
        ssize_t got = 0;
        // MSG_DONTWAIT makes recv fail once the queue is empty, which ends the loop. Nothing is
        // waited for, so reports must have been sent before this is called.
        while ((got = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) {
            reports.emplace_back(buffer, static_cast<std::size_t>(got));
        }
        return reports;
    }

private:
    int fd_ = -1;
};

// Points at the manager of the current round, and has to be set before RunDispatcher because both
// the service main and the control handler use it.
SystemdServiceManager* g_running = nullptr;
// What the control handler was called with. It runs in the signal
// handler, where nothing may allocate or take a lock.
std::array<ServiceControl, 4> g_controls{};
// Counts every control, even those beyond the array's four places, so readers must clamp it as
// RecordedControls does.
std::atomic<std::size_t> g_controlCount{0};

std::vector<ServiceControl> RecordedControls() {
    const std::size_t count = std::min(g_controlCount.load(), g_controls.size());
    return {g_controls.begin(), g_controls.begin() + static_cast<std::ptrdiff_t>(count)};
}

void RecordControl(ServiceControl control, void*) {
    // fetch_add gives the count before the addition: the first control goes to place 0, and a
    // fifth gets 4 and is counted but not stored.
    const std::size_t at = g_controlCount.fetch_add(1);
    if (at < g_controls.size()) {
        g_controls[at] = control;
    }
    g_running->ReportStatus({ServiceState::StopPending, false, 0, 10000});
}

void NotifyingServiceMain() {
    // The handler must be in place before the raise below, as SIGTERM would otherwise end the test
    // process.
    ASSERT_TRUE(g_running->RegisterControlHandler("BACnetSCHub", RecordControl, nullptr));
    g_running->ReportStatus({ServiceState::Running, true, 0, 0});
    // What a child started now would see: not the service's socket.
    EXPECT_EQ(std::getenv("NOTIFY_SOCKET"), nullptr);
    // The handler runs in this thread before raise returns, so its STOPPING=1 is sent ahead of the
    // final report, which adds the exit status 3.
    raise(SIGTERM);
    g_running->ReportStatus({ServiceState::Stopped, false, 3, 0});
}

TEST(SystemdServiceManagerTest, ServiceReportsOnTheNotifySocketAndStopsOnSigterm) {
    ZyrTest::TempDir dir;
    struct sigaction before {};
    // Reads the present SIGTERM action without changing it, so that it can be put back after the
    // manager has installed its own.
    sigaction(SIGTERM, nullptr, &before);
    // One round uses a socket file, the other an abstract name. The process id keeps test
    // processes that run at once from claiming the same abstract name.
    for (const std::string& address : {dir.File("notify"), "@zyr-test-notify-" + std::to_string(getpid())}) {
        SCOPED_TRACE(address);
        // Bound before the dispatcher runs, since a datagram sent to an address nobody holds is
        // refused.
        NotifyListener listener(address);
        SystemdServiceManager manager(dir.File("units"), "systemctl");
        g_running = &manager;
        g_controlCount = 0;
        setenv("NOTIFY_SOCKET", address.c_str(), 1);
        ASSERT_TRUE(manager.RunDispatcher("BACnetSCHub", NotifyingServiceMain).done);
        EXPECT_EQ(RecordedControls(), std::vector<ServiceControl>{ServiceControl::Stop});
        EXPECT_EQ(listener.Reports(), (std::vector<std::string>{"READY=1", "STOPPING=1", "STOPPING=1\nEXIT_STATUS=3"}));
    }
    sigaction(SIGTERM, &before, nullptr);

    // Not started by systemd: no socket to report to.
    SystemdServiceManager manager(dir.File("units"), "systemctl");
    unsetenv("NOTIFY_SOCKET");
    EXPECT_EQ(manager.RunDispatcher("BACnetSCHub", NotifyingServiceMain).error, static_cast<std::uint32_t>(ENOENT));
    // The variable is set this time, but no socket is bound at that path, so the dispatcher cannot
    // report and must fail.
    setenv("NOTIFY_SOCKET", dir.File("nobody-listens").c_str(), 1);
    EXPECT_FALSE(manager.RunDispatcher("BACnetSCHub", NotifyingServiceMain).done);
    unsetenv("NOTIFY_SOCKET");
}

}  // namespace
}  // namespace ZyrPlatform
