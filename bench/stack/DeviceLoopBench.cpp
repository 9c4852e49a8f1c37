// The stack's tick for a device of 10 and of 1,000 objects: idle (the host's
// system time unchanged since the last tick) and at a new second. A tenth of
// the objects are Schedules with run-time state, the rest Analog Values. The
// cost is not to grow with the number of objects.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "stack/app/BACnetInterface.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/objects/BACnetStackObjectState.h"

namespace {

using ZyrBACnetStack::BACnetDBDevice;
using ZyrBACnetStack::BACnetObjectType;

std::uint64_t systemTime = 1000;

std::uint64_t SystemTime() {
    return systemTime;
}

class ScheduleState : public ZyrBACnetStack::BACnetStackObjectState {};

// A stack with one device of `objects` objects, the Device object among them.
void Populate(ZyrBACnetStack::BACnetInterface& stack, std::int64_t objects) {
    stack.AddDevice(1);
    stack.GetCallbacks()->CallbackGetSystemTime = SystemTime;
    BACnetDBDevice* device = stack.GetDatabase()->GetDevice(1);
    for (std::uint32_t i = 1; i < static_cast<std::uint32_t>(objects); ++i) {
        if (i % 10 == 0) {
            const std::uint32_t schedule = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kSchedule, i);
            device->AddObject(schedule);
            device->SetObjectStateAndTakeControl(schedule, new ScheduleState());
        } else {
            device->AddObject(BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kAnalogValue, i));
        }
    }
}

void IdleTick(benchmark::State& state) {
    ZyrBACnetStack::BACnetInterface stack;
    Populate(stack, state.range(0));
    stack.Tick();
    for (auto _ : state) {
        benchmark::DoNotOptimize(stack.Tick());
    }
}
BENCHMARK(IdleTick)->Arg(10)->Arg(1000);

void TickAtANewSecond(benchmark::State& state) {
    ZyrBACnetStack::BACnetInterface stack;
    Populate(stack, state.range(0));
    for (auto _ : state) {
        ++systemTime;
        benchmark::DoNotOptimize(stack.Tick());
    }
}
BENCHMARK(TickAtANewSecond)->Arg(10)->Arg(1000);

}  // namespace
