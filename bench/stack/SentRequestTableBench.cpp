// The table of sent confirmed requests as the tick and the send path use
// it, with the argument's count of requests outstanding over 64 BACnet/SC
// connections of their own certificates: Loop when no timer is due (every
// tick of the stack pays it), Loop when every request is due at once and is
// sent again, and one request kept and answered beside the others.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetStackSentConfirmedRequests.h"

namespace {

using namespace ZyrBACnetStack;

constexpr std::uint32_t kApduTimeout = 3000;
constexpr std::size_t kConnections = 64;
const std::uint8_t kMessage[] = {0x01, 0x04, 0x02, 0x75, 0x07, 0x0C};

struct Host {
    static inline std::uint64_t now = 1000;

    static std::uint64_t Now() { return now; }
    static std::uint16_t Send(const std::uint8_t*, std::uint16_t length, const std::uint8_t*, std::uint8_t,
                              std::uint32_t, bool) {
        return length;
    }
    // Each connection's certificate: its last octet.
    static bool Identity(const std::uint8_t* connection, std::uint8_t length, std::uint32_t, std::uint8_t* identity,
                         std::uint8_t* identityLength, std::uint8_t) {
        identity[0] = connection[length - 1];
        *identityLength = 1;
        return true;
    }
    static BACnetStackCallbackTable Table() {
        BACnetStackCallbackTable table;
        table.CallbackGetSystemTime = &Now;
        table.CallbackSendMessageForPort = &Send;
        table.CallbackGetSCPeerIdentity = &Identity;
        return table;
    }
};

// Destination `n` behind connection n mod 64, on network 7.
BACnetStackNetworkKey Destination(std::size_t n) {
    const std::string connection = "wss://hub|client=" + std::to_string(n % kConnections);
    const std::uint8_t address[] = {static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
    return BACnetStackNetworkKey(reinterpret_cast<const std::uint8_t*>(connection.data()),
                                 static_cast<std::uint8_t>(connection.size()), 2, 7, address, sizeof address);
}

void Fill(BACnetStackSentConfirmedRequests& table, std::size_t count, std::uint8_t retries,
          const BACnetStackCallbackTable& callbacks) {
    for (std::size_t n = 0; n < count; ++n) {
        table.InsertRequest(1, Destination(n), kMessage, sizeof kMessage, 0, kApduTimeout, retries, Host::now,
                            &callbacks, 2, nullptr);
    }
}

void BM_SentRequestsLoopNothingDue(benchmark::State& state) {
    const BACnetStackCallbackTable callbacks = Host::Table();
    BACnetStackSentConfirmedRequests table;
    Fill(table, static_cast<std::size_t>(state.range(0)), 3, callbacks);
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.Loop(&callbacks));
    }
}
BENCHMARK(BM_SentRequestsLoopNothingDue)->Arg(64)->Arg(2048);

void BM_SentRequestsLoopAllDue(benchmark::State& state) {
    const BACnetStackCallbackTable callbacks = Host::Table();
    BACnetStackSentConfirmedRequests table;
    // Sent again on every pass, well within the retries.
    Fill(table, static_cast<std::size_t>(state.range(0)), 255, callbacks);
    for (auto _ : state) {
        Host::now += 3;
        benchmark::DoNotOptimize(table.Loop(&callbacks));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SentRequestsLoopAllDue)->Arg(64)->Arg(2048)->Iterations(200);

void BM_SentRequestKeptAndAnswered(benchmark::State& state) {
    const BACnetStackCallbackTable callbacks = Host::Table();
    BACnetStackSentConfirmedRequests table;
    Fill(table, static_cast<std::size_t>(state.range(0)), 3, callbacks);
    const BACnetStackNetworkKey peer = Destination(65535);
    for (auto _ : state) {
        table.InsertRequest(2, peer, kMessage, sizeof kMessage, 0, kApduTimeout, 3, Host::now, &callbacks, 2, nullptr);
        benchmark::DoNotOptimize(table.RemoveRequest(2, peer));
    }
}
BENCHMARK(BM_SentRequestKeptAndAnswered)->Arg(64)->Arg(2048);

}  // namespace
