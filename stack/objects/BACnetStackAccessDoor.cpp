/*
 * Runs the commanded state of an access door. Writes land in a slot of the priority array, then
 * ProcessPresentValueChange compares the resulting command with the last one and starts or stops
 * three countdowns: pulse, unlock delay and open too long. AdvanceTime takes the elapsed time off
 * them; the end of a pulse empties its slot, the end of the delay lets the command take effect,
 * and the end of the last raises an alarm unless it is masked. During an unlock delay
 * effectiveValue_ lags behind the commanded value. GetNextTimerEnd tells how long the nearest
 * countdown still has.
 */
#include "stack/objects/BACnetStackAccessDoor.h"

#include "stack/db/BACnetPropertyAnswer.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackArrayPropertyReader.h"

#include <algorithm>
#include <new>
#include <span>
#include <utility>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;

// The two values that end by themselves; any other value stays in its slot until it is overwritten
// or relinquished.
bool IsPulse(std::uint8_t value) {
    return value == BACnetDoorValue::kPulseUnlock || value == BACnetDoorValue::kExtendedPulseUnlock;
}

}  // namespace

BACnetStackAccessDoor::BACnetStackAccessDoor() : BACnetStackAccessDoor(Configuration{}) {}

// A default above the highest door value is replaced by lock. The effective and last commanded
// values start from this checked member, not from the argument, so relinquishDefault_ has to be
// declared before them. Since they start equal, a door without commands sees no transition in
// ProcessPresentValueChange.
BACnetStackAccessDoor::BACnetStackAccessDoor(Configuration configuration)
    : relinquishDefault_(configuration.relinquishDefault <= BACnetDoorValue::kExtendedPulseUnlock
                             ? configuration.relinquishDefault
                             : static_cast<std::uint8_t>(BACnetDoorValue::kLock)),
      effectiveValue_(relinquishDefault_),
      lastCommandedValue_(relinquishDefault_),
      doorPulseTime_(configuration.doorPulseTime),
      doorExtendedPulseTime_(configuration.doorExtendedPulseTime),
      doorUnlockDelayTime_(configuration.doorUnlockDelayTime),
      doorOpenTooLongTime_(configuration.doorOpenTooLongTime),
      maskedAlarmValues_(std::move(configuration.maskedAlarmValues)),
      doorMembers_(std::move(configuration.doorMembers)) {
}

bool BACnetStackAccessDoor::GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                        BACnetStackErrorContainer* errorContainer,
                                        BACnetAbstractSyntaxType* value) const {
    if (value == nullptr) {
        BACNET_LOG_ERROR("AbstractSyntaxType to store the value does not exist");
        return false;
    }
    const BACnetLogSite site = BACNET_LOG_SITE;
    const auto append = [&](BACnetObjectBase* object) {
        return BACnetPropertyAnswer::Append(*value, object, errorContainer, site);
    };
    const auto unsignedValue = [&](std::uint32_t number) {
        return append(new (std::nothrow) BACnetPrimitiveUINT(number));
    };
    switch (propertyIdentifier) {
        case Property::kDoorAlarmState:
            return append(new (std::nothrow) BACnetDoorAlarmState(doorAlarmState_));
        case Property::kRelinquishDefault:
            return append(new (std::nothrow) BACnetDoorValue(relinquishDefault_));
        case Property::kDoorExtendedPulseTime:
            return unsignedValue(doorExtendedPulseTime_);
        case Property::kDoorOpenTooLongTime:
            return unsignedValue(doorOpenTooLongTime_);
        case Property::kDoorPulseTime:
            return unsignedValue(doorPulseTime_);
        case Property::kDoorUnlockDelayTime:
            return unsignedValue(doorUnlockDelayTime_);
        case Property::kDoorMembers:
            return BACnetStackArrayPropertyReader::ReadCopies(
                useArrayIndex, arrayIndex, std::span<const BACnetDeviceObjectReference>(doorMembers_), errorContainer,
                value);
        case Property::kMaskedAlarmValues:
            return BACnetStackArrayPropertyReader::Read(
                useArrayIndex, arrayIndex, std::span<const std::uint32_t>(maskedAlarmValues_), errorContainer, value,
                [](std::uint32_t state) { return new (std::nothrow) BACnetDoorAlarmState(state); });
        case Property::kCommandTimeArray:
        case Property::kLastCommandTime:
        case Property::kValueSource:
        case Property::kValueSourceArray:
            // The priority in control is worked out from the array at each read and passed along
            // with the request.
            return commandTracking_.GetProperty(propertyIdentifier, useArrayIndex, arrayIndex,
                                                GetCurrentCommandPriority(priorityArray_), errorContainer, value);
        default:
            return false;
    }
}

// Accepts 1 to kPriorityCount. Refusing 0 matters because the slot index is the priority minus 1,
// which would wrap round for 0.
bool BACnetStackAccessDoor::IsPriority(std::uint8_t priority) const {
    if (priority >= 1 && priority <= BACnetPriorityArray::kPriorityCount) {
        return true;
    }
    BACNET_LOG_ERROR_IN("WritePresentValue", "access door priority=[%u] is out of range", unsigned{priority});
    return false;
}

// Stores or relinquishes a command at one priority, then lets the door react. `value` is ignored
// for a null, which is why the range test is skipped for it. Nothing changes when the priority or
// value is refused.
bool BACnetStackAccessDoor::WritePresentValue(bool isNull, std::uint8_t value, std::uint8_t priority,
                                              const BACnetValueSource* writerSource, std::uint64_t commandTime) {
    if (!IsPriority(priority)) {
        return false;
    }
    if (!isNull && value > BACnetDoorValue::kExtendedPulseUnlock) {
        BACNET_LOG_ERROR("access door presentValue=[%u] is not a recognized BACnetDoorValue value", unsigned{value});
        return false;
    }
    BACnetValueSource source;
    if (writerSource != nullptr) {
        source = *writerSource;
    } else {
        source.SetNone();
    }
    if (isNull) {
        if (!WriteArraySlotNull(priority)) {
            return false;
        }
        ProcessPresentValueChange();
        return true;
    }
    if (!WriteArraySlotValue(priority, value, source, commandTime)) {
        return false;
    }
    // A plain value may wait in its slot below a higher priority; a pulse may stay only if it is
    // in control. A pulse at 10 while 8 is in control fails this test and goes on to the removal
    // below.
    if (!IsPulse(value) || GetCurrentCommandPriority(priorityArray_) == priority) {
        ProcessPresentValueChange();
        return true;
    }
    // A pulse held back by a higher priority would never be timed: it is
    // taken out at once.
    if (WriteArraySlotNull(priority)) {
        return true;
    }
    // Reached when the slot could not be emptied: the pulse is still in the array, so the state is
    // brought up to date before the failure is reported.
    ProcessPresentValueChange();
    return false;
}

// Relies on the caller having checked the priority. Slots count from 0, so priority 8 goes to
// index 7. The source and time are recorded only after the array took the value, which keeps the
// tracking in step with the slots.
bool BACnetStackAccessDoor::WriteArraySlotValue(std::uint8_t priority, std::uint8_t value,
                                                const BACnetValueSource& source, std::uint64_t commandTime) {
    if (!priorityArray_.SetPriorityValueAndTakeControl(new (std::nothrow) BACnetDoorValue(value),
                                                       static_cast<std::uint8_t>(priority - 1))) {
        return false;
    }
    commandTracking_.RecordCommand(priority, source, commandTime);
    return true;
}

// Relinquishes a slot by storing a null object and then resets its command record. It checks the
// priority itself, as AdvanceTime also calls it, with the priority remembered for the pulse.
bool BACnetStackAccessDoor::WriteArraySlotNull(std::uint8_t priority) {
    if (!IsPriority(priority)) {
        return false;
    }
    if (!priorityArray_.SetPriorityValueAndTakeControl(new (std::nothrow) BACnetPrimitiveNULL(),
                                                       static_cast<std::uint8_t>(priority - 1))) {
        return false;
    }
    commandTracking_.ResetPriority(priority);
    return true;
}

// The value in control: that of the highest occupied slot, or the relinquish default when the
// array yields none or something not enumerated.
std::uint8_t BACnetStackAccessDoor::GetCommandedValue() const {
    const BACnetObjectBase* highest = priorityArray_.GetHighestPriorityValue();
    if (highest != nullptr && highest->GetDatatype() == BACnetStackDatatype::kEnumerated) {
        return static_cast<std::uint8_t>(static_cast<const BACnetPrimitiveENUM*>(highest)->GetValue());
    }
    return relinquishDefault_;
}

// Brings effective value and countdowns in line with the priority array. It must run after each
// slot change that can alter the commanded value, and it is harmless to call when nothing changed,
// since transitions are found by comparing with lastCommandedValue_.
void BACnetStackAccessDoor::ProcessPresentValueChange() {
    const std::uint8_t commanded = GetCommandedValue();
    const std::uint8_t previous = lastCommandedValue_;
    if (commanded != previous) {
        if (previous == BACnetDoorValue::kLock) {
            // Leaving lock: with a delay configured, effectiveValue_ stays at lock until
            // AdvanceTime has counted the delay down. Times are widened to 64 bits before the
            // multiplication so that a large setting cannot overflow.
            if (doorUnlockDelayTime_ != 0) {
                unlockDelayRunning_ = true;
                unlockDelayRemaining_ = std::uint64_t{doorUnlockDelayTime_} * kMillisecondsPerTenth;
            } else {
                effectiveValue_ = commanded;
            }
        } else if (commanded == BACnetDoorValue::kLock) {
            // Locking is never delayed. It cancels an unlock still waiting, which would otherwise
            // take effect later, and starts the time within which an open door has to be closed.
            unlockDelayRunning_ = false;
            effectiveValue_ = BACnetDoorValue::kLock;
            openTooLongRunning_ = true;
            openTooLongRemaining_ = std::uint64_t{doorOpenTooLongTime_} * kMillisecondsPerTenth;
        } else {
            effectiveValue_ = commanded;
        }
        lastCommandedValue_ = commanded;
    }
    const std::uint8_t current = GetCurrentCommandPriority(priorityArray_);
    if (IsPulse(commanded)) {
        // The countdown starts for a new pulse or when another priority takes over, and a further
        // call for the same running pulse leaves the remaining time alone; otherwise any unrelated
        // write would prolong the unlock.
        if (!pulseRunning_ || pulsePriority_ != current) {
            pulseRunning_ = true;
            pulsePriority_ = current;
            const std::uint32_t tenths =
                commanded == BACnetDoorValue::kPulseUnlock ? doorPulseTime_ : doorExtendedPulseTime_;
            pulseRemaining_ = std::uint64_t{tenths} * kMillisecondsPerTenth;
        }
    } else {
        // A command that is not a pulse stops the countdown. A pulse left in a lower slot gets its
        // full time again once it regains control.
        pulseRunning_ = false;
    }
    if (doorAlarmState_ != BACnetDoorAlarmState::kNormal && IsMasked(doorAlarmState_)) {
        doorAlarmState_ = BACnetDoorAlarmState::kNormal;
    }
}

// Counts the running timers down and returns whether the alarm state changed. An elapsed time
// equal to the remainder ends a timer: with 500 left, 499 leaves 1 and 500 expires it.
bool BACnetStackAccessDoor::AdvanceTime(std::uint64_t elapsedMilliseconds, bool doorStatusKnown,
                                        std::uint32_t doorStatus) {
    const std::uint8_t old = doorAlarmState_;
    if (pulseRunning_) {
        if (elapsedMilliseconds < pulseRemaining_) {
            pulseRemaining_ -= elapsedMilliseconds;
        } else {
            pulseRunning_ = false;
            // Priority 0 means the pulse came from no slot, so there is nothing to empty.
            if (pulsePriority_ != 0) {
                WriteArraySlotNull(pulsePriority_);
            }
            // Emptying the slot uncovers the next command or the default. If that is lock, this
            // call also cancels the unlock delay, and the block below is skipped.
            ProcessPresentValueChange();
        }
    }
    if (unlockDelayRunning_) {
        if (elapsedMilliseconds < unlockDelayRemaining_) {
            unlockDelayRemaining_ -= elapsedMilliseconds;
        } else {
            unlockDelayRunning_ = false;
            // Reads the command in control now, not the one that started the delay, so a change
            // made meanwhile is respected.
            effectiveValue_ = GetCommandedValue();
        }
    }
    const bool opened = doorStatusKnown && doorStatus == BACnetDoorStatus::kOpened;
    if (openTooLongRunning_) {
        // A door not known to be open ends the timer instead of pausing it; only the next change
        // to lock starts it again.
        if (!opened) {
            openTooLongRunning_ = false;
        } else if (elapsedMilliseconds < openTooLongRemaining_) {
            openTooLongRemaining_ -= elapsedMilliseconds;
        } else {
            openTooLongRunning_ = false;
            doorAlarmState_ = IsMasked(BACnetDoorAlarmState::kDoorOpenTooLong)
                                  ? static_cast<std::uint8_t>(BACnetDoorAlarmState::kNormal)
                                  : static_cast<std::uint8_t>(BACnetDoorAlarmState::kDoorOpenTooLong);
        }
    }
    // An unknown status counts as neither opened nor closed: it stops the timer above but does not
    // clear an alarm already raised.
    const bool closed =
        doorStatusKnown && (doorStatus == BACnetDoorStatus::kClosed || doorStatus == BACnetDoorStatus::kUnused);
    if (doorAlarmState_ == BACnetDoorAlarmState::kDoorOpenTooLong && closed) {
        doorAlarmState_ = BACnetDoorAlarmState::kNormal;
        return old != BACnetDoorAlarmState::kNormal;
    }
    return doorAlarmState_ != old;
}

bool BACnetStackAccessDoor::SetDoorAlarmState(std::uint8_t value) {
    if (value > BACnetDoorAlarmState::kEgressOpen) {
        BACNET_LOG_ERROR("access door doorAlarmState=[%u] is out of range", unsigned{value});
        return false;
    }
    // A masked state is accepted but stored as normal, so the caller still gets true.
    doorAlarmState_ = IsMasked(value) ? static_cast<std::uint8_t>(BACnetDoorAlarmState::kNormal) : value;
    return true;
}

bool BACnetStackAccessDoor::IsMasked(std::uint32_t alarmState) const {
    return std::find(maskedAlarmValues_.begin(), maskedAlarmValues_.end(), alarmState) != maskedAlarmValues_.end();
}

// The smallest remainder of the running timers, or 0 when none runs. With 4000 left on the pulse,
// 500 on the delay and the third stopped, the answer is 500. `any` is needed because the initial 0
// would otherwise win each comparison.
std::uint64_t BACnetStackAccessDoor::GetNextTimerEnd() const {
    std::uint64_t next = 0;
    bool any = false;
    const auto consider = [&](bool running, std::uint64_t remaining) {
        if (running && (!any || remaining < next)) {
            next = remaining;
            any = true;
        }
    };
    consider(pulseRunning_, pulseRemaining_);
    consider(unlockDelayRunning_, unlockDelayRemaining_);
    consider(openTooLongRunning_, openTooLongRemaining_);
    return next;
}

}  // namespace ZyrBACnetStack
