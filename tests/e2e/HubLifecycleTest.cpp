#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <sstream>
#include <thread>

#include "tests/support/FakeSystemd.h"
#include "tests/support/HubProcess.h"
#include "tests/support/HubTestBed.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCa.h"

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;

const std::string kHub = ZYR_BINARY_DIR "/hub/bacnet-sc-hub";

// The last line of a text; empty for none.
std::string LastLine(const std::string& text) {
    const std::size_t end = text.empty() || text.back() != '\n' ? text.size() : text.size() - 1;
    const std::size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A configuration error (of the command line or the file) ends with 78, which
// a service manager does not restart; any other start-up error with 1.
TEST(HubLifecycleTest, StartUpErrorsEndWithAnErrorLineAndTheirExitCode) {
    TempDir folder;
    const std::string config = folder.Write("hub.conf", "sc-cert-dir =\n");
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string line;  // the end of the last line on standard error
    };
    const Case cases[] = {
        {{"--sc-port"}, 78, "Error: --sc-port needs a value."},
        {{"stray"}, 78, "Error: unknown argument \"stray\" - see --help."},
        {{"--dcc-password", "x"},
         78,
         "Error: --dcc-password is not accepted on the command line (it would show in process listings). Set "
         "dcc-password in a --config file instead."},
        {{"--config", "missing.conf"},
         78,
         "[ERROR] hub: could not open --config file \"missing.conf\": no such file or directory."},
        {{"--config", config},
         78,
         "[ERROR] hub: the certificate folder (--sc-cert-dir / sc-cert-dir) is empty. Use \".\" for the "
         "current folder."},
        {{"--device-name", std::string(129, 'n')},
         78,
         "[ERROR] hub: the device name must be 1 to 128 bytes of UTF-8 text (got 129 bytes)."},
        {{"--device-name", ""}, 78, "[ERROR] hub: the device name must be 1 to 128 bytes of UTF-8 text (got 0 bytes)."},
        {{"--deviceID", "abc"}, 78, "[ERROR] hub: invalid --deviceID \"abc\" (want 0..4194302)."},
        {{"--sc-port", "0"}, 78, "[ERROR] hub: invalid --sc-port \"0\" (want 1..65535)."},
        {{"--generate-csr", "--import-cari", "response.zip"},
         1,
         "Error: use only one of --generate-csr, --import-cari and --migrate-certs."},
    };
    HubProcessOptions inFolder;
    inFolder.folder = folder.Path().string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        HubProcess hub;
        ASSERT_TRUE(hub.Start(kHub, c.arguments, inFolder));
        EXPECT_EQ(hub.WaitForExit(), c.exitCode);
        EXPECT_TRUE(EndsWith(LastLine(hub.Error()), c.line)) << hub.Error();
    }
}

// A file the hub would start on values nobody chose is refused, by the hub
// and by --install-service alike, with the file, the line and the key.
TEST(HubLifecycleTest, AConfigurationFileWithAnUnknownKeyOrAnInvalidValueIsRefused) {
    TempDir folder;
    const std::string unknown = " (the keys are the options of --help without \"--\"; --deviceID is device-id).";
    const std::pair<std::string, std::string> cases[] = {
        {"sc-prot = 49310", "unknown key \"sc-prot\"" + unknown},
        {"deviceID = 4701", "unknown key \"deviceID\"" + unknown},
        {"device_id = 4701", "unknown key \"device_id\"" + unknown},
        {"http-tls = onn", "http-tls = \"onn\" is not valid (want on or off, or true, false, yes, no, 1 or 0)."},
        {"sc-max-hub-connections = 0", "sc-max-hub-connections = \"0\" is not valid (want 1..65535)."},
        {"sc-max-hub-connections = four", "sc-max-hub-connections = \"four\" is not valid (want 1..65535)."},
        {"sc-max-hub-connections = 70000", "sc-max-hub-connections = \"70000\" is not valid (want 1..65535)."},
        {"sc-io-threads = 99", "sc-io-threads = \"99\" is not valid (want 1..8)."},
        {"sc-network-number = 0", "sc-network-number = \"0\" is not valid (want 1..65534)."},
    };
    for (const auto& [line, error] : cases) {
        SCOPED_TRACE(line);
        const std::string config = folder.Write("hub.conf", "# the hub\nsc-port = 49310\n" + line + "\n");
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"--config", config},
              std::vector<std::string>{"--install-service", "--config", config}}) {
            HubProcess hub;
            ASSERT_TRUE(hub.Start(kHub, arguments));
            EXPECT_EQ(hub.WaitForExit(), 78);
            EXPECT_TRUE(EndsWith(LastLine(hub.Error()), "config file " + config + ":3: " + error)) << hub.Error();
        }
    }
}

// Each stop is clean: the hub has freed what it allocated, the leak
// checker finding nothing without its suppressions.
TEST(HubLifecycleTest, TheQKeySigintAndSigtermStopTheHub) {
    for (const int stop : {0, SIGINT, SIGTERM}) {
        SCOPED_TRACE(stop);
        HubTestBed bed(kHub);
        ASSERT_TRUE(bed.Start({}, HubTestBed::WithoutLeakSuppressions()));
        ASSERT_TRUE(bed.process.WaitForOutput(HubTestBed::kReadyLine));
        if (stop == 0) {
            bed.process.Type("q");
        } else {
            bed.process.Signal(stop);
        }
        EXPECT_EQ(bed.process.WaitForExit(), 0) << bed.process.Error();
        EXPECT_TRUE(EndsWith(LastLine(bed.process.Output()), "[INFO] hub: FYI: stopped.")) << bed.process.Output();
    }
}

// Each thing is said once, in the hub's words: the key log's warning at the
// start, and a port another program holds once, however often the hub tries
// again (every 5 s) and also when it stops; the library's own lines about it
// are not written.
TEST(HubLifecycleTest, TheKeyLogAndATakenPortAreEachSaidOnce) {
    HubTestBed bed(kHub);
    const int holder = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(holder, 0);
    const int yes = 1;
    setsockopt(holder, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(bed.port);
    ASSERT_EQ(bind(holder, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(holder, 1), 0);

    ASSERT_TRUE(bed.Start({"--sc-keylog-file", bed.folder.File("keys.log")}));
    ASSERT_TRUE(bed.process.WaitForError("Address already in use")) << bed.process.Error();
    std::this_thread::sleep_for(std::chrono::seconds(7));  // past the first retry
    EXPECT_EQ(bed.Quit(), std::optional<int>(69));
    close(holder);

    std::istringstream lines(bed.process.Output() + bed.process.Error());
    int keyLogLines = 0;
    int portLines = 0;
    int libraryLines = 0;
    int stopLines = 0;
    for (std::string line; std::getline(lines, line);) {
        keyLogLines += line.find("TLS KEY LOG ON") != std::string::npos ? 1 : 0;
        portLines += line.find("Address already in use") != std::string::npos ? 1 : 0;
        libraryLines += line.find("] lws: ") != std::string::npos ? 1 : 0;
        // The line of the stop refers to the listener's line for the cause of its exit status.
        stopLines += line.find(
                         "BACnet/SC was not listening when the hub stopped (see the BACnet/SC line above) - "
                         "exit status 69") != std::string::npos
                         ? 1
                         : 0;
    }
    EXPECT_EQ(portLines, 1) << bed.process.Error();
    EXPECT_EQ(stopLines, 1) << bed.process.Error();
    EXPECT_EQ(libraryLines, 0) << bed.process.Error();
    EXPECT_EQ(keyLogLines, 1);
}

// Lines reach a pipe as they are written, not when the process ends, and
// standard output and standard error keep their order in one pipe.
TEST(HubLifecycleTest, OutputReachesPipesAndTheLogFileAsItIsWrittenInOrder) {
    HubTestBed bed(kHub);
    HubProcessOptions merged;
    merged.mergeStreams = true;
    ASSERT_TRUE(bed.Start({"--log-file", "hub.log"}, merged));
    ASSERT_TRUE(bed.process.WaitForOutput("[WARNING] hub: remote device management is off"));
    const std::string log = bed.folder.File("hub.log");
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (ReadWholeFile(log).find(HubTestBed::kReadyLine) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_NE(ReadWholeFile(log).find(HubTestBed::kReadyLine), std::string::npos)
        << "the log file has the line while the hub runs";
    ASSERT_TRUE(bed.process.Running());
    EXPECT_EQ(bed.Quit(), 0);

    const std::string output = bed.process.Output();
    const std::vector<std::string> inOrder = {"[INFO] hub: Brenvik BACnet SC Hub v",
                                              "[INFO] hub: certificates: CARI (cert1/) layout",
                                              HubTestBed::kReadyLine,
                                              "FYI: BACnet/SC hub function is CONFIGURED",
                                              "[WARNING] hub: remote device management is off",
                                              "[INFO] hub: FYI: stopped."};
    std::size_t at = 0;
    for (const std::string& line : inOrder) {
        const std::size_t found = output.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " after position " << at << " in:\n" << output;
        at = found;
    }
    EXPECT_TRUE(EndsWith(LastLine(ReadWholeFile(log)), "[INFO] hub: FYI: stopped."));
}

TEST(HubLifecycleTest, ACrlChangeReloadsTheCertificates) {
    HubTestBed bed(kHub);
    ASSERT_TRUE(bed.StartListening());
    auto before = bed.ConnectedPeer(bed.device2Cert);
    ASSERT_TRUE(before);

    const std::size_t listened = bed.process.Output().size();
    bed.pki.WriteCrl("issuer-crl.pem", bed.ca, {&bed.device2Cert});
    std::filesystem::copy_file(bed.pki.PathOf("issuer-crl.pem"), bed.CrlPath());
    EXPECT_TRUE(bed.process.WaitForOutput("SC revocation: \"" + bed.CrlPath() +
                                              "\" changed - reloading BACnet/SC TLS; devices reconnect, revoked ones "
                                              "are refused",
                                          15s));
    EXPECT_TRUE(before->WaitForClose()) << "the connections of the old certificates are closed";
    ASSERT_TRUE(bed.process.WaitForOutput("BACnet/SC: listening for WebSocket/TLS connections", 15s, listened));
    EXPECT_FALSE(bed.ConnectedPeer(bed.device2Cert)) << "the revoked device is refused";
    EXPECT_TRUE(bed.ConnectedPeer(bed.deviceCert));
    EXPECT_EQ(bed.Quit(), 0);
}

// Waits until the file holds `text`, or the time is up; what it holds then.
std::string WaitForFileText(const std::string& path, const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    std::string written = ReadWholeFile(path);
    while (written.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
        written = ReadWholeFile(path);
    }
    return written;
}

// The hub as a service of a fake service manager: ready once it listens,
// its log file opened again on a hang-up (after a rotation that moved it
// away), stopped with SIGTERM, its log file complete.
TEST(HubLifecycleTest, AsAServiceItIsReadyWhenListeningReopensItsLogFileAndStopsCleanly) {
    HubTestBed bed(kHub);
    const std::string config = bed.folder.Write(
        "hub.conf", "sc-cert-dir = " + bed.certDir + "\nsc-port = " + std::to_string(bed.port) +
                        "\nlog-file = hub.log\ncheck-for-updates = false\nhttp-port = " + std::to_string(bed.httpPort) +
                        "\n");
    FakeSystemd systemd(bed.folder.File("notify"));
    ASSERT_TRUE(systemd.Start({kHub, "--service", "--config", config}));
    EXPECT_EQ(systemd.NextReport(20s), std::optional<std::string>("READY=1"));
    EXPECT_TRUE(bed.ConnectedPeer(bed.deviceCert)) << "ready means listening";

    const std::string log = bed.folder.File("hub.log");
    EXPECT_NE(WaitForFileText(log, HubTestBed::kReadyLine).find(HubTestBed::kReadyLine), std::string::npos);
    std::filesystem::rename(log, log + ".1");
    systemd.HangUp();
    const std::string reopened = "SIGHUP: opened the log file \"hub.log\" again";
    EXPECT_NE(WaitForFileText(log, reopened).find(reopened), std::string::npos);

    systemd.RequestStop();
    EXPECT_EQ(systemd.WaitForExit(20s), std::optional<int>(0));
    const std::string written = ReadWholeFile(log);
    EXPECT_TRUE(EndsWith(LastLine(written), "[INFO] hub: FYI: stopped.")) << written;
    EXPECT_EQ(written.find(HubTestBed::kReadyLine), std::string::npos) << "the start-up is in the moved file";
    EXPECT_NE(ReadWholeFile(log + ".1").find(HubTestBed::kReadyLine), std::string::npos);
}

// The account the service runs as in the test: nobody:nogroup, which every
// Debian system has. The test gives its own temporary files to it.
constexpr uid_t kServiceUid = 65534;
constexpr gid_t kServiceGid = 65534;

// Every file and folder below `folder` (and it) belongs to the service's account.
std::string NotTheServices(const std::string& folder) {
    std::string others;
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0 || status.st_uid != kServiceUid) {
        others += folder + " ";
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (lstat(entry.path().c_str(), &status) != 0 || status.st_uid != kServiceUid || status.st_gid != kServiceGid) {
            others += entry.path().string() + " ";
        }
    }
    return others;
}

// Starts the hub as the service's account under the fake service manager,
// with the command line its unit gives it; its output goes to its log file.
bool StartAsService(FakeSystemd& systemd, const std::string& config) {
    return systemd.Start([config] {
        const int null = open("/dev/null", O_WRONLY);
        if (null < 0 || dup2(null, STDOUT_FILENO) < 0 || dup2(null, STDERR_FILENO) < 0 || setgroups(0, nullptr) != 0 ||
            setgid(kServiceGid) != 0 || setuid(kServiceUid) != 0) {
            return 126;
        }
        execl(kHub.c_str(), kHub.c_str(), "--service", "--config", config.c_str(), nullptr);
        return 127;
    });
}

// Run as root as the manual says, on the folders --install-service gives the
// service's account (a certificate folder and a log folder of its own, the
// configuration file root's and readable by its group), the certificate
// tools write as that account: the service then starts as it, reads its
// file without a warning and listens. A key that is root's keeps it from
// listening, and the line says why and whose the key is.
TEST(HubLifecycleTest, TheServiceAccountStartsOnWhatTheCertificateToolsLeftAsRoot) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "running the tools as root and the hub as another account takes root";
    }
    HubTestBed bed(kHub);
    std::filesystem::remove_all(bed.certDir);
    const std::string logs = bed.folder.File("logs");
    for (const std::string& folder : {bed.certDir, logs}) {
        std::filesystem::create_directory(folder);
        ASSERT_EQ(chown(folder.c_str(), kServiceUid, kServiceGid), 0);
        ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
    }
    ASSERT_EQ(chmod(bed.folder.Path().c_str(), 0755), 0);
    const std::string config = bed.folder.Write(
        "hub.conf", "sc-cert-dir = certs\nsc-port = " + std::to_string(bed.port) +
                        "\nhttp-port = " + std::to_string(bed.httpPort) +
                        "\ncheck-for-updates = false\nlog-file = logs/hub.log\n" + "dcc-password = plant-room-7\n");
    ASSERT_EQ(chown(config.c_str(), 0, kServiceGid), 0);
    ASSERT_EQ(chmod(config.c_str(), 0640), 0);

    HubProcessOptions inFolder;
    inFolder.folder = bed.folder.Path().string();
    HubProcess generate;
    ASSERT_TRUE(generate.Start(kHub, {"--generate-csr", "--config", config}, inFolder));
    ASSERT_EQ(generate.WaitForExit(), 0) << generate.Output() << generate.Error();
    EXPECT_NE(generate.Output().find("is nobody's: writing as nobody."), std::string::npos) << generate.Output();
    TestCa ca(bed.pki, "cert1/device-" + std::to_string(HubTestBed::kDevice) + "/port-2");
    const std::string response = ca.Answer(bed.certDir + "/hub-cari-request.zip", bed.ca);
    HubProcess import;
    ASSERT_TRUE(import.Start(kHub, {"--import-cari", response, "--config", config}, inFolder));
    ASSERT_EQ(import.WaitForExit(), 0) << import.Output() << import.Error();
    EXPECT_EQ(NotTheServices(bed.certDir), "") << "the tools wrote as the folder's owner";
    EXPECT_EQ(NotTheServices(logs), "") << "the log file is the service's to append to";

    const std::string log = logs + "/hub.log";
    {
        FakeSystemd systemd(bed.folder.File("notify"));
        ASSERT_EQ(chmod(bed.folder.File("notify").c_str(), 0777), 0);
        ASSERT_TRUE(StartAsService(systemd, config));
        EXPECT_EQ(systemd.NextReport(30s), std::optional<std::string>("READY=1")) << ReadWholeFile(log);
        EXPECT_TRUE(bed.ConnectedPeer(bed.deviceCert)) << ReadWholeFile(log);
        systemd.RequestStop();
        EXPECT_EQ(systemd.WaitForExit(20s), std::optional<int>(0));
    }
    EXPECT_EQ(ReadWholeFile(log).find("appears readable"), std::string::npos) << "the service's group may read it";

    const std::string key =
        bed.certDir + "/cert1/device-" + std::to_string(HubTestBed::kDevice) + "/port-2/key-hub.pem";
    ASSERT_EQ(chown(key.c_str(), 0, 0), 0);
    FakeSystemd systemd(bed.folder.File("notify"));
    ASSERT_EQ(chmod(bed.folder.File("notify").c_str(), 0777), 0);
    ASSERT_TRUE(StartAsService(systemd, config));
    const std::string shown = "certs/cert1/device-" + std::to_string(HubTestBed::kDevice) + "/port-2/key-hub.pem";
    const std::string told = "cannot read key=\"" + shown + "\" (permission denied: \"" + shown +
                             "\" is root:root's (mode 0600) and this program runs as nobody:nogroup; \"chown "
                             "nobody:nogroup " +
                             shown + "\" gives it to this program's account)";
    EXPECT_NE(WaitForFileText(log, told).find(told), std::string::npos) << ReadWholeFile(log);
    systemd.RequestStop();
    EXPECT_TRUE(systemd.WaitForExit(20s).has_value());
}

// The hub started by hand as root on a certificate folder of the service's
// account refuses to run, before it makes anything there or its log file,
// and says as whom to run it.
TEST(HubLifecycleTest, RunByRootOnTheServiceAccountsFolderItRefusesBeforeWritingAnything) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "a folder of another account, run as root, takes root";
    }
    HubTestBed bed(kHub);
    ASSERT_EQ(chown(bed.certDir.c_str(), kServiceUid, kServiceGid), 0);
    ASSERT_TRUE(bed.Start({"--log-file", "hub.log"}));
    EXPECT_EQ(bed.process.WaitForExit(), std::optional<int>(1));
    EXPECT_NE(bed.process.Error().find("is nobody's, and the hub run as root would leave files there that nobody "
                                       "cannot open: run the hub as nobody (sudo -u nobody before this command)."),
              std::string::npos)
        << bed.process.Error();
    EXPECT_FALSE(std::filesystem::exists(bed.folder.File("hub.log")));
    EXPECT_FALSE(std::filesystem::exists(bed.certDir + "/device-uuid.txt"));
    EXPECT_FALSE(std::filesystem::exists(bed.certDir + "/setup-key.txt"));
}

// A configuration error ends the service before it is ready, with the code
// that its unit does not restart after.
TEST(HubLifecycleTest, AsAServiceAConfigurationErrorEndsItBeforeItIsReady) {
    TempDir folder;
    const std::string config = folder.Write("hub.conf", "dcc-password = " + std::string(21, 'p') + "\n");
    FakeSystemd systemd(folder.File("notify"));
    ASSERT_TRUE(systemd.Start({kHub, "--service", "--config", config}));
    EXPECT_EQ(systemd.NextReport(20s), std::optional<std::string>("STOPPING=1\nEXIT_STATUS=78"));
    EXPECT_EQ(systemd.WaitForExit(20s), std::optional<int>(78));
}

}  // namespace
}  // namespace ZyrTest
