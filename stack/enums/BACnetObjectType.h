#pragma once

#include <cstdint>

#include "stack/enums/BACnetEnumeration.h"

namespace ZyrBACnetStack {

#define BACNET_ENUMERATION_TABLE "stack/enums/BACnetObjectType.def"
#include "stack/enums/BACnetEnumerationConstants.h"

// The type of an object (Object_Type, object identifiers, object selectors):
// BACnetObjectType of ANSI/ASHRAE 135 clause 21. Names the standard types 0 to
// 64 but 38; every other value is held and encoded all the same.
class BACnetObjectType final : public BACnetEnumeration<BACnetObjectType> {
    BACNET_ENUMERATION_MEMBERS(BACnetObjectType)

    static constexpr std::uint16_t kFirstProprietary = 128;
    static constexpr std::uint16_t kLastProprietary = 1023;

    // Whether an object type lies in the range the standard leaves to vendors.
    // Decode and SetValue do not apply it; the callers do.
    static constexpr bool IsProprietaryObjectType(std::uint16_t objectType) {
        return objectType >= kFirstProprietary && objectType <= kLastProprietary;
    }
};

}  // namespace ZyrBACnetStack
