// The stack as a client: a ReadProperty issued to a peer of the hub function
// and its Complex-ACK matched through one tick, with a host that hands the
// answer straight back. Reports requests per second and the heap allocations
// per request (the request, its transaction and the matched answer). Beside
// it, a look-up in the address-binding table of ten devices and of 4,096.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/stack/CountedAllocations.h"
#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/api/BACnetStackConstants.h"
#include "stack/app/BACnetStackSentConfirmedRequests.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/DABTable.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/interface/BACnetInterface.h"

namespace {

using Octets = std::vector<std::uint8_t>;
namespace Constants = ZyrBACnetStack::BACnetStackConstants;

constexpr std::uint32_t kDevice = 1;
constexpr std::uint32_t kPort = 2;
const std::string kAccept = "wss://hub.example:4443";
// Host::Receive reports this string as the sender and the benchmark addresses its requests to it,
// so an answer comes from the very peer that was asked. It is built from kAccept, which must
// therefore stay defined above it.
const std::string kPeer = kAccept + "|client=1";

// The peer: its Connect-Request, and the Encapsulated-NPDU of a
// ReadProperty-ACK of Device 7's Object_Name whose invoke id is octet 7.
const Octets kConnectRequest = {0x06, 0x02, 0x00, 0x01, 0x22, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00,
                                0x00, 0x07, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19,
                                0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x07, 0x06, 0x40, 0x05, 0xD9};
constexpr std::size_t kAnswerInvokeId = 7;
// Not const, unlike the Connect-Request: the benchmark writes the current invoke id into octet 7
// before each delivery. The zero there is only a placeholder.
Octets answer = {0x01, 0x00, 0x00, 0x09, 0x01, 0x00, 0x30, 0x00, 0x0C, 0x0C, 0x02, 0x00, 0x00, 0x07,
                 0x19, 0x4D, 0x3E, 0x75, 0x07, 0x00, 0x64, 0x65, 0x76, 0x69, 0x63, 0x65, 0x3F};
// The Encapsulated-NPDU of the request: its invoke id is octet 14 (after the
// header with the hub's VMAC, the NPDU header and two APDU octets).
constexpr std::size_t kRequestInvokeId = 14;

// The callbacks are installed as plain function pointers, so what they share with the benchmark is
// static. It outlives a single benchmark run, which is why the counter is reset before each
// measurement.
struct Host {
    // At most one message waits here. The pointer is borrowed: it refers to one of the file's own
    // buffers, which Receive copies from and does not free.
    static inline const Octets* inbox = nullptr;
    static inline std::uint8_t lastInvokeId = 0;
    static inline std::uint64_t answers = 0;

    static std::uint16_t Receive(std::uint8_t* message, std::uint16_t capacity, std::uint8_t* connectionString,
                                 std::uint8_t* connectionStringLength, std::uint8_t* /*matchString*/,
                                 std::uint8_t* matchStringLength, std::uint8_t /*maxStringLength*/,
                                 std::uint32_t* networkPortInstance) {
        // A message larger than the stack's buffer is not cut short: it stays in the inbox and the
        // call reports nothing received.
        if (inbox == nullptr || inbox->size() > capacity) {
            return 0;
        }
        std::memcpy(message, inbox->data(), inbox->size());
        std::memcpy(connectionString, kPeer.data(), kPeer.size());
        *connectionStringLength = static_cast<std::uint8_t>(kPeer.size());
        *matchStringLength = 0;
        *networkPortInstance = kPort;
        const auto length = static_cast<std::uint16_t>(inbox->size());
        // Each message is delivered once. Without this a further poll would receive the same frame
        // again. The length is taken first because it is read through this pointer.
        inbox = nullptr;
        return length;
    }
    static std::uint16_t Send(const std::uint8_t* message, std::uint16_t length, const std::uint8_t*, std::uint8_t,
                              std::uint32_t, bool) {
        // Frames of 14 octets or fewer have no octet 14 to read, so they leave the last id as it
        // was.
        if (length > kRequestInvokeId) {
            lastInvokeId = message[kRequestInvokeId];
        }
        // Reporting the full length tells the stack that the whole frame was sent.
        return length;
    }
    // The clock stands still, so no time passes by it between a request and its answer, however
    // long the benchmark runs.
    static std::uint64_t Now() { return 1000; }
    static bool Listen(const char*, std::uint32_t) { return true; }
    static void ComplexAck(std::uint8_t, std::uint32_t, const std::uint8_t*, std::uint32_t, const std::uint8_t*,
                           std::uint8_t, std::uint32_t, std::uint16_t, const std::uint8_t*, std::uint8_t) {
        // Counts the callback only; the content of the answer is not looked at.
        ++answers;
    }
};

// The hub function with one admitted peer, once per process.
ZyrBACnetStack::BACnetInterface* Client() {
    // The static initializer runs on the first call and its result is kept, a null pointer
    // included, so a failed set-up is not tried again. The stack is never deleted and keeps its
    // admitted peer for later runs of the benchmark.
    static ZyrBACnetStack::BACnetInterface* stack = [] {
        auto* made = new ZyrBACnetStack::BACnetInterface();
        ZyrBACnetStack::BACnetStackCallbackTable& callbacks = *made->GetCallbacks();
        callbacks.CallbackReceiveMessageForPort = &Host::Receive;
        callbacks.CallbackSendMessageForPort = &Host::Send;
        callbacks.CallbackGetSystemTime = &Host::Now;
        callbacks.CallbackSCStartListening = &Host::Listen;
        callbacks.CallbackReceivedComplexAck = &Host::ComplexAck;
        const std::array<std::uint8_t, 16> uuid = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7,
                                                   0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF};
        // The steps are chained, so the first one that fails skips those after it and leaves
        // configured false.
        const bool configured =
            made->AddDevice(kDevice) &&
            made->AddNetworkPortObjectWithNetworkNumber(
                kDevice, kPort, ZyrBACnetStack::BACnetNetworkType::kSecureConnect,
                ZyrBACnetStack::BACnetProtocolLevel::kBacnetApplication, 0, 0, Constants::kNoInstance) &&
            made->SetBACnetSCUuid(uuid.data(), 16) &&
            made->AddBACnetSCAcceptUri(kDevice, kPort, Constants::kRoleHubFunction,
                                       reinterpret_cast<const std::uint8_t*>(kAccept.data()),
                                       static_cast<std::uint32_t>(kAccept.size())) &&
            made->SetBACnetSCHubFunctionConfig(kDevice, kPort, true, 10);
        // One tick runs with the inbox empty, after configuration and before the peer's
        // Connect-Request is put in place for the second tick.
        made->Tick();
        Host::inbox = &kConnectRequest;
        made->Tick();
        // The data link is looked up only when configured is true, and exactly one peer must be
        // listed. A stack that did not admit the peer is reported as null rather than measured.
        return configured && made->GetDataLinkLayer()->GetSCDataLink(0)->GetHubFunctionPeers().GetPeers().size() == 1
                   ? made
                   : nullptr;
    }();
    return stack;
}

void ReadPropertyAndMatchItsAck(benchmark::State& state) {
    ZyrBACnetStack::BACnetInterface* stack = Client();
    if (stack == nullptr) {
        state.SkipWithError("the hub function could not admit its peer");
        return;
    }
    const ZyrBACnetStack::BACnetClientPeer peer{reinterpret_cast<const std::uint8_t*>(kPeer.data()),
                                                static_cast<std::uint8_t>(kPeer.size()),
                                                kPort,
                                                0,
                                                nullptr,
                                                0};
    // Eight octets are given and the other seven are zero; sizeof passes all 15 to the request.
    const std::uint8_t record[15] = {0x00, 0x08, 0x00, 0x07, 0x00, 0x00, 0x00, 0x4D};
    // The library may call this function several times with different iteration counts, so the
    // count starts afresh to be comparable with this run's iterations.
    Host::answers = 0;
    // Taken after Client() has returned, so the allocations of setting up the stack stay out of
    // the figure.
    const std::uint64_t before = ZyrBench::AllocationsSoFar();
    for (auto _ : state) {
        std::uint8_t invokeId = 0;
        if (!stack->SendReadProperty(&invokeId, 12, peer, 1, record, sizeof record)) {
            state.SkipWithError("the request was not sent");
            return;
        }
        // The id is the one Host::Send read from the outgoing frame, so the request must have
        // passed through Send before SendReadProperty returns. With an older id the answer would
        // not belong to this request.
        answer[kAnswerInvokeId] = Host::lastInvokeId;
        Host::inbox = &answer;
        benchmark::DoNotOptimize(stack->Tick());
    }
    const std::uint64_t made = ZyrBench::AllocationsSoFar() - before;
    // Both conditions are needed: one Complex-ACK callback for each iteration, and no request left
    // in the sent table. Otherwise the timing would cover requests that were never completed, so
    // the run is marked as failed.
    if (Host::answers != static_cast<std::uint64_t>(state.iterations()) ||
        stack->GetDatabase()->GetSentConfirmedRequests()->GetRequestCount() != 0) {
        state.SkipWithError("not every answer was matched to its request");
        return;
    }
    state.SetItemsProcessed(state.iterations());
    // kAvgIterations divides the total by the iterations: 3,000 allocations over 1,000 requests
    // would be shown as 3. The total takes in both the sending and the tick that handles the
    // answer.
    state.counters["allocs/request"] =
        benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
}
BENCHMARK(ReadPropertyAndMatchItsAck);

// A look-up of a bound device among `range(0)` bound devices.
void LookUpABinding(benchmark::State& state) {
    ZyrBACnetStack::DABTable table;
    const auto devices = static_cast<std::uint32_t>(state.range(0));
    const std::uint8_t mac[6] = {0x02, 0x00, 0x00, 0x00, 0x00, 0x01};
    // Instances are spaced 13 apart, so ten devices are 0, 13 and so on up to 117. All share one
    // MAC address and connection string; only the instance tells the entries apart.
    for (std::uint32_t instance = 0; instance < devices; ++instance) {
        table.Acquire(instance * 13);
        table.BindFromIAm(instance * 13, 0, mac, 6, 2, reinterpret_cast<const std::uint8_t*>(kPeer.data()),
                          static_cast<std::uint8_t>(kPeer.size()), 0, kPort);
    }
    std::uint32_t next = 0;
    for (auto _ : state) {
        // The remainder is taken before multiplying by 13, so the instance asked for is always one
        // of those bound above, and the benchmark times hits, not misses.
        benchmark::DoNotOptimize(table.Lookup((next % devices) * 13, nullptr, nullptr, nullptr, nullptr, nullptr));
        // A step of 7 avoids asking for neighbours in turn. With ten devices the order is 0, 7, 4,
        // 1, 8, 5, 2, 9, 6, 3, which reaches every entry because 7 and 10 share no factor.
        next += 7;
    }
    state.SetItemsProcessed(state.iterations());
}
// The larger size is taken from the table's own constant, so it follows that constant if it
// changes.
BENCHMARK(LookUpABinding)->Arg(10)->Arg(ZyrBACnetStack::DABTable::kMaxEntries);

}  // namespace
