// BACnetDBDevice: the Timer objects. Each has its state from the moment it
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

BACnetStackTimer* BACnetDBDevice::GetTimer(std::uint32_t instance) const {
    return dynamic_cast<BACnetStackTimer*>(GetObjectState(MakeObjectIdentifier(BACnetObjectType::kTimer, instance)));
}

void BACnetDBDevice::CreateTimerState(std::uint32_t objectIdentifier) {
    auto* timer = new (std::nothrow) BACnetStackTimer();
    if (timer == nullptr || !SetObjectStateAndTakeControl(objectIdentifier, timer)) {
        BACNET_LOG_ERROR("no state for timer %u", InstanceOf(objectIdentifier));
    }
}

bool BACnetDBDevice::IsTimerOutOfService(std::uint32_t objectIdentifier, BACnetStackCallbackTable* callbacks) {
    bool outOfService = false;
    return callbacks != nullptr && IsPropertyEnabled(objectIdentifier, Property::kOutOfService) &&
           PropertyAccess().GetPropertyBool(callbacks, this, objectIdentifier, Property::kOutOfService,
                                            &outOfService) &&
           outOfService;
}

std::uint8_t BACnetDBDevice::CountTimerDown(std::uint32_t objectIdentifier, BACnetStackTimer& timer,
                                            const BACnetDateTime& now, BACnetStackCallbackTable* callbacks,
                                            bool mayExpire) {
    const std::uint64_t clock = GetLoopClockMilliseconds();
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
    if (IsTimerOutOfService(objectIdentifier, callbacks)) {
        return BACnetTimerTransition::kNone;
    }
    return timer.CountDown(elapsed, now);
}

void BACnetDBDevice::ArmTimer(std::uint32_t objectIdentifier, const BACnetStackTimer& timer) {
    if (timer.IsRunning()) {
        SetObjectStateDueAfter(objectIdentifier, timer.GetPresentValue());
    } else {
        ClearObjectStateDue(objectIdentifier);
    }
}

std::optional<bool> BACnetDBDevice::GetTimerValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                                  bool useArrayIndex, std::uint32_t arrayIndex,
                                                  BACnetStackCallbackTable* callbacks,
                                                  BACnetStackErrorContainer* errorContainer,
                                                  BACnetAbstractSyntaxType* value) {
    BACnetStackTimer* timer =
        ObjectTypeOf(objectIdentifier) == BACnetObjectType::kTimer ? GetTimer(InstanceOf(objectIdentifier)) : nullptr;
    if (timer == nullptr) {
        return std::nullopt;
    }
    std::optional<BACnetDateTime> now;
    if (FollowsTimeLeft(propertyIdentifier) && callbacks->CallbackGetSystemTime != nullptr) {
        now.emplace(static_cast<std::time_t>(callbacks->CallbackGetSystemTime()), GetUtcOffset(callbacks));
        CountTimerDown(objectIdentifier, *timer, *now, callbacks, false);
    }
    const BACnetDateTime* expirationNow =
        propertyIdentifier == Property::kExpirationTime && now.has_value() ? &*now : nullptr;
    if (timer->GetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value, expirationNow)) {
        return true;
    }
    return errorContainer->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

std::optional<bool> BACnetDBDevice::SetTimerValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                                  bool useArrayIndex, std::uint32_t arrayIndex,
                                                  const BACnetAbstractSyntaxType* value,
                                                  BACnetStackCallbackTable* callbacks,
                                                  BACnetStackErrorContainer* errorContainer) {
    if (ObjectTypeOf(objectIdentifier) != BACnetObjectType::kTimer) {
        return std::nullopt;
    }
    BACnetStackTimer* timer = GetTimer(InstanceOf(objectIdentifier));
    if (timer == nullptr) {
        return std::nullopt;
    }
    if (callbacks->CallbackGetSystemTime == nullptr) {
        BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue", "get system time callback does not exist");
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    const BACnetDateTime now(static_cast<std::time_t>(callbacks->CallbackGetSystemTime()), GetUtcOffset(callbacks));
    // What the write finds is the timer as it is now.
    CountTimerDown(objectIdentifier, *timer, now, callbacks, false);
    std::uint8_t transition = BACnetTimerTransition::kNone;
    if (!timer->SetProperty(propertyIdentifier, useArrayIndex, arrayIndex, value, now, errorContainer, &transition)) {
        return errorContainer->IsSet() ? std::optional<bool>(false) : std::nullopt;
    }
    if (transition != BACnetTimerTransition::kNone) {
        timer->SetCountedUntil(GetLoopClockMilliseconds());
        HandleTimerStateChange(InstanceOf(objectIdentifier), timer, transition, callbacks);
        ArmTimer(objectIdentifier, *timer);
    }
    return true;
}

void BACnetDBDevice::HandleTimerStateChange(std::uint32_t instance, BACnetStackTimer* timer, std::uint8_t transition,
                                            BACnetStackCallbackTable* callbacks) {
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
        WriteValueToPropertyReferences(timer->GetTargets(), entry->GetValue(), timer->GetPriorityForWriting(),
                                       callbacks);
        timer->SetWritingTargets(false);
    }
    if (stackInterface_ != nullptr) {
        stackInterface_->UpdateValue(deviceInstance_, MakeObjectIdentifier(BACnetObjectType::kTimer, instance),
                                     Property::kTimerState);
    }
}

void BACnetDBDevice::StepTimer(std::uint32_t objectIdentifier, BACnetStackObjectState* state, const LoopPass& pass) {
    auto* timer = dynamic_cast<BACnetStackTimer*>(state);
    if (timer == nullptr) {
        return;
    }
    if (timer->IsRunning() && IsTimerOutOfService(objectIdentifier, pass.callbacks)) {
        timer->SetCountedUntil(GetLoopClockMilliseconds());
        SetObjectStateDueAfter(objectIdentifier, kOutOfServiceLookMilliseconds);
        return;
    }
    const BACnetDateTime now(static_cast<std::time_t>(pass.currentTime), GetUtcOffset(pass.callbacks));
    const std::uint8_t transition = CountTimerDown(objectIdentifier, *timer, now, nullptr, true);
    HandleTimerStateChange(InstanceOf(objectIdentifier), timer, transition, pass.callbacks);
    ArmTimer(objectIdentifier, *timer);
}

}  // namespace ZyrBACnetStack
