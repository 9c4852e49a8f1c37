#pragma once

#include "stack/datatypes/BACnetPropertyValue.h"
#include "stack/datatypes/BACnetSequenceOfPropertyValue.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/DebugMessage.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// WriteAccessSpecification of WritePropertyMultiple (ANSI/ASHRAE 135
// clause 21): an object identifier [0] and the values to write to its
// properties [1], in the order they are written. Each value is decoded as the
// datatype its property has in objects of the identifier's type. Valid with
// a valid identifier and at least one value; an empty list of values is a
// malformed request (reject reason 5, missing-required-parameter).
class BACnetWriteAccessSpecification : public BACnetObjectBase {
    BACNET_LOG_CLASS(BACnetWriteAccessSpecification)
public:
    BACnetWriteAccessSpecification();
    // Sets the identifier; a type or instance out of range is refused
    // (logged). Not valid until a value is inserted.
    BACnetWriteAccessSpecification(std::uint16_t objectType, std::uint32_t objectInstance);
    BACnetWriteAccessSpecification(const BACnetWriteAccessSpecification&) = delete;
    BACnetWriteAccessSpecification& operator=(const BACnetWriteAccessSpecification&) = delete;
    ~BACnetWriteAccessSpecification() override = default;

    // A property value whose priority is out of range does not stop the
    // decoding: it is kept, not valid, for the processor to refuse.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // Null (logged) when memory runs out.
    BACnetObjectBase* Clone() const override;
    std::uint8_t GetDatatype() const override;
    // The identifier, the values and the two tags around them.
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "WriteAccessSpecification"; }
    bool GetElements(RenderableElementList& elements) const override;

    // Appends and takes over `value`; null is refused.
    bool InsertPropertyValueAndTakeControl(BACnetPropertyValue* value);

    const BACnetPrimitiveObjectIdentifier& GetObjectIdentifier() const { return objectIdentifier_; }
    std::size_t GetNumberOfPropertyValues() const { return listOfProperties_.GetNumberOfElements(); }
    // Null past the end; the list keeps the value.
    const BACnetPropertyValue* GetPropertyValue(std::size_t index) const {
        return listOfProperties_.GetElementAtOffset(index);
    }

private:
    static constexpr std::uint8_t kObjectIdentifierTag = 0;
    static constexpr std::uint8_t kListTag = 1;

    void UpdateValidity();

    BACnetPrimitiveObjectIdentifier objectIdentifier_;
    BACnetSequenceOfPropertyValue listOfProperties_;
};

}  // namespace ZyrBACnetStack
