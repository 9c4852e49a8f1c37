// The Timer objects. Each has its state from the moment it
// is added; the device answers its properties from it, carries out what its
// transitions ask (the State_Change_Values writes, the Timer_State report)
// and counts it down in the loop.
//
// A running timer is due in the loop when its time runs out, not on every
// pass: its time left is counted from the loop time up to which it was last
// counted, whenever the device looks at it (a pass in which it is due, a
// read of the properties that follow the time left, a write). Out_Of_Service
// is read at those looks: when it reads TRUE the time since the last look
// does not count, and the timer is looked at again every second until it
// reads FALSE.

#include "stack/objects/BACnetTimerObjects.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetDateTime.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBPropertyAccess.h"
#include "stack/db/BACnetDeviceStackInterface.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackTimer.h"

#include <ctime>
#include <new>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;

// How often a running timer that is out of service is looked at again.
constexpr std::uint64_t kOutOfServiceLookMilliseconds = 1000;

// Reads that follow the time left.
bool FollowsTimeLeft(std::uint32_t propertyIdentifier) {
    return propertyIdentifier == Property::kPresentValue || propertyIdentifier == Property::kExpirationTime;
}

}  // namespace

BACnetStackTimer* BACnetTimerObjects::Get(const BACnetDBDevice& device, std::uint32_t instance) {
    return dynamic_cast<BACnetStackTimer*>(
        device.GetObjectState(BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kTimer, instance)));
}

void BACnetTimerObjects::CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const {
    auto* timer = new (std::nothrow) BACnetStackTimer();
    if (timer == nullptr || !device.SetObjectStateAndTakeControl(objectIdentifier, timer)) {
        BACNET_LOG_ERROR("no state for timer %u", BACnetDBDevice::InstanceOf(objectIdentifier));
    }
}

bool BACnetTimerObjects::IsTimerOutOfService(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                             BACnetStackCallbackTable* callbacks) {
    bool outOfService = false;
    return callbacks != nullptr && device.IsPropertyEnabled(objectIdentifier, Property::kOutOfService) &&
           device.PropertyAccess().GetPropertyBool(callbacks, &device, objectIdentifier, Property::kOutOfService,
                                                   &outOfService) &&
           outOfService;
}

std::uint8_t BACnetTimerObjects::CountTimerDown(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                                BACnetStackTimer& timer, const BACnetDateTime& now,
                                                BACnetStackCallbackTable* callbacks, bool mayExpire) {
    const std::uint64_t clock = device.GetLoopClockMilliseconds();
    const std::uint64_t elapsed = clock > timer.GetCountedUntil() ? clock - timer.GetCountedUntil() : 0;
    if (!timer.IsRunning() || elapsed == 0) {
        timer.SetCountedUntil(clock);
        return BACnetTimerTransition::kNone;
    }
    if (!mayExpire && elapsed >= timer.GetPresentValue()) {
        // Its expiry is the loop's to handle, in the pass it is due.
        return BACnetTimerTransition::kNone;
    }
    timer.SetCountedUntil(clock);
    if (IsTimerOutOfService(device, objectIdentifier, callbacks)) {
        return BACnetTimerTransition::kNone;
    }
    return timer.CountDown(elapsed, now);
}

void BACnetTimerObjects::ArmTimer(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                  const BACnetStackTimer& timer) {
    if (timer.IsRunning()) {
        device.SetObjectStateDueAfter(objectIdentifier, timer.GetPresentValue());
    } else {
        device.ClearObjectStateDue(objectIdentifier);
    }
}

std::optional<bool> BACnetTimerObjects::ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const {
    BACnetStackTimer* timer = BACnetDBDevice::ObjectTypeOf(read.objectIdentifier) == BACnetObjectType::kTimer
                                  ? Get(device, BACnetDBDevice::InstanceOf(read.objectIdentifier))
                                  : nullptr;
    if (timer == nullptr) {
        return std::nullopt;
    }
    std::optional<BACnetDateTime> now;
    if (FollowsTimeLeft(read.property) && read.callbacks->CallbackGetSystemTime != nullptr) {
        now.emplace(static_cast<std::time_t>(read.callbacks->CallbackGetSystemTime()),
                    device.GetUtcOffset(read.callbacks));
        CountTimerDown(device, read.objectIdentifier, *timer, *now, read.callbacks, false);
    }
    const BACnetDateTime* expirationNow =
        read.property == Property::kExpirationTime && now.has_value() ? &*now : nullptr;
    if (timer->GetProperty(read.property, read.useArrayIndex, read.arrayIndex, read.error, read.value, expirationNow)) {
        return true;
    }
    return read.error->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

std::optional<bool> BACnetTimerObjects::WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const {
    if (BACnetDBDevice::ObjectTypeOf(write.objectIdentifier) != BACnetObjectType::kTimer) {
        return std::nullopt;
    }
    BACnetStackTimer* timer = Get(device, BACnetDBDevice::InstanceOf(write.objectIdentifier));
    if (timer == nullptr) {
        return std::nullopt;
    }
    if (write.callbacks->CallbackGetSystemTime == nullptr) {
        BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue", "get system time callback does not exist");
        write.error->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    const BACnetDateTime now(static_cast<std::time_t>(write.callbacks->CallbackGetSystemTime()),
                             device.GetUtcOffset(write.callbacks));
    // What the write finds is the timer as it is now.
    CountTimerDown(device, write.objectIdentifier, *timer, now, write.callbacks, false);
    std::uint8_t transition = BACnetTimerTransition::kNone;
    if (!timer->SetProperty(write.property, write.useArrayIndex, write.arrayIndex, write.value, now, write.error,
                            &transition)) {
        return write.error->IsSet() ? std::optional<bool>(false) : std::nullopt;
    }
    if (transition != BACnetTimerTransition::kNone) {
        timer->SetCountedUntil(device.GetLoopClockMilliseconds());
        HandleStateChange(device, BACnetDBDevice::InstanceOf(write.objectIdentifier), timer, transition,
                          write.callbacks);
        ArmTimer(device, write.objectIdentifier, *timer);
    }
    return true;
}

void BACnetTimerObjects::HandleStateChange(BACnetDBDevice& device, std::uint32_t instance, BACnetStackTimer* timer,
                                           std::uint8_t transition, BACnetStackCallbackTable* callbacks) {
    if (timer == nullptr || transition == BACnetTimerTransition::kNone) {
        return;
    }
    const BACnetTimerStateChangeValue* entry = timer->GetStateChangeValue(transition);
    if (entry != nullptr && entry->GetChoice() == BACnetTimerStateChangeValue::kPrimitive &&
        entry->GetValue() != nullptr && callbacks != nullptr && !timer->IsWritingTargets()) {
        // A target may be a property of this timer; the transition its write
        // makes is reported, but its entry is not written in the middle of
        // these writes.
        timer->SetWritingTargets(true);
        device.WriteValueToPropertyReferences(timer->GetTargets(), entry->GetValue(), timer->GetPriorityForWriting(),
                                              callbacks);
        timer->SetWritingTargets(false);
    }
    if (device.GetStackInterface() != nullptr) {
        device.GetStackInterface()->UpdateValue(
            device.GetDeviceInstance(), BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kTimer, instance),
            Property::kTimerState);
    }
}

void BACnetTimerObjects::Step(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
                              const BACnetDeviceLoopPass& pass) const {
    if (BACnetDBDevice::ObjectTypeOf(objectIdentifier) != BACnetObjectType::kTimer) {
        return;
    }
    auto* timer = dynamic_cast<BACnetStackTimer*>(state);
    if (timer == nullptr) {
        return;
    }
    if (timer->IsRunning() && IsTimerOutOfService(device, objectIdentifier, pass.callbacks)) {
        timer->SetCountedUntil(device.GetLoopClockMilliseconds());
        device.SetObjectStateDueAfter(objectIdentifier, kOutOfServiceLookMilliseconds);
        return;
    }
    const BACnetDateTime now(static_cast<std::time_t>(pass.currentTime), device.GetUtcOffset(pass.callbacks));
    const std::uint8_t transition = CountTimerDown(device, objectIdentifier, *timer, now, nullptr, true);
    HandleStateChange(device, BACnetDBDevice::InstanceOf(objectIdentifier), timer, transition, pass.callbacks);
    ArmTimer(device, objectIdentifier, *timer);
}

}  // namespace ZyrBACnetStack
