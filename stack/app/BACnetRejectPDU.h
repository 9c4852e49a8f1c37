#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetPDU.h"

#include <cstdint>

namespace ZyrBACnetStack {

// BACnet-Reject-PDU (ANSI/ASHRAE 135 clause 20.1.8, PDU type 6): a confirmed
// request refused for its form. Always 3 octets: 0x60, the invoke id, the
// reject reason (BACnetRejectReason; any value is stored).
class BACnetRejectPDU : public BACnetPDU {
    BACNET_LOG_CLASS(BACnetRejectPDU)
public:
    static constexpr std::uint8_t kPDUType = BACnetPDUType::kReject;
    static constexpr std::uint16_t kLength = 3;

    BACnetRejectPDU() = default;
    // A valid Reject.
    BACnetRejectPDU(std::uint32_t rejectReason, std::uint8_t invokeId);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    BACnetPDU* Clone() const override;
    std::uint8_t GetPDUType() const override { return kPDUType; }
    void Reset() override;

    std::string GetName() const override { return "RejectPDU"; }
    bool GetAttributes(RenderableAttributes& attributes) const override;

    std::uint8_t GetInvokeId() const { return invokeId_; }
    std::uint32_t GetRejectReason() const { return rejectReason_; }

private:
    std::uint8_t invokeId_ = 0;
    std::uint32_t rejectReason_ = 0;
};

}  // namespace ZyrBACnetStack
