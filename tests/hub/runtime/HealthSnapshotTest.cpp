/*
 * Checks the text of the health report and where its figures come from. FormatHealthSnapshot gets
 * everything as arguments, so its output is compared whole. PrintHealthSnapshot takes uptime and
 * connection limit from the shared settings, so that test changes them, captures the output and
 * puts them back.
 */
#include "hub/runtime/HealthSnapshot.h"

#include <gtest/gtest.h>

#include "hub/runtime/HubSettings.h"
#include "tests/support/CaptureOutput.h"

namespace ZyrSc {
namespace {

TEST(HealthSnapshotTest, LinesAndPadding) {
    HealthCounters counters;
    counters.totalConnects = 3;
    counters.totalDisconnects = 1;
    counters.rateLimitRejections = 7;
    counters.rxMessages = 10;
    counters.rxBytes = 1200;
    counters.txMessages = 11;
    counters.txBytes = 1300;
    counters.txQueueOverflows = 0;
    counters.openConnections = 2;
    // The 65 seconds appear both split and raw, and "2 / 4" joins the open connections with the
    // limit passed last.
    EXPECT_EQ(FormatHealthSnapshot(counters, 65, 4),
              "--- Health/metrics snapshot -------------------------------------------\n"
              "Uptime:                    1m 5s (65 s)\n"
              "BACnet/SC hub connections: 2 / 4 (current / --sc-max-hub-connections)\n"
              "BACnet/SC connects total:      3\n"
              "BACnet/SC disconnects total:   1\n"
              "BACnet/SC rate-limit rejects:  7\n"
              "BACnet/SC RX: 10 message(s), 1200 byte(s)\n"
              "BACnet/SC TX: 11 message(s), 1300 byte(s)\n"
              "BACnet/SC transmit-queue-full closes: 0\n" +
                  std::string(72, '-') + "\n");
}

TEST(HealthSnapshotTest, PrintUsesUptimeAndLimitOfTheSettings) {
    HubSettings& settings = Settings();
    // A full copy, because Settings returns a reference to the shared object.
    const HubSettings saved = settings;
    // The printed uptime is 65 as long as less than a second passes before the call.
    settings.startTime = std::chrono::steady_clock::now() - std::chrono::seconds(65);
    settings.maxHubConnections = 9;
    const ZyrTest::CapturedOutput output =
        ZyrTest::CaptureOutput([] { PrintHealthSnapshot(HealthCounters{}); });
    // Restored before the checks, so that UptimeSeconds below sees the saved start time.
    settings = saved;
    EXPECT_NE(output.out.find("Uptime:                    1m 5s (65 s)\n"), std::string::npos)
        << output.out;
    EXPECT_NE(output.out.find(": 0 / 9 (current"), std::string::npos);
    EXPECT_EQ(UptimeSeconds(), 0u);  // no start time taken
}

}  // namespace
}  // namespace ZyrSc
