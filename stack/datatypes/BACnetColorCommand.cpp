#include "stack/datatypes/BACnetColorCommand.h"

#include "stack/datatypes/BACnetLightingCommand.h"
#include "stack/datatypes/BACnetRanges.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"

namespace ZyrBACnetStack {

namespace {

using Presence = BACnetSequenceField::Presence;

constexpr std::uint32_t kMinRate = 1;
constexpr std::uint32_t kMaxRate = 30000;

}  // namespace

std::array<BACnetSequenceField, 6> BACnetColorCommand::Fields() const {
    return {{
        {.member = &operation_,
         .tagNumber = 0,
         .elementName = "Operation",
         .decodeText = "Failed to decode operation",
         .encodeText = "Failed to encode operation"},
        {.member = &targetColor_,
         .tagNumber = 1,
         .presence = Presence::kOptional,
         .elementName = "TargetColor",
         .decodeText = "malformed optional target-color",
         .encodeText = "Failed to encode target-color"},
        BACnetSequenceField::Parameter(targetColorTemperature_, 2, "TargetColorTemperature", nullptr,
                                       "Failed to encode target-color-temperature"),
        BACnetSequenceField::Parameter(fadeTime_, 3, "FadeTime", nullptr, "Failed to encode fade-time"),
        BACnetSequenceField::Parameter(rampRate_, 4, "RampRate", nullptr, "Failed to encode ramp-rate"),
        BACnetSequenceField::Parameter(stepIncrement_, 5, "StepIncrement", nullptr, "Failed to encode step-increment"),
    }};
}

bool BACnetColorCommand::CheckDecoded(BACnetMemberDecoder& decoder) {
    const auto refuse = [&] {
        decoder.Errors()->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange);
        return false;
    };
    if (GetOperation() > BACnetColorOperation::kStop) {
        BACNET_LOG_ERROR_IN("Decode", "color operation=[%u] is not a BACnetColorOperation",
                            static_cast<unsigned>(GetOperation()));
        return refuse();
    }
    if (HasFadeTime() &&
        !IsWithin(GetFadeTime(), BACnetLightingCommand::kMinFadeTime, BACnetLightingCommand::kMaxFadeTime)) {
        BACNET_LOG_ERROR_IN("Decode", "fade-time=[%u] out of range 100..86400000",
                            static_cast<unsigned>(GetFadeTime()));
        return refuse();
    }
    if (HasRampRate() && !IsWithin(GetRampRate(), kMinRate, kMaxRate)) {
        BACNET_LOG_ERROR_IN("Decode", "ramp-rate=[%u] out of range 1..30000", static_cast<unsigned>(GetRampRate()));
        return refuse();
    }
    if (HasStepIncrement() && !IsWithin(GetStepIncrement(), kMinRate, kMaxRate)) {
        BACNET_LOG_ERROR_IN("Decode", "step-increment=[%u] out of range 1..30000",
                            static_cast<unsigned>(GetStepIncrement()));
        return refuse();
    }
    return true;
}

}  // namespace ZyrBACnetStack
