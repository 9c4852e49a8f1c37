#pragma once

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetServiceListOf.h"
#include "stack/parameters/BACnetWriteAccessSpecification.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// The write access specifications of a WritePropertyMultiple request, in
// wire order, which is the order of the writes (see BACnetServiceListOf).
class BACnetListOfWriteAccessSpecifications : public BACnetServiceListOf<BACnetWriteAccessSpecification> {
    BACNET_LOG_CLASS(BACnetListOfWriteAccessSpecifications)
public:
    BACnetListOfWriteAccessSpecifications();
    // Copies clone every element; when one cannot be cloned the copy is
    // empty and not valid (logged).
    BACnetListOfWriteAccessSpecifications(const BACnetListOfWriteAccessSpecifications& other);
    BACnetListOfWriteAccessSpecifications& operator=(const BACnetListOfWriteAccessSpecifications& other);
    ~BACnetListOfWriteAccessSpecifications() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // Every element failure is abort reason 0, a lack of room too.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // Null when memory runs out.
    BACnetObjectBase* Clone() const override;
    std::uint8_t GetDatatype() const override { return BACnetStackDatatype::kListOfWriteAccessSpecifications; }

    std::string GetName() const override { return "ListOfWriteAccessSpecifications"; }

    // Appends `specification` and takes it over; null is refused (logged).
    bool Insert(BACnetWriteAccessSpecification* specification);
    // One value more, a clone of `value` (the caller keeps its own): under
    // the first specification of that object, or under a new one at the end.
    // An object identifier out of range, a null value and a priority outside
    // 1 to 16 are refused.
    bool Insert(std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                const BACnetAbstractSyntaxType* value, bool useArrayIndex, std::uint32_t arrayIndex, bool usePriority,
                std::uint8_t priority);
};

}  // namespace ZyrBACnetStack
