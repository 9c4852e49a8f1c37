#pragma once

#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetPacket.h"
#include "tests/stack/support/CodecCheck.h"

#include <string>
#include <vector>

namespace ZyrTest {

// A BACnet/SC data link that sends nothing: it keeps the encoded APDU of
// every packet it is asked to send ("" for a packet without one).
class RecordingDataLink : public ZyrBACnetStack::BACnetDataLink {
public:
    std::uint8_t GetDataLinkType() const override { return ZyrBACnetStack::BACnetPacket::kNetworkTypeSC; }
    bool ProcessIncomingPacket(const std::uint8_t*, std::uint16_t, const std::uint8_t*, std::uint8_t,
                               const std::uint8_t*, std::uint8_t) override {
        return false;
    }
    bool ProcessOutgoingPacket(ZyrBACnetStack::BACnetNetworkDevice*, ZyrBACnetStack::BACnetNetworkParameters*,
                               ZyrBACnetStack::BACnetPacket* packet) override {
        sent.push_back(packet->GetAPDU() == nullptr ? "" : EncodeValue(*packet->GetAPDU()).hex);
        return true;
    }

    std::vector<std::string> sent;
};

}  // namespace ZyrTest
