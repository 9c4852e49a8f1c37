// The BACnet/SC load generator: peers of its own dial a hub, join it and
// send it messages for a fixed time; it checks every delivered octet and
// reports the rate, the latency, losses, the set-up rate and the hub's
// memory per peer, beside what one core seals and opens of TLS records.
#include <netdb.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/load/ScLoadOptions.h"
#include "bench/load/ScLoadPki.h"
#include "bench/load/ScLoadPlan.h"
#include "bench/load/ScLoadWorker.h"
#include "bench/load/ScProcessUsage.h"
#include "bench/load/ScRecordCipherRate.h"
#include "bench/load/ScSteadyClock.h"
#include "hub/certs/OpenSslHandles.h"
#include "hub/transport/ParseWssUri.h"

namespace {

using namespace ZyrBench;

// The time limits are in seconds. This one bounds the wait for peers that neither join nor fail.
constexpr double kConnectTimeoutSeconds = 180;
// Traffic runs this long before the first reading, which keeps the ramp-up out of the rate.
constexpr double kWarmUpSeconds = 0.5;
// The longest wait for messages still under way; what has not arrived by then counts as lost.
constexpr double kDrainSeconds = 3;
constexpr double kSettleSeconds = 1;
constexpr double kLeaveSeconds = 10;
constexpr double kCipherSeconds = 2;
constexpr std::size_t kCipherRecord = 64;

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
// Takes two readings of SteadyNs in nanoseconds, the earlier one first.
double Seconds(std::int64_t from, std::int64_t to) { return static_cast<double>(to - from) / 1e9; }

struct Totals {
    std::uint64_t ready = 0, failed = 0, closed = 0, delivered = 0, corrupted = 0, reordered = 0, naks = 0;
    const char* suite = nullptr;
};

// Adds up the workers' counters while their threads may still be running. Each load is atomic, but
// the sum is not a snapshot of one instant. The suite stays null until some worker has reported
// one; if several have, the last in the list is taken.
Totals Sum(const std::vector<std::unique_ptr<ScLoadWorker>>& workers) {
    Totals totals;
    for (const auto& worker : workers) {
        const ScLoadCounters& c = worker->Counters();
        totals.ready += c.ready.load();
        totals.failed += c.failed.load();
        totals.closed += c.closed.load();
        totals.delivered += c.delivered.load();
        totals.corrupted += c.corrupted.load();
        totals.reordered += c.reordered.load();
        totals.naks += c.naks.load();
        if (const char* suite = c.suite.load()) {
            totals.suite = suite;
        }
    }
    return totals;
}

// Messages sent that some receiver has not (yet) had.
std::uint64_t Outstanding(const ScLoadPlan& plan) {
    std::uint64_t missing = 0;
    for (const auto& stream : plan.streams) {
        // The sent count is read before the received ones, so a receiver may already be ahead of
        // it. The comparison below then adds 0 instead of letting the unsigned subtraction wrap.
        // With 10 sent and receivers at 10 and 7, the stream is missing 3.
        const std::uint64_t sent = stream->sent.load();
        for (const std::size_t receiver : stream->receivers) {
            const std::uint64_t received = plan.peers[receiver]->received.load();
            missing += sent > received ? sent - received : 0;
        }
    }
    return missing;
}

// Makes the one client context that is handed to each worker. On failure the result is null and
// error says why. It loads no client certificate.
ZyrSc::OpenSslPtr<SSL_CTX> MakeClientContext(const std::string& caFile, std::string& error) {
    ZyrSc::OpenSslPtr<SSL_CTX> context(SSL_CTX_new(TLS_client_method()));
    if (!context || SSL_CTX_load_verify_locations(context.get(), caFile.c_str(), nullptr) != 1) {
        error = "cannot load the trust anchor " + caFile;
        return nullptr;
    }
    // The same version as minimum and maximum allows TLS 1.3 and nothing else.
    SSL_CTX_set_min_proto_version(context.get(), TLS1_3_VERSION);
    SSL_CTX_set_max_proto_version(context.get(), TLS1_3_VERSION);
    // The handshake fails unless the hub's certificate chains to the trust anchor loaded above.
    SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
    // Lets OpenSSL take in more than one record with a single read from the socket, which matters
    // with many small messages.
    SSL_CTX_set_read_ahead(context.get(), 1);
    // A write may end after part of the data, and its retry may pass the same octets from another
    // address. Buffers are released while a connection is idle, which keeps the generator small
    // with many peers.
    SSL_CTX_set_mode(context.get(),
                     SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER | SSL_MODE_RELEASE_BUFFERS);
    return context;
}

// Turns the URI into the socket address the workers dial. Only the first address found is used,
// and the outputs are written only on success.
bool Resolve(const std::string& uri, sockaddr_storage& address, socklen_t& length, std::string& error) {
    std::string host;
    std::uint16_t port = 0;
    if (!ZyrSc::ParseWssUri(uri, host, port)) {
        error = "not a wss://host:port/ URI: " + uri;
        return false;
    }
    addrinfo hints{};
    // Asking for stream sockets avoids one result per socket type. The family is left open, so the
    // answer may be IPv4 or IPv6; hence the sockaddr_storage.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || found == nullptr) {
        error = "cannot resolve " + host;
        return false;
    }
    // The address belongs to the result list, so it is copied before the list is freed.
    std::memcpy(&address, found->ai_addr, found->ai_addrlen);
    length = found->ai_addrlen;
    ::freeaddrinfo(found);
    return true;
}

const char* ModeName(ScLoadMode mode) {
    return mode == ScLoadMode::Unicast ? "unicast" : mode == ScLoadMode::Broadcast ? "broadcast" : "hold";
}

}  // namespace

// Runs the phases in order: connect, settle, traffic or hold, drain, stop, report. It returns 2
// when the options or the preparation fail, 1 when a run lost, corrupted or reordered messages or
// did not keep all its peers, and 0 otherwise.
int main(int argc, char** argv) {
    ScLoadOptions options;
    std::string error;
    if (!ParseScLoadOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), ScLoadUsage());
        return 2;
    }
    ScLoadPki pki;
    sockaddr_storage address{};
    socklen_t addressLength = 0;
    auto tls = MakeClientContext(options.caFile, error);
    // Evaluation stops at the first failure, so error describes the step that failed.
    if (!tls || !pki.LoadIssuer(options.issuerCertFile, options.issuerKeyFile, error) ||
        !Resolve(options.uri, address, addressLength, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    std::uint8_t runTag = 0;
    RAND_bytes(&runTag, 1);
    auto plan = ScLoadPlan::Make(options, runTag);
    const std::size_t peers = plan->peers.size();

    // The baseline is read before any worker starts, so it holds none of this run's peers. Here
    // and below, -1 stands for a figure that was not measured, as without a hub process id.
    const long rssBefore = options.hubPid != 0 ? ResidentKiB(options.hubPid) : -1;
    std::vector<std::unique_ptr<ScLoadWorker>> workers;
    for (std::size_t i = 0; i < options.threads; ++i) {
        workers.push_back(std::make_unique<ScLoadWorker>(i, *plan, pki, tls.get(), address, addressLength));
    }
    const std::int64_t connectStart = SteadyNs();
    for (auto& worker : workers) {
        worker->Start();
    }
    Totals totals;
    // The condition refreshes the totals on each pass. It ends when each peer has either joined or
    // failed, or when the time limit is reached.
    while ((totals = Sum(workers)).ready + totals.failed < peers &&
           Seconds(connectStart, SteadyNs()) < kConnectTimeoutSeconds) {
        Sleep(0.005);
    }
    const double connectSeconds = Seconds(connectStart, SteadyNs());
    // Only joined peers count: 1,000 of them in 2 seconds give 500 a second. The 5 ms polling step
    // limits how finely a short set-up is timed.
    const double setupRate = static_cast<double>(totals.ready) / connectSeconds;
    Sleep(kSettleSeconds);
    // One core's seal+open rate, taken while the hub is idle and again after
    // the traffic: the better of the two is the ratio's measure, so that a
    // core that was slowed while one was taken does not flatter the ratio.
    const std::string suite = totals.suite != nullptr ? totals.suite : "TLS_AES_128_GCM_SHA256";
    // Hold mode skips this first measurement; the 0 then loses to the later one when the larger is
    // picked.
    const double sealOpenBefore =
        options.mode != ScLoadMode::Hold ? SealOpenPairsPerSecond(suite, kCipherRecord, kCipherSeconds) : 0;
    const long rssAfter = options.hubPid != 0 ? ResidentKiB(options.hubPid) : -1;
    // Needs both readings and at least one joined peer, which also rules out a division by zero.
    // Growth from 20,000 to 60,000 KiB with 1,000 peers gives 40 KiB each.
    const double rssPerPeer =
        rssBefore > 0 && rssAfter > 0 && totals.ready > 0
            ? static_cast<double>(rssAfter - rssBefore) / static_cast<double>(totals.ready)
            : -1;

    double rate = 0;
    double hubCpu = -1;
    double ownCpu = -1;
    double measured = 0;
    // One failed peer is enough to skip the traffic, and the rate is then reported as 0. Peers
    // still undecided at the time limit do not prevent it, but they make the final verdict fail.
    if (options.mode != ScLoadMode::Hold && totals.failed == 0) {
        plan->trafficStartNs = SteadyNs();
        // The start time must be written before this store: the release order makes it visible to
        // a worker that reads the phase with acquire.
        plan->phase.store(ScLoadPhase::Traffic, std::memory_order_release);
        Sleep(kWarmUpSeconds);
        // The rate comes from the difference between two readings, so deliveries during the
        // warm-up drop out: 50,000 before and 1,050,000 after, 10 seconds apart, give 100,000 a
        // second.
        const std::uint64_t before = Sum(workers).delivered;
        const double cpuBefore = options.hubPid != 0 ? CpuSeconds(options.hubPid) : -1;
        const double ownBefore = CpuSeconds(static_cast<long>(getpid()));
        const std::int64_t from = SteadyNs();
        Sleep(options.seconds);
        const std::uint64_t after = Sum(workers).delivered;
        const std::int64_t to = SteadyNs();
        const double cpuAfter = options.hubPid != 0 ? CpuSeconds(options.hubPid) : -1;
        const double ownAfter = CpuSeconds(static_cast<long>(getpid()));
        // Divides by the time that really passed, since a sleep may last longer than asked.
        measured = Seconds(from, to);
        // The generator's own share tells whether it, not the hub, set the rate.
        ownCpu = ownBefore >= 0 && ownAfter >= 0 ? 100 * (ownAfter - ownBefore) / measured : -1;
        rate = static_cast<double>(after - before) / measured;
        hubCpu = cpuBefore >= 0 && cpuAfter >= 0 ? 100 * (cpuAfter - cpuBefore) / measured : -1;
        plan->phase.store(ScLoadPhase::Drain, std::memory_order_release);
        const std::int64_t drainStart = SteadyNs();
        // Ends early once each receiver has caught up with its streams.
        while (Outstanding(*plan) != 0 && Seconds(drainStart, SteadyNs()) < kDrainSeconds) {
            Sleep(0.01);
        }
    } else if (options.mode == ScLoadMode::Hold) {
        Sleep(options.seconds);
    }
    // Losses and totals are taken before the stop is signalled, while the peers are still
    // connected, so that the generator's own shutdown does not show up as closed connections.
    const std::uint64_t lost = Outstanding(*plan);
    totals = Sum(workers);
    plan->phase.store(ScLoadPhase::Stop, std::memory_order_release);
    ScLatencyHistogram latency;
    for (auto& worker : workers) {
        // The latencies are plain counters without locks, so a worker's histogram may be read only
        // after its thread has ended.
        worker->Join();
        latency.Merge(worker->Latency());
    }
    // The peers leave; what they held should go back.
    workers.clear();
    long rssLeft = -1;
    // Only hold mode looks at the memory that remains, after giving the hub time to notice that
    // the peers have gone.
    if (options.hubPid != 0 && options.mode == ScLoadMode::Hold) {
        Sleep(kLeaveSeconds);
        rssLeft = ResidentKiB(options.hubPid);
    }
    const double sealOpenAfter = SealOpenPairsPerSecond(suite, kCipherRecord, kCipherSeconds);
    const double sealOpen = std::max(sealOpenBefore, sealOpenAfter);
    // Messages delivered for each seal and open pair one core could do: 100,000 a second against
    // 2,000,000 pairs gives 0.05. The larger cipher rate yields the smaller, more cautious ratio.
    const double ratio = sealOpen > 0 ? rate / sealOpen : 0;

    const char* records = options.recordPerMessage ? "message" : "window";
    std::printf(
        "BACnet/SC load: %s, %zu peers (%zu idle), window %zu, NPDU %zu octets, %s, a TLS record per %s, %zu "
        "threads\n",
        ModeName(options.mode), peers, options.mode == ScLoadMode::Hold ? 0 : options.idle, options.window,
        options.npdu,
        options.rate > 0 ? ("rate " + std::to_string(static_cast<long>(options.rate))).c_str() : "window-bound",
        records, options.threads);
    std::printf("  %-34s %12.0f\n", "delivered msg/s", rate);
    std::printf("  %-34s %8.0f %8.0f %8.0f %8.0f\n", "latency us p50 p95 p99 max", latency.Percentile(0.50),
                latency.Percentile(0.95), latency.Percentile(0.99), latency.Longest());
    std::printf("  %-34s %12llu %llu %llu\n", "lost, corrupted, out of order", static_cast<unsigned long long>(lost),
                static_cast<unsigned long long>(totals.corrupted), static_cast<unsigned long long>(totals.reordered));
    std::printf("  %-34s %12llu of %zu (%llu failed, %llu closed)\n", "peers joined",
                static_cast<unsigned long long>(totals.ready), peers, static_cast<unsigned long long>(totals.failed),
                static_cast<unsigned long long>(totals.closed));
    std::printf("  %-34s %12.0f\n", "connection set-up /s", setupRate);
    std::printf("  %-34s %12.1f (%ld -> %ld KiB)\n", "hub resident KiB per peer", rssPerPeer, rssBefore, rssAfter);
    std::printf("  %-34s %12ld KiB\n", "hub resident once they left", rssLeft);
    std::printf("  %-34s %12.0f\n", "hub CPU % while measured", hubCpu);
    std::printf("  %-34s %12.0f\n", "generator CPU % while measured", ownCpu);
    std::printf("  %-34s %12.0f (%s, %zu-octet records; %.0f before the traffic, %.0f after)\n",
                "seal+open pairs/s on one core", sealOpen, suite.c_str(), kCipherRecord, sealOpenBefore, sealOpenAfter);
    std::printf("  %-34s %12.4f\n", "delivered msg/s / seal+open pairs/s", ratio);
    // Repeats the results as one line of key=value fields that a script can pick out by its first
    // word. An empty label is printed as a dash, so the field still has a value.
    std::printf(
        "SCLOAD label=%s mode=%s records=%s peers=%zu idle=%zu window=%zu npdu=%zu rate_offered=%.0f "
        "seconds=%.2f "
        "delivered_per_s=%.0f p50_us=%.0f p95_us=%.0f p99_us=%.0f max_us=%.0f lost=%llu corrupted=%llu "
        "reordered=%llu "
        "joined=%llu failed=%llu closed=%llu setup_per_s=%.0f hub_rss_kib_per_peer=%.1f hub_rss_idle_kib=%ld "
        "hub_rss_left_kib=%ld hub_cpu_pct=%.0f load_cpu_pct=%.0f "
        "seal_open_per_s=%.0f seal_open_before_per_s=%.0f seal_open_after_per_s=%.0f suite=%s "
        "delivered_per_seal_open=%.4f\n",
        options.label.empty() ? "-" : options.label.c_str(), ModeName(options.mode), records, peers,
        options.mode == ScLoadMode::Hold ? 0 : options.idle, options.window, options.npdu, options.rate, measured, rate,
        latency.Percentile(0.50), latency.Percentile(0.95), latency.Percentile(0.99), latency.Longest(),
        static_cast<unsigned long long>(lost), static_cast<unsigned long long>(totals.corrupted),
        static_cast<unsigned long long>(totals.reordered), static_cast<unsigned long long>(totals.ready),
        static_cast<unsigned long long>(totals.failed), static_cast<unsigned long long>(totals.closed), setupRate,
        rssPerPeer, rssBefore, rssLeft, hubCpu, ownCpu, sealOpen, sealOpenBefore, sealOpenAfter, suite.c_str(), ratio);
    // Comparing the joined peers with the planned number also catches those that ran into the time
    // limit, which are in neither the failed nor the closed count.
    const bool clean = lost == 0 && totals.corrupted == 0 && totals.reordered == 0 && totals.failed == 0 &&
                       totals.closed == 0 && totals.ready == peers;
    return clean ? 0 : 1;
}
