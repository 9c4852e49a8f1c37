#pragma once

#include <cstdint>

#include "stack/enums/BACnetEnumeration.h"

namespace ZyrBACnetStack {

#define BACNET_ENUMERATION_TABLE "stack/enums/BACnetPropertyIdentifier.def"
#include "stack/enums/BACnetEnumerationConstants.h"

// The number of a property: BACnetPropertyIdentifier of ANSI/ASHRAE 135 clause
// 21. Names the standard identifiers of 0 to 511 and 4194304 to 4194349; every
// other value is held and encoded all the same.
class BACnetPropertyIdentifier final : public BACnetEnumeration<BACnetPropertyIdentifier> {
    BACNET_ENUMERATION_MEMBERS(BACnetPropertyIdentifier)

    static constexpr std::uint32_t kFirstProprietary = 512;
    static constexpr std::uint32_t kLastProprietary = 4194303;

    // Whether a property identifier lies in the range the standard leaves to
    // vendors. The standard identifiers from 4194304 up are not proprietary.
    static constexpr bool IsProprietaryPropertyIdentifier(std::uint32_t propertyIdentifier) {
        return propertyIdentifier >= kFirstProprietary && propertyIdentifier <= kLastProprietary;
    }

    // Whether a property belongs to an object's intrinsic reporting: its
    // alarm-and-event configuration and state.
    static bool IsIntrinsicReportingProperty(std::uint32_t propertyIdentifier);
};

}  // namespace ZyrBACnetStack
