#pragma once

#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/datatypes/BACnetxyColor.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetLightingColorTimerEnumerations.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// BACnetColorCommand: what a colour object is told to do, the operation [0]
// (0 to 6) with the parameters it takes: target colour [1] (a
// BACnetxyColor), target colour temperature [2] (kelvins), fade time [3]
// (100 to 86400000 milliseconds), ramp rate [4] (1 to 30000 kelvins a
// second) and step increment [5] (1 to 30000 kelvins), each optional. Decode
// refuses an operation or a parameter out of range with error property /
// value-out-of-range.
class BACnetColorCommand : public BACnetSequenceValue<BACnetColorCommand, BACnetStackDatatype::kColorCommand> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetColorCommand)
public:
    static constexpr const char* kDecodeArgumentsText = "Invalid parameters";
    static constexpr const char* kInvalidText = "Invalid BACnetColorCommand object";
    static constexpr BACnetMemberEncoder::ArgumentLog kEncodeArgumentLog = BACnetMemberEncoder::ArgumentLog::kAll;

    BACnetColorCommand() { Reset(); }

    std::uint32_t GetOperation() const { return operation_.GetValue(); }
    bool HasTargetColor() const { return targetColor_.IsValid(); }
    const BACnetxyColor& GetTargetColor() const { return targetColor_; }
    bool HasTargetColorTemperature() const { return targetColorTemperature_.IsValid(); }
    std::uint32_t GetTargetColorTemperature() const { return targetColorTemperature_.GetValue(); }
    bool HasFadeTime() const { return fadeTime_.IsValid(); }
    std::uint32_t GetFadeTime() const { return fadeTime_.GetValue(); }
    bool HasRampRate() const { return rampRate_.IsValid(); }
    std::uint32_t GetRampRate() const { return rampRate_.GetValue(); }
    bool HasStepIncrement() const { return stepIncrement_.IsValid(); }
    std::uint32_t GetStepIncrement() const { return stepIncrement_.GetValue(); }

private:
    std::array<BACnetSequenceField, 6> Fields() const;
    // The operation and each present parameter within their ranges.
    bool CheckDecoded(BACnetMemberDecoder& decoder);

    BACnetColorOperation operation_;
    BACnetxyColor targetColor_;
    BACnetPrimitiveUINT targetColorTemperature_;
    BACnetPrimitiveUINT fadeTime_;
    BACnetPrimitiveUINT rampRate_;
    BACnetPrimitiveUINT stepIncrement_;
};

}  // namespace ZyrBACnetStack
