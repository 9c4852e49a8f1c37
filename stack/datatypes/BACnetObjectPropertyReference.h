#pragma once

#include "stack/datatypes/BACnetObjectPropertyAddress.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetObjectPropertyReference: object identifier [0], property identifier
// [1] and an optional array index [2].
class BACnetObjectPropertyReference
    : public BACnetValue<BACnetObjectPropertyReference, BACnetStackDatatype::kObjectPropertyReference,
                         BACnetObjectPropertyAddress> {
    BACNET_LOG_CLASS(BACnetObjectPropertyReference)
public:
    BACnetObjectPropertyReference();
    BACnetObjectPropertyReference(const BACnetObjectPropertyReference& other);
    BACnetObjectPropertyReference& operator=(const BACnetObjectPropertyReference& other);
    ~BACnetObjectPropertyReference() override = default;
    // Runs SetObjectPropertyReference.
    BACnetObjectPropertyReference(const BACnetPrimitiveObjectIdentifier& objectIdentifier,
                                  std::uint32_t propertyIdentifier, bool hasArrayIndex, std::uint32_t arrayIndex);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // The same object and property, and the same index or none in both.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "ObjectPropertyReference"; }
    bool GetElements(RenderableElementList& elements) const override;

    // Refuses an object identifier that is not valid; without an array
    // index that member holds no value.
    bool SetObjectPropertyReference(const BACnetPrimitiveObjectIdentifier& objectIdentifier,
                                    std::uint32_t propertyIdentifier, bool hasArrayIndex, std::uint32_t arrayIndex);
};

}  // namespace ZyrBACnetStack
