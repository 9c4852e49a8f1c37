#pragma once

#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetPrimitiveOrArmValue.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackDatatype.h"

#include <cstdint>

namespace ZyrBACnetStack {

// BACnetTimerStateChangeValue: what a Timer writes when its state changes,
// a CHOICE of any application-tagged primitive (choice 255) or of the
// context-tagged arms no-value [0] (a NULL), constructed-value [1] (a holder
// of any value), datetime [2] (a BACnetDateTime) and lighting-command [3] (a
// BACnetLightingCommand). It is valid after a decode or SetNoValue; a
// no-value NULL and an application-tagged NULL differ.
class BACnetTimerStateChangeValue
    : public BACnetPrimitiveOrArmValue<BACnetTimerStateChangeValue, BACnetStackDatatype::kTimerStateChangeValue> {
    BACNET_PRIMITIVE_OR_ARM_MEMBERS(BACnetTimerStateChangeValue)
public:
    enum Choice : std::uint8_t {
        kNoValue = 0,
        kConstructedValue = 1,
        kDatetime = 2,
        kLightingCommand = 3,
    };

    // The no-value arm, a context-tagged NULL, in place of what was held;
    // false (logged), changing nothing, when memory runs out.
    bool SetNoValue();

private:
    static constexpr const char* kArmFailureText = "Failed to decode context-tagged value";
    static constexpr const char* kEncodeFailureText = "Failed to encode the BACnetTimerStateChangeValue";
    static constexpr const char* kInvalidText = "Invalid BACnetTimerStateChangeValue object";
    static constexpr BACnetMemberEncoder::ArgumentLog kEncodeArgumentLog =
        BACnetMemberEncoder::ArgumentLog::kInvalidOnly;

    static BACnetObjectBase* NewContextArm(std::uint8_t choice, bool& known);
};

}  // namespace ZyrBACnetStack
