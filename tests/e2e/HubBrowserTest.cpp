#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/support/HubProcess.h"
#include "tests/support/HubTestBed.h"

// The built hub's status page in headless Chromium, driven by Node with
// playwright-core (tests/browser; the test command installs it): the page
// loads with no console error and no Content-Security-Policy violation and
// shows the hub's device, listener, peers and certificate state. The
// screenshot lands in the build folder.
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

}  // namespace
}  // namespace ZyrTest
