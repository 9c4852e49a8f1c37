/*
 * Describes the six members of a lighting command in a field table and keeps the five parameters
 * within their ranges. Setters test a value before storing it, while CheckDecoded tests the
 * parameters that arrived in a decode; both go through the same small range helpers, so the two
 * routes accept the same values. A parameter counts as present when its member is valid, and the
 * command itself becomes valid through its operation.
 */
#include "stack/datatypes/BACnetLightingCommand.h"

#include "stack/datatypes/BACnetRanges.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"

namespace ZyrBACnetStack {

namespace {

// Also the upper limit of ramp rates and step increments, so changing it moves all three ranges.
constexpr float kMaxLevel = 100.0F;
constexpr float kMinRate = 0.1F;
constexpr std::uint32_t kMinPriority = 1;
constexpr std::uint32_t kMaxPriority = 16;

bool IsLevel(float level) {
    return IsWithin(level, 0.0F, kMaxLevel);
}
// Serves ramp rate and step increment. Unlike a level, neither may be 0: 0.0 is a level but lies
// below the 0.1 minimum here.
bool IsRate(float rate) {
    return IsWithin(rate, kMinRate, kMaxLevel);
}
bool IsFadeTime(std::uint32_t milliseconds) {
    return IsWithin(milliseconds, BACnetLightingCommand::kMinFadeTime, BACnetLightingCommand::kMaxFadeTime);
}
bool IsPriority(std::uint32_t priority) {
    return IsWithin(priority, kMinPriority, kMaxPriority);
}

}  // namespace

// The operation's entry is written out in full, while the five optional parameters go through
// Parameter().
std::array<BACnetSequenceField, 6> BACnetLightingCommand::Fields() const {
    return {{
        {.member = &operation_,
         .tagNumber = 0,
         .elementName = "Operation",
         .decodeText = "Failed to decode operation",
         .encodeText = "Failed to encode operation"},
        BACnetSequenceField::Parameter(targetLevel_, 1, "TargetLevel", "malformed optional target-level",
                                       "Failed to encode target-level"),
        BACnetSequenceField::Parameter(rampRate_, 2, "RampRate", "malformed optional ramp-rate",
                                       "Failed to encode ramp-rate"),
        BACnetSequenceField::Parameter(stepIncrement_, 3, "StepIncrement", "malformed optional step-increment",
                                       "Failed to encode step-increment"),
        BACnetSequenceField::Parameter(fadeTime_, 4, "FadeTime", "malformed optional fade-time",
                                       "Failed to encode fade-time"),
        BACnetSequenceField::Parameter(priority_, 5, "Priority", "malformed optional priority",
                                       "Failed to encode priority"),
    }};
}

// Absent parameters are skipped, and the else-if chain reports the first one out of range in tag
// order. With target level 50, ramp rate 0.05 and priority 20, the refusal names the ramp rate.
bool BACnetLightingCommand::CheckDecoded(BACnetMemberDecoder& decoder) {
    const char* refusal = nullptr;
    if (HasTargetLevel() && !IsLevel(GetTargetLevel())) {
        refusal = "Decoded target-level out of range 0.0..100.0";
    } else if (HasRampRate() && !IsRate(GetRampRate())) {
        refusal = "Decoded ramp-rate out of range 0.1..100.0";
    } else if (HasStepIncrement() && !IsRate(GetStepIncrement())) {
        refusal = "Decoded step-increment out of range 0.1..100.0";
    } else if (HasFadeTime() && !IsFadeTime(GetFadeTime())) {
        refusal = "Decoded fade-time out of range 100..86400000";
    } else if (HasPriority() && !IsPriority(priority_.GetValue())) {
        // The test reads the full 32-bit value because GetPriority() narrows to 8 bits: 257 would
        // become 1 and pass.
        refusal = "Decoded priority out of range";
    }
    if (refusal == nullptr) {
        return true;
    }
    BACNET_LOG_ERROR_IN("Decode", "%s", refusal);
    decoder.Errors()->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange);
    return false;
}

// The one setter here that marks the command valid. Parameters may be set before or after it, but
// without an operation they do not make a command valid.
bool BACnetLightingCommand::SetOperation(std::uint32_t operation) {
    operation_.SetValue(operation);
    SetValid(true);
    return true;
}

bool BACnetLightingCommand::SetTargetLevel(float level) {
    if (!IsLevel(level)) {
        BACNET_LOG_ERROR("target-level %f out of range 0.0..100.0", static_cast<double>(level));
        return false;
    }
    // Storing the level makes the member valid, which is what HasTargetLevel() reports; the other
    // parameters work alike.
    return targetLevel_.SetValue(level);
}

bool BACnetLightingCommand::SetRampRate(float rate) {
    if (!IsRate(rate)) {
        BACNET_LOG_ERROR("ramp-rate %f out of range 0.1..100.0", static_cast<double>(rate));
        return false;
    }
    return rampRate_.SetValue(rate);
}

bool BACnetLightingCommand::SetStepIncrement(float increment) {
    if (!IsRate(increment)) {
        BACNET_LOG_ERROR("step-increment %f out of range 0.1..100.0", static_cast<double>(increment));
        return false;
    }
    return stepIncrement_.SetValue(increment);
}

bool BACnetLightingCommand::SetFadeTime(std::uint32_t milliseconds) {
    if (!IsFadeTime(milliseconds)) {
        BACNET_LOG_ERROR("fade-time %u out of range 100..86400000", static_cast<unsigned>(milliseconds));
        return false;
    }
    return fadeTime_.SetValue(milliseconds);
}

// Tested at full width before storing, so the 8-bit result of GetPriority() loses nothing for a
// priority set here.
bool BACnetLightingCommand::SetPriority(std::uint32_t priority) {
    if (!IsPriority(priority)) {
        BACNET_LOG_ERROR("priority %u out of range %u..%u", static_cast<unsigned>(priority),
                         static_cast<unsigned>(kMinPriority), static_cast<unsigned>(kMaxPriority));
        return false;
    }
    return priority_.SetValue(priority);
}

}  // namespace ZyrBACnetStack
