// The stack's tick for a device of 10 and of 1,000 polled Trend Logs of one
// Analog Value: idle (the host's system time unchanged), at a new second
// with no log due, and at a new second with every log due. Only the last is
// to grow with the number of logs.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/objects/BACnetStackTrendLog.h"

namespace {

using ZyrBACnetStack::BACnetDBDevice;
using ZyrBACnetStack::BACnetObjectType;
using ZyrBACnetStack::BACnetPropertyIdentifier;

std::uint64_t systemTime = 1767268800;

std::uint64_t SystemTime() {
    return systemTime;
}

bool PresentValue(std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t, float* value, bool, std::uint32_t,
                  std::uint32_t*) {
    *value = 20.5F;
    return true;
}

// A stack with one device of Analog Value 1 and `logs` polled Trend Logs of
// its Present_Value every `intervalHundredths`, each holding at most 10
// records.
void Populate(ZyrBACnetStack::BACnetInterface& stack, std::int64_t logs, std::uint32_t intervalHundredths) {
    stack.AddDevice(1);
    stack.GetCallbacks()->CallbackGetSystemTime = SystemTime;
    stack.GetCallbacks()->CallbackGetPropertyReal = PresentValue;
    BACnetDBDevice* device = stack.GetDatabase()->GetDevice(1);
    device->AddObject(BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kAnalogValue, 1));
    ZyrBACnetStack::BACnetStackTrendLogBase::Settings settings;
    settings.enable = true;
    settings.bufferSize = 10;
    settings.logInterval = intervalHundredths;
    const ZyrBACnetStack::BACnetDeviceObjectPropertyReference reference(
        BACnetObjectType::kAnalogValue, 1, BACnetPropertyIdentifier::kPresentValue, false, 0, false, 0);
    for (std::uint32_t i = 1; i <= static_cast<std::uint32_t>(logs); ++i) {
        const std::uint32_t log = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kTrendLog, i);
        device->AddObject(log);
        auto* state = new ZyrBACnetStack::BACnetStackTrendLog(settings);
        state->SetLogDeviceObjectProperty(reference);
        device->SetObjectStateAndTakeControl(log, state);
    }
}

void TrendLogIdleTick(benchmark::State& state) {
    ZyrBACnetStack::BACnetInterface stack;
    Populate(stack, state.range(0), 100);
    stack.Tick();
    for (auto _ : state) {
        benchmark::DoNotOptimize(stack.Tick());
    }
}
BENCHMARK(TrendLogIdleTick)->Arg(10)->Arg(1000);

void TrendLogTickNoneDue(benchmark::State& state) {
    ZyrBACnetStack::BACnetInterface stack;
    // Every 460 days: after the first tick no log is due again.
    Populate(stack, state.range(0), 4000000000U);
    stack.Tick();
    for (auto _ : state) {
        ++systemTime;
        benchmark::DoNotOptimize(stack.Tick());
    }
}
BENCHMARK(TrendLogTickNoneDue)->Arg(10)->Arg(1000);

void TrendLogTickAllDue(benchmark::State& state) {
    ZyrBACnetStack::BACnetInterface stack;
    Populate(stack, state.range(0), 100);
    for (auto _ : state) {
        ++systemTime;
        benchmark::DoNotOptimize(stack.Tick());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TrendLogTickAllDue)->Arg(10)->Arg(1000);

}  // namespace
