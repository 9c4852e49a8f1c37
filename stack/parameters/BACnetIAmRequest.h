#pragma once

#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetUnconfirmedServiceRequest.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// I-Am-Request (ANSI/ASHRAE 135 clause 21, unconfirmed service 0): SEQUENCE
// { iAmDeviceIdentifier BACnetObjectIdentifier, maxAPDULengthAccepted
// Unsigned, segmentationSupported BACnetSegmentation, vendorID Unsigned16 },
// all application-tagged. The answer to Who-Is, and the i-am member of a
// device address proxy table entry.
class BACnetIAmRequest
    : public BACnetValue<BACnetIAmRequest, BACnetStackDatatype::kIAmRequest, BACnetUnconfirmedServiceRequest> {
    BACNET_LOG_CLASS(BACnetIAmRequest)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetUnconfirmedServiceChoice::kIAm;

    // Empty and not valid.
    BACnetIAmRequest();
    // Runs SetIAmRequest; logs when it refuses.
    BACnetIAmRequest(std::uint32_t deviceInstance, std::uint32_t maxApduLengthAccepted,
                     std::uint32_t segmentationSupported, std::uint32_t vendorId);
    BACnetIAmRequest(const BACnetIAmRequest& other) = default;
    BACnetIAmRequest& operator=(const BACnetIAmRequest& other) = default;
    ~BACnetIAmRequest() override = default;

    // The identifier must be a device's, the segmentation 0 to 3 and the
    // vendor identifier an Unsigned16. Octets after the members are left to
    // the caller.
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

    // The device `deviceInstance` (refused above 4194303) and a segmentation
    // of 0 to 3; the vendor identifier is not checked here. The request is
    // valid when every member is stored.
    bool SetIAmRequest(std::uint32_t deviceInstance, std::uint32_t maxApduLengthAccepted,
                       std::uint32_t segmentationSupported, std::uint32_t vendorId);

    const BACnetPrimitiveObjectIdentifier& GetDeviceIdentifier() const { return deviceIdentifier_; }
    std::uint32_t GetDeviceInstance() const { return deviceIdentifier_.GetObjectInstance(); }
    std::uint32_t GetMaxApduLengthAccepted() const { return maxApduLengthAccepted_.GetValue(); }
    std::uint32_t GetSegmentationSupported() const { return segmentationSupported_.GetValue(); }
    std::uint32_t GetVendorId() const { return vendorId_.GetValue(); }

private:
    bool SetSegmentationSupported(std::uint32_t segmentationSupported);

    BACnetPrimitiveObjectIdentifier deviceIdentifier_;
    BACnetPrimitiveUINT maxApduLengthAccepted_;
    BACnetSegmentation segmentationSupported_;
    BACnetPrimitiveUINT vendorId_;
};

}  // namespace ZyrBACnetStack
