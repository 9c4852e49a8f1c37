#include "stack/network/BACnetDataLinkIPv4.h"

#include "stack/encoding/DebugMessage.h"

#include <algorithm>

namespace ZyrBACnetStack {

bool BACnetDataLinkIPv4::ProcessIncomingPacket(const std::uint8_t* /*message*/, std::uint16_t /*length*/,
                                               const std::uint8_t* /*connectionString*/,
                                               std::uint8_t /*connectionStringLength*/,
                                               const std::uint8_t* /*matchString*/,
                                               std::uint8_t /*matchStringLength*/) {
    BACNET_LOG_ERROR("BACnet/IP frames are not processed by this build");
    return false;
}

bool BACnetDataLinkIPv4::ProcessOutgoingPacket(BACnetDBDevice* device, BACnetNetworkParameters* networkParameters,
                                               BACnetPacket* packet) {
    if (!BACnetDataLink::ProcessOutgoingPacket(device, networkParameters, packet)) {
        return false;
    }
    BACNET_LOG_ERROR("BACnet/IP frames are not sent by this build");
    return false;
}

void BACnetDataLinkIPv4::Reset() {
    BACnetDataLink::Reset();
    ClearBinding();
    localAddressSet_ = false;
    localAddress_.fill(0);
}

bool BACnetDataLinkIPv4::SetLocalAddress(const std::uint8_t* address, std::uint8_t length) {
    if (address == nullptr || length != kAddressLength) {
        BACNET_LOG_ERROR("Invalid local address");
        return false;
    }
    std::copy(address, address + kAddressLength, localAddress_.begin());
    localAddressSet_ = true;
    return true;
}

}  // namespace ZyrBACnetStack
