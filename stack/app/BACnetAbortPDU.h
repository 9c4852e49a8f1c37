#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetPDU.h"

#include <cstdint>

namespace ZyrBACnetStack {

// BACnet-Abort-PDU (ANSI/ASHRAE 135 clause 20.1.9, PDU type 7): a
// transaction ended by either side. Always 3 octets: 0x70 with the server bit
// (0x01), the invoke id, the abort reason (BACnetAbortReason; any value is
// stored).
class BACnetAbortPDU : public BACnetPDU {
    BACNET_LOG_CLASS(BACnetAbortPDU)
public:
    static constexpr std::uint8_t kPDUType = BACnetPDUType::kAbort;
    static constexpr std::uint16_t kLength = 3;

    BACnetAbortPDU() = default;
    // A valid Abort.
    BACnetAbortPDU(std::uint32_t abortReason, bool server, std::uint8_t invokeId);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    BACnetPDU* Clone() const override;
    std::uint8_t GetPDUType() const override { return kPDUType; }
    void Reset() override;

    std::string GetName() const override { return "AbortPDU"; }
    bool GetAttributes(RenderableAttributes& attributes) const override;

    bool IsServer() const { return server_; }
    std::uint8_t GetInvokeId() const { return invokeId_; }
    std::uint32_t GetAbortReason() const { return abortReason_; }

private:
    bool server_ = false;
    std::uint8_t invokeId_ = 0;
    std::uint32_t abortReason_ = 0;
};

}  // namespace ZyrBACnetStack
