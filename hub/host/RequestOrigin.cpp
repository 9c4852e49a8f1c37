#include "hub/host/RequestOrigin.h"

#include <array>
#include <cstdint>
#include <string>

#include "stack/api/BACnetStackConstants.h"

namespace ZyrSc {

std::optional<ScPeerIdentity> RequestOrigin::PeerIdentity() const {
    namespace Constants = ZyrBACnetStack::BACnetStackConstants;
    std::array<std::uint8_t, Constants::kMaxStringLength> connection{};
    std::uint8_t length = 0;
    std::uint32_t networkPort = Constants::kNoInstance;
    std::uint8_t route = Constants::kRequestOther;
    if (!stack_.GetRequestOrigin(connection.data(), &length, Constants::kMaxStringLength, &networkPort, &route) ||
        route != Constants::kRequestFromPeer) {
        return std::nullopt;
    }
    return transport_.PeerIdentity(std::string(reinterpret_cast<const char*>(connection.data()), length));
}

}  // namespace ZyrSc
