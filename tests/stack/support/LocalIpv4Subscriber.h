#pragma once

#include "stack/app/BACnetDataLinkLayer.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/network/BACnetNetworkParameters.h"

#include <cstdint>
#include <optional>

namespace ZyrTest {

// Gives Network Port `port` of device `device` a B/IP data link at
// 10.0.0.1:47808 and answers the address of a subscriber at 10.0.0.5:47808
// on it; none when the port cannot have the link.
inline std::optional<ZyrBACnetStack::BACnetNetworkParameters> LocalIpv4Subscriber(
    ZyrBACnetStack::BACnetInterface& stack, std::uint32_t device, std::uint32_t port) {
    using ZyrBACnetStack::BACnetNetworkParameters;
    const std::uint8_t local[6] = {10, 0, 0, 1, 0xBA, 0xC0};
    if (stack.GetDataLinkLayer()->ClaimIpv4DataLinkForNetworkPort(device, port, local, sizeof local) == nullptr) {
        return std::nullopt;
    }
    BACnetNetworkParameters subscriber;
    const std::uint8_t peer[6] = {10, 0, 0, 5, 0xBA, 0xC0};
    subscriber.SetConnectionString(peer, sizeof peer);
    subscriber.SetNetworkType(ZyrBACnetStack::BACnetStackNetworkType::kIPv4);
    subscriber.SetNetworkPortInstance(port);
    subscriber.SetBvlcFunction(BACnetNetworkParameters::kOriginalUnicastNpdu);
    return subscriber;
}

}  // namespace ZyrTest
