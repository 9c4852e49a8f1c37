#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetPropertyReference: a property identifier [0] with an optional array
// index [1], present exactly when that member is valid.
class BACnetPropertyReference : public BACnetValue<BACnetPropertyReference, BACnetStackDatatype::kPropertyReference> {
    BACNET_LOG_CLASS(BACnetPropertyReference)
public:
    BACnetPropertyReference();
    // Runs SetPropertyReference.
    BACnetPropertyReference(std::uint32_t propertyIdentifier, bool hasArrayIndex, std::uint32_t arrayIndex);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // The same property, and the same index or none in both.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "PropertyReference"; }
    bool GetElements(RenderableElementList& elements) const override;

    // Any property identifier and index; without an index that member holds
    // no value. Always true.
    bool SetPropertyReference(std::uint32_t propertyIdentifier, bool hasArrayIndex, std::uint32_t arrayIndex);

    std::uint32_t GetPropertyIdentifier() const { return propertyIdentifier_.GetValue(); }
    bool HasArrayIndex() const { return arrayIndex_.IsValid(); }
    std::uint32_t GetArrayIndex() const { return arrayIndex_.GetValue(); }

private:
    static constexpr std::uint8_t kPropertyIdentifierTag = 0;
    static constexpr std::uint8_t kArrayIndexTag = 1;

    BACnetPropertyIdentifier propertyIdentifier_;
    BACnetPrimitiveUINT arrayIndex_;
};

// The list of property references of a read-access specification or of a
// COV subscription.
BACNET_DECLARE_SEQUENCE_OF(BACnetPropertyReference);

}  // namespace ZyrBACnetStack
