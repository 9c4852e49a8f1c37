#pragma once

#include "stack/datatypes/BACnetObjectPropertyAddress.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceACK.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ZyrBACnetStack {

// ReadProperty-ACK (ANSI/ASHRAE 135 clause 21): objectIdentifier [0],
// propertyIdentifier [1], propertyArrayIndex [2] optional, and the value read
// between the opening and closing tag [3], held as an owned holder of any
// datatype. An ACK without a value does not encode.
class BACnetReadPropertyACK : public BACnetTypeCode<BACnetObjectPropertyAddressOf<BACnetConfirmedServiceACK>,
                                                    BACnetStackDatatype::kReadPropertyACK> {
    BACNET_LOG_CLASS(BACnetReadPropertyACK)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetConfirmedServiceChoice::kReadProperty;
    static constexpr std::uint8_t kPropertyValueTag = 3;

    // Empty and not valid.
    BACnetReadPropertyACK();
    // Runs SetReadPropertyACK, taking over `value`; logs when it refuses.
    BACnetReadPropertyACK(std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                          BACnetAbstractSyntaxType* value, bool useArrayIndex, std::uint32_t arrayIndex);
    BACnetReadPropertyACK(const BACnetReadPropertyACK&) = delete;
    BACnetReadPropertyACK& operator=(const BACnetReadPropertyACK&) = delete;
    ~BACnetReadPropertyACK() override = default;

    // The value is decoded as the datatype the property has in objects of
    // the decoded identifier's type; a proprietary one by its own tags.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // A lack of room for the value is passed on (abort reason 4) without a
    // log line, so that the caller can grow its buffer or segment.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // Null when memory runs out, also for the value.
    BACnetObjectBase* Clone() const override;
    std::uint16_t GetEncodedLength() const override;
    // Deletes the value.
    void Reset() override;
    // The same object, property and index, and equal values or none in both.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }

    std::string GetName() const override { return "ReadPropertyAck"; }
    bool GetElements(RenderableElementList& elements) const override;

    // Takes over `value` (null: no value). A type above 1023 or an instance
    // above 4194303 is refused (logged) and leaves the ACK not valid.
    bool SetReadPropertyACK(std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                            BACnetAbstractSyntaxType* value, bool useArrayIndex, std::uint32_t arrayIndex);

    // What Encode writes up to and including the opening tag [3]: the ACK
    // whose value travels as octets encoded elsewhere. Refuses (abort reason
    // 0) a missing buffer or room, an ACK that is not valid and one without
    // a value.
    std::uint16_t EncodeFixedPrologue(std::uint8_t* buffer, std::uint16_t capacity,
                                      BACnetStackErrorContainer* errorContainer) const;

    // Still owned by the ACK; null when it holds none.
    BACnetAbstractSyntaxType* GetPropertyValue() const { return value_.get(); }

private:
    std::unique_ptr<BACnetAbstractSyntaxType> value_;
};

}  // namespace ZyrBACnetStack
