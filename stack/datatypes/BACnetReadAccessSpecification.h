#pragma once

#include "stack/datatypes/BACnetPropertyReference.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/DebugMessage.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// ReadAccessSpecification of ReadPropertyMultiple: an object identifier [0]
// and the list of property references to read from it [1]. Built by hand it
// is valid once it has a valid identifier and at least one reference; a
// decoded one is valid whatever the length of its list.
class BACnetReadAccessSpecification : public BACnetObjectBase {
    BACNET_LOG_CLASS(BACnetReadAccessSpecification)
public:
    BACnetReadAccessSpecification();
    // Sets the identifier; a type or instance out of range is refused
    // (logged), never packed into another object's identifier. Not valid
    // until a property reference is inserted.
    BACnetReadAccessSpecification(std::uint16_t objectType, std::uint32_t objectInstance);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // A copy built by the setters, valid when this is; null when memory
    // runs out.
    BACnetObjectBase* Clone() const override;
    std::uint8_t GetDatatype() const override;
    // The identifier, the list and the list's two tags.
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "ReadAccessSpecification"; }
    bool GetElements(RenderableElementList& elements) const override;

    bool SetObjectIdentifier(BACnetObjectIdentifier identifier);
    // Appends and takes over `reference`; null is refused.
    bool InsertPropertyReferenceAndTakeControl(BACnetPropertyReference* reference);

    const BACnetPrimitiveObjectIdentifier& GetObjectIdentifier() const { return objectIdentifier_; }
    std::size_t GetNumberOfPropertyReferences() const { return propertyReferences_.GetNumberOfElements(); }
    // Null past the end; the list keeps the reference.
    const BACnetPropertyReference* GetPropertyReference(std::size_t index) const {
        return propertyReferences_.GetElementAtOffset(index);
    }

private:
    static constexpr std::uint8_t kObjectIdentifierTag = 0;
    static constexpr std::uint8_t kListTag = 1;

    void UpdateValidity();

    BACnetPrimitiveObjectIdentifier objectIdentifier_;
    BACnetSequenceOf<BACnetPropertyReference> propertyReferences_;
};

}  // namespace ZyrBACnetStack
