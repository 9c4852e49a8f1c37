#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/HubProcess.h"
#include "tests/support/HubTestBed.h"
#include "tests/support/ScTestDevice.h"
#include "tests/support/TempDir.h"

// The built hub's status page in headless Chromium, driven by Node with
// playwright-core (tests/browser; the test command installs it): the page
// loads with no console error and no Content-Security-Policy violation and
// shows the hub's device, listener, peers and certificate state; the set-up
// guide takes a hub from no certificate to a connected device. The
// screenshots land in the build folder.
namespace ZyrTest {
namespace {

using namespace std::chrono_literals;

const std::string kHub = ZYR_BINARY_DIR "/hub/bacnet-sc-hub";
const std::string kBrowserTests = ZYR_SOURCE_DIR "/tests/browser";

TEST(HubBrowserTest, TheStatusPageLoadsCleanAndShowsTheHub) {
    ASSERT_TRUE(std::filesystem::exists(kBrowserTests + "/node_modules/playwright-core"))
        << "npm ci --prefix tests/browser (scripts/test.sh runs it)";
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
    ASSERT_TRUE(
        node.Start("/usr/bin/env", {"node", "status-page.mjs", url, screenshot, "Plant room <B> hub"}, options));
    EXPECT_EQ(node.WaitForExit(120s), std::optional<int>(0)) << node.Output();
    EXPECT_TRUE(std::filesystem::exists(screenshot));
}

// From an empty certificate folder: --generate-csr, then the guide in the
// browser downloads the request, a test CA (openssl, zip) answers it, the
// guide installs the response, and a device of the same CA connects.
TEST(HubBrowserTest, TheSetUpGuideTakesAHubFromNoCertificateToAConnectedDevice) {
    ASSERT_TRUE(std::filesystem::exists(kBrowserTests + "/node_modules/playwright-core"))
        << "npm ci --prefix tests/browser (scripts/test.sh runs it)";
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
                            bed.ca.keyPath.string(), portFolder},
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
