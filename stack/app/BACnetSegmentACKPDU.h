#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetPDU.h"

#include <cstdint>

namespace ZyrBACnetStack {

// BACnet-SegmentACK-PDU (ANSI/ASHRAE 135 clause 20.1.6, PDU type 4): the
// positive or negative acknowledgement of received segments, with the
// receiver's window size. Always 4 octets: 0x40 with the negative-ACK (0x02)
// and server (0x01) bits, the invoke id, the sequence number, the window.
class BACnetSegmentACKPDU : public BACnetPDU {
    BACNET_LOG_CLASS(BACnetSegmentACKPDU)
public:
    static constexpr std::uint8_t kPDUType = BACnetPDUType::kSegmentAck;
    static constexpr std::uint16_t kLength = 4;

    BACnetSegmentACKPDU() = default;
    // Through SetSegmentAck; a refused window size leaves the PDU not valid.
    BACnetSegmentACKPDU(bool negativeAck, bool server, std::uint8_t invokeId, std::uint8_t sequenceNumber,
                        std::uint8_t actualWindowSize);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    BACnetPDU* Clone() const override;
    std::uint8_t GetPDUType() const override { return kPDUType; }
    void Reset() override;

    std::string GetName() const override { return "SegmentAckPDU"; }
    bool GetAttributes(RenderableAttributes& attributes) const override;

    // Stores all five and makes the PDU valid; a window size outside 1..127
    // is refused and nothing is stored.
    bool SetSegmentAck(bool negativeAck, bool server, std::uint8_t invokeId, std::uint8_t sequenceNumber,
                       std::uint8_t actualWindowSize);
    // 1..127.
    bool SetActualWindowSize(std::uint8_t actualWindowSize);

    bool IsNegativeAck() const { return negativeAck_; }
    bool IsServer() const { return server_; }
    std::uint8_t GetInvokeId() const { return invokeId_; }
    std::uint8_t GetSequenceNumber() const { return sequenceNumber_; }
    std::uint8_t GetActualWindowSize() const { return actualWindowSize_; }

private:
    bool negativeAck_ = false;
    bool server_ = false;
    std::uint8_t invokeId_ = 0;
    std::uint8_t sequenceNumber_ = 0;
    std::uint8_t actualWindowSize_ = 1;
};

}  // namespace ZyrBACnetStack
