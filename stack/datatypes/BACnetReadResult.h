#pragma once

#include "stack/datatypes/BACnetError.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ZyrBACnetStack {

class BACnetMemberDecoder;

// One result of a ReadAccessResult: the property identifier [2], an optional
// array index [3], then either the value read [4] (an owned value, a holder
// of any datatype) or the error met [5]. Setting one of the two clears the
// other.
class BACnetReadResult : public BACnetObjectBase {
    BACNET_LOG_CLASS(BACnetReadResult)
public:
    static constexpr std::uint8_t kPropertyValueTag = 4;
    static constexpr std::uint8_t kPropertyAccessErrorTag = 5;

    BACnetReadResult();
    // Each runs SetReadResult and logs when it refuses.
    BACnetReadResult(std::uint32_t propertyIdentifier, const BACnetError& error, bool useArrayIndex,
                     std::uint32_t arrayIndex);
    BACnetReadResult(std::uint32_t propertyIdentifier, BACnetObjectBase* value, bool useArrayIndex,
                     std::uint32_t arrayIndex);
    BACnetReadResult(const BACnetReadResult& other);
    BACnetReadResult& operator=(const BACnetReadResult&) = delete;
    ~BACnetReadResult() override = default;

    // The value decoded by its own tags.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // The value decoded as the datatype the property has in objects of
    // `objectType`.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length, BACnetStackErrorContainer* errorContainer,
                         std::uint16_t objectType);
    // The value when a valid one is held, else the error. A lack of room
    // for the value is passed on (abort reason 4) without a log line.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    BACnetObjectBase* Clone() const override;
    std::uint8_t GetDatatype() const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "ReadResult"; }
    bool GetElements(RenderableElementList& elements) const override;

    bool SetReadResult(std::uint32_t propertyIdentifier, const BACnetError& error, bool useArrayIndex,
                       std::uint32_t arrayIndex);
    // Takes over `value`; null is refused.
    bool SetReadResult(std::uint32_t propertyIdentifier, BACnetObjectBase* value, bool useArrayIndex,
                       std::uint32_t arrayIndex);

    // A value is held and it is valid.
    bool IsPropertyValuePresent() const { return value_ != nullptr && value_->IsValid(); }
    const BACnetPropertyIdentifier& GetPropertyIdentifier() const { return propertyIdentifier_; }
    bool HasArrayIndex() const { return arrayIndex_.IsValid(); }
    const BACnetPrimitiveUINT& GetPropertyArrayIndex() const { return arrayIndex_; }
    // Still owned by the result; null when none is held.
    BACnetObjectBase* GetPropertyValue() const { return value_.get(); }
    const BACnetError& GetPropertyAccessError() const { return error_; }

private:
    static constexpr std::uint8_t kPropertyIdentifierTag = 2;
    static constexpr std::uint8_t kArrayIndexTag = 3;
    static constexpr std::uint16_t kNoObjectType = 0xFFFF;

    bool SetAddress(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex);
    std::uint16_t DecodeResult(BACnetMemberDecoder& decoder, std::uint16_t objectType);

    BACnetPropertyIdentifier propertyIdentifier_;
    BACnetPrimitiveUINT arrayIndex_;
    std::unique_ptr<BACnetObjectBase> value_;
    BACnetError error_;
};

BACNET_DECLARE_SEQUENCE_OF(BACnetReadResult);

}  // namespace ZyrBACnetStack
