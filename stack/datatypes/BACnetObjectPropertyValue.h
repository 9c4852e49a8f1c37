#pragma once

#include "stack/datatypes/BACnetObjectPropertyAddress.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ZyrBACnetStack {

// BACnetObjectPropertyValue: object identifier [0], property identifier [1],
// an optional array index [2], the value [3] (an owned holder of any
// datatype) and an optional priority [4] from 1 to 16. Filled by decoding
// or copying only.
class BACnetObjectPropertyValue
    : public BACnetValue<BACnetObjectPropertyValue, BACnetStackDatatype::kObjectPropertyValue,
                         BACnetObjectPropertyAddress> {
    BACNET_LOG_CLASS(BACnetObjectPropertyValue)
public:
    BACnetObjectPropertyValue();
    BACnetObjectPropertyValue(const BACnetObjectPropertyValue& other);
    BACnetObjectPropertyValue& operator=(const BACnetObjectPropertyValue& other);
    ~BACnetObjectPropertyValue() override = default;

    // A priority outside 1 to 16 is refused (reject reason 6).
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "ObjectPropertyValue"; }
    bool GetElements(RenderableElementList& elements) const override;

    // Still owned by the value; null when none is held.
    BACnetAbstractSyntaxType* GetValue() const { return value_.get(); }
    bool IsPriorityPresent() const { return priority_.IsValid(); }
    const BACnetPrimitiveUINT& GetPriority() const { return priority_; }

private:
    static constexpr std::uint8_t kValueTag = 3;
    static constexpr std::uint8_t kPriorityTag = 4;

    std::unique_ptr<BACnetAbstractSyntaxType> value_;
    BACnetPrimitiveUINT priority_;
};

}  // namespace ZyrBACnetStack
