// The stack's tick for a device with 0 or 1,000 each of Trend Logs,
// Schedules and Timers: idle (the host's system time unchanged since the
// last tick), at a new second with nothing due, and at a new second with 1,
// 10 or 100 of the logs due. The first two are not to grow with the number
// of objects, the last only with the objects due. Every schedule looks at
// the local clock again at each quarter hour, so the ticks at a new second
// run 800 times from just after midnight: within one quarter hour.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>

#include "bench/stack/BenchLocalClock.h"
#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/objects/BACnetStackTimer.h"
#include "stack/objects/BACnetStackTrendLog.h"
#include "stack/objects/BACnetTimerObjects.h"

namespace {

using ZyrBACnetStack::BACnetDBDevice;
using ZyrBACnetStack::BACnetObjectType;
using ZyrBACnetStack::BACnetPropertyIdentifier;

// Monday 15 April 2024, 00:00:00 local time, which is system time here.
constexpr std::uint64_t kStart = 1713139200;
// Longer than any run of the benchmarks: timers that never run out, logs
// that sample once (every 460 days).
constexpr std::uint32_t kNeverMilliseconds = 4000000000U;
constexpr std::uint32_t kNeverHundredths = 4000000000U;
constexpr std::uint32_t kEverySecondHundredths = 100;

std::uint64_t systemTime = kStart;

std::uint64_t SystemTime() {
    return systemTime;
}

bool PresentValue(std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t, float* value, bool, std::uint32_t,
                  std::uint32_t*) {
    *value = 20.5F;
    return true;
}

std::uint64_t SecondsOfDay() {
    return (systemTime - kStart);
}

// A stack with one device holding Analog Value 1, `each` polled Trend Logs
// of its Present_Value (the first `due` of them every second, the rest
// almost never), `each` empty Schedules and `each` running Timers.
void Populate(ZyrBACnetStack::BACnetInterface& stack, std::int64_t each, std::int64_t due) {
    systemTime = kStart;
    stack.AddDevice(1);
    ZyrBACnetStack::BACnetStackCallbackTable* callbacks = stack.GetCallbacks();
    callbacks->CallbackGetSystemTime = SystemTime;
    callbacks->CallbackGetPropertyReal = PresentValue;
    callbacks->CallbackGetPropertyDate = ZyrBench::LocalDate;
    ZyrBench::secondsOfDay = SecondsOfDay;
    callbacks->CallbackGetPropertyTime = ZyrBench::LocalTime;
    BACnetDBDevice* device = stack.GetDatabase()->GetDevice(1);
    device->SetPropertyEnabled(device->GetDeviceObjectIdentifier(), BACnetPropertyIdentifier::kLocalDate, true);
    device->SetPropertyEnabled(device->GetDeviceObjectIdentifier(), BACnetPropertyIdentifier::kLocalTime, true);
    device->AddObject(BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kAnalogValue, 1));
    const ZyrBACnetStack::BACnetDeviceObjectPropertyReference reference(
        BACnetObjectType::kAnalogValue, 1, BACnetPropertyIdentifier::kPresentValue, false, 0, false, 0);
    const ZyrBACnetStack::BACnetDateTime now(static_cast<std::time_t>(kStart), 0);
    for (std::uint32_t i = 1; i <= static_cast<std::uint32_t>(each); ++i) {
        ZyrBACnetStack::BACnetStackTrendLogBase::Settings settings;
        settings.enable = true;
        settings.bufferSize = 10;
        settings.logInterval = i <= due ? kEverySecondHundredths : kNeverHundredths;
        const std::uint32_t log = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kTrendLog, i);
        device->AddObject(log);
        auto* state = new ZyrBACnetStack::BACnetStackTrendLog(settings);
        state->SetLogDeviceObjectProperty(reference);
        device->SetObjectStateAndTakeControl(log, state);

        device->AddObject(BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kSchedule, i));

        const std::uint32_t timer = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kTimer, i);
        device->AddObject(timer);
        ZyrBACnetStack::BACnetTimerObjects::Get(*device, i)->Start(kNeverMilliseconds, now);
        device->SetObjectStateDueAfter(timer, kNeverMilliseconds);
    }
    // The first tick steps every state once; then only what is due runs.
    stack.Tick();
    ++systemTime;
    stack.Tick();
}

void IdleTick(benchmark::State& state) {
    ZyrBACnetStack::BACnetInterface stack;
    Populate(stack, state.range(0), 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(stack.Tick());
    }
}
BENCHMARK(IdleTick)->Arg(0)->Arg(1000);

void TickAtANewSecond(benchmark::State& state) {
    ZyrBACnetStack::BACnetInterface stack;
    Populate(stack, state.range(0), state.range(1));
    for (auto _ : state) {
        ++systemTime;
        benchmark::DoNotOptimize(stack.Tick());
    }
}
BENCHMARK(TickAtANewSecond)
    ->Args({0, 0})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({1000, 10})
    ->Args({1000, 100})
    ->ArgNames({"each", "due"})
    ->Iterations(800);

}  // namespace
