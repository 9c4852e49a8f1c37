#pragma once

#include "stack/app/BACnetDataLink.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNetworkPortBinding.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// The data link of a BACnet/IP port (Annex J).
//
// So far the part the data-link layer needs to hand it out: its type, its
// binding to a Network Port and its own B/IP address. The BVLL, the BBMD
// and foreign-device registration join it with the rest of BACnet/IP;
// until then it receives and sends nothing.
class BACnetDataLinkIPv4 : public BACnetDataLink, public BACnetNetworkPortBinding {
    BACNET_LOG_CLASS(BACnetDataLinkIPv4)
public:
    static constexpr std::uint8_t kAddressLength = 6;

    std::uint8_t GetDataLinkType() const override { return 0; }
    std::uint32_t GetNetworkPortInstance() const override { return BoundNetworkPortOrNone(); }
    bool ProcessIncomingPacket(const std::uint8_t* message, std::uint16_t length, const std::uint8_t* connectionString,
                               std::uint8_t connectionStringLength, const std::uint8_t* matchString,
                               std::uint8_t matchStringLength) override;
    bool ProcessOutgoingPacket(BACnetDBDevice* device, BACnetNetworkParameters* networkParameters,
                               BACnetPacket* packet) override;
    void Reset() override;

    // This port's own B/IP address: the IPv4 address and the UDP port.
    bool SetLocalAddress(const std::uint8_t* address, std::uint8_t length);
    bool HasLocalAddress() const { return localAddressSet_; }
    const std::uint8_t* GetLocalAddress() const { return localAddress_.data(); }

private:
    bool localAddressSet_ = false;
    std::array<std::uint8_t, kAddressLength> localAddress_{};
};

}  // namespace ZyrBACnetStack
