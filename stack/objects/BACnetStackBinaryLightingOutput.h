#pragma once

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetPriorityArray.h"
#include "stack/datatypes/BACnetValueSource.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/objects/CommandTrackingRecord.h"
#include "stack/objects/PendingOperationSlot.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetStackErrorContainer;

// The run-time state of one Binary Lighting Output object: an on/off
// lighting output commanded through a 16-slot priority array of
// BACnetBinaryLightingPV values (only off and on are ever stored; warn,
// warn-off, warn-relinquish, stop and toggle act on the slots), the
// blink-warn and egress delay, Polarity, Feedback_Value, the on-time and
// strike counters, and the command tracking behind Value_Source.
//
// The output is on when the highest-priority slot holding a value holds on,
// or, with every slot relinquished, when Relinquish_Default is on. A
// warn-off or warn-relinquish at the commanding priority with
// Blink_Warn_Enable keeps the output as it is for Egress_Time and asks for
// a blink; the off or relinquish then follows in AdvanceTime, or at once
// with a write at that priority or a higher one, and a stop at that
// priority cancels it.
//
// The device counts the on time from the loop time up to which it was last
// counted (`GetCountedUntil`), so that the time between two looks is
// counted with the on state the output had all through it.
class BACnetStackBinaryLightingOutput : public BACnetStackObjectState {
    BACNET_LOG_CLASS(BACnetStackBinaryLightingOutput)
public:
    // The actions of the egress slot.
    enum EgressOperation : std::uint8_t { kEgressWriteOff = 1, kEgressRelinquish = 2 };

    BACnetStackBinaryLightingOutput();
    ~BACnetStackBinaryLightingOutput() override;
    BACnetStackBinaryLightingOutput(const BACnetStackBinaryLightingOutput&) = delete;
    BACnetStackBinaryLightingOutput& operator=(const BACnetStackBinaryLightingOutput&) = delete;

    // Every slot relinquished, Relinquish_Default off, the output off,
    // nothing pending, no command tracked, Blink_Warn_Enable false,
    // Egress_Time 0, no Feedback_Value, Polarity normal, both counters 0
    // and their reset times unspecified.
    void Reset();

    // A command at `priority` (relinquish when `isNull`) from `source` (the
    // none arm when null) at system time `commandTime`. `warn`, when given,
    // is set to 1 when the host is to blink the light as a warning, else 0.
    // False for a value that is no BACnetBinaryLightingPV and for a
    // priority outside 1 to 16 (logged); an egress action that the write
    // ran first stays done.
    bool WritePresentValue(bool isNull, std::uint8_t value, std::uint8_t priority, std::uint8_t* warn,
                           const BACnetValueSource* source, std::uint64_t commandTime);
    // The only two changes of the priority array: the value (or NULL) into
    // the slot of `priority`, tracked under the current command source and
    // time. A priority outside 1 to 16 is logged and refused.
    bool WriteArraySlotPV(std::uint8_t priority, std::uint8_t value);
    bool WriteArraySlotNull(std::uint8_t priority);
    // The on state from the priority array and Relinquish_Default.
    void UpdateOnState();
    // `elapsedMilliseconds` of loop time pass, all of them with the output
    // as it is now: the on time grows while it is on, a pending egress
    // action counts down and runs when its time is up, and a change from
    // off to on since the last call counts a strike. True when the on
    // state changed.
    bool AdvanceTime(std::uint64_t elapsedMilliseconds);
    // Value_Source of the command at `priority` becomes `newSource`, only
    // for the writer that commanded it.
    bool WriteValueSource(std::uint8_t priority, const BACnetValueSource& writerSource,
                          const BACnetValueSource& newSource) {
        return commandTracking_.UpdateValueSource(priority, writerSource, newSource);
    }

    // The properties the state holds, with the three-way answer of the
    // device's state objects: true with the value appended; false with the
    // refusal stored; false with nothing stored for a property it does not
    // hold. Elapsed_Active_Time includes the on time from `GetCountedUntil`
    // to `loopClockMilliseconds`.
    bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     std::uint64_t loopClockMilliseconds, BACnetStackErrorContainer* errorContainer,
                     BACnetAbstractSyntaxType* value) const;

    // The 16 command slots, slot i holding the command of priority i + 1.
    const BACnetPriorityArray* GetPriorityArray() const { return &priorityArray_; }
    // 1 to 16, the first slot holding a value; 0 when none does.
    std::uint8_t GetCurrentCommandPriority() const;
    const CommandTrackingRecord& GetCommandTracking() const { return commandTracking_; }
    // The on state as a BACnetBinaryLightingPV: 1 on, 0 off.
    std::uint8_t GetPresentValue() const { return onState_ ? 1 : 0; }
    bool IsOn() const { return onState_; }
    // The on state at the last AdvanceTime.
    bool WasOn() const { return previousOnState_; }
    // What the physical output is told: the on state, inverted with
    // Polarity reverse.
    std::uint8_t GetOutputValue() const;

    std::uint8_t GetRelinquishDefault() const { return relinquishDefault_; }
    // Takes effect on the on state at once.
    void SetRelinquishDefault(std::uint8_t value);
    bool GetBlinkWarnEnable() const { return blinkWarnEnable_; }
    void SetBlinkWarnEnable(bool enabled) { blinkWarnEnable_ = enabled; }
    // Seconds.
    std::uint32_t GetEgressTime() const { return egressTime_; }
    void SetEgressTime(std::uint32_t seconds) { egressTime_ = seconds; }
    bool IsEgressActive() const { return egressSlot_.IsPending(); }
    const PendingOperationSlot& GetEgressSlot() const { return egressSlot_; }
    // Unset until written.
    std::optional<std::uint8_t> GetFeedbackValue() const { return feedbackValue_; }
    void SetFeedbackValue(std::uint8_t value) { feedbackValue_ = value; }
    std::uint8_t GetPolarity() const { return polarity_; }
    void SetPolarity(std::uint8_t polarity) { polarity_ = polarity; }

    std::uint64_t GetActiveTimeMilliseconds() const { return activeTime_; }
    const BACnetDateTime& GetTimeOfActiveTimeReset() const { return timeOfActiveTimeReset_; }
    // The on time becomes `seconds`; 0 also stamps the reset with `now`.
    void SetElapsedActiveTime(std::uint32_t seconds, const BACnetDateTime& now);
    std::uint32_t GetStrikeCount() const { return strikeCount_; }
    const BACnetDateTime& GetTimeOfStrikeCountReset() const { return timeOfStrikeCountReset_; }
    // The count becomes `count`; 0 also stamps the reset with `now`.
    void SetStrikeCount(std::uint32_t count, const BACnetDateTime& now);

    // The device's loop time, milliseconds, up to which the on time has
    // been counted.
    std::uint64_t GetCountedUntil() const { return countedUntil_; }
    void SetCountedUntil(std::uint64_t loopMilliseconds) { countedUntil_ = loopMilliseconds; }

private:
    // The value of the slot of `priority` when it holds one.
    std::optional<std::uint8_t> GetSlotValue(std::uint8_t priority) const;
    // Whether the output would be on with the slot of `priority`
    // relinquished.
    bool IsOnWithout(std::uint8_t priority) const;
    // Egress_Time in milliseconds, at most 4294967295.
    std::uint32_t GetEgressMilliseconds() const;
    // The pending egress action arms under its own source and time.
    void ArmEgress(std::uint8_t operation, std::uint8_t priority);
    // Runs `action` under the egress source and time.
    void RunEgressAction(const PendingOperationSlot::Action& action);
    bool IsPriority(std::uint8_t priority, const char* operation) const;

    BACnetPriorityArray priorityArray_;
    std::uint8_t relinquishDefault_ = 0;
    bool onState_ = false;
    bool previousOnState_ = false;
    CommandTrackingRecord commandTracking_;
    BACnetValueSource currentSource_;
    std::uint64_t currentTime_ = 0;
    bool blinkWarnEnable_ = false;
    std::uint32_t egressTime_ = 0;
    PendingOperationSlot egressSlot_;
    BACnetValueSource egressSource_;
    std::uint64_t egressCommandTime_ = 0;
    std::optional<std::uint8_t> feedbackValue_;
    std::uint8_t polarity_ = 0;
    std::uint64_t activeTime_ = 0;
    BACnetDateTime timeOfActiveTimeReset_;
    std::uint32_t strikeCount_ = 0;
    BACnetDateTime timeOfStrikeCountReset_;
    std::uint64_t countedUntil_ = 0;
};

}  // namespace ZyrBACnetStack
