#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

// What the value classes know of one property of one object type from its
// profile: the BACnetStackDatatype number of its values (of one element for
// an array or a list) and whether it is an array or a list. A cleared record
// has datatype 0 and both flags false.
struct BACnetPropertyValueProfile {
    std::uint8_t datatype = 0;
    bool array = false;
    bool list = false;
};

// The property profiles as the value classes see them. The value classes
// decode a property's value by the datatype its profile names, but the
// profile table stands above this folder, so the value library's
// registration (BACnetObjectFactoryClasses::RegisterValueClasses) hands its
// lookup in here; until then no property has a profile.
class BACnetPropertyProfileRegistry {
    BACNET_LOG_CLASS(BACnetPropertyProfileRegistry)
public:
    // Fills `profile` from the profile of that property of that object type;
    // false when there is none.
    using Lookup = bool (*)(std::uint16_t objectType, std::uint32_t propertyIdentifier,
                            BACnetPropertyValueProfile& profile);

    // Records the lookup. Refused (logged, false) for a missing lookup and
    // when another lookup is registered already.
    static bool Register(Lookup lookup);
    // Clears `profile`, then asks the registered lookup; false, leaving it
    // cleared, when there is no profile or no lookup is registered.
    static bool Find(std::uint16_t objectType, std::uint32_t propertyIdentifier, BACnetPropertyValueProfile& profile);
};

}  // namespace ZyrBACnetStack
