#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

// Which value class a property of an object type holds: the datatype that
// the decoders of property values decode with, from the property profiles
// (BACnetPropertyProfileRegistry).
class BACnetPropertyDatatype {
    BACNET_LOG_CLASS(BACnetPropertyDatatype)
public:
    BACnetPropertyDatatype() = delete;

    // The datatype of the values of a property: 254 for a proprietary object
    // type or property, 255 (logged) for a property without a profile. An
    // element of Priority_Array is a priority value (index 1 to 16), index 0
    // of an array its size (Unsigned).
    static std::uint8_t GetDatatype(std::uint16_t objectType, std::uint32_t propertyIdentifier, bool hasArrayIndex,
                                    std::uint32_t arrayIndex);

    // The datatype to decode a written value with, from the octets after its
    // opening tag: GetDatatype's, except that an application-tagged NULL is
    // always NULL (a relinquish), that an application-tagged Present_Value
    // takes its tag's datatype (unless the profile names a date-time or an
    // xy colour), and that a proprietary property takes its tag's datatype
    // and refuses a context-tagged value. False (logged) when the octets are
    // missing or the first tag cannot be read.
    static bool GetPropertyValueDatatype(const std::uint8_t* buffer, std::uint16_t length, std::uint16_t objectType,
                                         std::uint32_t propertyIdentifier, bool hasArrayIndex,
                                         std::uint32_t arrayIndex, std::uint8_t* datatype);
};

}  // namespace ZyrBACnetStack
