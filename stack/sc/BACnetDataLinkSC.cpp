#include "stack/sc/BACnetDataLinkSC.h"

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

bool BACnetDataLinkSC::ProcessIncomingPacket(const std::uint8_t* /*message*/, std::uint16_t /*length*/,
                                             const std::uint8_t* /*connectionString*/,
                                             std::uint8_t /*connectionStringLength*/,
                                             const std::uint8_t* /*matchString*/, std::uint8_t /*matchStringLength*/) {
    BACNET_LOG_ERROR("ZyrBACnetStack::BACnetDataLinkSC::ProcessIncomingPacket",
                     "BACnet/SC messages are not processed by this build");
    return false;
}

bool BACnetDataLinkSC::ProcessOutgoingPacket(BACnetDBDevice* device, BACnetNetworkParameters* networkParameters,
                                             BACnetPacket* packet) {
    if (!BACnetDataLink::ProcessOutgoingPacket(device, networkParameters, packet)) {
        return false;
    }
    BACNET_LOG_ERROR("ZyrBACnetStack::BACnetDataLinkSC::ProcessOutgoingPacket",
                     "BACnet/SC messages are not sent by this build");
    return false;
}

void BACnetDataLinkSC::Reset() {
    BACnetDataLink::Reset();
    ClearBinding();
}

bool BACnetDataLinkSC::MatchesConnectionString(const std::uint8_t* /*connectionString*/,
                                               std::uint8_t /*length*/) const {
    return false;
}

bool BACnetDataLinkSC::OwnsConnection(const std::uint8_t* /*connectionString*/, std::uint8_t /*length*/) const {
    return false;
}

void BACnetDataLinkSC::ImportConfiguration(const BACnetDataLinkSC& /*other*/) {}

}  // namespace ZyrBACnetStack
