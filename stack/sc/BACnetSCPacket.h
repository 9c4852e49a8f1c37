#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetPacket.h"
#include "stack/sc/BACnetSCBVLL.h"

#include <cstdint>
#include <memory>

namespace ZyrBACnetStack {

// The packet of BACnet/SC (network type 2): the BVLC-SC message that
// carries it and, for an Encapsulated-NPDU, the NPDU and APDU behind the
// message's header. Received octets decode in one call, the message by its
// function; a packet to send encodes the same way round.
//
// A receiver that relays what it cannot read (the hub) allows NPDU-only
// decoding: an APDU that does not decode then leaves the NPDU alone, and
// GetDecodedNPDULength tells where the undecoded APDU starts in the message.
class BACnetSCPacket : public BACnetPacket {
    BACNET_LOG_CLASS(BACnetSCPacket)
public:
    static constexpr std::uint8_t kNetworkType = 2;
    static constexpr std::uint16_t kDefaultMaxApduLength = 1476;

    BACnetSCPacket();
    ~BACnetSCPacket() override;

    // The octets consumed, 0 on failure. A message other than an
    // Encapsulated-NPDU consumes what its class reads, which may be less
    // than the buffer.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // The message and, for an Encapsulated-NPDU, the NPDU and APDU.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // The NPDU and APDU without a message: a sender attaches its own.
    BACnetPacket* Clone() const override;
    BACnetPacket* CreateEmpty() const override { return CreateEmptyOf<BACnetSCPacket>(); }
    // No message; the NPDU-only decoding flag stays as it is.
    void Reset() override;
    std::uint8_t GetNetworkType() const override { return kNetworkType; }

    // The message's elements followed by the packet's.
    bool GetElements(RenderableElementList& elements) const override;

    BACnetSCBVLL* GetSCBVLL() const { return message_.get(); }
    // Deletes the present message and keeps `message` (may be null).
    void SetSCBVLLAndTakeControl(BACnetSCBVLL* message) { message_.reset(message); }
    void SetAllowNpduOnlyDecode(bool allow) { allowNpduOnlyDecode_ = allow; }
    // Whether the last decode kept the NPDU alone.
    bool IsNpduOnly() const { return npduOnly_; }

private:
    std::uint16_t DecodeEncapsulatedNpdu(const std::uint8_t* buffer, std::uint16_t length, std::uint16_t header,
                                         BACnetStackErrorContainer* errorContainer);

    std::unique_ptr<BACnetSCBVLL> message_;
    bool allowNpduOnlyDecode_ = false;
    bool npduOnly_ = false;
};

}  // namespace ZyrBACnetStack
