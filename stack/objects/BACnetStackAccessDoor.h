#pragma once

#include "stack/datatypes/BACnetDeviceObjectReference.h"
#include "stack/datatypes/BACnetPriorityArray.h"
#include "stack/datatypes/BACnetValueSource.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetDoorShedStructureEnumerations.h"
#include "stack/objects/CommandTrackingRecord.h"

#include <cstdint>
#include <vector>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetStackErrorContainer;

// The run-time state of one Access Door object: the door commanded through
// its priority array (a BACnetDoorValue per priority, Relinquish_Default when
// every slot is empty), the value the door is actually driven to, and its
// three timers:
//   - the pulse: a PULSE_UNLOCK or EXTENDED_PULSE_UNLOCK command holds for
//     Door_Pulse_Time or Door_Extended_Pulse_Time, then its slot is
//     relinquished;
//   - the unlock delay: on a change from LOCK to any other command the door
//     stays locked for Door_Unlock_Delay_Time;
//   - open too long: on a change to LOCK the door must be reported closed
//     before Door_Open_Too_Long_Time runs out, else Door_Alarm_State becomes
//     DOOR_OPEN_TOO_LONG until it is reported closed.
// The times are tenths of a second; the timers count milliseconds of the
// elapsed time handed to AdvanceTime. Door_Alarm_State never holds a value
// listed in Masked_Alarm_Values: such a value is stored as NORMAL.
class BACnetStackAccessDoor final : public BACnetStackObjectState {
    BACNET_LOG_CLASS(BACnetStackAccessDoor)
public:
    // The configuration the door is made with.
    struct Configuration {
        std::uint8_t relinquishDefault = BACnetDoorValue::kLock;
        std::uint32_t doorPulseTime = 50;
        std::uint32_t doorExtendedPulseTime = 300;
        std::uint32_t doorUnlockDelayTime = 0;
        std::uint32_t doorOpenTooLongTime = 300;
        std::vector<std::uint32_t> maskedAlarmValues;
        std::vector<BACnetDeviceObjectReference> doorMembers;
    };

    // Every slot empty, the door at Relinquish_Default, no timer running,
    // Door_Alarm_State NORMAL.
    BACnetStackAccessDoor();
    // A Relinquish_Default above EXTENDED_PULSE_UNLOCK is taken as LOCK.
    explicit BACnetStackAccessDoor(Configuration configuration);
    ~BACnetStackAccessDoor() override = default;

    // Door_Alarm_State, Relinquish_Default, the four times, Door_Members,
    // Masked_Alarm_Values and the command tracking properties: true with
    // the value appended; false with the refusal recorded (an array index
    // beyond the array); false with nothing recorded for any other property.
    bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const;

    // Commands (`isNull` false, `value` a BACnetDoorValue) or relinquishes
    // Present_Value at `priority` (1 to 16), recording `writerSource` (none
    // when null) and `commandTime` (system seconds, 0 unknown) for it. A
    // pulse that loses against a higher priority is relinquished at once
    // and the write still succeeds. False, changing nothing, for a priority
    // out of range or a value that is no BACnetDoorValue.
    bool WritePresentValue(bool isNull, std::uint8_t value, std::uint8_t priority,
                           const BACnetValueSource* writerSource, std::uint64_t commandTime);
    // Door_Alarm_State; false, changing nothing, for a value above 8.
    bool SetDoorAlarmState(std::uint8_t value);
    // Value_Source of the command at `priority` becomes `newSource`, only for
    // the writer that commanded it.
    bool WriteValueSource(std::uint8_t priority, const BACnetValueSource& writerSource,
                          const BACnetValueSource& newSource) {
        return commandTracking_.UpdateValueSource(priority, writerSource, newSource);
    }

    // Runs the timers for `elapsedMilliseconds`, with the door's status as
    // the host reports it (`doorStatusKnown` false when it does not); an
    // elapsed time that reaches a timer's remaining time ends it. True when
    // Door_Alarm_State changed.
    bool AdvanceTime(std::uint64_t elapsedMilliseconds, bool doorStatusKnown, std::uint32_t doorStatus);

    // The 16 command slots, slot i holding the command of priority i + 1.
    const BACnetPriorityArray* GetPriorityArray() const { return &priorityArray_; }
    // The value of the first commanded slot, else Relinquish_Default.
    std::uint8_t GetCommandedValue() const;
    // The value the door is driven to: the commanded value, except LOCK
    // while the unlock delay runs.
    std::uint8_t GetEffectiveValue() const { return effectiveValue_; }
    std::uint8_t GetRelinquishDefault() const { return relinquishDefault_; }
    std::uint8_t GetDoorAlarmState() const { return doorAlarmState_; }
    const std::vector<std::uint32_t>& GetMaskedAlarmValues() const { return maskedAlarmValues_; }
    // Whether a timer runs, and the milliseconds left of the one that ends
    // first (0 when none runs). Open-too-long timing also needs the door's
    // status looked at while it runs.
    bool IsTimerRunning() const { return pulseRunning_ || unlockDelayRunning_ || openTooLongRunning_; }
    bool IsOpenTooLongRunning() const { return openTooLongRunning_; }
    std::uint64_t GetNextTimerEnd() const;

    // The loop time (milliseconds) up to which the timers were last run.
    std::uint64_t GetAdvancedUntil() const { return advancedUntil_; }
    void SetAdvancedUntil(std::uint64_t milliseconds) { advancedUntil_ = milliseconds; }

private:
    static constexpr std::uint64_t kMillisecondsPerTenth = 100;

    bool IsPriority(std::uint8_t priority) const;
    // Slot `priority` (1 to 16, checked by the caller) commanded to `value`
    // by `source` at `commandTime`.
    bool WriteArraySlotValue(std::uint8_t priority, std::uint8_t value, const BACnetValueSource& source,
                             std::uint64_t commandTime);
    bool WriteArraySlotNull(std::uint8_t priority);
    // Follows a change of the commanded value: the effective value, the
    // unlock delay, open-too-long timing and the pulse.
    void ProcessPresentValueChange();
    bool IsMasked(std::uint32_t alarmState) const;

    BACnetPriorityArray priorityArray_;
    std::uint8_t relinquishDefault_ = BACnetDoorValue::kLock;
    std::uint8_t effectiveValue_ = BACnetDoorValue::kLock;
    std::uint8_t lastCommandedValue_ = BACnetDoorValue::kLock;
    bool pulseRunning_ = false;
    std::uint8_t pulsePriority_ = 0;
    std::uint64_t pulseRemaining_ = 0;
    bool unlockDelayRunning_ = false;
    std::uint64_t unlockDelayRemaining_ = 0;
    bool openTooLongRunning_ = false;
    std::uint64_t openTooLongRemaining_ = 0;
    std::uint32_t doorPulseTime_ = 0;
    std::uint32_t doorExtendedPulseTime_ = 0;
    std::uint32_t doorUnlockDelayTime_ = 0;
    std::uint32_t doorOpenTooLongTime_ = 0;
    CommandTrackingRecord commandTracking_;
    std::uint8_t doorAlarmState_ = BACnetDoorAlarmState::kNormal;
    std::vector<std::uint32_t> maskedAlarmValues_;
    std::vector<BACnetDeviceObjectReference> doorMembers_;
    std::uint64_t advancedUntil_ = 0;
};

}  // namespace ZyrBACnetStack
