#pragma once

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetTimerStateChangeValue.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetLightingColorTimerEnumerations.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetStackErrorContainer;

// The run-time state of a Timer object: a countdown in milliseconds with the
// states idle, running and expired (BACnetTimerState), the transitions
// between them (BACnetTimerTransition, 0 for none), the update and
// expiration times, and the State_Change_Values entry that each transition
// has written to the timer's targets. The device carries the writes and the
// change reports out; this class only keeps the state and answers the
// timer's properties.
//
// The properties a client may not write (Min_Pres_Value, Max_Pres_Value,
// Resolution, Priority_For_Writing, the targets and State_Change_Values) are
// set by the stack's own user through the accessors.
class BACnetStackTimer : public BACnetStackObjectState {
    BACNET_LOG_CLASS(BACnetStackTimer)
public:
    using Target = BACnetDBDevice::PropertyReference;

    // Entries 1 to 7 of State_Change_Values, one per transition.
    static constexpr std::uint8_t kTransitionCount = 7;

    BACnetStackTimer();
    ~BACnetStackTimer() override;
    BACnetStackTimer(const BACnetStackTimer&) = delete;
    BACnetStackTimer& operator=(const BACnetStackTimer&) = delete;

    // Idle, no time left, the range 0 to 4294967295 with resolution 1,
    // Priority_For_Writing 1, no target, every State_Change_Values entry
    // no-value, Update_Time and Expiration_Time unspecified.
    void Reset();

    // The properties the timer holds, with the three-way answer of the
    // device's state objects: true with the value appended; false with the
    // refusal stored; false with nothing stored for a property the timer
    // does not hold. Expiration_Time while running is `now` plus the time
    // left when `now` is given.
    bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value,
                     const BACnetDateTime* now) const;
    // A write at `now`, answered as GetProperty; on success `transitionOut`
    // holds the transition it made (0 for none). Present_Value starts the
    // timer (0 expires a running one), Timer_Running TRUE starts it with
    // Default_Timeout and FALSE expires it, Timer_State idle stops it.
    bool SetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     const BACnetAbstractSyntaxType* value, const BACnetDateTime& now,
                     BACnetStackErrorContainer* errorContainer, std::uint8_t* transitionOut);

    // Runs for `milliseconds` from `now`: idle-to-running,
    // running-to-running or expired-to-running.
    std::uint8_t Start(std::uint32_t milliseconds, const BACnetDateTime& now);
    // A running timer expires at `now` (forced-to-expired when `forced`,
    // else running-to-expired); 0 when it was not running.
    std::uint8_t Expire(bool forced, const BACnetDateTime& now);
    // `elapsedMilliseconds` pass: a running timer whose time runs out
    // expires (running-to-expired); otherwise 0.
    std::uint8_t CountDown(std::uint64_t elapsedMilliseconds, const BACnetDateTime& now);

    // The State_Change_Values entry of transition 1 to 7; null otherwise.
    const BACnetTimerStateChangeValue* GetStateChangeValue(std::uint8_t transition) const;
    // Replaces the entry of transition 1 to 7 with a copy of `entry`; false
    // for another transition or a copy that is not valid.
    bool SetStateChangeValue(std::uint8_t transition, const BACnetTimerStateChangeValue& entry);

    // While running `now` plus the time left, otherwise Expiration_Time.
    BACnetDateTime GetExpirationTime(const BACnetDateTime& now) const;
    // `time` advanced by `milliseconds`, the date carried along; a value
    // with a wildcard in its date only has its time advanced, wrapping at
    // midnight.
    static BACnetDateTime AddMilliseconds(const BACnetDateTime& time, std::uint32_t milliseconds);

    std::uint8_t GetTimerState() const { return timerState_; }
    bool IsRunning() const { return timerState_ == BACnetTimerState::kRunning; }
    // The time left, milliseconds.
    std::uint32_t GetPresentValue() const { return presentValue_; }
    std::uint32_t GetInitialTimeout() const { return initialTimeout_; }
    std::uint8_t GetLastStateChange() const { return lastStateChange_; }
    const BACnetDateTime& GetUpdateTime() const { return updateTime_; }

    std::uint32_t GetDefaultTimeout() const { return defaultTimeout_; }
    std::uint32_t GetMinPresValue() const { return minPresValue_; }
    std::uint32_t GetMaxPresValue() const { return maxPresValue_; }
    // Min_Pres_Value and Max_Pres_Value; refused (logged) when `low` lies
    // above `high`.
    bool SetPresValueRange(std::uint32_t low, std::uint32_t high);
    std::uint32_t GetResolution() const { return resolution_; }
    void SetResolution(std::uint32_t milliseconds) { resolution_ = milliseconds; }

    const std::vector<Target>& GetTargets() const { return targets_; }
    void SetTargets(std::vector<Target> targets) { targets_ = std::move(targets); }
    std::uint8_t GetPriorityForWriting() const { return priorityForWriting_; }
    // 1 to 16; another priority is refused (logged).
    bool SetPriorityForWriting(std::uint8_t priority);

    // The device's loop time, milliseconds, up to which the time left has
    // been counted.
    std::uint64_t GetCountedUntil() const { return countedUntil_; }
    void SetCountedUntil(std::uint64_t loopMilliseconds) { countedUntil_ = loopMilliseconds; }
    // Whether the device is writing a State_Change_Values entry to the
    // targets.
    bool IsWritingTargets() const { return writingTargets_; }
    void SetWritingTargets(bool writing) { writingTargets_ = writing; }

private:
    // Idle from running or expired at `now`; 0 when it was idle.
    std::uint8_t Stop(const BACnetDateTime& now);
    bool InRange(std::uint32_t milliseconds) const {
        return milliseconds >= minPresValue_ && milliseconds <= maxPresValue_;
    }

    std::uint8_t timerState_ = BACnetTimerState::kIdle;
    std::uint32_t presentValue_ = 0;
    std::uint32_t initialTimeout_ = 0;
    std::uint32_t defaultTimeout_ = 0;
    std::uint32_t minPresValue_ = 0;
    std::uint32_t maxPresValue_ = 0xFFFFFFFF;
    std::uint32_t resolution_ = 1;
    std::uint8_t lastStateChange_ = BACnetTimerTransition::kNone;
    BACnetDateTime updateTime_;
    BACnetDateTime expirationTime_;
    // Indexed by transition; entry 0 (no transition) is never written.
    std::array<BACnetTimerStateChangeValue, kTransitionCount + 1> stateChangeValues_;
    std::vector<Target> targets_;
    std::uint8_t priorityForWriting_ = 1;
    std::uint64_t countedUntil_ = 0;
    bool writingTargets_ = false;
};

}  // namespace ZyrBACnetStack
