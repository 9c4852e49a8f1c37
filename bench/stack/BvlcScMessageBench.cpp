// The BACnet/SC data link's share of every relayed message: the BVLC-SC
// header decoded (with a destination VMAC and a data option), the VMACs
// swapped as a hub does, and the header encoded again; and the whole
// packet decoded with NPDU-only decoding, as the hub function receives it.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "stack/app/BACnetAPDUFactory.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/sc/BACnetSCMessages.h"
#include "stack/sc/BACnetSCPacket.h"

namespace {

using namespace ZyrBACnetStack;

// An Encapsulated-NPDU to VMAC B1..B6 with a secure-path data option,
// carrying an unconfirmed Who-Is.
constexpr std::uint8_t kUnicast[] = {0x01, 0x05, 0x00, 0x2A, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5,
                                     0xB6, 0x01, 0x01, 0x00, 0x10, 0x08};
constexpr std::uint8_t kSender[] = {0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6};

// A Connect-Request with its Hello option.
constexpr std::uint8_t kConnectRequest[] = {0x06, 0x02, 0x00, 0x01, 0x22, 0x00, 0x01, 0x01, 0xA1, 0xA2, 0xA3,
                                            0xA4, 0xA5, 0xA6, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                            0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x06, 0x40, 0x05, 0xD9};

void RelayEncapsulatedNpduHeader(benchmark::State& state) {
    BACnetSCEncapsulatedNPDU message;
    std::array<std::uint8_t, 64> out{};
    for (auto _ : state) {
        const std::uint16_t header = message.Decode(kUnicast, sizeof kUnicast, nullptr);
        message.SetDestinationVirtualAddress(nullptr, 0);
        message.SetOriginatingVirtualAddress(kSender, sizeof kSender);
        benchmark::DoNotOptimize(header);
        benchmark::DoNotOptimize(message.Encode(out.data(), static_cast<std::uint16_t>(out.size()), nullptr));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RelayEncapsulatedNpduHeader);

void DecodeConnectRequest(benchmark::State& state) {
    BACnetSCConnectRequest message;
    for (auto _ : state) {
        benchmark::DoNotOptimize(message.Decode(kConnectRequest, sizeof kConnectRequest, nullptr));
        benchmark::DoNotOptimize(message.GetHelloCapabilities());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DecodeConnectRequest);

void DecodePacketForTheHub(benchmark::State& state) {
    BACnetSCPacket packet;
    packet.SetAPDUFactory(&BACnetAPDUFactory);
    packet.SetAllowNpduOnlyDecode(true);
    BACnetStackErrorContainer error;
    for (auto _ : state) {
        benchmark::DoNotOptimize(packet.Decode(kUnicast, sizeof kUnicast, &error));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DecodePacketForTheHub);

}  // namespace
