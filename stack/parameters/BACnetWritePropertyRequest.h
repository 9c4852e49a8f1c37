#pragma once

#include "stack/datatypes/BACnetObjectPropertyAddress.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// WriteProperty-Request (ANSI/ASHRAE 135 clause 21, confirmed service 15):
// objectIdentifier [0], propertyIdentifier [1], propertyArrayIndex [2]
// optional, the value to write between the opening and closing tag [3] and
// an optional command priority [4] from 1 to 16. An absent index or priority
// holds no value (a priority of 0).
//
// The value is decoded as the datatype the written property has, so the
// decoder needs the property profiles; an application-tagged NULL is always
// a NULL (a relinquish).
class BACnetWritePropertyRequest
    : public BACnetValue<BACnetWritePropertyRequest, BACnetStackDatatype::kWritePropertyRequest,
                         BACnetObjectPropertyAddressOf<BACnetConfirmedServiceRequest>> {
    BACNET_LOG_CLASS(BACnetWritePropertyRequest)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetConfirmedServiceChoice::kWriteProperty;
    static constexpr std::uint32_t kHighestPriority = 1;
    static constexpr std::uint32_t kLowestPriority = 16;

    // Empty and not valid.
    BACnetWritePropertyRequest();
    // Runs SetWritePropertyRequest; logs when it refuses.
    BACnetWritePropertyRequest(std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                               const BACnetAbstractSyntaxType* value, bool useArrayIndex, std::uint32_t arrayIndex,
                               bool usePriority, std::uint8_t priority);
    BACnetWritePropertyRequest(const BACnetWritePropertyRequest& other) = default;
    BACnetWritePropertyRequest& operator=(const BACnetWritePropertyRequest& other) = default;
    ~BACnetWritePropertyRequest() override = default;

    // A missing or mistagged value is reject reason 5, a value whose datatype
    // cannot be told the error property / datatype-not-supported, a priority
    // outside 1 to 16 reject reason 6. Octets after the members are left to
    // the caller.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // The same object, property, index, value and priority (an absent index
    // or priority equals only an absent one).
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }

    std::string GetName() const override { return "WritePropertyRequest"; }
    bool GetElements(RenderableElementList& elements) const override;

    // Copies `value`, which stays the caller's. Refuses (logged, not valid)
    // an object identifier out of range, a null value and a priority outside
    // 1 to 16.
    bool SetWritePropertyRequest(std::uint16_t objectType, std::uint32_t objectInstance,
                                 std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* value,
                                 bool useArrayIndex, std::uint32_t arrayIndex, bool usePriority, std::uint8_t priority);

    const BACnetAbstractSyntaxType& GetPropertyValue() const { return propertyValue_; }
    BACnetAbstractSyntaxType& GetPropertyValue() { return propertyValue_; }
    bool IsPriorityPresent() const { return priority_.IsValid(); }
    // 0 when absent.
    std::uint32_t GetPriority() const { return priority_.GetValue(); }

private:
    static constexpr std::uint8_t kPropertyValueTag = 3;
    static constexpr std::uint8_t kPriorityTag = 4;

    bool SetPropertyValue(const BACnetAbstractSyntaxType* value);
    bool SetPriority(bool usePriority, std::uint8_t priority);
    // The value's datatype and the value itself, from the opening tag [3].
    bool DecodePropertyValue(BACnetMemberDecoder& decoder);

    BACnetAbstractSyntaxType propertyValue_;
    BACnetPrimitiveUINT priority_;
};

}  // namespace ZyrBACnetStack
