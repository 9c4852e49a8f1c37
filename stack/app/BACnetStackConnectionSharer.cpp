#include "stack/app/BACnetStackConnectionSharer.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/network/BACnetNetworkParameters.h"

#include <algorithm>
#include <array>

namespace ZyrBACnetStack {

BACnetStackConnectionSharer BACnetStackConnectionSharer::Of(const BACnetStackNetworkKey& peer,
                                                            std::uint32_t networkPortInstance,
                                                            const BACnetStackCallbackTable* callbacks) {
    BACnetStackConnectionSharer sharer;
    if (peer.GetNetworkType() == BACnetStackNetworkType::kSC && peer.GetConnectionStringLength() != 0 &&
        callbacks != nullptr && callbacks->CallbackGetSCPeerIdentity != nullptr) {
        std::array<std::uint8_t, BACnetStackPeerIdentity::kMaxLength> octets{};
        std::uint8_t length = 0;
        if (callbacks->CallbackGetSCPeerIdentity(peer.GetConnectionString(), peer.GetConnectionStringLength(),
                                                 networkPortInstance, octets.data(), &length,
                                                 static_cast<std::uint8_t>(octets.size()))) {
            sharer.identity_ = BACnetStackPeerIdentity(octets.data(), length);
            if (sharer.identity_.IsKnown()) {
                return sharer;
            }
        }
    }
    sharer.connection_ = BACnetStackNetworkKey(peer.GetConnectionString(), peer.GetConnectionStringLength(),
                                               peer.GetNetworkType(), 0, nullptr, 0);
    return sharer;
}

std::size_t BACnetStackConnectionSharer::FairShare(std::size_t capacity, std::size_t holders, bool holding) {
    const std::size_t sharers = holders + (holding ? 1 : 2);
    return std::max<std::size_t>(1, capacity / sharers);
}

bool BACnetStackConnectionSharer::operator<(const BACnetStackConnectionSharer& other) const {
    if (identity_ < other.identity_ || other.identity_ < identity_) {
        return identity_ < other.identity_;
    }
    return connection_ < other.connection_;
}

}  // namespace ZyrBACnetStack
