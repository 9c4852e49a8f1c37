// BACnet/IP: a BBMD passing a broadcast on to a hundred peers and a hundred
// foreign devices (the cost per destination), and a router forwarding a
// unicast NPDU from BACnet/IP to MS/TP (the cost per message: one decode of
// the NPDU header, one copy of the APDU into the frame).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/network/BACnetBBMD.h"
#include "stack/network/BACnetIPPacket.h"
#include "stack/network/BACnetNetworkParameters.h"

namespace {

using namespace ZyrBACnetStack;

constexpr std::size_t kPeers = 100;
constexpr std::size_t kForeignDevices = 100;

std::uint16_t TakeEverything(const std::uint8_t*, std::uint16_t length, const std::uint8_t*, std::uint8_t,
                             std::uint32_t, bool) {
    return length;
}

std::uint64_t Now() {
    return 1000;
}

// An I-Am to every network.
const std::vector<std::uint8_t> kBroadcastNpdu = {0x01, 0x20, 0xFF, 0xFF, 0x00, 0xFF, 0x10, 0x00, 0xC4, 0x02,
                                                  0x00, 0x00, 0x05, 0x22, 0x05, 0xC4, 0x91, 0x00, 0x21, 0x0F};

// A BBMD with its own entry and a hundred peers (two-hop) in its table and a
// hundred registered foreign devices.
struct Bbmd {
    Bbmd() {
        callbacks.CallbackSendMessageForPort = &TakeEverything;
        callbacks.CallbackGetSystemTime = &Now;
        bbmd.InitializeServices(&callbacks);
        const std::uint8_t allOnes[] = {0xFF, 0xFF, 0xFF, 0xFF};
        std::vector<BACnetBVLLBDTEntry> table;
        for (std::size_t i = 0; i <= kPeers; ++i) {
            const std::uint8_t address[] = {10, 1, 0, static_cast<std::uint8_t>(i), 0xBA, 0xC0};
            table.emplace_back(address, 6, allOnes, 4);
        }
        for (std::size_t i = 0; i < kForeignDevices; ++i) {
            const std::uint8_t address[] = {10, 2, 0, static_cast<std::uint8_t>(i), 0xBA, 0xC0};
            bbmd.AddForeignDevice(address, 6, 600);
        }
        bbmd.ReplaceBroadcastDistributionTable(table, 0);
        bbmd.SetEnabled(true);
        bbmd.SetProcessingReceivedBvll(true);
    }
    BACnetStackCallbackTable callbacks;
    BACnetBBMD bbmd;
};

void BbmdPassesOnItsOwnBroadcast(benchmark::State& state) {
    Bbmd bbmd;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bbmd.bbmd.DistributeLocallyOriginatedBroadcast(
            kBroadcastNpdu.data(), static_cast<std::uint16_t>(kBroadcastNpdu.size())));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kPeers + kForeignDevices));
    state.SetLabel("items: destinations");
}
BENCHMARK(BbmdPassesOnItsOwnBroadcast);

void BbmdForwardsAReceivedBroadcast(benchmark::State& state) {
    Bbmd bbmd;
    BACnetIPPacket forward;
    const std::uint8_t sender[] = {10, 1, 0, 200, 0xBA, 0xC0};
    forward.GetBVLL().SetForwardedNPDU(sender, 6, static_cast<std::uint16_t>(kBroadcastNpdu.size()));
    forward.GetBVLL().SetNPDU(kBroadcastNpdu.data(), static_cast<std::uint16_t>(kBroadcastNpdu.size()));
    forward.SetValid(true);
    forward.SetNpduInBvll(true);
    BACnetNetworkParameters record;
    record.SetConnectionString(sender, 6);
    record.SetBvlcFunction(0x0B);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bbmd.bbmd.ProcessOutgoingMessageBBMD(&record, &forward));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kPeers + kForeignDevices));
    state.SetLabel("items: destinations");
}
BENCHMARK(BbmdForwardsAReceivedBroadcast);

// A router between BACnet/IP network 10 and MS/TP network 20 forwarding a
// ReadProperty request from a BACnet/IP device to MS/TP station 07.
void RouterForwardsAUnicastNpdu(benchmark::State& state) {
    BACnetInterface stack;
    stack.GetCallbacks()->CallbackSendMessageForPort = &TakeEverything;
    stack.GetCallbacks()->CallbackGetSystemTime = &Now;
    stack.AddDevice(1);
    stack.AddNetworkPortObjectWithNetworkNumber(1, 1, BACnetNetworkType::kIpv4, BACnetProtocolLevel::kBacnetApplication,
                                                10, BACnetNetworkNumberQuality::kConfigured,
                                                BACNET_NETWORK_PORT_DEFAULT);
    stack.AddNetworkPortObjectWithNetworkNumber(1, 2, BACnetNetworkType::kMstp, BACnetProtocolLevel::kBacnetApplication,
                                                20, BACnetNetworkNumberQuality::kConfigured,
                                                BACNET_NETWORK_PORT_DEFAULT);
    stack.AddRouterPort(1, 1, 1);
    stack.AddRouterPort(1, 2, 2);
    stack.SetRoutingEnabled(true);
    const std::vector<std::uint8_t> frame = {0x81, 0x0A, 0x00, 0x16, 0x01, 0x24, 0x00, 0x14, 0x01, 0x07, 0xFF,
                                             0x00, 0x05, 0x01, 0x0C, 0x0C, 0x02, 0x00, 0x00, 0x01, 0x19, 0x4D};
    const std::uint8_t from[] = {192, 168, 1, 20, 0xBA, 0xC0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(stack.GetDataLinkLayer()->ProcessIncomingPacketForPort(
            frame.data(), static_cast<std::uint16_t>(frame.size()), from, 6, nullptr, 0, 1));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(RouterForwardsAUnicastNpdu);

}  // namespace
