#pragma once

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ZyrBACnetStack {

class BACnetMemberDecoder;

// BACnetPropertyValue: a property identifier [0], an optional array index
// [1], the value of any datatype [2] (an owned holder) and an optional
// command priority [3] from 1 to 16. The element of the lists of values of
// COV notifications, WritePropertyMultiple and CreateObject.
class BACnetPropertyValue : public BACnetObjectBase {
    BACNET_LOG_CLASS(BACnetPropertyValue)
public:
    static constexpr std::uint32_t kLowestPriority = 16;

    BACnetPropertyValue();
    BACnetPropertyValue(const BACnetPropertyValue&) = delete;
    BACnetPropertyValue& operator=(const BACnetPropertyValue&) = delete;
    ~BACnetPropertyValue() override = default;
    // Runs SetPropertyValue, taking over `value`; logs when it refuses.
    BACnetPropertyValue(std::uint32_t propertyIdentifier, BACnetAbstractSyntaxType* value, bool hasArrayIndex,
                        std::uint32_t arrayIndex, bool hasPriority, std::uint8_t priority);

    // The value decoded by its own tags. A present priority outside 1 to 16
    // is consumed but leaves the element not valid (and the priority absent),
    // so that an enclosing list can go on; nothing is recorded for it.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // The value decoded as the datatype that the property has in objects of
    // `objectType`; an unknown datatype is recorded as the error property /
    // datatype-not-supported. A value in well-formed tags that the datatype
    // refuses (out of its range, not of it) is consumed and leaves the element
    // not valid with that refusal (GetValueRefusal) and nothing recorded, so
    // that an enclosing list can go on and its user answer the refusal where
    // the element stands.
    std::uint16_t DecodeWithObjectType(const std::uint8_t* buffer, std::uint16_t length, std::uint16_t objectType,
                                       BACnetStackErrorContainer* errorContainer);
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // Null (logged) when no value is held or memory runs out.
    BACnetObjectBase* Clone() const override;
    std::uint8_t GetDatatype() const override;
    std::uint16_t GetEncodedLength() const override;
    // Deletes the held value.
    void Reset() override;
    // The same property, index and priority (or none of them in both) and
    // equal values (or none in both).
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "PropertyValue"; }
    bool GetElements(RenderableElementList& elements) const override;

    // Takes over `value` (also when a later step refuses). Refuses a null
    // value and a present priority outside 1 to 16; an absent index or
    // priority holds no value.
    bool SetPropertyValue(std::uint32_t propertyIdentifier, BACnetAbstractSyntaxType* value, bool hasArrayIndex,
                          std::uint32_t arrayIndex, bool hasPriority, std::uint8_t priority);
    // Replaces the held value; null is refused. The valid flag stays.
    bool SetValue(BACnetAbstractSyntaxType* value);
    bool SetPropertyIdentifier(std::uint32_t propertyIdentifier);

    const BACnetPropertyIdentifier& GetPropertyIdentifier() const { return propertyIdentifier_; }
    bool HasArrayIndex() const { return arrayIndex_.IsValid(); }
    const BACnetPrimitiveUINT& GetPropertyArrayIndex() const { return arrayIndex_; }
    // Still owned by the element; null when none is held.
    BACnetAbstractSyntaxType* GetValue() const { return value_.get(); }
    bool IsPriorityPresent() const { return priority_.IsValid(); }
    std::uint32_t GetPriority() const { return priority_.GetValue(); }

    // The error a decoded value was refused with by its property's datatype.
    struct ValueRefusal {
        std::uint16_t errorClass;
        std::uint16_t errorCode;
    };
    // Set only on an element DecodeWithObjectType left not valid for its value.
    const std::optional<ValueRefusal>& GetValueRefusal() const { return refusal_; }

private:
    static constexpr std::uint8_t kPropertyIdentifierTag = 0;
    static constexpr std::uint8_t kArrayIndexTag = 1;
    static constexpr std::uint8_t kValueTag = 2;
    static constexpr std::uint8_t kPriorityTag = 3;

    // The steps both decoders share before the value: the identifier and
    // the index.
    bool DecodeHead(BACnetMemberDecoder& decoder);
    // The priority after the value and the result of the whole decode.
    std::uint16_t DecodeTail(BACnetMemberDecoder& decoder);

    BACnetPropertyIdentifier propertyIdentifier_;
    BACnetPrimitiveUINT arrayIndex_;
    std::unique_ptr<BACnetAbstractSyntaxType> value_;
    BACnetPrimitiveUINT priority_;
    std::optional<ValueRefusal> refusal_;
};

BACNET_DECLARE_SEQUENCE_OF(BACnetPropertyValue);

}  // namespace ZyrBACnetStack
