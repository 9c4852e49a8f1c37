#pragma once

#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetDeviceIdentity.h"
#include "stack/parameters/BACnetUnconfirmedServiceRequest.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// You-Are-Request (ANSI/ASHRAE 135 clause 21, unconfirmed service 14): the
// identity of the device addressed, then at least one of a device
// identifier (of a Device object) and a MAC address, in either order.
class BACnetYouAreRequest
    : public BACnetValue<BACnetYouAreRequest, BACnetStackDatatype::kYouAreRequest, BACnetUnconfirmedServiceRequest> {
    BACNET_LOG_CLASS(BACnetYouAreRequest)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetUnconfirmedServiceChoice::kYouAre;

    BACnetYouAreRequest() = default;
    BACnetYouAreRequest(const BACnetYouAreRequest& other) = default;
    BACnetYouAreRequest& operator=(const BACnetYouAreRequest& other) = default;
    ~BACnetYouAreRequest() override = default;

    // A repeated optional member or any other trailing tag is refused with
    // reject reason 4, neither optional member with reject reason 5.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;
    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }
    std::string GetName() const override { return "YouAreRequest"; }
    bool GetElements(RenderableElementList& elements) const override;

    const BACnetDeviceIdentity& GetIdentity() const { return identity_; }
    bool HasDeviceIdentifier() const { return deviceIdentifier_.IsValid(); }
    const BACnetPrimitiveObjectIdentifier& GetDeviceIdentifier() const { return deviceIdentifier_; }
    bool HasDeviceMACAddress() const { return deviceMACAddress_.IsValid(); }
    const BACnetPrimitiveOctSTRING& GetDeviceMACAddress() const { return deviceMACAddress_; }

private:
    BACnetDeviceIdentity identity_;
    BACnetPrimitiveObjectIdentifier deviceIdentifier_;
    BACnetPrimitiveOctSTRING deviceMACAddress_;
};

}  // namespace ZyrBACnetStack
