// Intrinsic reporting with 10 and with 1,000 Analog Inputs enrolled (each
// with an alarm-and-event record and an out-of-range fault algorithm): the
// check that follows a changed Present_Value that stays in range (one
// look-up of the object's record, then the evaluation), the same check for
// an object without a record, and the idle tick. Neither is to grow with the
// number of enrolled objects.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/BACnetFaultAlgorithm.h"
#include "stack/events/BACnetStackAlarmAndEventObject.h"
#include "stack/events/BACnetStackNotificationClass.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/parameters/BACnetFaultParameterFaultOutOfRange.h"
#include "stack/services/BACnetBusinessLogic.h"

namespace {

using namespace ZyrBACnetStack;

constexpr std::uint32_t kDevice = 1;

std::uint64_t SystemTime() {
    return 1000;
}

bool PresentValue(std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t property, float* value, bool,
                  std::uint32_t, std::uint32_t*) {
    if (property != BACnetPropertyIdentifier::kPresentValue) {
        return false;
    }
    *value = 15.0F;
    return true;
}

// A record watching the range 10.0 to 20.0, event detection on.
BACnetStackAlarmAndEventObject* NewRecord(const BACnetStackCallbackTable* callbacks) {
    auto* record = new BACnetStackAlarmAndEventObject();
    auto algorithm = BACnetFaultAlgorithm::FaultAlgorithmFactoryByFaultType(BACnetFaultType::kFaultOutOfRange);
    BACnetFaultParameterFaultOutOfRange range;
    range.MinNormalValue().SetReal(10.0F);
    range.MaxNormalValue().SetReal(20.0F);
    range.UpdateValidity();
    algorithm->ApplyFaultParameters(&range);
    record->SetFaultAlgorithmAndTakeControl(algorithm.release());
    BACnetStackErrorContainer error;
    const BACnetAbstractSyntaxType enable(new BACnetPrimitiveBOOL(true));
    record->SetProperty(kDevice, BACnetObjectType::kAnalogInput, 0, BACnetPropertyIdentifier::kEventDetectionEnable,
                        false, 0, callbacks, &error, &enable);
    const BACnetAbstractSyntaxType notificationClass(new BACnetPrimitiveUINT(1));
    record->SetProperty(kDevice, BACnetObjectType::kAnalogInput, 0, BACnetPropertyIdentifier::kNotificationClass, false,
                        0, callbacks, &error, &notificationClass);
    return record;
}

// A stack with one device, Notification Class 1 and `enrolled` Analog
// Inputs with records, and one Analog Input without (instance 0).
void Populate(BACnetInterface& stack, std::int64_t enrolled) {
    stack.AddDevice(kDevice);
    BACnetStackCallbackTable* callbacks = stack.GetCallbacks();
    callbacks->CallbackGetSystemTime = SystemTime;
    callbacks->CallbackGetPropertyReal = PresentValue;
    BACnetDBDevice* device = stack.GetDatabase()->GetDevice(kDevice);
    const std::uint32_t notificationClass =
        BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kNotificationClass, 1);
    device->AddObject(notificationClass);
    device->SetObjectStateAndTakeControl(notificationClass, new BACnetStackNotificationClass());
    device->AddObject(BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kAnalogInput, 0));
    for (std::uint32_t i = 1; i <= static_cast<std::uint32_t>(enrolled); ++i) {
        const std::uint32_t input = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kAnalogInput, i);
        device->AddObject(input);
        device->SetAlarmAndEventObjectAndTakeControl(input, NewRecord(callbacks));
    }
}

// The check after Present_Value of Analog Input `instance` changed.
void CheckAfterAChange(benchmark::State& state, std::uint32_t instance) {
    BACnetInterface stack;
    Populate(stack, state.range(0));
    BACnetDBDevice* device = stack.GetDatabase()->GetDevice(kDevice);
    const std::uint32_t input = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kAnalogInput, instance);
    for (auto _ : state) {
        benchmark::DoNotOptimize(BACnetBusinessLogic::CheckForAlarmsAndEvents(
            stack.GetCallbacks(), device, stack.GetDataLinkLayer(), input, BACnetPropertyIdentifier::kPresentValue));
    }
}
BENCHMARK_CAPTURE(CheckAfterAChange, enrolled, 1)->Arg(10)->Arg(1000);
BENCHMARK_CAPTURE(CheckAfterAChange, withoutRecord, 0)->Arg(10)->Arg(1000);

void IdleTickWithEnrolledObjects(benchmark::State& state) {
    BACnetInterface stack;
    Populate(stack, state.range(0));
    stack.Tick();
    for (auto _ : state) {
        benchmark::DoNotOptimize(stack.Tick());
    }
}
BENCHMARK(IdleTickWithEnrolledObjects)->Arg(0)->Arg(1000);

}  // namespace
