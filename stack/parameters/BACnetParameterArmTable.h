#pragma once

#include "stack/encoding/BACnetObjectBase.h"

#include <cstdint>

namespace ZyrBACnetStack {

// The arms of the three parameter families by choice number: the rows of
// BACnetParameterArms.def, which the families' factories build from.
class BACnetParameterArmTable {
public:
    enum class Family : std::uint8_t { kEvent, kNotification, kFault };

    // Whether `family` has an arm for `number`.
    static bool HasArm(Family family, std::uint8_t number);
    // A new empty arm of `family` for `number`, owned by the caller, of the
    // family's arm base; null for a number without an arm and when memory
    // runs out. Nothing is logged.
    static BACnetObjectBase* MakeArm(Family family, std::uint8_t number);
};

}  // namespace ZyrBACnetStack
