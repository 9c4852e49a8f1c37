// ReadProperty and ReadPropertyMultiple served as a host meets them: a
// request handed over by the receive callback within one tick, the answer
// taken by the send callback. Reports requests per second and the heap
// allocations the stack makes per request.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "bench/stack/CountedAllocations.h"
#include "stack/api/BACnetStackAPI.h"

namespace {

// Device 5 on the MS/TP line of Network Port 3, named "Hub" by the host.
constexpr std::uint32_t kDevice = 5;
constexpr std::uint32_t kPort = 3;
constexpr std::uint8_t kMstp = 2;
constexpr std::uint8_t kBacnetApplication = 2;

// ReadProperty of Object_Name, and ReadPropertyMultiple ALL of the Device,
// both from station 05 with a max APDU of 480 octets.
constexpr std::uint8_t kReadProperty[] = {0x01, 0x04, 0x00, 0x03, 0x01, 0x0C, 0x0C, 0x02, 0x00, 0x00, 0x05, 0x19, 0x4D};
constexpr std::uint8_t kReadPropertyMultipleAll[] = {0x01, 0x04, 0x00, 0x03, 0x02, 0x0E, 0x0C, 0x02,
                                                     0x00, 0x00, 0x05, 0x1E, 0x09, 0x08, 0x1F};

const std::uint8_t* frame = nullptr;
std::uint16_t frameLength = 0;
std::uint64_t answers = 0;

std::uint16_t Receive(std::uint8_t* message, std::uint16_t capacity, std::uint8_t* connectionString,
                      std::uint8_t* connectionStringLength, std::uint8_t* matchString, std::uint8_t* matchStringLength,
                      std::uint8_t /*maxStringLength*/, std::uint32_t* networkPortInstance) {
    if (frame == nullptr || frameLength > capacity) {
        return 0;
    }
    std::memcpy(message, frame, frameLength);
    connectionString[0] = 0x05;
    *connectionStringLength = 1;
    matchString[0] = 0x01;
    *matchStringLength = 1;
    *networkPortInstance = kPort;
    return frameLength;
}
std::uint16_t Send(const std::uint8_t* /*message*/, std::uint16_t length, const std::uint8_t* /*connection*/,
                   std::uint8_t /*connectionLength*/, std::uint32_t /*port*/, bool /*broadcast*/) {
    ++answers;
    return length;
}
std::uint64_t Now() {
    return 1000;
}
bool Name(std::uint32_t /*device*/, std::uint16_t objectType, std::uint32_t /*instance*/, std::uint32_t property,
          char* text, std::uint32_t* length, std::uint32_t capacity, std::uint8_t* characterSet, bool /*useArrayIndex*/,
          std::uint32_t /*arrayIndex*/, std::uint32_t* /*errorCode*/) {
    if (objectType != 8 || property != 77 || capacity < 3) {
        return false;
    }
    std::memcpy(text, "Hub", 3);
    *length = 3;
    *characterSet = 0;
    return true;
}

bool MakeDevice() {
    static const bool made = BACnetStack_AddDevice(kDevice) &&
                             BACnetStack_AddNetworkPortObject(kDevice, kPort, kMstp, kBacnetApplication, 0, 0,
                                                              ZyrBACnetStack::BACnetStackConstants::kNoInstance) &&
                             BACnetStack_SetServiceEnabled(kDevice, 12, true) &&
                             BACnetStack_SetServiceEnabled(kDevice, 14, true);
    BACnetStack_RegisterCallbackReceiveMessageForPort(&Receive);
    BACnetStack_RegisterCallbackSendMessageForPort(&Send);
    BACnetStack_RegisterCallbackGetSystemTime(&Now);
    BACnetStack_RegisterCallbackGetPropertyCharString(&Name);
    return made;
}

void Serve(benchmark::State& state, const std::uint8_t* request, std::uint16_t length) {
    if (!MakeDevice()) {
        state.SkipWithError("the device could not be made");
        return;
    }
    frame = request;
    frameLength = length;
    answers = 0;
    const std::uint64_t before = ZyrBench::AllocationsSoFar();
    for (auto _ : state) {
        benchmark::DoNotOptimize(BACnetStack_Tick());
    }
    const std::uint64_t made = ZyrBench::AllocationsSoFar() - before;
    frame = nullptr;
    if (answers != static_cast<std::uint64_t>(state.iterations())) {
        state.SkipWithError("not every request was answered");
        return;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs/request"] =
        benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
}

void ServeReadProperty(benchmark::State& state) {
    Serve(state, kReadProperty, sizeof kReadProperty);
}
BENCHMARK(ServeReadProperty);

void ServeReadPropertyMultipleAll(benchmark::State& state) {
    Serve(state, kReadPropertyMultipleAll, sizeof kReadPropertyMultipleAll);
}
BENCHMARK(ServeReadPropertyMultipleAll);

}  // namespace
