#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ZyrBACnetStack {

// BACnetNameValue: a name [0] and an optional value, an application-tagged
// primitive or a date-time (an application Date directly followed by an
// application Time); an element of the Tags property. A name-value without
// a value ends where the next context tag (the next entry's name, the end of
// the enclosing list) or the octets end.
class BACnetNameValue : public BACnetValue<BACnetNameValue, BACnetStackDatatype::kNameValue> {
    BACNET_LOG_CLASS(BACnetNameValue)
public:
    static constexpr std::uint8_t kNameTag = 0;

    BACnetNameValue();
    // A copy with a clone of the value; when the value cannot be cloned
    // (logged) the copy holds none and is not valid.
    BACnetNameValue(const BACnetNameValue& other);
    BACnetNameValue& operator=(const BACnetNameValue& other);
    ~BACnetNameValue() override = default;

    // An application tag above 12 in place of the value is refused with
    // reject reason 4.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    // Deletes the value.
    void Reset() override;
    // Equal names, and equal values or none in both: a NULL value and no
    // value differ.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "NameValue"; }
    // "Name", then "Value" when there is one.
    bool GetElements(RenderableElementList& elements) const override;

    const BACnetPrimitiveCharSTRING& GetNameMember() const { return name_; }
    // Still owned by the name-value; null when it holds none.
    const BACnetObjectBase* GetValue() const { return value_.get(); }

private:
    BACnetPrimitiveCharSTRING name_;
    std::unique_ptr<BACnetObjectBase> value_;
};

BACNET_DECLARE_SEQUENCE_OF(BACnetNameValue);

}  // namespace ZyrBACnetStack
