#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/HubProcess.h"
#include "tests/support/HubTestBed.h"
#include "tests/support/RecordingProgram.h"
#include "tests/support/ScTestDevice.h"
#include "tests/support/TempDir.h"
#include "tests/support/TerminalProcess.h"
#include "tests/support/TestHttpsService.h"

// The built hub's pages in headless Chromium, driven by Node with
// playwright-core (tests/browser; the test command installs it): the status
// page loads with no console error and no Content-Security-Policy violation,
// shows the hub's device, listener, peers and certificate state, keeps
// itself current and says when the hub stops answering; the About page
// shows the versions and the update check and sends feedback, asking for
// the set-up key once; the set-up guide, opened with the key in its
// address, takes a hub from no certificate to a connected device. The
// screenshots land in the build folder.
namespace ZyrTest {
namespace {

using namespace std::chrono_literals;

const std::string kHub = ZYR_BINARY_DIR "/hub/bacnet-sc-hub";
const std::string kBrowserTests = ZYR_SOURCE_DIR "/tests/browser";

// Why the pages cannot be driven here, or nothing: without playwright-core a
// test is skipped, and ctest counts it as skipped.
std::optional<std::string> BrowserToolsMissing() {
    if (!std::filesystem::exists(kBrowserTests + "/node_modules/playwright-core")) {
        return "playwright-core is not installed: run npm ci --prefix tests/browser (the test command does)";
    }
    return std::nullopt;
}

// The set-up key the running hub keeps in its certificate folder.
std::string SetupKeyOf(const HubTestBed& bed) {
    const std::string text = ReadWholeFile(bed.certDir + "/setup-key.txt");
    return text.substr(0, text.find('\n'));
}

TEST(HubBrowserTest, TheStatusPageLoadsCleanAndShowsTheHub) {
    if (const std::optional<std::string> missing = BrowserToolsMissing()) {
        GTEST_SKIP() << *missing;
    }
    HubTestBed bed(kHub);
    ASSERT_TRUE(bed.StartListening({"--device-name", "Plant room <B> hub"}));
    const auto peer = bed.ConnectedPeer(bed.deviceCert);
    ASSERT_TRUE(peer);
    const std::string url = "http://127.0.0.1:" + std::to_string(bed.httpPort) + "/";
    ASSERT_TRUE(bed.process.WaitForOutput("status page: " + url));
    const std::string screenshot = ZYR_BINARY_DIR "/status-page.png";
    std::filesystem::remove(screenshot);

    HubProcess node;
    HubProcessOptions options;
    options.folder = kBrowserTests;
    options.mergeStreams = true;
    ASSERT_TRUE(node.Start(
        "/usr/bin/env", {"node", "status-page.mjs", url, screenshot, "Plant room <B> hub", SetupKeyOf(bed)}, options));
    EXPECT_EQ(node.WaitForExit(120s), std::optional<int>(0)) << node.Output();
    EXPECT_TRUE(std::filesystem::exists(screenshot));
}

HubProcessOptions NodeOptions() {
    HubProcessOptions options;
    options.folder = kBrowserTests;
    return options;
}

TEST(HubBrowserTest, TheStatusPageShowsANewDeviceAndAHubThatStoppedAnswering) {
    if (const std::optional<std::string> missing = BrowserToolsMissing()) {
        GTEST_SKIP() << *missing;
    }
    HubTestBed bed(kHub);
    ASSERT_TRUE(bed.StartListening());
    const std::string url = "http://127.0.0.1:" + std::to_string(bed.httpPort) + "/";
    ASSERT_TRUE(bed.process.WaitForOutput("status page: " + url));
    const std::string live = ZYR_BINARY_DIR "/status-page-live.png";
    const std::string offline = ZYR_BINARY_DIR "/status-page-offline.png";

    HubProcess node;
    ASSERT_TRUE(node.Start("/usr/bin/env", {"node", "status-refresh.mjs", url, live, offline}, NodeOptions()));
    ASSERT_TRUE(node.WaitForOutput("READY", 60s)) << node.Output() << node.Error();
    const auto peer = bed.ConnectedPeer(bed.deviceCert);
    ASSERT_TRUE(peer);
    ASSERT_TRUE(node.WaitForOutput("SHOWN", 60s)) << node.Output() << node.Error();
    EXPECT_EQ(bed.Quit(), std::optional<int>(0));
    EXPECT_EQ(node.WaitForExit(120s), std::optional<int>(0)) << node.Output() << node.Error();
    EXPECT_TRUE(std::filesystem::exists(live));
    EXPECT_TRUE(std::filesystem::exists(offline));
}

TEST(HubBrowserTest, TheAboutPageShowsTheVersionsAndSendsFeedback) {
    if (const std::optional<std::string> missing = BrowserToolsMissing()) {
        GTEST_SKIP() << *missing;
    }
    TestHttpsService service;  // the update and feedback service; the hub trusts its CA
    service.Answer(200, R"({"version":"1.1.1"})");
    HubTestBed bed(kHub);
    const std::string config = bed.folder.Write("hub.conf", "feedback-signing-key = " + std::string(64, '7') + "\n");
    std::vector<std::string> arguments = bed.Arguments({"--config", config});
    std::erase(arguments, std::string("--no-update-check"));
    HubProcessOptions options;
    options.folder = bed.folder.Path().string();
    options.environment = {"BRENVIK_UPDATE_BASE_URL=" + service.Url("")};
    ASSERT_TRUE(bed.process.Start(kHub, arguments, options));
    const std::string url = "http://127.0.0.1:" + std::to_string(bed.httpPort) + "/about";
    ASSERT_TRUE(bed.process.WaitForOutput("update check: 1.1.1 is the latest version")) << bed.process.Output();
    const std::string screenshot = ZYR_BINARY_DIR "/about-page.png";
    std::filesystem::remove(screenshot);

    HubProcess node;
    ASSERT_TRUE(
        node.Start("/usr/bin/env", {"node", "about-page.mjs", url, screenshot, SetupKeyOf(bed)}, NodeOptions()));
    EXPECT_EQ(node.WaitForExit(120s), std::optional<int>(0)) << node.Output() << node.Error();
    EXPECT_TRUE(std::filesystem::exists(screenshot));
    ASSERT_TRUE(bed.process.WaitForOutput(" sent to Brenvik")) << bed.process.Output();
    bool fed = false;
    for (const TestServiceRequest& request : service.Requests()) {
        fed = fed || (request.requestLine.rfind("POST /feedback ", 0) == 0 &&
                      request.body.find("Contact email: engineer@example.com\n\nMessage:\nThe hub works well.") !=
                          std::string::npos);
    }
    EXPECT_TRUE(fed);
    EXPECT_EQ(bed.Quit(), std::optional<int>(0));
}

// Started in a terminal, the hub opens its pages with the set-up key, and
// the key is on no command line (which every local user reads): the
// opener, a stand-in that records its arguments, is handed a page file,
// the owner's alone in the runtime folder, which takes the browser on to
// the keyed address; the file is gone once the hub has stopped.
TEST(HubBrowserTest, TheBrowserIsOpenedThroughAPageFileAndTheKeyIsOnNoCommandLine) {
    if (const std::optional<std::string> missing = BrowserToolsMissing()) {
        GTEST_SKIP() << *missing;
    }
    HubTestBed bed(kHub);
    TempDir tools;
    WriteRecordingProgram(tools, "xdg-open");
    TempDir runtime;
    std::filesystem::permissions(runtime.Path(), std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    TerminalProcess hub;
    ASSERT_TRUE(hub.Start(kHub, bed.Arguments(), bed.folder.Path().string(),
                          {"PATH=" + tools.Path().string() + ":" + (path != nullptr ? path : "/usr/bin:/bin"),
                           "DISPLAY=:99", "XDG_RUNTIME_DIR=" + runtime.Path().string()}));
    ASSERT_TRUE(hub.WaitForOutput("asked the desktop to open the status page in your web browser")) << hub.Output();
    const std::string calls = tools.File("calls");
    for (int i = 0; i < 500 && ReadWholeFile(calls).find('\n') == std::string::npos; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    const std::string called = ReadWholeFile(calls);
    const std::string key = SetupKeyOf(bed);
    ASSERT_EQ(key.size(), 48u);
    EXPECT_EQ(called.find(key), std::string::npos) << "the opener's arguments: " << called;
    ASSERT_EQ(std::count(called.begin(), called.end(), '\n'), 1) << called;
    const std::string page = called.substr(0, called.size() - 1);
    EXPECT_EQ(std::filesystem::path(page).parent_path(), runtime.Path()) << page;
    EXPECT_EQ(std::filesystem::status(page).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    const std::string url = "http://127.0.0.1:" + std::to_string(bed.httpPort) + "/";
    HubProcess node;
    ASSERT_TRUE(node.Start("/usr/bin/env", {"node", "keyed-page.mjs", page, url, key}, NodeOptions()));
    EXPECT_EQ(node.WaitForExit(120s), std::optional<int>(0)) << node.Output() << node.Error();
    hub.Type("q");
    EXPECT_EQ(hub.WaitForExit(), std::optional<int>(0)) << hub.Output();
    EXPECT_FALSE(std::filesystem::exists(page));
}

// From an empty certificate folder: --generate-csr, then the guide in the
// browser downloads the request, a test CA (openssl, zip) answers it, the
// guide installs the response, and a device of the same CA connects.
TEST(HubBrowserTest, TheSetUpGuideTakesAHubFromNoCertificateToAConnectedDevice) {
    if (const std::optional<std::string> missing = BrowserToolsMissing()) {
        GTEST_SKIP() << *missing;
    }
    HubTestBed bed(kHub);
    std::filesystem::remove_all(bed.certDir);
    {
        HubProcess generate;
        HubProcessOptions options;
        options.folder = bed.folder.Path().string();
        ASSERT_TRUE(generate.Start(kHub, bed.Arguments({"--generate-csr"}), options));
        ASSERT_EQ(generate.WaitForExit(), std::optional<int>(0)) << generate.Output() << generate.Error();
    }
    ASSERT_TRUE(bed.Start());
    const std::string url = "http://127.0.0.1:" + std::to_string(bed.httpPort) + "/setup";
    ASSERT_TRUE(bed.process.WaitForOutput("certificate set-up guide: ")) << bed.process.Output();

    TempDir work;
    HubProcess node;
    HubProcessOptions options;
    options.folder = kBrowserTests;
    options.mergeStreams = true;
    const std::string portFolder = "cert1/device-" + std::to_string(HubTestBed::kDevice) + "/port-2";
    ASSERT_TRUE(node.Start("/usr/bin/env",
                           {"node", "setup-guide.mjs", url, ZYR_BINARY_DIR, work.File("ca"), bed.ca.certPath.string(),
                            bed.ca.keyPath.string(), portFolder, SetupKeyOf(bed)},
                           options));
    ASSERT_TRUE(node.WaitForOutput("INSTALLED", 120s)) << node.Output() << bed.process.Output();
    ASSERT_TRUE(bed.process.WaitForOutput("installed the hub's certificate from a CARI response"));
    // The listener restarts on the new certificate within the main loop's next passes.
    ScTestDevice device{{0x02, 0, 0, 0, 0, 0x0B}, BvlcSc::Uuid{0xB2}};
    bool joined = false;
    for (int attempt = 0; attempt < 40 && !joined; ++attempt) {
        joined = device.Join(bed, bed.deviceCert);
        if (!joined) {
            std::this_thread::sleep_for(500ms);
        }
    }
    EXPECT_TRUE(joined) << bed.process.Output();
    EXPECT_EQ(node.WaitForExit(180s), std::optional<int>(0)) << node.Output();
    for (const char* step :
         {"1-hub", "2-request", "3-checked", "3-installed", "4-devices", "5-connected", "5-inspector", "6-report"}) {
        EXPECT_TRUE(std::filesystem::exists(std::string(ZYR_BINARY_DIR "/setup-") + step + ".png")) << step;
    }
    EXPECT_EQ(bed.Quit(), 0);
}

}  // namespace
}  // namespace ZyrTest
