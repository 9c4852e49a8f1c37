#pragma once

#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/services/BACnetUnconfirmedServiceRequest.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// The parameters of an I-Am request: SEQUENCE { iAmDeviceIdentifier
// BACnetObjectIdentifier, maxAPDULengthAccepted Unsigned,
// segmentationSupported BACnetSegmentation, vendorID Unsigned16 }, all
// application-tagged. So far the value alone, as the i-am member of a
// device address proxy table entry holds it; the request factory does not
// hand it out yet.
class BACnetIAmRequest
    : public BACnetValue<BACnetIAmRequest, BACnetStackDatatype::kIAmRequest, BACnetUnconfirmedServiceRequest> {
    BACNET_LOG_CLASS(BACnetIAmRequest)
public:
    static constexpr std::uint32_t kServiceChoice = 0;

    BACnetIAmRequest();
    BACnetIAmRequest(std::uint32_t deviceInstance, std::uint32_t maxApduLengthAccepted,
                     std::uint32_t segmentationSupported, std::uint16_t vendorIdentifier);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }

    std::string GetName() const override { return "IAmRequest"; }
    bool GetElements(RenderableElementList& elements) const override;

    const BACnetPrimitiveObjectIdentifier& GetDeviceIdentifier() const { return deviceIdentifier_; }
    std::uint32_t GetMaxApduLengthAccepted() const { return maxApduLengthAccepted_.GetValue(); }
    std::uint32_t GetSegmentationSupported() const { return segmentationSupported_.GetValue(); }
    std::uint32_t GetVendorIdentifier() const { return vendorIdentifier_.GetValue(); }

private:
    BACnetPrimitiveObjectIdentifier deviceIdentifier_;
    BACnetPrimitiveUINT maxApduLengthAccepted_;
    BACnetSegmentation segmentationSupported_;
    BACnetPrimitiveUINT vendorIdentifier_;
};

}  // namespace ZyrBACnetStack
