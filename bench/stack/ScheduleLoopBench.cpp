// The device loop with Schedules: a pass in which no time moved, a pass in
// which time moved (a millisecond, or a second) and no schedule is due, and
// a pass that evaluates one schedule (reading the local date and time from
// the host).
// Each of the 0, 10 or 1,000 schedules has a time value of its own later in
// the day; the cost of a pass is not to grow with the schedules that are not
// due. (Every schedule looks at the local clock again at each quarter hour
// of simulated time, which a long run reaches: one pass in 900,000.)
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/stack/BenchLocalClock.h"
#include "bench/stack/LoopBenchDevice.h"
#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetDailySchedule.h"
#include "stack/datatypes/BACnetTimeValue.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetScheduleObjects.h"
#include "stack/objects/BACnetStackSchedule.h"

namespace {

using ZyrBACnetStack::BACnetDBDevice;
using ZyrBACnetStack::BACnetObjectType;
using ZyrBACnetStack::BACnetPropertyIdentifier;

// Monday 15 April 2024, 00:00:00 local time, which is system time here.
constexpr std::uint64_t kStart = 1713139200;

std::uint64_t SecondsOfDay() {
    return ZyrBench::LoopBenchDevice::milliseconds / 1000;
}

// Monday: 12:00 plus `minute` minutes, 21.0.
ZyrBACnetStack::BACnetAbstractSyntaxType MondayAt(std::uint32_t minute) {
    ZyrBACnetStack::BACnetDailySchedule monday;
    auto* timeValue = new ZyrBACnetStack::BACnetTimeValue();
    const std::uint8_t octets[] = {0xB4,
                                   static_cast<std::uint8_t>(12 + minute / 60),
                                   static_cast<std::uint8_t>(minute % 60),
                                   0,
                                   0,
                                   0x44,
                                   0x41,
                                   0xA8,
                                   0,
                                   0};
    ZyrBACnetStack::BACnetStackErrorContainer error;
    timeValue->Decode(octets, sizeof octets, &error);
    monday.InsertTimeValueAndTakeControl(timeValue);
    ZyrBACnetStack::BACnetAbstractSyntaxType value;
    value.InsertObjectAndTakeOwnership(monday.Clone());
    return value;
}

struct ScheduleDevice : ZyrBench::LoopBenchDevice {
    explicit ScheduleDevice(std::int64_t schedules) : LoopBenchDevice(kStart) {
        callbacks.CallbackGetPropertyDate = ZyrBench::LocalDate;
        ZyrBench::secondsOfDay = SecondsOfDay;
        callbacks.CallbackGetPropertyTime = ZyrBench::LocalTime;
        device.SetPropertyEnabled(device.GetDeviceObjectIdentifier(), BACnetPropertyIdentifier::kLocalDate, true);
        device.SetPropertyEnabled(device.GetDeviceObjectIdentifier(), BACnetPropertyIdentifier::kLocalTime, true);
        for (std::uint32_t i = 1; i <= static_cast<std::uint32_t>(schedules); ++i) {
            device.AddObject(BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kSchedule, i));
            ZyrBACnetStack::BACnetStackErrorContainer error;
            const ZyrBACnetStack::BACnetAbstractSyntaxType monday = MondayAt(i % 600);
            ZyrBACnetStack::BACnetScheduleObjects::GetSchedule(device, i)->SetProperty(
                BACnetPropertyIdentifier::kWeeklySchedule, true, 1, &error, &monday);
        }
        // Every schedule evaluated once, at 01:00; the next is due at 01:15.
        Pass(3600 * 1000);
        Pass(1);
    }
};

void ScheduleNoTimeMoved(benchmark::State& state) {
    ScheduleDevice bed(state.range(0));
    for (auto _ : state) {
        bed.Pass(0);
    }
}
BENCHMARK(ScheduleNoTimeMoved)->Arg(0)->Arg(10)->Arg(1000);

void NoScheduleDue(benchmark::State& state) {
    ScheduleDevice bed(state.range(0));
    for (auto _ : state) {
        bed.Pass(1);
    }
}
BENCHMARK(NoScheduleDue)->Arg(0)->Arg(10)->Arg(1000);

// A pass a second of system time on, with no schedule due: the pass in
// which the loop looks whether the local clock moved against the system
// time (it does not here).
void NoScheduleDueASecondOn(benchmark::State& state) {
    ScheduleDevice bed(state.range(0));
    for (auto _ : state) {
        bed.Pass(1000);
    }
}
BENCHMARK(NoScheduleDueASecondOn)->Arg(0)->Arg(10)->Arg(1000);

void OneScheduleEvaluated(benchmark::State& state) {
    ScheduleDevice bed(state.range(0));
    const std::uint32_t first = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kSchedule, 1);
    for (auto _ : state) {
        // As a write of its Weekly_Schedule makes it due.
        bed.device.SetObjectStateDueNow(first);
        bed.Pass(1);
    }
}
BENCHMARK(OneScheduleEvaluated)->Arg(10)->Arg(1000);

}  // namespace
