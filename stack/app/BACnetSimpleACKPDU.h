#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetPDU.h"

#include <cstdint>

namespace ZyrBACnetStack {

// BACnet-SimpleACK-PDU (ANSI/ASHRAE 135 clause 20.1.4, PDU type 2): the
// answer to a confirmed request that returns no data. Always 3 octets:
// 0x20, the invoke id of the request, its service choice.
class BACnetSimpleACKPDU : public BACnetPDU {
    BACNET_LOG_CLASS(BACnetSimpleACKPDU)
public:
    static constexpr std::uint8_t kPDUType = BACnetPDUType::kSimpleAck;
    static constexpr std::uint16_t kLength = 3;

    BACnetSimpleACKPDU() = default;
    // A valid acknowledgement of `serviceChoice` for `invokeId`.
    BACnetSimpleACKPDU(std::uint32_t serviceChoice, std::uint8_t invokeId);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    BACnetPDU* Clone() const override;
    std::uint8_t GetPDUType() const override { return kPDUType; }
    void Reset() override;

    std::string GetName() const override { return "SimpleAckPDU"; }
    bool GetAttributes(RenderableAttributes& attributes) const override;

    // Makes the PDU the valid acknowledgement of `serviceChoice` for `invokeId`.
    bool SetSimpleAck(std::uint32_t serviceChoice, std::uint8_t invokeId);
    bool SetServiceChoice(std::uint32_t serviceChoice) {
        serviceChoice_ = serviceChoice;
        return true;
    }
    std::uint8_t GetInvokeId() const { return invokeId_; }
    std::uint32_t GetServiceChoice() const { return serviceChoice_; }

private:
    std::uint8_t invokeId_ = 0;
    std::uint32_t serviceChoice_ = 0;
};

}  // namespace ZyrBACnetStack
