#pragma once

#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNetworkLayerProtocolMessage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack {

// A network-layer message of a vendor-proprietary type (0x80 to 0xFF): the
// vendor identifier and the vendor's octets. Whatever type octet it came
// with (that stays in the NPDU), it reports type 0xFF.
class BACnetNetworkLayerVendorProprietaryMessage
    : public BACnetValue<BACnetNetworkLayerVendorProprietaryMessage, BACnetNetworkMessageType::kVendorProprietary,
                         BACnetNetworkLayerProtocolMessage> {
    BACNET_LOG_CLASS(BACnetNetworkLayerVendorProprietaryMessage)
public:
    // The most octets of data after the vendor identifier.
    static constexpr std::uint32_t kMaxDataLength = 61322;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    void Reset() override;

    std::string GetName() const override { return "NetworkLayerVendorProprietaryMessage"; }

    void SetVendorId(std::uint16_t vendorId) { vendorId_ = vendorId; }
    std::uint16_t GetVendorId() const { return vendorId_; }
    // Replaces the data; more than kMaxDataLength octets, or none given with
    // a length above 0, are refused and leave the old data.
    bool SetData(const std::uint8_t* data, std::uint32_t length);
    const std::vector<std::uint8_t>& GetData() const { return data_; }

private:
    std::uint16_t vendorId_ = 0;
    std::vector<std::uint8_t> data_;
};

}  // namespace ZyrBACnetStack
