// The slow-peer run against the hub program, as long as a site would see it:
//   zyr_sc_slow_peer --hub PATH [--seconds 300] [--rate 500] [--io-threads N]
// starts the hub (at its default settings, its default I/O threads among
// them, unless --io-threads) on test certificates, then one device
// broadcasts `rate` messages a second, every tenth a unicast to a second
// that reads promptly, while a third reads nothing and, each time the hub
// closes it, another such device takes its place. Prints what the reader
// got, how the devices that read nothing went, and the hub's counters and
// memory; exits 1 when the reader was closed or missed a unicast, or a
// device was closed for a backlog that was not its own.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/load/ScProcessUsage.h"
#include "hub/certs/FileBytes.h"
#include "tests/support/HubTestBed.h"
#include "tests/support/SlowPeerRun.h"
#include "tests/support/TestHttpExchange.h"

namespace {

std::string MetricsValue(const std::string& body, const std::string& key) {
    const std::size_t at = body.find("\"" + key + "\":");
    if (at == std::string::npos) {
        return "?";
    }
    const std::size_t from = at + key.size() + 3;
    return body.substr(from, body.find_first_of(",}", from) - from);
}

}  // namespace

int main(int argc, char** argv) {
    std::string hub;
    double seconds = 300;
    double rate = 500;
    std::string ioThreads;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--hub") {
            hub = std::filesystem::absolute(value).string();  // the hub runs in a folder of its own
        } else if (name == "--seconds") {
            seconds = std::strtod(value.c_str(), nullptr);
        } else if (name == "--rate") {
            rate = std::strtod(value.c_str(), nullptr);
        } else if (name == "--io-threads") {
            ioThreads = value;
        }
    }
    if (hub.empty() || seconds <= 0 || rate <= 0) {
        std::fprintf(stderr, "usage: zyr_sc_slow_peer --hub PATH [--seconds 300] [--rate 500] [--io-threads N]\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    ZyrTest::HubTestBed bed(hub);
    std::vector<std::string> arguments{"--log-file", "hub.log"};
    if (!ioThreads.empty()) {
        arguments.insert(arguments.end(), {"--sc-io-threads", ioThreads});
    }
    ZyrTest::HubProcessOptions options;
    options.discardOutput = true;  // its log file has what it says
    if (!bed.Start(arguments, options)) {
        std::fprintf(stderr, "the hub did not start\n");
        return 1;
    }
    const auto log = [&] { return ZyrSc::ReadWholeFile(bed.folder.File("hub.log")); };
    for (int waited = 0; log().find("BACnet/SC: listening for WebSocket/TLS connections") == std::string::npos;
         ++waited) {
        if (waited == 400) {
            std::fprintf(stderr, "the hub did not listen:\n%s\n", bed.process.Output().c_str());
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const long residentBefore = ZyrBench::ResidentKiB(bed.process.Pid());

    ZyrTest::SlowPeerRun::Options run;
    run.duration = std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    run.rate = rate;
    std::string failure;
    const ZyrTest::SlowPeerFigures figures = ZyrTest::SlowPeerRun(bed, log, run).Run(failure);
    const long residentAfter = ZyrBench::ResidentKiB(bed.process.Pid());
    ZyrTest::TestHttpTarget target;
    target.port = bed.httpPort;
    const std::string metrics = ZyrTest::ExchangeHttp(target, ZyrTest::HttpRequestText("GET", "/metrics")).body;
    bed.Quit();

    std::printf("%.1f s at %.0f messages/s, every tenth a unicast to the reader\n", figures.seconds, rate);
    std::printf("reader:      %llu of %llu unicasts, %llu of %llu broadcasts, in order; %llu out of order; %s\n",
                static_cast<unsigned long long>(figures.unicastsReceived),
                static_cast<unsigned long long>(figures.unicastsSent),
                static_cast<unsigned long long>(figures.broadcastsReceived),
                static_cast<unsigned long long>(figures.broadcastsSent),
                static_cast<unsigned long long>(figures.outOfOrder),
                figures.readerClosed ? "CLOSED by the hub" : "never closed");
    std::printf("             longest wait for the next broadcast %.0f ms\n", figures.longestBroadcastGapMs);
    std::printf("broadcaster: longest send %.0f ms, %llu failed sends, %s\n", figures.longestSendMs,
                static_cast<unsigned long long>(figures.sendFailures),
                figures.broadcasterClosed ? "CLOSED by the hub" : "never closed");
    std::printf("not reading: %zu joined, %zu closed for what they did not read\n", figures.slowJoined,
                figures.slowClosed);
    std::printf(
        "hub:         %s broadcasts and %s unicasts dropped, %s closed with a full queue, resident %ld -> %ld "
        "KiB\n",
        MetricsValue(metrics, "sc_tx_broadcasts_dropped").c_str(),
        MetricsValue(metrics, "sc_tx_unicasts_dropped").c_str(), MetricsValue(metrics, "sc_tx_queue_overflows").c_str(),
        residentBefore, residentAfter);
    std::printf(
        "SCSLOWPEER seconds=%.1f unicasts_sent=%llu unicasts_received=%llu broadcasts_sent=%llu "
        "broadcasts_received=%llu out_of_order=%llu reader_closed=%d others_closed=%zu slow_joined=%zu "
        "slow_closed=%zu longest_gap_ms=%.0f longest_send_ms=%.0f\n",
        figures.seconds, static_cast<unsigned long long>(figures.unicastsSent),
        static_cast<unsigned long long>(figures.unicastsReceived),
        static_cast<unsigned long long>(figures.broadcastsSent),
        static_cast<unsigned long long>(figures.broadcastsReceived),
        static_cast<unsigned long long>(figures.outOfOrder), figures.readerClosed ? 1 : 0,
        figures.othersClosedForBacklog, figures.slowJoined, figures.slowClosed, figures.longestBroadcastGapMs,
        figures.longestSendMs);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
    }
    const bool held = failure.empty() && !figures.readerClosed && figures.othersClosedForBacklog == 0 &&
                      figures.unicastsReceived == figures.unicastsSent && figures.outOfOrder == 0;
    return held ? 0 : 1;
}
