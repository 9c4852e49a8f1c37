#pragma once

#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNetworkLayerProtocolMessage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack {

// A network-security message (types 0x0A to 0x11), which the stack does not
// interpret: its type and body octets as received, so that an NPDU carrying
// one encodes to the octets it came in and is relayed unchanged.
class BACnetNetworkSecurityMessage
    : public BACnetCloneable<BACnetNetworkSecurityMessage, BACnetNetworkLayerProtocolMessage> {
    BACNET_LOG_CLASS(BACnetNetworkSecurityMessage)
public:
    explicit BACnetNetworkSecurityMessage(std::uint8_t messageType) : messageType_(messageType) {}

    // Takes every octet it is given as the body (none is an empty body).
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // The body as it was received; too little room is abort reason 0.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    void Reset() override { body_.clear(); }
    std::uint8_t GetMessageType() const override { return messageType_; }

    std::string GetName() const override { return "NetworkSecurityMessage"; }

    const std::vector<std::uint8_t>& GetBody() const { return body_; }

private:
    std::uint8_t messageType_;
    std::vector<std::uint8_t> body_;
};

}  // namespace ZyrBACnetStack
