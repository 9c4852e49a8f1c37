#pragma once

#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetLightingColorTimerEnumerations.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// BACnetLightingCommand: what a lighting output is told to do, the
// operation [0] with the parameters it takes: target level [1] (0.0 to
// 100.0 percent), ramp rate [2] (0.1 to 100.0 percent a second), step
// increment [3] (0.1 to 100.0 percent), fade time [4] (100 to 86400000
// milliseconds) and priority [5] (1 to 16), each optional. A member out of
// its range is refused by its setter (logged, nothing changed) and by
// Decode (error property / value-out-of-range). Valid after a decode or
// SetOperation.
class BACnetLightingCommand : public BACnetSequenceValue<BACnetLightingCommand, BACnetStackDatatype::kLightingCommand> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetLightingCommand)
public:
    static constexpr const char* kDecodeArgumentsText = "Invalid parameters";
    static constexpr const char* kInvalidText = "Invalid BACnetLightingCommand object";
    static constexpr BACnetMemberEncoder::ArgumentLog kEncodeArgumentLog = BACnetMemberEncoder::ArgumentLog::kAll;
    // Fade times in milliseconds, of colour commands too.
    static constexpr std::uint32_t kMinFadeTime = 100;
    static constexpr std::uint32_t kMaxFadeTime = 86400000;

    BACnetLightingCommand() { Reset(); }

    // Any operation number.
    bool SetOperation(std::uint32_t operation);
    bool SetTargetLevel(float level);
    bool SetRampRate(float rate);
    bool SetStepIncrement(float increment);
    bool SetFadeTime(std::uint32_t milliseconds);
    bool SetPriority(std::uint32_t priority);

    std::uint32_t GetOperation() const { return operation_.GetValue(); }
    bool HasTargetLevel() const { return targetLevel_.IsValid(); }
    float GetTargetLevel() const { return targetLevel_.GetValue(); }
    bool HasRampRate() const { return rampRate_.IsValid(); }
    float GetRampRate() const { return rampRate_.GetValue(); }
    bool HasStepIncrement() const { return stepIncrement_.IsValid(); }
    float GetStepIncrement() const { return stepIncrement_.GetValue(); }
    bool HasFadeTime() const { return fadeTime_.IsValid(); }
    std::uint32_t GetFadeTime() const { return fadeTime_.GetValue(); }
    bool HasPriority() const { return priority_.IsValid(); }
    std::uint8_t GetPriority() const { return static_cast<std::uint8_t>(priority_.GetValue()); }

private:
    std::array<BACnetSequenceField, 6> Fields() const;
    // Each present parameter within its range.
    bool CheckDecoded(BACnetMemberDecoder& decoder);

    BACnetLightingOperation operation_;
    BACnetPrimitiveREAL targetLevel_;
    BACnetPrimitiveREAL rampRate_;
    BACnetPrimitiveREAL stepIncrement_;
    BACnetPrimitiveUINT fadeTime_;
    BACnetPrimitiveUINT priority_;
};

}  // namespace ZyrBACnetStack
