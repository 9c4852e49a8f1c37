#pragma once

#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// GetEventInformation-Request (ANSI/ASHRAE 135 clause 21, confirmed service
// 29): the optional lastReceivedObjectIdentifier [0] an answer continues
// after. Without it the request is complete: a new or reset request is
// valid and encodes to no octets.
class BACnetGetEventInformationRequest
    : public BACnetValue<BACnetGetEventInformationRequest, BACnetStackDatatype::kGetEventInformationRequest,
                         BACnetConfirmedServiceRequest> {
    BACNET_LOG_CLASS(BACnetGetEventInformationRequest)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetConfirmedServiceChoice::kGetEventInformation;

    BACnetGetEventInformationRequest();
    BACnetGetEventInformationRequest(const BACnetGetEventInformationRequest& other) = default;
    BACnetGetEventInformationRequest& operator=(const BACnetGetEventInformationRequest& other) = default;
    ~BACnetGetEventInformationRequest() override = default;

    // No octets: valid without the member. A member under tag 0 that does
    // not decode leaves the request not valid; octets after it are not
    // looked at.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;
    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }
    std::string GetName() const override { return "GetEventInformationRequest"; }
    bool GetElements(RenderableElementList& elements) const override;

    bool HasLastReceivedObjectIdentifier() const { return lastReceived_.IsValid(); }
    std::uint16_t GetLastReceivedObjectType() const { return lastReceived_.GetObjectType(); }
    std::uint32_t GetLastReceivedObjectInstance() const { return lastReceived_.GetObjectInstance(); }
    // Refused for a type above 1023 or an instance above 4194303.
    bool SetLastReceivedObjectIdentifier(std::uint16_t objectType, std::uint32_t instance);

private:
    BACnetPrimitiveObjectIdentifier lastReceived_;
};

}  // namespace ZyrBACnetStack
