#pragma once

#include "stack/datatypes/BACnetLightingCommand.h"
#include "stack/datatypes/BACnetPriorityArray.h"
#include "stack/datatypes/BACnetValueSource.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/objects/CommandTrackingRecord.h"
#include "stack/objects/PendingOperationSlot.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

// The run-time state of one Lighting Output object: a level of 0.0 to 100.0
// percent commanded through 16 priorities of REAL or NULL, the lighting
// operations of BACnetLightingCommand, the Present_Value special values
// -1.0 (warn) to -7.0 (toggle-default), the fade or ramp of Tracking_Value
// towards the level that the device loop advances, the blink-warn with its
// egress delay, Last_On_Value and who commanded each priority when.
//
// The class keeps the state and checks what it is told; the device answers
// the properties from the getters and carries the callbacks out. A write
// first hands over the writer's value source and the command time (system
// seconds), which the command tracking records for the priority it sets.
// Every refusal answers false and changes nothing but the current command
// source and time (replaced before the checks) and an egress action the
// write ran early.
class BACnetStackLightingOutput : public BACnetStackObjectState {
    BACNET_LOG_CLASS(BACnetStackLightingOutput)
public:
    static constexpr std::uint8_t kPriorityCount = BACnetPriorityArray::kPriorityCount;

    BACnetStackLightingOutput();
    ~BACnetStackLightingOutput() override;
    BACnetStackLightingOutput(const BACnetStackLightingOutput&) = delete;
    BACnetStackLightingOutput& operator=(const BACnetStackLightingOutput&) = delete;

    // Every priority empty, Relinquish_Default and Tracking_Value 0.0, idle
    // with Transition none, Default_Fade_Time 100 ms, Default_Ramp_Rate
    // 100.0, Default_Step_Increment 1.0, Lighting_Command_Default_Priority
    // 16, Min_Actual_Value and Max_Actual_Value not set, Lighting_Command
    // none, Last_On_Value and Default_On_Value 100.0, Blink_Warn_Enable
    // false, Egress_Time 0, no egress action, no command tracked.
    void Reset();

    // Present_Value written at `priority`: NULL (`relinquish`), a level of
    // 0.0 to 100.0 (one above 0.0 and below 1.0 is raised to 1.0) or a
    // special value -1.0 to -7.0. A level change fades or ramps as
    // Transition says. `warn` (when given) tells whether the light is to
    // blink as a warning. False for NaN, infinity, another value out of
    // range or a priority outside 1 to 16.
    bool WritePresentValue(bool relinquish, float value, std::uint8_t priority, bool* warn,
                           const BACnetValueSource* source, std::uint64_t commandTime);
    // Lighting_Command written: its operation at its priority (else
    // Lighting_Command_Default_Priority), stored as Lighting_Command when
    // accepted. Operations 15 to 255 and above 65535 are refused (logged),
    // 256 to 65535 accepted; a parameter out of range is refused.
    bool ApplyLightingCommand(const BACnetLightingCommand& command, bool* warn, const BACnetValueSource* source,
                              std::uint64_t commandTime);
    // The only changes of the priority array: a REAL level or a NULL into
    // the slot of `priority` (1 to 16, else logged and false), tracked under
    // the current command source and time, Last_On_Value following.
    bool WriteArraySlotReal(std::uint8_t priority, float level);
    bool WriteArraySlotNull(std::uint8_t priority);
    // `elapsedMilliseconds` pass: the egress delay counts down and its
    // action runs when it ends, a fade or ramp moves on, an idle
    // Tracking_Value follows the level. True when Tracking_Value changed.
    bool AdvanceTime(std::uint64_t elapsedMilliseconds);

    // The 16 command slots, slot i holding the command of priority i + 1.
    const BACnetPriorityArray* GetPriorityArray() const { return &priorityArray_; }
    // Value_Source of the command at `priority` becomes `newSource`, only for
    // the writer that commanded it.
    bool WriteValueSource(std::uint8_t priority, const BACnetValueSource& writerSource,
                          const BACnetValueSource& newSource) {
        return commandTracking_.UpdateValueSource(priority, writerSource, newSource);
    }
    const CommandTrackingRecord& GetCommandTracking() const { return commandTracking_; }
    // The number of the first commanded priority; 0 when none is.
    std::uint8_t GetCurrentCommandPriority() const;

    // The level the object runs on: the highest commanded priority's level,
    // else Relinquish_Default.
    float GetPresentValue() const;
    float GetRelinquishDefault() const { return relinquishDefault_; }
    float GetTrackingValue() const { return trackingValue_; }
    std::uint8_t GetInProgress() const { return inProgress_; }
    std::uint8_t GetTransition() const { return transition_; }
    std::uint32_t GetDefaultFadeTime() const { return defaultFadeTime_; }
    float GetDefaultRampRate() const { return defaultRampRate_; }
    float GetDefaultStepIncrement() const { return defaultStepIncrement_; }
    std::uint8_t GetLightingCommandDefaultPriority() const { return lightingCommandDefaultPriority_; }
    // False, `value` untouched, while the value was never set.
    bool GetMinActualValue(float& value) const;
    bool GetMaxActualValue(float& value) const;
    const BACnetLightingCommand& GetLightingCommand() const { return lightingCommand_; }
    float GetLastOnValue() const { return lastOnValue_; }
    float GetDefaultOnValue() const { return defaultOnValue_; }
    bool GetBlinkWarnEnable() const { return blinkWarnEnable_; }
    // Seconds.
    std::uint32_t GetEgressTime() const { return egressTime_; }
    // Whether an egress action is pending, and the milliseconds until it
    // runs.
    bool IsEgressActive() const { return egressSlot_.IsPending(); }
    std::uint32_t GetEgressRemainingMilliseconds() const { return egressSlot_.GetRemainingMilliseconds(); }
    bool IsTransitionRunning() const { return transitionKind_ != kNoTransition; }

    // Setters without checks; the device checks the written values.
    void SetRelinquishDefault(float level) { relinquishDefault_ = level; }
    void SetDefaultFadeTime(std::uint32_t milliseconds) { defaultFadeTime_ = milliseconds; }
    void SetDefaultRampRate(float rate) { defaultRampRate_ = rate; }
    void SetDefaultStepIncrement(float increment) { defaultStepIncrement_ = increment; }
    void SetLightingCommandDefaultPriority(std::uint8_t priority) { lightingCommandDefaultPriority_ = priority; }
    // Also flag the value as set.
    void SetMinActualValue(float level);
    void SetMaxActualValue(float level);
    void SetTransition(std::uint8_t transition) { transition_ = transition; }
    void SetDefaultOnValue(float level) { defaultOnValue_ = level; }
    void SetLastOnValue(float level) { lastOnValue_ = level; }
    void SetBlinkWarnEnable(bool enable) { blinkWarnEnable_ = enable; }
    void SetEgressTime(std::uint32_t seconds) { egressTime_ = seconds; }

    // The device's loop time, milliseconds, up to which the object has been
    // advanced.
    std::uint64_t GetAdvancedUntil() const { return advancedUntil_; }
    void SetAdvancedUntil(std::uint64_t loopMilliseconds) { advancedUntil_ = loopMilliseconds; }

private:
    static constexpr std::uint8_t kNoTransition = 0;
    static constexpr std::uint8_t kFadeRunning = 1;
    static constexpr std::uint8_t kRampRunning = 2;
    // The operations of the egress slot.
    static constexpr std::uint8_t kEgressWriteOff = 1;
    static constexpr std::uint8_t kEgressRelinquish = 2;

    // The warn flag cleared, the writer's source (none arm without one) and
    // the command time taken over.
    void BeginCommand(bool* warn, const BACnetValueSource* source, std::uint64_t commandTime);
    void UpdateLastOnValue();
    // Runs a pending egress action early for a write at `priority` or a
    // higher one.
    void RunEgressBefore(std::uint8_t priority);
    // The egress action under the source and time saved with it.
    void RunEgressAction(const PendingOperationSlot::Action& action);
    // A fade or ramp of `kind` from Tracking_Value to `target`.
    void BeginTransition(std::uint8_t kind, float target, std::uint8_t priority);
    void StartTransition(float target, std::uint8_t priority);
    void StartFade(float target, std::uint32_t fadeTime, std::uint8_t priority);
    void StartRamp(float target, float rampRate, std::uint8_t priority);
    void CancelTransition();
    // Cancels a running transition of `priority` or a lower one.
    void CancelTransitionFrom(std::uint8_t priority);
    void FollowLevelWhenIdle();
    bool ShouldWarn(std::uint8_t priority) const;
    bool Warn(std::uint8_t priority, bool* warn);
    bool WarnOff(std::uint8_t priority, bool* warn);
    bool WarnRelinquish(std::uint8_t priority, bool* warn);
    void SetEgress(std::uint8_t operation, std::uint8_t priority);
    // Restore-on, default-on and the toggles at `priority`.
    bool WriteOnValue(std::uint32_t operation, std::uint8_t priority);
    bool Step(const BACnetLightingCommand& command, std::uint8_t priority, float increment);
    // The REAL level of slot `index`, or none.
    std::optional<float> SlotLevel(std::uint8_t index) const;

    BACnetPriorityArray priorityArray_;
    float relinquishDefault_ = 0.0F;
    float trackingValue_ = 0.0F;
    std::uint8_t inProgress_ = 0;
    std::uint8_t transition_ = 0;
    std::uint32_t defaultFadeTime_ = 0;
    float defaultRampRate_ = 0.0F;
    float defaultStepIncrement_ = 0.0F;
    std::uint8_t lightingCommandDefaultPriority_ = 0;
    bool minActualValueSet_ = false;
    float minActualValue_ = 0.0F;
    bool maxActualValueSet_ = false;
    float maxActualValue_ = 0.0F;
    BACnetLightingCommand lightingCommand_;
    float lastOnValue_ = 0.0F;
    float defaultOnValue_ = 0.0F;
    CommandTrackingRecord commandTracking_;
    BACnetValueSource currentSource_;
    std::uint64_t currentTime_ = 0;
    bool blinkWarnEnable_ = false;
    std::uint32_t egressTime_ = 0;
    PendingOperationSlot egressSlot_;
    BACnetValueSource egressSource_;
    std::uint64_t egressCommandTime_ = 0;
    std::uint8_t transitionKind_ = kNoTransition;
    std::uint8_t transitionPriority_ = 0;
    float transitionStart_ = 0.0F;
    float transitionTarget_ = 0.0F;
    std::uint32_t transitionElapsed_ = 0;
    std::uint32_t fadeTime_ = 0;
    float rampRate_ = 0.0F;
    std::uint64_t advancedUntil_ = 0;
};

}  // namespace ZyrBACnetStack
