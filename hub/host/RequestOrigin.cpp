/*
 * Asks the stack where the message in hand came from and turns the answer into strings and,
 * through the transport, a certificate identity. Nothing is cached: each call queries the stack
 * again, so an answer fits only the moment it was asked.
 */
#include "hub/host/RequestOrigin.h"

#include <array>
#include <cstdint>
#include <string>

#include "stack/api/BACnetStackConstants.h"

namespace ZyrSc {

std::optional<RequestOrigin::Arrival> RequestOrigin::Arrived() const {
    namespace Constants = ZyrBACnetStack::BACnetStackConstants;
    // The array has the same size as the limit passed to the stack, and the string is built from
    // the reported length, so no terminator is needed.
    std::array<std::uint8_t, Constants::kMaxStringLength> connection{};
    std::uint8_t length = 0;
    std::uint32_t networkPort = Constants::kNoInstance;
    std::uint8_t route = Constants::kRequestOther;
    if (!stack_.GetRequestOrigin(connection.data(), &length, Constants::kMaxStringLength, &networkPort, &route)) {
        return std::nullopt;
    }
    return Arrival{std::string(reinterpret_cast<const char*>(connection.data()), length), route};
}

std::optional<std::string> RequestOrigin::FrameConnection() const {
    namespace Constants = ZyrBACnetStack::BACnetStackConstants;
    std::array<std::uint8_t, Constants::kMaxStringLength> connection{};
    std::uint8_t length = 0;
    std::uint32_t networkPort = Constants::kNoInstance;
    if (!stack_.GetReceivedFrameOrigin(connection.data(), &length, Constants::kMaxStringLength, &networkPort)) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(connection.data()), length);
}

std::optional<ScPeerIdentity> RequestOrigin::PeerIdentity() const {
    const std::optional<Arrival> arrival = Arrived();
    // The route is checked before the lookup, so a forwarded message never takes on the identity
    // of the connection that carried it.
    if (!arrival || arrival->route != ZyrBACnetStack::BACnetStackConstants::kRequestFromPeer) {
        return std::nullopt;
    }
    return transport_.PeerIdentity(arrival->connection);
}

}  // namespace ZyrSc
