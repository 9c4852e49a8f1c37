// BACnetDBDevice: the Access Door objects. Each has its state from the
// moment it is added, configured with what the host's get callbacks give;
// the device answers the properties the state holds, computes
// Secured_Status, commands the door through its priority array and runs its
// timers in the loop.
//
// A door is due in the loop when a command changes it and when one of its
// timers ends. Its Door_Status is read from the host whenever the device
// looks at it (a pass in which it is due, a write of Present_Value or
// Door_Alarm_State): while open-too-long timing runs, and while
// Door_Alarm_State is DOOR_OPEN_TOO_LONG, it is looked at every second, so
// that a door that closes in time, or closes after the alarm, is noticed.

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBPropertyAccess.h"
#include "stack/db/BACnetDeviceStackInterface.h"
#include "stack/db/BACnetPropertyAnswer.h"
#include "stack/db/HostConfiguration.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetAccessControlEnumerations.h"
#include "stack/enums/BACnetDoorShedStructureEnumerations.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackAccessDoor.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <utility>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;

// How often a door whose Door_Status matters is looked at.
constexpr std::uint64_t kDoorStatusLookMilliseconds = 1000;

}  // namespace

// Null comes back both when the instance has no state and when its state is of another class, so
// callers test one pointer for both cases.
BACnetStackAccessDoor* BACnetDBDevice::GetAccessDoor(std::uint32_t instance) const {
    return dynamic_cast<BACnetStackAccessDoor*>(
        GetObjectState(MakeObjectIdentifier(BACnetObjectType::kAccessDoor, instance)));
}

// Host answers replace the defaults that Configuration starts with. A property the host does not
// give keeps its default, because value_or falls back to the field being assigned.
void BACnetDBDevice::CreateAccessDoorState(std::uint32_t objectIdentifier) {
    const HostConfiguration host(stackInterface_ != nullptr ? stackInterface_->GetCallbacks() : nullptr,
                                 deviceInstance_, objectIdentifier);
    BACnetStackAccessDoor::Configuration configuration;
    // The range is tested on the full 32-bit value, before it is narrowed to eight bits. Narrowed
    // first, 256 would become 0 and pass as a valid door value. A value out of range is dropped
    // and the default stays.
    if (const std::optional<std::uint32_t> relinquish = host.Enumerated(Property::kRelinquishDefault);
        relinquish.has_value() && *relinquish <= BACnetDoorValue::kExtendedPulseUnlock) {
        configuration.relinquishDefault = static_cast<std::uint8_t>(*relinquish);
    }
    configuration.doorPulseTime = host.Unsigned(Property::kDoorPulseTime).value_or(configuration.doorPulseTime);
    configuration.doorExtendedPulseTime =
        host.Unsigned(Property::kDoorExtendedPulseTime).value_or(configuration.doorExtendedPulseTime);
    configuration.doorUnlockDelayTime =
        host.Unsigned(Property::kDoorUnlockDelayTime).value_or(configuration.doorUnlockDelayTime);
    configuration.doorOpenTooLongTime =
        host.Unsigned(Property::kDoorOpenTooLongTime).value_or(configuration.doorOpenTooLongTime);
    // The elements are read one at a time by array index through the lambda. The list matters
    // later: as long as it holds a value, Secured_Status cannot be secured.
    configuration.maskedAlarmValues = host.Array<std::uint32_t>(Property::kMaskedAlarmValues, [&](std::uint32_t index) {
        return host.Enumerated(Property::kMaskedAlarmValues, true, index);
    });
    // The nothrow form gives null when memory runs out, and the short circuit then keeps a null
    // door from being set as the object's state.
    auto* door = new (std::nothrow) BACnetStackAccessDoor(std::move(configuration));
    if (door == nullptr || !SetObjectStateAndTakeControl(objectIdentifier, door)) {
        BACNET_LOG_ERROR("no state for access door %u", InstanceOf(objectIdentifier));
        return;
    }
    // Elapsed time is counted from this mark, so the first look charges the door's timers with the
    // time since its creation and not with the whole loop clock.
    door->SetAdvancedUntil(GetLoopClockMilliseconds());
}

// The result has three meanings: true when a value was appended, false when errorContainer holds
// the refusal, and nullopt when the door does not answer this property and the caller has to go
// on. The state is asked first, and what it does not hold is computed.
std::optional<bool> BACnetDBDevice::GetAccessDoorValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                                       bool useArrayIndex, std::uint32_t arrayIndex,
                                                       BACnetStackCallbackTable* callbacks,
                                                       BACnetStackErrorContainer* errorContainer,
                                                       BACnetAbstractSyntaxType* value) {
    const BACnetStackAccessDoor* door = GetAccessDoor(InstanceOf(objectIdentifier));
    if (door == nullptr) {
        return std::nullopt;
    }
    if (door->GetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value)) {
        return true;
    }
    // The state also returns false for a property it does not hold. The error container tells the
    // two apart, and a refusal must end here so that its error reaches the requester.
    if (errorContainer->IsSet()) {
        return false;
    }
    if (propertyIdentifier == Property::kSecuredStatus) {
        return BuildAccessDoorSecuredStatus(objectIdentifier, *door, callbacks, errorContainer, value);
    }
    return std::nullopt;
}

// Computed afresh at each read, since it mixes host values with the door's own state. A
// Door_Status or Lock_Status that cannot be read gives unknown before the other conditions count;
// after that the answer is secured or unsecured.
bool BACnetDBDevice::BuildAccessDoorSecuredStatus(std::uint32_t objectIdentifier, const BACnetStackAccessDoor& door,
                                                  BACnetStackCallbackTable* callbacks,
                                                  BACnetStackErrorContainer* errorContainer,
                                                  BACnetAbstractSyntaxType* value) {
    const auto answer = [&](std::uint32_t status) {
        return BACnetPropertyAnswer::Append(*value, new (std::nothrow) BACnetDoorSecuredStatus(status), errorContainer,
                                            BACNET_LOG_SITE);
    };
    const HostConfiguration host(callbacks, deviceInstance_, objectIdentifier);
    const std::optional<std::uint32_t> doorStatus = host.Enumerated(Property::kDoorStatus);
    if (!doorStatus.has_value()) {
        return answer(BACnetDoorSecuredStatus::kUnknown);
    }
    // Without an enabled Lock_Status the lock has no say, so this starts as true. With it enabled,
    // a failed read gives unknown rather than unsecured.
    bool lockAcceptable = true;
    if (IsPropertyEnabled(objectIdentifier, Property::kLockStatus)) {
        const std::optional<std::uint32_t> lockStatus = host.Enumerated(Property::kLockStatus);
        if (!lockStatus.has_value()) {
            return answer(BACnetDoorSecuredStatus::kUnknown);
        }
        // An unused lock counts like a locked one, so a door without a monitored lock can still be
        // secured.
        lockAcceptable = *lockStatus == BACnetLockStatus::kLocked || *lockStatus == BACnetLockStatus::kUnused;
    }
    // Event_State is read into its own error container and value, so a failed read neither marks
    // the caller's request as failed nor adds to its answer. Such a failure makes normal false,
    // which leads to unsecured and not to unknown.
    BACnetStackErrorContainer eventStateError;
    BACnetAbstractSyntaxType eventState;
    // The order of these tests matters: the datatype is checked before the static_cast, which
    // would otherwise treat some other object as an enumeration.
    const bool normal = PropertyAccess().GetProperty(this, BACnetObjectType::kAccessDoor, InstanceOf(objectIdentifier),
                                                     Property::kEventState, false, 0, callbacks, &eventStateError,
                                                     &eventState, nullptr) &&
                        eventState.GetDatatypeAtOffset(0) == BACnetStackDatatype::kEnumerated &&
                        static_cast<const BACnetPrimitiveENUM*>(eventState.GetObjectAtOffset(0))->GetValue() ==
                            BACnetEventState::kNormal;
    const bool closed = *doorStatus == BACnetDoorStatus::kClosed || *doorStatus == BACnetDoorStatus::kUnused;
    // All five conditions must hold together. A door that is closed, commanded to lock, locked and
    // in the normal event state is still unsecured if one alarm value is masked.
    const bool secured = normal && door.GetMaskedAlarmValues().empty() && closed &&
                         door.GetEffectiveValue() == BACnetDoorValue::kLock && lockAcceptable;
    return answer(secured ? BACnetDoorSecuredStatus::kSecured : BACnetDoorSecuredStatus::kUnsecured);
}

// Takes writes of Present_Value and Door_Alarm_State and gives nullopt for other properties. Type
// and range are checked before the door is looked at, so a write refused by those checks changes
// no timer and reports nothing.
std::optional<bool> BACnetDBDevice::SetAccessDoorValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                                       std::uint8_t priority, const BACnetAbstractSyntaxType* value,
                                                       BACnetStackCallbackTable* callbacks,
                                                       BACnetStackErrorContainer* errorContainer,
                                                       const BACnetValueSource* writeSource) {
    BACnetStackAccessDoor* door = GetAccessDoor(InstanceOf(objectIdentifier));
    if (door == nullptr ||
        (propertyIdentifier != Property::kPresentValue && propertyIdentifier != Property::kDoorAlarmState)) {
        return std::nullopt;
    }
    const std::uint8_t first = value->GetDatatypeAtOffset(0);
    // scratch is handed to the decoding call, so it has to stay in scope for as long as enumerated
    // is used.
    BACnetAbstractSyntaxType scratch;
    const auto* enumerated = static_cast<const BACnetPrimitiveENUM*>(
        value->GetOrDecodePrimitiveByDatatype(BACnetStackDatatype::kEnumerated, &scratch));
    if (propertyIdentifier == Property::kDoorAlarmState) {
        if (enumerated == nullptr) {
            BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue",
                                "access door doorAlarmState write is not an Enumerated value");
            return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
        }
        // This test comes before the cast to eight bits below, which would turn 256 into 0. Values
        // above the last standard state are refused as well.
        if (enumerated->GetValue() > BACnetDoorAlarmState::kEgressOpen) {
            return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kValueOutOfRange);
        }
        // The door is caught up to now before the state is replaced.
        LookAtAccessDoor(objectIdentifier, *door, callbacks);
        // The door has a second say: a state within the range above can still be refused by the
        // door itself, with the same error.
        if (!door->SetDoorAlarmState(static_cast<std::uint8_t>(enumerated->GetValue()))) {
            return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kValueOutOfRange);
        }
        // Reported after each accepted write, without comparing the new state with the old one.
        ReportValueChange(objectIdentifier, Property::kDoorAlarmState);
        // The written state can start or end the one-second looks: DOOR_OPEN_TOO_LONG calls for
        // them, while another state may leave the door with nothing to wait for.
        ArmAccessDoor(objectIdentifier, *door);
        return true;
    }
    // Null relinquishes the command at the given priority. It has no enumerated value, so a null
    // pointer in enumerated is an error only when the write is not Null.
    const bool isNull = first == BACnetStackDatatype::kNull;
    if (!isNull && enumerated == nullptr) {
        BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue",
                            "access door presentValue write is not an Enumerated or Null value");
        return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
    }
    // The 0 for a Null write is a filler that passes the range test; isNull goes to the door
    // beside it, so the two must stay together.
    const std::uint32_t written = isNull ? 0 : enumerated->GetValue();
    const auto outOfRange = [&]() {
        BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue", "access door presentValue=[%u] is out of range", written);
        return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kValueOutOfRange);
    };
    if (written > BACnetDoorValue::kExtendedPulseUnlock) {
        return outOfRange();
    }
    const std::uint64_t commandTime = GetCommandTime(callbacks, writeSource);
    // Time up to now belongs to the old command. If a pulse is written 800 ms after the last look,
    // skipping this would let the next look take those 800 ms off the new pulse.
    LookAtAccessDoor(objectIdentifier, *door, callbacks);
    // Sampled after the look, which reports its own alarm changes. Sampled earlier, a change made
    // by the look would be reported a second time below.
    const std::uint8_t alarmBefore = door->GetDoorAlarmState();
    if (!door->WritePresentValue(isNull, static_cast<std::uint8_t>(written), priority, writeSource, commandTime)) {
        return outOfRange();
    }
    if (door->GetDoorAlarmState() != alarmBefore) {
        ReportValueChange(objectIdentifier, Property::kDoorAlarmState);
    }
    // The loop follows the new command: a pulse, an unlock delay or
    // open-too-long timing it started.
    SetObjectStateDueNow(objectIdentifier);
    return true;
}

// Runs the door's timers up to the loop clock with the host's current Door_Status, and reports
// what changed. It does not set the next due time, so callers have to arm the door or make it due
// afterwards.
void BACnetDBDevice::LookAtAccessDoor(std::uint32_t objectIdentifier, BACnetStackAccessDoor& door,
                                      BACnetStackCallbackTable* callbacks) {
    const std::uint64_t clock = GetLoopClockMilliseconds();
    // The subtraction is unsigned, so a mark ahead of the clock has to be caught: clock 4000 and
    // mark 5000 give 0, not a number near 2^64.
    const std::uint64_t elapsed = clock > door.GetAdvancedUntil() ? clock - door.GetAdvancedUntil() : 0;
    // Moving the mark charges each stretch of time once. With mark 1000 and clock 2500 the door
    // advances 1500 ms, and a second look at 2500 advances it by 0.
    door.SetAdvancedUntil(clock);
    // A failed read is passed on as a separate flag, because the 0 put in its place is itself a
    // valid Door_Status, closed.
    const std::optional<std::uint32_t> doorStatus =
        HostConfiguration(callbacks, deviceInstance_, objectIdentifier).Enumerated(Property::kDoorStatus);
    // Both values are kept because a passing timer may change either one. A change of one or of
    // both gives a single report of Present_Value.
    const std::uint8_t commandedBefore = door.GetCommandedValue();
    const std::uint8_t effectiveBefore = door.GetEffectiveValue();
    const bool alarmChanged = door.AdvanceTime(elapsed, doorStatus.has_value(), doorStatus.value_or(0));
    if (door.GetCommandedValue() != commandedBefore || door.GetEffectiveValue() != effectiveBefore) {
        ReportValueChange(objectIdentifier, Property::kPresentValue);
    }
    if (alarmChanged) {
        ReportValueChange(objectIdentifier, Property::kDoorAlarmState);
    }
}

// Picks the nearer of the next timer end and the one-second look. It reads the timers as they
// stand, so it must follow whatever changes them.
void BACnetDBDevice::ArmAccessDoor(std::uint32_t objectIdentifier, const BACnetStackAccessDoor& door) {
    std::optional<std::uint64_t> due;
    if (door.IsTimerRunning()) {
        due = door.GetNextTimerEnd();
    }
    if (door.IsOpenTooLongRunning() || door.GetDoorAlarmState() == BACnetDoorAlarmState::kDoorOpenTooLong) {
        // With no timer, value_or supplies the look interval and the result is 1000. A timer
        // ending in 400 ms gives 400, and one ending in 5000 ms is cut to 1000.
        due = std::min(due.value_or(kDoorStatusLookMilliseconds), kDoorStatusLookMilliseconds);
    }
    if (due.has_value()) {
        SetObjectStateDueAfter(objectIdentifier, *due);
    } else {
        // With nothing to wait for, the door leaves the loop until a command makes it due or an
        // alarm write arms it again.
        ClearObjectStateDue(objectIdentifier);
    }
}

// Access points report through this too. The enabled test lives here, so callers can name optional
// properties without checking them first.
void BACnetDBDevice::ReportValueChange(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier) {
    if (stackInterface_ != nullptr && IsPropertyEnabled(objectIdentifier, propertyIdentifier)) {
        stackInterface_->UpdateValue(deviceInstance_, objectIdentifier, propertyIdentifier);
    }
}

// A state that is not a door is left alone and not armed. Otherwise the look comes first, since it
// can end timers or start new ones and the due time has to come from the result.
void BACnetDBDevice::StepAccessDoor(std::uint32_t objectIdentifier, BACnetStackObjectState* state,
                                    const LoopPass& pass) {
    auto* door = dynamic_cast<BACnetStackAccessDoor*>(state);
    if (door == nullptr) {
        return;
    }
    LookAtAccessDoor(objectIdentifier, *door, pass.callbacks);
    ArmAccessDoor(objectIdentifier, *door);
}

}  // namespace ZyrBACnetStack
