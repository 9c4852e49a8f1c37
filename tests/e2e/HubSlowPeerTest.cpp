#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "hub/certs/FileBytes.h"
#include "tests/support/HubTestBed.h"
#include "tests/support/SlowPeerRun.h"
#include "tests/support/TestHttpExchange.h"

// The built hub, at its default settings (its default I/O threads among
// them), while one device stops reading: one device broadcasts 500
// messages a second, every tenth a unicast to a second that reads
// promptly, and a third reads nothing. Until the hub has closed the third
// and a few seconds more, as long as the fault took to show: the reader is
// never closed and loses no unicast, the broadcaster is not held back for
// the device that reads nothing, and that device is closed for its own
// backlog.
namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kHub = ZYR_BINARY_DIR "/hub/bacnet-sc-hub";

std::uint64_t MetricsValue(const std::string& body, const std::string& key) {
    const std::size_t at = body.find("\"" + key + "\":");
    return at == std::string::npos ? 0 : std::strtoull(body.c_str() + at + key.size() + 3, nullptr, 10);
}

TEST(SlowPeer, AReaderIsNeverClosedNorLosesAUnicastWhileADeviceThatReadsNothingIsClosedForItsOwnBacklog) {
    HubTestBed bed{kHub};
    HubProcessOptions options;
    options.discardOutput = true;
    ASSERT_TRUE(bed.Start({"--log-file", "hub.log"}, options));
    const auto log = [&] { return ZyrSc::ReadWholeFile(bed.folder.File("hub.log")); };
    for (const auto until = Clock::now() + 20s;
         log().find("BACnet/SC: listening for WebSocket/TLS connections") == std::string::npos &&
         Clock::now() < until;) {
        std::this_thread::sleep_for(20ms);
    }

    SlowPeerRun::Options run;
    run.duration = 40s;  // the bound; the run ends a few seconds after the first close
    run.endAfterSlowClosed = 1;
    std::string failure;
    const SlowPeerFigures figures = SlowPeerRun(bed, log, run).Run(failure);
    ASSERT_EQ(failure, "") << log();

    EXPECT_FALSE(figures.readerClosed) << log();
    EXPECT_FALSE(figures.broadcasterClosed);
    EXPECT_EQ(figures.othersClosedForBacklog, 0u) << log();
    EXPECT_EQ(figures.unicastsReceived, figures.unicastsSent) << "every unicast reached the reader";
    EXPECT_EQ(figures.outOfOrder, 0u);
    EXPECT_EQ(figures.sendFailures, 0u);
    EXPECT_GE(figures.slowClosed, 1u) << "the device that reads nothing is closed for it";
    // Held back for the device that reads nothing, the broadcaster would
    // reach nobody until that device is closed, 10 s after it stopped.
    EXPECT_LT(figures.longestBroadcastGapMs, 5000.0);

    TestHttpTarget target;
    target.port = bed.httpPort;
    const TestHttpAnswer metrics = ExchangeHttp(target, HttpRequestText("GET", "/metrics"));
    EXPECT_GT(MetricsValue(metrics.body, "sc_tx_broadcasts_dropped"), 0u) << metrics.body;
    std::printf(
        "%.1f s: %llu of %llu unicasts and %llu of %llu broadcasts reached the reader; %zu of %zu devices that "
        "read nothing closed; longest broadcast gap %.0f ms, longest send %.0f ms\n",
        figures.seconds, static_cast<unsigned long long>(figures.unicastsReceived),
        static_cast<unsigned long long>(figures.unicastsSent),
        static_cast<unsigned long long>(figures.broadcastsReceived),
        static_cast<unsigned long long>(figures.broadcastsSent), figures.slowClosed, figures.slowJoined,
        figures.longestBroadcastGapMs, figures.longestSendMs);
    EXPECT_EQ(bed.Quit(), 0);
}

}  // namespace
}  // namespace ZyrTest
