#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetNetworkPortBinding.h"

#include <cstdint>

namespace ZyrBACnetStack {

// The data link of an MS/TP port. The host runs the MS/TP line (framing,
// token passing, timing) and exchanges only NPDUs with the stack: a
// received data frame comes with the source MAC and the destination MAC
// (0xFF for a broadcast) as 1-octet connection strings; an outgoing NPDU
// leaves with the 1-octet MAC of its peer, or with none as a broadcast.
class BACnetDataLinkMSTP : public BACnetDataLink, public BACnetNetworkPortBinding {
    BACNET_LOG_CLASS(BACnetDataLinkMSTP)
public:
    static constexpr std::uint8_t kBroadcastMac = 0xFF;

    std::uint8_t GetDataLinkType() const override { return 1; }
    // The bound Network Port, none while unbound.
    std::uint32_t GetNetworkPortInstance() const override { return BoundNetworkPortOrNone(); }
    // `connectionString` is the source MAC, `matchString` the destination MAC.
    bool ProcessIncomingPacket(const std::uint8_t* message, std::uint16_t length, const std::uint8_t* connectionString,
                               std::uint8_t connectionStringLength, const std::uint8_t* matchString,
                               std::uint8_t matchStringLength) override;
    bool ProcessOutgoingPacket(BACnetNetworkDevice* device, BACnetNetworkParameters* networkParameters,
                               BACnetPacket* packet) override;
    // No MAC: the broadcast on the line.
    void AddressLocalBroadcast(BACnetNetworkParameters& record) const override;
    // The base's reset, then unbound and without a MAC.
    void Reset() override;

    // This station's MAC, one octet; returns 1 when stored, else 0.
    std::uint8_t SetMacAddress(const std::uint8_t* mac, std::uint8_t length);
    std::uint8_t GetMacAddressLength() const { return macAddressLength_; }
    std::uint8_t GetMacAddress() const { return macAddress_; }

private:
    std::uint8_t macAddressLength_ = 0;
    std::uint8_t macAddress_ = 0;
};

}  // namespace ZyrBACnetStack
