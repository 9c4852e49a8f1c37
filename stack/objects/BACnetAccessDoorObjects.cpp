// The Access Door objects. Each has its state from the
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

#include "stack/objects/BACnetAccessDoorObjects.h"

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
#include "stack/objects/CommandedObjectState.h"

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

// The cast gives null both for a door that has no state and for a state of another type, so
// callers have one pointer to test. ReadProperty and WriteProperty answer nothing on null and
// leave the property to the common path.
BACnetStackAccessDoor* BACnetAccessDoorObjects::Get(const BACnetDBDevice& device, std::uint32_t instance) {
    return dynamic_cast<BACnetStackAccessDoor*>(
        device.GetObjectState(BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kAccessDoor, instance)));
}

// Each setting starts from the default in Configuration and is replaced only when the host gives a
// value, so a host that answers just some of the properties still gets a complete door.
void BACnetAccessDoorObjects::CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const {
    const HostConfiguration host(
        device.GetStackInterface() != nullptr ? device.GetStackInterface()->GetCallbacks() : nullptr,
        device.GetDeviceInstance(), objectIdentifier);
    BACnetStackAccessDoor::Configuration configuration;
    // The range is checked on the full 32-bit value before it is narrowed. A host value of 256
    // would otherwise become 0 in eight bits and pass for a valid door value; here it is ignored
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
    // The list is read one element at a time, each through an indexed read of the same property.
    configuration.maskedAlarmValues = host.Array<std::uint32_t>(Property::kMaskedAlarmValues, [&](std::uint32_t index) {
        return host.Enumerated(Property::kMaskedAlarmValues, true, index);
    });
    auto* door = new (std::nothrow) BACnetStackAccessDoor(std::move(configuration));
    // A failed allocation and a refused state end the same way: the error is logged, the door
    // stays without a state and the pointer is not used again.
    if (door == nullptr || !device.SetObjectStateAndTakeControl(objectIdentifier, door)) {
        BACNET_LOG_ERROR("no state for access door %u", BACnetDBDevice::InstanceOf(objectIdentifier));
        return;
    }
    // Time counts from the creation of the state. Without this mark the first LookAt would measure
    // its elapsed time from whatever the new state holds, not from now.
    door->SetAdvancedUntil(device.GetLoopClockMilliseconds());
}

// The result has three meanings: true when the value was appended, false when an error was
// recorded, and no value when the common path must answer.
std::optional<bool> BACnetAccessDoorObjects::ReadProperty(BACnetDBDevice& device,
                                                          const BACnetPropertyRead& read) const {
    const BACnetStackAccessDoor* door = Get(device, BACnetDBDevice::InstanceOf(read.objectIdentifier));
    if (door == nullptr) {
        return std::nullopt;
    }
    if (door->GetProperty(read.property, read.useArrayIndex, read.arrayIndex, read.error, read.value)) {
        return true;
    }
    // GetProperty returns false both for a property it does not hold and for a read it refuses,
    // such as one with a bad index; only the error container tells the two apart.
    if (read.error->IsSet()) {
        return false;
    }
    // Secured_Status is worked out anew at each read from the host's values and the door's state,
    // so no change has to be tracked for it.
    if (read.property == Property::kSecuredStatus) {
        return BuildSecuredStatus(device, read.objectIdentifier, *door, read.callbacks, read.error, read.value);
    }
    return std::nullopt;
}

// The door is secured only when five conditions hold together: a normal Event_State, no masked
// alarm values, a closed door, an effective value of lock and an acceptable lock. A host value
// that is needed but missing gives unknown before any of them is weighed. The return value tells
// whether the answer could be appended, not whether the door is secured.
bool BACnetAccessDoorObjects::BuildSecuredStatus(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                                 const BACnetStackAccessDoor& door, BACnetStackCallbackTable* callbacks,
                                                 BACnetStackErrorContainer* errorContainer,
                                                 BACnetAbstractSyntaxType* value) {
    const auto answer = [&](std::uint32_t status) {
        return BACnetPropertyAnswer::Append(*value, new (std::nothrow) BACnetDoorSecuredStatus(status), errorContainer,
                                            BACNET_LOG_SITE);
    };
    const HostConfiguration host(callbacks, device.GetDeviceInstance(), objectIdentifier);
    const std::optional<std::uint32_t> doorStatus = host.Enumerated(Property::kDoorStatus);
    if (!doorStatus.has_value()) {
        return answer(BACnetDoorSecuredStatus::kUnknown);
    }
    // Lock_Status counts only when the property is enabled for this object. The starting value of
    // true lets a door without that property still be secured.
    bool lockAcceptable = true;
    if (device.IsPropertyEnabled(objectIdentifier, Property::kLockStatus)) {
        const std::optional<std::uint32_t> lockStatus = host.Enumerated(Property::kLockStatus);
        // An enabled Lock_Status that the host does not give makes the result unknown rather than
        // unsecured, just as a missing Door_Status does.
        if (!lockStatus.has_value()) {
            return answer(BACnetDoorSecuredStatus::kUnknown);
        }
        lockAcceptable = *lockStatus == BACnetLockStatus::kLocked || *lockStatus == BACnetLockStatus::kUnused;
    }
    // Event_State comes through the general property access with an error container of its own, so
    // a failed read does not turn the read of Secured_Status into an error. It only makes normal
    // false, and the door then counts as unsecured. The datatype test must stay ahead of the
    // static_cast, which relies on it.
    BACnetStackErrorContainer eventStateError;
    BACnetAbstractSyntaxType eventState;
    const bool normal = device.PropertyAccess().GetProperty(
                            &device, BACnetObjectType::kAccessDoor, BACnetDBDevice::InstanceOf(objectIdentifier),
                            Property::kEventState, false, 0, callbacks, &eventStateError, &eventState, nullptr) &&
                        eventState.GetDatatypeAtOffset(0) == BACnetStackDatatype::kEnumerated &&
                        static_cast<const BACnetPrimitiveENUM*>(eventState.GetObjectAtOffset(0))->GetValue() ==
                            BACnetEventState::kNormal;
    // A status of unused counts as closed, as an unused lock counts as locked above, so a door
    // without that sensor is not held unsecured by it.
    const bool closed = *doorStatus == BACnetDoorStatus::kClosed || *doorStatus == BACnetDoorStatus::kUnused;
    // For example, a closed and locked door in the normal state with no masked alarms is still
    // unsecured while its effective value is unlock.
    const bool secured = normal && door.GetMaskedAlarmValues().empty() && closed &&
                         door.GetEffectiveValue() == BACnetDoorValue::kLock && lockAcceptable;
    return answer(secured ? BACnetDoorSecuredStatus::kSecured : BACnetDoorSecuredStatus::kUnsecured);
}

// Both writable properties follow one order: check type and range, bring the door up to now with
// LookAt, change the state, then set when the loop looks next. Refusals for type or range come
// before LookAt and so leave the door's timers untouched.
std::optional<bool> BACnetAccessDoorObjects::WriteProperty(BACnetDBDevice& device,
                                                           const BACnetPropertyWrite& write) const {
    BACnetStackAccessDoor* door = Get(device, BACnetDBDevice::InstanceOf(write.objectIdentifier));
    if (door == nullptr || (write.property != Property::kPresentValue && write.property != Property::kDoorAlarmState)) {
        return std::nullopt;
    }
    // The datatype is kept apart from the decoded value because a null pointer alone does not tell
    // a written Null from a value of the wrong type. The scratch object stays in scope for as long
    // as the decoded pointer is used.
    const std::uint8_t first = write.value->GetDatatypeAtOffset(0);
    BACnetAbstractSyntaxType scratch;
    const auto* enumerated = static_cast<const BACnetPrimitiveENUM*>(
        write.value->GetOrDecodePrimitiveByDatatype(BACnetStackDatatype::kEnumerated, &scratch));
    if (write.property == Property::kDoorAlarmState) {
        if (enumerated == nullptr) {
            BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue",
                                "access door doorAlarmState write is not an Enumerated value");
            return BACnetPropertyAnswer::Refuse(write.error, BACnetErrorCode::kInvalidDataType);
        }
        // This check must come before the cast to eight bits below, where 256 would turn into 0
        // and be taken as a valid state.
        if (enumerated->GetValue() > BACnetDoorAlarmState::kEgressOpen) {
            return BACnetPropertyAnswer::Refuse(write.error, BACnetErrorCode::kValueOutOfRange);
        }
        // The door is caught up to now before the state is replaced.
        LookAt(device, write.objectIdentifier, *door, write.callbacks);
        // The state can refuse a value that passed the range check. The catch-up done by LookAt,
        // with any changes it reported, stands even then.
        if (!door->SetDoorAlarmState(static_cast<std::uint8_t>(enumerated->GetValue()))) {
            return BACnetPropertyAnswer::Refuse(write.error, BACnetErrorCode::kValueOutOfRange);
        }
        device.ReportValueChange(write.objectIdentifier, Property::kDoorAlarmState);
        // The new alarm state can start or end the need for the one-second look, so the due time
        // is set again at once.
        Arm(device, write.objectIdentifier, *door);
        return true;
    }
    // A Null gives up the command at the write's priority instead of placing a value there.
    const bool isNull = first == BACnetStackDatatype::kNull;
    if (!isNull && enumerated == nullptr) {
        BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue",
                            "access door presentValue write is not an Enumerated or Null value");
        return BACnetPropertyAnswer::Refuse(write.error, BACnetErrorCode::kInvalidDataType);
    }
    // The 0 for a Null only carries it past the range check; WritePresentValue learns of the Null
    // through its own argument.
    const std::uint32_t written = isNull ? 0 : enumerated->GetValue();
    // Shared by the range check and by a refusal from the state, so both log and answer alike.
    const auto outOfRange = [&]() {
        BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue", "access door presentValue=[%u] is out of range", written);
        return BACnetPropertyAnswer::Refuse(write.error, BACnetErrorCode::kValueOutOfRange);
    };
    if (written > BACnetDoorValue::kExtendedPulseUnlock) {
        return outOfRange();
    }
    const std::uint64_t commandTime = device.GetCommandTime(write.callbacks, write.writeSource);
    // The time passed so far belongs to the old command and must be spent before the new one is
    // placed. With a last look at 10000 and a write at 10400, the old timers run 400 ms here; a
    // pass at 10500 then takes only 100 ms from a new pulse.
    LookAt(device, write.objectIdentifier, *door, write.callbacks);
    // This is taken after LookAt, which reports its own alarm changes, so only a change made by
    // the command itself is reported below.
    const std::uint8_t alarmBefore = door->GetDoorAlarmState();
    if (!door->WritePresentValue(isNull, static_cast<std::uint8_t>(written), write.priority, write.writeSource,
                                 commandTime)) {
        return outOfRange();
    }
    if (door->GetDoorAlarmState() != alarmBefore) {
        device.ReportValueChange(write.objectIdentifier, Property::kDoorAlarmState);
    }
    // The loop follows the new command: a pulse, an unlock delay or
    // open-too-long timing it started.
    device.SetObjectStateDueNow(write.objectIdentifier);
    return true;
}

// Callers must run this before they change the door and call Arm or make the door due afterwards,
// because advancing the timers changes when the next one ends.
void BACnetAccessDoorObjects::LookAt(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                     BACnetStackAccessDoor& door, BACnetStackCallbackTable* callbacks) {
    const std::uint64_t clock = device.GetLoopClockMilliseconds();
    // A clock behind the mark gives 0. Plain unsigned subtraction of 5200 from 5000 would wrap to
    // a huge number and end every running timer at once.
    const std::uint64_t elapsed = clock > door.GetAdvancedUntil() ? clock - door.GetAdvancedUntil() : 0;
    door.SetAdvancedUntil(clock);
    const std::optional<std::uint32_t> doorStatus =
        HostConfiguration(callbacks, device.GetDeviceInstance(), objectIdentifier).Enumerated(Property::kDoorStatus);
    // Present_Value is reported when either the commanded or the effective value moves, and just
    // once when both do.
    const std::uint8_t commandedBefore = door.GetCommandedValue();
    const std::uint8_t effectiveBefore = door.GetEffectiveValue();
    // The flag goes along with the status because the 0 used for a missing one is also a possible
    // enumeration value.
    const bool alarmChanged = door.AdvanceTime(elapsed, doorStatus.has_value(), doorStatus.value_or(0));
    if (door.GetCommandedValue() != commandedBefore || door.GetEffectiveValue() != effectiveBefore) {
        device.ReportValueChange(objectIdentifier, Property::kPresentValue);
    }
    if (alarmChanged) {
        device.ReportValueChange(objectIdentifier, Property::kDoorAlarmState);
    }
}

// The due time is the earlier of the next timer end and the one-second look. A timer ending in 300
// ms gives 300; one ending in 5000 ms gives 1000 while the status matters and 5000 otherwise; no
// timer at all gives 1000 or nothing.
void BACnetAccessDoorObjects::Arm(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                  const BACnetStackAccessDoor& door) {
    std::optional<std::uint64_t> due;
    if (door.IsTimerRunning()) {
        due = door.GetNextTimerEnd();
    }
    if (door.IsOpenTooLongRunning() || door.GetDoorAlarmState() == BACnetDoorAlarmState::kDoorOpenTooLong) {
        due = std::min(due.value_or(kDoorStatusLookMilliseconds), kDoorStatusLookMilliseconds);
    }
    if (due.has_value()) {
        device.SetObjectStateDueAfter(objectIdentifier, *due);
    } else {
        // This removes a due time left from an earlier look, so an idle door costs the loop
        // nothing until a write arms it again.
        device.ClearObjectStateDue(objectIdentifier);
    }
}

void BACnetAccessDoorObjects::Step(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                   BACnetStackObjectState* state, const BACnetDeviceLoopPass& pass) const {
    auto* door = dynamic_cast<BACnetStackAccessDoor*>(state);
    if (door == nullptr) {
        return;
    }
    // LookAt comes first, since Arm must see the timers and alarm state as they are after the
    // elapsed time was taken off.
    LookAt(device, objectIdentifier, *door, pass.callbacks);
    Arm(device, objectIdentifier, *door);
}

// Asking for the priority does not run the door's timers; the answer reflects the state as of its
// last look or write.
std::optional<std::uint8_t> BACnetAccessDoorObjects::HeldCurrentCommandPriority(const BACnetDBDevice& device,
                                                                                std::uint32_t objectIdentifier) const {
    return CurrentCommandPriorityOf(Get(device, BACnetDBDevice::InstanceOf(objectIdentifier)));
}

}  // namespace ZyrBACnetStack
