/*
 * Runs a dimmable light from commands and elapsed time. A write notes its source and time, is
 * checked, lets a pending egress action go first where priority demands it, and then changes a
 * slot of the priority array, whose highest command gives Present_Value. Tracking_Value is the
 * level the light has reached: it jumps there or is moved by a fade or ramp that AdvanceTime must
 * be called to carry on. Slot writes record the command under the current source and time, so
 * these members have to be set before any slot is touched.
 */
#include "stack/objects/BACnetStackLightingOutput.h"

#include "stack/datatypes/BACnetRanges.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/enums/BACnetLightingColorTimerEnumerations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <new>
#include <optional>

namespace ZyrBACnetStack {

namespace {

using Operation = BACnetLightingOperation;

constexpr float kOff = 0.0F;
// The lowest level that counts as on: smaller positive writes are raised to it, step-down stops at
// it, and Last_On_Value ignores anything below it.
constexpr float kMinOnLevel = 1.0F;
constexpr float kMaxLevel = 100.0F;
// The lower limit for a ramp rate and for a step increment alike; both share kMaxLevel as their
// upper limit.
constexpr float kMinRate = 0.1F;
constexpr std::uint32_t kDefaultFadeTime = 100;
constexpr float kDefaultRampRate = 100.0F;
constexpr float kDefaultStepIncrement = 1.0F;
constexpr std::uint8_t kDefaultCommandPriority = 16;
constexpr float kDefaultMinActualValue = 1.0F;
constexpr float kDefaultOnLevel = 100.0F;
constexpr std::uint32_t kLastDefinedOperation = Operation::kToggleDefault;
constexpr std::uint32_t kFirstProprietaryOperation = 256;
constexpr std::uint32_t kLastProprietaryOperation = 65535;
constexpr double kMillisecondsPerSecond = 1000.0;
// The transition priority of a fade or ramp towards Relinquish_Default:
// below every priority, so that any write cancels it.
constexpr std::uint8_t kBelowEveryPriority = 17;

// The lighting operations the Present_Value special values -1.0 to -7.0
// stand for, -1.0 first.
constexpr std::array<std::uint32_t, 7> kSpecialOperations = {
    Operation::kWarn,      Operation::kWarnRelinquish, Operation::kWarnOff,       Operation::kRestoreOn,
    Operation::kDefaultOn, Operation::kToggleRestore,  Operation::kToggleDefault,
};

// The operation a special value stands for; none for any other value.
std::optional<std::uint32_t> SpecialOperation(float value) {
    // Maps -1.0 to index 0 and -7.0 to index 6. So -3.0 gives 2, warn-off, while -2.5 gives 1.5
    // and fails the whole-number test, and 0.0 gives -1.0 and fails the range. The range test is
    // negated so that NaN, for which both comparisons are false, is turned away before the cast to
    // an index.
    const float index = -value - 1.0F;
    if (!(index >= 0.0F && index < static_cast<float>(kSpecialOperations.size())) || std::trunc(index) != index) {
        return std::nullopt;
    }
    return kSpecialOperations[static_cast<std::size_t>(index)];
}

bool IsLevel(float level) {
    return IsWithin(level, kOff, kMaxLevel);
}
bool IsRate(float rate) {
    return IsWithin(rate, kMinRate, kMaxLevel);
}
bool IsPriority(std::uint8_t priority) {
    return priority >= 1 && priority <= BACnetStackLightingOutput::kPriorityCount;
}

// Adds in 64 bits and stops at the 32-bit maximum: 4294967290 plus 10 gives 4294967295. A wrapped
// sum would send a long-running transition back to its beginning. The caller limits b to 32 bits,
// so the 64-bit sum cannot wrap either.
std::uint32_t SaturatingAdd(std::uint32_t a, std::uint64_t b) {
    const std::uint64_t sum = std::uint64_t{a} + b;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

BACnetStackLightingOutput::BACnetStackLightingOutput() {
    // The in-class initialisers are mostly zero; working defaults such as the 100 ms fade time or
    // the priority of 16 come from Reset.
    Reset();
}

BACnetStackLightingOutput::~BACnetStackLightingOutput() {
    Reset();
}

void BACnetStackLightingOutput::Reset() {
    priorityArray_.Reset();
    relinquishDefault_ = kOff;
    trackingValue_ = kOff;
    inProgress_ = BACnetLightingInProgress::kIdle;
    transition_ = BACnetLightingTransition::kNone;
    defaultFadeTime_ = kDefaultFadeTime;
    defaultRampRate_ = kDefaultRampRate;
    defaultStepIncrement_ = kDefaultStepIncrement;
    lightingCommandDefaultPriority_ = kDefaultCommandPriority;
    minActualValueSet_ = false;
    minActualValue_ = kDefaultMinActualValue;
    maxActualValueSet_ = false;
    maxActualValue_ = kMaxLevel;
    lightingCommand_.Reset();
    lightingCommand_.SetOperation(Operation::kNone);
    lastOnValue_ = kDefaultOnLevel;
    defaultOnValue_ = kDefaultOnLevel;
    commandTracking_.ResetAll();
    currentSource_.SetNone();
    currentTime_ = 0;
    blinkWarnEnable_ = false;
    egressTime_ = 0;
    egressSlot_.Clear();
    egressSource_.SetNone();
    egressCommandTime_ = 0;
    transitionKind_ = kNoTransition;
    transitionPriority_ = 0;
    transitionStart_ = kOff;
    transitionTarget_ = kOff;
    transitionElapsed_ = 0;
    fadeTime_ = 0;
    rampRate_ = kOff;
}

// Takes a zero-based index, unlike the priorities used elsewhere. The cast gives a null pointer
// both for a slot holding NULL and for a missing value, so either one reads as no level.
std::optional<float> BACnetStackLightingOutput::SlotLevel(std::uint8_t index) const {
    const auto* level = dynamic_cast<const BACnetPrimitiveREAL*>(priorityArray_.GetPriorityValue(index));
    return level != nullptr ? std::optional<float>(level->GetValue()) : std::nullopt;
}

float BACnetStackLightingOutput::GetPresentValue() const {
    // The slots hold REAL or NULL only.
    const auto* level = dynamic_cast<const BACnetPrimitiveREAL*>(priorityArray_.GetHighestPriorityValue());
    // With 70.0 at priority 5 and 40.0 at priority 10 the answer is 70.0; with no commanded slot
    // the cast fails and Relinquish_Default decides.
    return level != nullptr ? level->GetValue() : relinquishDefault_;
}

std::uint8_t BACnetStackLightingOutput::GetCurrentCommandPriority() const {
    return ZyrBACnetStack::GetCurrentCommandPriority(priorityArray_);
}

bool BACnetStackLightingOutput::GetMinActualValue(float& value) const {
    if (minActualValueSet_) {
        value = minActualValue_;
    }
    return minActualValueSet_;
}

bool BACnetStackLightingOutput::GetMaxActualValue(float& value) const {
    if (maxActualValueSet_) {
        value = maxActualValue_;
    }
    return maxActualValueSet_;
}

void BACnetStackLightingOutput::SetMinActualValue(float level) {
    minActualValue_ = level;
    minActualValueSet_ = true;
}

void BACnetStackLightingOutput::SetMaxActualValue(float level) {
    maxActualValue_ = level;
    maxActualValueSet_ = true;
}

bool BACnetStackLightingOutput::WriteArraySlotReal(std::uint8_t priority, float level) {
    if (!IsPriority(priority)) {
        BACNET_LOG_ERROR("lighting output priority=[%u] is out of range", unsigned{priority});
        return false;
    }
    // Priorities count from 1 and slots from 0, so priority 8 goes to slot 7. If the array refuses
    // the value, the return comes before tracking and Last_On_Value are touched, which keeps them
    // in step with the slots.
    if (!priorityArray_.SetPriorityValueAndTakeControl(new (std::nothrow) BACnetPrimitiveREAL(level),
                                                       static_cast<std::uint8_t>(priority - 1))) {
        return false;
    }
    commandTracking_.RecordCommand(priority, currentSource_, currentTime_);
    UpdateLastOnValue();
    return true;
}

bool BACnetStackLightingOutput::WriteArraySlotNull(std::uint8_t priority) {
    if (!IsPriority(priority)) {
        BACNET_LOG_ERROR("lighting output priority=[%u] is out of range", unsigned{priority});
        return false;
    }
    if (!priorityArray_.SetPriorityValueAndTakeControl(new (std::nothrow) BACnetPrimitiveNULL(),
                                                       static_cast<std::uint8_t>(priority - 1))) {
        return false;
    }
    // A relinquished priority has no commander any more, so its tracking entry is cleared instead
    // of being recorded under the current source.
    commandTracking_.ResetPriority(priority);
    // Emptying a slot can bring a lower priority's level into control, and that level may be a new
    // last on value.
    UpdateLastOnValue();
    return true;
}

// Looks at the resulting Present_Value, not at the level just written: 40.0 written at priority 10
// beneath 70.0 at priority 5 leaves 70.0 here. An off level is skipped, which is what lets
// restore-on find the earlier level again.
void BACnetStackLightingOutput::UpdateLastOnValue() {
    const float level = GetPresentValue();
    if (level >= kMinOnLevel) {
        lastOnValue_ = level;
    }
}

void BACnetStackLightingOutput::BeginCommand(bool* warn, const BACnetValueSource* source, std::uint64_t commandTime) {
    // Cleared before any check, so a refused write also leaves the caller's flag false.
    if (warn != nullptr) {
        *warn = false;
    }
    if (source != nullptr) {
        currentSource_ = *source;
    } else {
        currentSource_.SetNone();
    }
    currentTime_ = commandTime;
}

// The slot writers take source and time from the current members. These are swapped for the pair
// saved with the egress action and put back afterwards; otherwise a delayed off would be credited
// to whichever write happened to trigger it, or that write would be recorded under the wrong
// source.
void BACnetStackLightingOutput::RunEgressAction(const PendingOperationSlot::Action& action) {
    const BACnetValueSource setAsideSource = currentSource_;
    const std::uint64_t setAsideTime = currentTime_;
    currentSource_ = egressSource_;
    currentTime_ = egressCommandTime_;
    if (action.operation == kEgressWriteOff) {
        WriteArraySlotReal(action.priority, kOff);
    } else if (action.operation == kEgressRelinquish) {
        WriteArraySlotNull(action.priority);
    }
    currentSource_ = setAsideSource;
    currentTime_ = setAsideTime;
}

void BACnetStackLightingOutput::RunEgressBefore(std::uint8_t priority) {
    PendingOperationSlot::Action action;
    // A smaller number is a higher priority. With an action pending at 8, a write at 8 or 5 runs
    // it first, while a write at 10 leaves it counting down.
    if (egressSlot_.IsPending() && priority <= egressSlot_.GetPriority() && egressSlot_.Take(action)) {
        RunEgressAction(action);
    }
}

void BACnetStackLightingOutput::BeginTransition(std::uint8_t kind, float target, std::uint8_t priority) {
    transitionKind_ = kind;
    transitionPriority_ = priority;
    // Starts from where the light is now, not from the previous target: a fade that has reached
    // 30.0 and is replaced by one to 80.0 goes on from 30.0 without a jump.
    transitionStart_ = trackingValue_;
    transitionTarget_ = target;
    transitionElapsed_ = 0;
    inProgress_ = kind == kFadeRunning ? BACnetLightingInProgress::kFadeActive : BACnetLightingInProgress::kRampActive;
}

void BACnetStackLightingOutput::StartFade(float target, std::uint32_t fadeTime, std::uint8_t priority) {
    // The duration is copied for this fade, so a later change of Default_Fade_Time does not alter
    // one already running. StartRamp does the same with its rate.
    fadeTime_ = fadeTime;
    BeginTransition(kFadeRunning, target, priority);
}

void BACnetStackLightingOutput::StartRamp(float target, float rampRate, std::uint8_t priority) {
    rampRate_ = rampRate;
    BeginTransition(kRampRunning, target, priority);
}

void BACnetStackLightingOutput::StartTransition(float target, std::uint8_t priority) {
    if (transition_ == BACnetLightingTransition::kFade) {
        StartFade(target, defaultFadeTime_, priority);
    } else if (transition_ == BACnetLightingTransition::kRamp) {
        StartRamp(target, defaultRampRate_, priority);
    } else {
        // With neither fade nor ramp selected, the light is taken to be at the target at once.
        trackingValue_ = target;
        inProgress_ = BACnetLightingInProgress::kIdle;
    }
}

// Leaves Tracking_Value where it stood. The caller, or the next AdvanceTime, has to bring it to
// its final level.
void BACnetStackLightingOutput::CancelTransition() {
    transitionKind_ = kNoTransition;
    transitionPriority_ = 0;
    inProgress_ = BACnetLightingInProgress::kIdle;
}

void BACnetStackLightingOutput::CancelTransitionFrom(std::uint8_t priority) {
    // A write at 8 cancels a transition of priority 8 or 12 but not one of 5. One towards
    // Relinquish_Default carries 17 and so yields to every valid priority.
    if (IsTransitionRunning() && transitionPriority_ >= priority) {
        CancelTransition();
    }
}

void BACnetStackLightingOutput::FollowLevelWhenIdle() {
    // While a transition runs, Tracking_Value belongs to AdvanceTime; setting it here would make
    // the light jump to the end level.
    if (!IsTransitionRunning()) {
        trackingValue_ = GetPresentValue();
    }
}

bool BACnetStackLightingOutput::ShouldWarn(std::uint8_t priority) const {
    // A warning is due when it is enabled, the light is on, and this priority is the one in
    // control. With no commanded slot the current priority is 0, which matches no valid priority.
    return blinkWarnEnable_ && GetPresentValue() > kOff && priority == GetCurrentCommandPriority();
}

bool BACnetStackLightingOutput::Warn(std::uint8_t priority, bool* warn) {
    // Accepted even when no warning is due: the operation changes no slot, and the flag alone
    // tells the caller whether to blink.
    if (ShouldWarn(priority) && warn != nullptr) {
        *warn = true;
    }
    FollowLevelWhenIdle();
    return true;
}

void BACnetStackLightingOutput::SetEgress(std::uint8_t operation, std::uint8_t priority) {
    // Seconds become milliseconds in 64 bits, because 5000000 s is 5000000000 ms and exceeds 32
    // bits; the result is then held at the 32-bit maximum.
    const std::uint64_t milliseconds = std::uint64_t{egressTime_} * 1000U;
    egressSlot_.Set(
        operation, priority,
        static_cast<std::uint32_t>(std::min<std::uint64_t>(milliseconds, std::numeric_limits<std::uint32_t>::max())));
    // Saved because other commands may replace the current pair before the delay ends.
    egressSource_ = currentSource_;
    egressCommandTime_ = currentTime_;
}

bool BACnetStackLightingOutput::WarnOff(std::uint8_t priority, bool* warn) {
    // With a warning due, the slot keeps its level so that the light stays on until the egress
    // delay ends. Otherwise there is nobody to warn and off is written immediately.
    if (ShouldWarn(priority)) {
        if (warn != nullptr) {
            *warn = true;
        }
        SetEgress(kEgressWriteOff, priority);
    } else if (!WriteArraySlotReal(priority, kOff)) {
        return false;
    }
    FollowLevelWhenIdle();
    return true;
}

bool BACnetStackLightingOutput::WarnRelinquish(std::uint8_t priority, bool* warn) {
    // Works out the level that would apply if this slot were empty: the first REAL in priority
    // order, skipping the slot itself, else Relinquish_Default.
    float remaining = relinquishDefault_;
    for (std::uint8_t index = 0; index < kPriorityCount; ++index) {
        const std::optional<float> level = index + 1 == priority ? std::nullopt : SlotLevel(index);
        if (level.has_value()) {
            remaining = *level;
            break;
        }
    }
    // Warns only if giving up the slot would turn the light off. With 60.0 at priority 8 and 0.0
    // at 12, relinquishing 8 leaves 0.0 and is delayed; with 40.0 at 12 the light stays on and the
    // slot is emptied at once. A slot not in control also passes straight through, since the
    // remaining level then equals Present_Value.
    if (blinkWarnEnable_ && GetPresentValue() > kOff && remaining <= kOff) {
        if (warn != nullptr) {
            *warn = true;
        }
        SetEgress(kEgressRelinquish, priority);
    } else if (!WriteArraySlotNull(priority)) {
        return false;
    }
    FollowLevelWhenIdle();
    return true;
}

bool BACnetStackLightingOutput::WriteOnValue(std::uint32_t operation, std::uint8_t priority) {
    float level =
        operation == Operation::kRestoreOn || operation == Operation::kToggleRestore ? lastOnValue_ : defaultOnValue_;
    if (operation == Operation::kToggleRestore || operation == Operation::kToggleDefault) {
        // A higher priority decides the level; the toggle changes nothing.
        if (const std::uint8_t current = GetCurrentCommandPriority(); current != 0 && current < priority) {
            return true;
        }
        // A toggle on a lit output writes off in place of the on value chosen above. With
        // Last_On_Value 70.0, toggle-restore turns 70.0 into 0.0, and the next one brings 70.0
        // back because off did not replace it.
        if (GetPresentValue() > kOff) {
            level = kOff;
        }
    }
    if (!WriteArraySlotReal(priority, level)) {
        return false;
    }
    FollowLevelWhenIdle();
    return true;
}

bool BACnetStackLightingOutput::WritePresentValue(bool relinquish, float value, std::uint8_t priority, bool* warn,
                                                  const BACnetValueSource* source, std::uint64_t commandTime) {
    BeginCommand(warn, source, commandTime);
    const std::optional<std::uint32_t> special =
        relinquish || !std::isfinite(value) ? std::nullopt : SpecialOperation(value);
    // Stands before the egress step so that a refused write does not set off a pending action.
    if (!IsPriority(priority) || (!relinquish && !special.has_value() && !IsLevel(value))) {
        return false;
    }
    RunEgressBefore(priority);
    // Taken after the egress action, which may itself have changed the level; the comparison below
    // should see only the effect of this write.
    const float before = GetPresentValue();
    if (special.has_value()) {
        // Special values do not use Transition. The running one is cancelled first so that
        // FollowLevelWhenIdle in the operation finds the object idle and moves Tracking_Value
        // directly.
        CancelTransitionFrom(priority);
        switch (*special) {
            case Operation::kWarn:
                return Warn(priority, warn);
            case Operation::kWarnRelinquish:
                return WarnRelinquish(priority, warn);
            case Operation::kWarnOff:
                return WarnOff(priority, warn);
            default:
                return WriteOnValue(*special, priority);
        }
    }
    if (relinquish) {
        if (!WriteArraySlotNull(priority)) {
            return false;
        }
    } else if (!WriteArraySlotReal(priority, value > kOff && value < kMinOnLevel ? kMinOnLevel : value)) {
        return false;
    }
    CancelTransitionFrom(priority);
    const float after = GetPresentValue();
    // A write hidden under a higher priority leaves the level alone and starts nothing.
    if (after != before) {
        const std::uint8_t current = GetCurrentCommandPriority();
        // A relinquish hands the transition to the priority now in control. If 5 is given up while
        // 9 holds a level, it runs at 9, and a later write at 9 can cancel it; with no slot left
        // it runs at 17.
        StartTransition(after, !relinquish ? priority : current != 0 ? current : kBelowEveryPriority);
    }
    return true;
}

bool BACnetStackLightingOutput::Step(const BACnetLightingCommand& command, std::uint8_t priority, float increment) {
    const std::uint32_t operation = command.GetOperation();
    // Steps count from the level the light has reached, which during a fade differs from
    // Present_Value. The caller has already cancelled a transition of this or a lower priority.
    const float current = trackingValue_;
    float level = kOff;
    if (operation == Operation::kStepOn && current <= kOff) {
        level = kMinOnLevel;
    } else if (operation == Operation::kStepOff && current == kMinOnLevel) {
        // Turning off takes its own step from exactly 1.0. From 3.0 with an increment of 5.0, the
        // first step-off stops at 1.0 and the second one reaches 0.0; step-down stays at 1.0.
        level = kOff;
    } else if (current <= kOff) {
        // Nothing to step from.
        lightingCommand_ = command;
        return true;
    } else if (operation == Operation::kStepUp || operation == Operation::kStepOn) {
        level = std::min(current + increment, kMaxLevel);
    } else {
        level = std::max(current - increment, kMinOnLevel);
    }
    if (!WriteArraySlotReal(priority, level)) {
        return false;
    }
    lightingCommand_ = command;
    // Under a higher priority the new level just waits in its slot, and the light must not move.
    if (priority == GetCurrentCommandPriority()) {
        trackingValue_ = level;
    }
    return true;
}

bool BACnetStackLightingOutput::ApplyLightingCommand(const BACnetLightingCommand& command, bool* warn,
                                                     const BACnetValueSource* source, std::uint64_t commandTime) {
    BeginCommand(warn, source, commandTime);
    const std::uint32_t operation = command.GetOperation();
    if ((operation > kLastDefinedOperation && operation < kFirstProprietaryOperation) ||
        operation > kLastProprietaryOperation) {
        BACNET_LOG_ERROR("Lighting_Command operation=[%u] is not defined", operation);
        return false;
    }
    const std::uint8_t priority = command.HasPriority() ? command.GetPriority() : lightingCommandDefaultPriority_;
    if (!IsPriority(priority)) {
        return false;
    }
    // Read without asking whether it was given; the fade and ramp cases test HasTargetLevel before
    // the level is used.
    const float level = command.GetTargetLevel();
    const std::uint32_t fadeTime = command.HasFadeTime() ? command.GetFadeTime() : defaultFadeTime_;
    const float rampRate = command.HasRampRate() ? command.GetRampRate() : defaultRampRate_;
    const float increment = command.HasStepIncrement() ? command.GetStepIncrement() : defaultStepIncrement_;
    // This first switch checks parameters before anything is changed. Stop is carried out
    // completely here.
    switch (operation) {
        case Operation::kFadeTo:
            if (!command.HasTargetLevel() || !IsLevel(level) ||
                !IsWithin(fadeTime, BACnetLightingCommand::kMinFadeTime, BACnetLightingCommand::kMaxFadeTime)) {
                return false;
            }
            break;
        case Operation::kRampTo:
            if (!command.HasTargetLevel() || !IsLevel(level) || !IsRate(rampRate)) {
                return false;
            }
            break;
        case Operation::kStepUp:
        case Operation::kStepDown:
        case Operation::kStepOn:
        case Operation::kStepOff:
            if (!IsRate(increment)) {
                return false;
            }
            break;
        case Operation::kStop:
            if (IsTransitionRunning() && transitionPriority_ == priority) {
                // Stores the level reached as the new command: a fade from 0.0 to 80.0 halted at
                // 30.0 writes 30.0. Without this write the slot would still hold 80.0, and the
                // next AdvanceTime would jump there.
                if (!WriteArraySlotReal(priority, trackingValue_)) {
                    return false;
                }
                CancelTransition();
            }
            if (egressSlot_.IsPending() && egressSlot_.GetPriority() == priority) {
                // Drops the pending action, so the light stays on. Stop returns before
                // RunEgressBefore, which at this priority would run the action instead.
                egressSlot_.Clear();
            }
            lightingCommand_ = command;
            return true;
        case Operation::kNone:
            return false;
        default:
            break;
    }
    RunEgressBefore(priority);
    if (operation == Operation::kFadeTo || operation == Operation::kRampTo) {
        if (!WriteArraySlotReal(priority, level)) {
            return false;
        }
        // The slot takes the target in any case, but the light moves only if this priority is in
        // control. Starting overwrites whatever transition was running, so no cancel is needed.
        if (priority == GetCurrentCommandPriority()) {
            if (operation == Operation::kFadeTo) {
                StartFade(level, fadeTime, priority);
            } else {
                StartRamp(level, rampRate, priority);
            }
        }
        lightingCommand_ = command;
        return true;
    }
    // Has to precede the operations below: they bring Tracking_Value to the new level only while
    // no transition is running.
    CancelTransitionFrom(priority);
    bool answer = true;
    switch (operation) {
        case Operation::kStepUp:
        case Operation::kStepDown:
        case Operation::kStepOn:
        case Operation::kStepOff:
            // Step stores the accepted command itself, hence the direct return past the common
            // ending.
            return Step(command, priority, increment);
        case Operation::kWarn:
            answer = Warn(priority, warn);
            break;
        case Operation::kWarnOff:
            answer = WarnOff(priority, warn);
            break;
        case Operation::kWarnRelinquish:
            answer = WarnRelinquish(priority, warn);
            break;
        case Operation::kRestoreOn:
        case Operation::kDefaultOn:
        case Operation::kToggleRestore:
        case Operation::kToggleDefault:
            answer = WriteOnValue(operation, priority);
            break;
        default:
            // Only proprietary operations arrive here. They are accepted and stored but write no
            // slot.
            FollowLevelWhenIdle();
            break;
    }
    if (answer) {
        lightingCommand_ = command;
    }
    return answer;
}

bool BACnetStackLightingOutput::AdvanceTime(std::uint64_t elapsedMilliseconds) {
    // Limited to 32 bits, the width of the elapsed counter; a longer gap counts as the maximum.
    const std::uint64_t elapsed =
        std::min<std::uint64_t>(elapsedMilliseconds, std::numeric_limits<std::uint32_t>::max());
    const float before = trackingValue_;
    PendingOperationSlot::Action action;
    // Goes first so that an idle Tracking_Value picks up the level left by the action within the
    // same call.
    if (egressSlot_.CountDown(elapsed, action)) {
        RunEgressAction(action);
    }
    if (transitionKind_ == kFadeRunning) {
        transitionElapsed_ = SaturatingAdd(transitionElapsed_, elapsed);
        if (fadeTime_ != 0 && transitionElapsed_ < fadeTime_) {
            // Each level is computed from the start and the total elapsed time, so rounding does
            // not build up over many calls. From 0.0 to 80.0 in 2000 ms, 500 ms give a share of
            // 0.25 and a level of 20.0.
            const double share = static_cast<double>(transitionElapsed_) / static_cast<double>(fadeTime_);
            trackingValue_ = static_cast<float>(
                static_cast<double>(transitionStart_) +
                share * (static_cast<double>(transitionTarget_) - static_cast<double>(transitionStart_)));
        } else {
            CancelTransition();
            trackingValue_ = transitionTarget_;
        }
    } else if (transitionKind_ == kRampRunning) {
        transitionElapsed_ = SaturatingAdd(transitionElapsed_, elapsed);
        // The rate is percent per second: 1500 ms at 20.0 make a delta of 30.0, so a ramp from
        // 80.0 to 10.0 stands at 50.0.
        const double delta =
            static_cast<double>(transitionElapsed_) / kMillisecondsPerSecond * static_cast<double>(rampRate_);
        const double distance = static_cast<double>(transitionTarget_) - static_cast<double>(transitionStart_);
        // Ends exactly on the target instead of overshooting. In the example above this happens at
        // 3500 ms, and a ramp with no distance to cover ends on its first call.
        if (delta >= std::fabs(distance)) {
            CancelTransition();
            trackingValue_ = transitionTarget_;
        } else {
            trackingValue_ =
                static_cast<float>(static_cast<double>(transitionStart_) + (distance > 0.0 ? delta : -delta));
        }
    } else {
        // This is also how a changed Relinquish_Default reaches the light, since its setter leaves
        // Tracking_Value alone.
        trackingValue_ = GetPresentValue();
    }
    return trackingValue_ != before;
}

}  // namespace ZyrBACnetStack
