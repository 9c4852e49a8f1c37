#pragma once

#include "stack/datatypes/BACnetPropertyValue.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

// The property values of one object (the list of a write access
// specification, the initial values of a new object): a list of property
// values that decodes each value as the datatype its property has in objects
// of one given type.
class BACnetSequenceOfPropertyValue : public BACnetSequenceOf<BACnetPropertyValue> {
    BACNET_LOG_CLASS(BACnetSequenceOfPropertyValue)
public:
    BACnetSequenceOfPropertyValue() = default;
    BACnetSequenceOfPropertyValue(const BACnetSequenceOfPropertyValue&) = default;
    BACnetSequenceOfPropertyValue& operator=(const BACnetSequenceOfPropertyValue&) = default;
    ~BACnetSequenceOfPropertyValue() override = default;

    // Property values until a closing tag (not consumed) or the end of the
    // octets, each decoded with `objectType`; at most 4096 of them (abort
    // reason 1 beyond). An immediate closing tag gives an empty, valid list
    // and 0 octets. Every failure leaves the list empty and not valid.
    std::uint16_t DecodeWithObjectType(const std::uint8_t* buffer, std::uint16_t length, std::uint16_t objectType,
                                       BACnetStackErrorContainer* errorContainer);
};

}  // namespace ZyrBACnetStack
