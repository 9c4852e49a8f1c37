// The network layer's share of every received message: the NPDU header
// decoded into a packet and its addressing copied into the record, and the
// header of the answer built and encoded.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetAPDUFactory.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/network/BACnetNPDU.h"
#include "stack/network/BACnetNetworkLayer.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPacket.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

namespace {

using namespace ZyrBACnetStack;

// A ReadProperty request from a station on a remote network.
constexpr std::uint8_t kRequest[] = {0x01, 0x0C, 0x00, 0x09, 0x02, 0x0A, 0x0B, 0x00, 0x05,
                                     0x01, 0x0C, 0x0C, 0x00, 0x00, 0x00, 0x01, 0x19, 0x55};

// The packet and error container are built once and reused, so the timed part is the decoding
// alone, each pass over the result of the last.
void DecodeNpduHeader(benchmark::State& state) {
    BACnetNPDU npdu;
    BACnetStackErrorContainer error;
    for (auto _ : state) {
        benchmark::DoNotOptimize(npdu.Decode(kRequest, sizeof kRequest, &error));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DecodeNpduHeader);

// Callbacks, database, layer and both packets are set up once and carried from message to message;
// only the record is new each time. The layer is handed pointers to the callbacks and the
// database, which are declared before it and so outlive it.
void ReceiveRequest(benchmark::State& state) {
    BACnetStackCallbackTable callbacks;
    BACnetDatabase database{ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()};
    database.AddDevice(1);
    BACnetNetworkLayer layer;
    layer.InitializeServices(&callbacks, &database);
    BACnetPacket incoming;
    incoming.SetAPDUFactory(&BACnetAPDUFactory);
    BACnetPacket response;
    BACnetStackErrorContainer error;
    for (auto _ : state) {
        // Made inside the loop so that no addressing of the previous message is left in it; its
        // construction and destruction are part of the measured time.
        BACnetNetworkParameters record;
        benchmark::DoNotOptimize(
            layer.ProcessingIncomingNPDU(kRequest, sizeof kRequest, &incoming, &record, &response, &error));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ReceiveRequest);

// The received record is filled once, with source network 9 and a two-octet address. Each
// iteration then constructs a fresh header, fills it from that record and encodes it into the same
// 32-octet buffer, so all three steps are timed.
void BuildAndEncodeReplyHeader(benchmark::State& state) {
    BACnetNetworkParameters received;
    const std::uint8_t sadr[] = {0x0A, 0x0B};
    received.SetSourceNetwork(9);
    received.SetSourceAddress(sadr, sizeof sadr);
    std::array<std::uint8_t, 32> out{};
    BACnetStackErrorContainer error;
    for (auto _ : state) {
        BACnetNPDU reply;
        reply.SetFromNetworkParameters(received, false, true);
        benchmark::DoNotOptimize(reply.Encode(out.data(), out.size(), &error));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BuildAndEncodeReplyHeader);

// Times the copy constructor and destructor of a record that holds a connection string of 26
// octets. The array has no terminating zero, so sizeof is the exact text length.
void CopyRecord(benchmark::State& state) {
    BACnetNetworkParameters received;
    const std::uint8_t peer[] = {'w', 's', 's', ':', '/', '/', 'h', 'u', 'b', ':', '4', '4', '4',
                                 '3', '/', '|', 'c', 'l', 'i', 'e', 'n', 't', '=', '4', '2'};
    received.SetConnectionString(peer, sizeof peer);
    for (auto _ : state) {
        BACnetNetworkParameters reply(received);
        // Nothing else reads the copy; without this the compiler could drop it.
        benchmark::DoNotOptimize(reply);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CopyRecord);

}  // namespace
