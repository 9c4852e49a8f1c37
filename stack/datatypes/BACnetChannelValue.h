#pragma once

#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetPrimitiveOrArmValue.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackDatatype.h"

#include <cstdint>

namespace ZyrBACnetStack {

// BACnetChannelValue: the Present_Value of a Channel, a CHOICE of any
// application-tagged primitive (choice 255) or of the context-tagged arms
// lighting-command [0] (a BACnetLightingCommand), color-command [1] (a
// BACnetColorCommand) and xy-color [2] (a BACnetxyColor).
class BACnetChannelValue : public BACnetPrimitiveOrArmValue<BACnetChannelValue, BACnetStackDatatype::kChannelValue> {
    BACNET_PRIMITIVE_OR_ARM_MEMBERS(BACnetChannelValue)
public:
    enum Choice : std::uint8_t {
        kLightingCommand = 0,
        kColorCommand = 1,
        kXyColor = 2,
    };

private:
    static constexpr const char* kArmFailureText = "Failed to decode constructed channel value";
    static constexpr const char* kEncodeFailureText = "Failed to encode the BACnetChannelValue";
    static constexpr const char* kInvalidText = "Invalid BACnetChannelValue object";
    static constexpr BACnetMemberEncoder::ArgumentLog kEncodeArgumentLog = BACnetMemberEncoder::ArgumentLog::kAll;

    static BACnetObjectBase* NewContextArm(std::uint8_t choice, bool& known);
};

}  // namespace ZyrBACnetStack
