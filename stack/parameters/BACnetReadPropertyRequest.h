#pragma once

#include "stack/datatypes/BACnetObjectPropertyAddress.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// ReadProperty-Request (ANSI/ASHRAE 135 clause 21, confirmed service 12):
// objectIdentifier [0], propertyIdentifier [1], propertyArrayIndex [2]
// optional, present exactly when that member is valid.
class BACnetReadPropertyRequest
    : public BACnetValue<BACnetReadPropertyRequest, BACnetStackDatatype::kReadPropertyRequest,
                         BACnetObjectPropertyAddressOf<BACnetConfirmedServiceRequest>> {
    BACNET_LOG_CLASS(BACnetReadPropertyRequest)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetConfirmedServiceChoice::kReadProperty;
    // The log texts of the members that the request and its ACK share.
    static constexpr BACnetObjectPropertyAddressTexts kAddressTexts = {
        "Failed to decode objectIdentifier",
        "Failed to decode propertyIdentifier",
        nullptr,
        "Failed to encode objectIdentifier",
        "Failed to encode propertyIdentifier",
        "Failed to encode propertyArrayIndex",
        BACnetMemberEncoder::FailureRecord::kKeepMemberRecord,
    };

    // Empty and not valid.
    BACnetReadPropertyRequest();
    // Runs SetReadPropertyRequest; logs when it refuses.
    BACnetReadPropertyRequest(std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                              bool useArrayIndex, std::uint32_t arrayIndex);
    BACnetReadPropertyRequest(const BACnetReadPropertyRequest& other) = default;
    BACnetReadPropertyRequest& operator=(const BACnetReadPropertyRequest& other) = default;
    ~BACnetReadPropertyRequest() override = default;

    // Octets after the members are left to the caller.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // The same object and property, and the same index or none in both.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }

    std::string GetName() const override { return "ReadPropertyRequest"; }
    bool GetElements(RenderableElementList& elements) const override;

    // A type above 1023 or an instance above 4194303 is refused (logged)
    // and leaves the request not valid.
    bool SetReadPropertyRequest(std::uint16_t objectType, std::uint32_t objectInstance,
                                std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex);
};

}  // namespace ZyrBACnetStack
