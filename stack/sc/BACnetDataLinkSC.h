#pragma once

#include "stack/app/BACnetDataLink.h"
#include "stack/network/BACnetNetworkPortBinding.h"

#include <cstdint>

namespace ZyrBACnetStack {

// The data link of a BACnet/SC port (Annex AB): the hub function, the hub
// connector and direct connections.
//
// So far the part the data-link layer needs to hand it out and to find it
// by connection: its type, its binding to a Network Port and the queries
// by connection string. The BVLC-SC messages, the hub function, the hub
// connector and direct connect join it with the rest of BACnet/SC; until
// then it owns no connection, receives nothing and sends nothing.
class BACnetDataLinkSC : public BACnetDataLink, public BACnetNetworkPortBinding {
public:
    std::uint8_t GetDataLinkType() const override { return 2; }
    std::uint32_t GetNetworkPortInstance() const override { return BoundNetworkPortOrNone(); }
    bool ProcessIncomingPacket(const std::uint8_t* message, std::uint16_t length, const std::uint8_t* connectionString,
                               std::uint8_t connectionStringLength, const std::uint8_t* matchString,
                               std::uint8_t matchStringLength) override;
    bool ProcessOutgoingPacket(BACnetDBDevice* device, BACnetNetworkParameters* networkParameters,
                               BACnetPacket* packet) override;
    void Reset() override;

    // Whether the connection string names this data link's side of a
    // connection: its hub connector, its direct connections or a peer its
    // hub function accepts.
    bool MatchesConnectionString(const std::uint8_t* connectionString, std::uint8_t length) const;
    // Whether one of its connections is the one named.
    bool OwnsConnection(const std::uint8_t* connectionString, std::uint8_t length) const;
    // Takes over the BACnet/SC configuration of another instance.
    void ImportConfiguration(const BACnetDataLinkSC& other);
    // Whether keeping the Network Port in step with the data link failed.
    bool HasNetworkPortSyncFailed() const { return false; }
};

}  // namespace ZyrBACnetStack
