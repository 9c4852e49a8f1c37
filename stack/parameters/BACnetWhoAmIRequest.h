#pragma once

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetDeviceIdentity.h"
#include "stack/parameters/BACnetUnconfirmedServiceRequest.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// Who-Am-I-Request (ANSI/ASHRAE 135 clause 21, unconfirmed service 13): the
// identity of a device that asks for an instance or a MAC address.
class BACnetWhoAmIRequest
    : public BACnetValue<BACnetWhoAmIRequest, BACnetStackDatatype::kWhoAmIRequest, BACnetUnconfirmedServiceRequest> {
    BACNET_LOG_CLASS(BACnetWhoAmIRequest)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetUnconfirmedServiceChoice::kWhoAmI;

    BACnetWhoAmIRequest() = default;
    BACnetWhoAmIRequest(const BACnetWhoAmIRequest& other) = default;
    BACnetWhoAmIRequest& operator=(const BACnetWhoAmIRequest& other) = default;
    ~BACnetWhoAmIRequest() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override { return identity_.GetEncodedLength(); }
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;
    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }
    std::string GetName() const override { return "WhoAmIRequest"; }
    bool GetElements(RenderableElementList& elements) const override;

    const BACnetDeviceIdentity& GetIdentity() const { return identity_; }

private:
    BACnetDeviceIdentity identity_;
};

}  // namespace ZyrBACnetStack
