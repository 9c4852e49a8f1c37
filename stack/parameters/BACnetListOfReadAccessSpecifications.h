#pragma once

#include "stack/datatypes/BACnetReadAccessSpecification.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetServiceListOf.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// The read access specifications of a ReadPropertyMultiple request, in wire
// order (see BACnetServiceListOf).
class BACnetListOfReadAccessSpecifications : public BACnetServiceListOf<BACnetReadAccessSpecification> {
    BACNET_LOG_CLASS(BACnetListOfReadAccessSpecifications)
public:
    BACnetListOfReadAccessSpecifications();
    // Copies clone every element; when one cannot be cloned the copy is
    // empty and not valid (logged).
    BACnetListOfReadAccessSpecifications(const BACnetListOfReadAccessSpecifications& other);
    BACnetListOfReadAccessSpecifications& operator=(const BACnetListOfReadAccessSpecifications& other);
    ~BACnetListOfReadAccessSpecifications() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // Every element failure is abort reason 0, a lack of room too.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // Null (logged) when memory runs out.
    BACnetObjectBase* Clone() const override;
    std::uint8_t GetDatatype() const override { return BACnetStackDatatype::kListOfReadAccessSpecifications; }

    std::string GetName() const override { return "ListOfReadAccessSpecifications"; }

    // One property reference more: under the first specification of that
    // object, or under a new one at the end. An object identifier out of
    // range is refused.
    bool Insert(std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                bool useArrayIndex, std::uint32_t arrayIndex);
};

}  // namespace ZyrBACnetStack
