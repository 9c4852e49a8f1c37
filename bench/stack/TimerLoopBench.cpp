// The device loop with running Timers: a pass in which no time moved, a pass
// in which time moved and no timer runs out, and a timer started and run out
// in the next pass. Each of the 0, 10 or 1,000 timers runs
// out at its own millisecond; the cost of a pass is not to grow with the
// timers that are not due.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>

#include "bench/stack/LoopBenchDevice.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/objects/BACnetStackTimer.h"
#include "stack/objects/BACnetTimerObjects.h"

namespace {

using ZyrBACnetStack::BACnetDBDevice;
using ZyrBACnetStack::BACnetObjectType;

constexpr std::uint64_t kStart = 1798365600;
// Longer than any run of the benchmarks.
constexpr std::uint32_t kRunFor = 4000000000;

struct TimerDevice : ZyrBench::LoopBenchDevice {
    explicit TimerDevice(std::int64_t timers) : LoopBenchDevice(kStart) {
        const ZyrBACnetStack::BACnetDateTime now(static_cast<std::time_t>(kStart), 0);
        for (std::uint32_t i = 1; i <= static_cast<std::uint32_t>(timers); ++i) {
            const std::uint32_t timer = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kTimer, i);
            device.AddObject(timer);
            ZyrBACnetStack::BACnetTimerObjects::Get(device, i)->Start(kRunFor + i, now);
            device.SetObjectStateDueAfter(timer, kRunFor + i);
        }
        Pass(0);
        Pass(1);
    }
};

void NoTimeMoved(benchmark::State& state) {
    TimerDevice bed(state.range(0));
    for (auto _ : state) {
        bed.Pass(0);
    }
}
BENCHMARK(NoTimeMoved)->Arg(0)->Arg(10)->Arg(1000);

void NoTimerDue(benchmark::State& state) {
    TimerDevice bed(state.range(0));
    for (auto _ : state) {
        bed.Pass(1);
    }
}
BENCHMARK(NoTimerDue)->Arg(0)->Arg(10)->Arg(1000);

void OneTimerRunsOut(benchmark::State& state) {
    TimerDevice bed(state.range(0));
    const ZyrBACnetStack::BACnetDateTime now(static_cast<std::time_t>(kStart), 0);
    for (auto _ : state) {
        // Timer 1 started to run out in the next pass, as a write starts it.
        ZyrBACnetStack::BACnetStackTimer* timer = ZyrBACnetStack::BACnetTimerObjects::Get(bed.device, 1);
        timer->Start(1, now);
        timer->SetCountedUntil(bed.device.GetLoopClockMilliseconds());
        bed.device.SetObjectStateDueAfter(BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kTimer, 1), 1);
        bed.Pass(1);
    }
}
BENCHMARK(OneTimerRunsOut)->Arg(10)->Arg(1000);

}  // namespace
