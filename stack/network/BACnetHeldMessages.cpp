#include "stack/network/BACnetHeldMessages.h"

#include "stack/network/BACnetNetworkParameters.h"

#include <algorithm>

namespace ZyrBACnetStack {

BACnetHeldMessages::Outcome BACnetHeldMessages::Hold(const BACnetHeldMessage& addressing, const std::uint8_t* octets,
                                                     std::uint16_t length) {
    if (addressing.dnet == kLocalNetwork || addressing.dnet == kGlobalBroadcastNetwork ||
        addressing.dlen > addressing.dadr.size() || addressing.slen > addressing.sadr.size() ||
        addressing.senderLength > addressing.sender.size() || addressing.peerLength > addressing.peer.size()) {
        return kInvalid;
    }
    if (octets == nullptr || length == 0 || length > BACnetHeldMessage::kMaxOctets) {
        return kLength;
    }
    std::size_t fromSender = 0;
    for (std::size_t i = 0; i < kSlots; ++i) {
        const BACnetHeldMessage& held = slots_[i];
        fromSender +=
            inUse_[i] && held.ingressPortId == addressing.ingressPortId &&
            held.senderLength == addressing.senderLength &&
            std::equal(held.sender.begin(), held.sender.begin() + held.senderLength, addressing.sender.begin());
    }
    if (fromSender >= kPerSource) {
        return kPerSourceLimit;
    }
    const auto free = std::find(inUse_.begin(), inUse_.end(), false);
    if (free == inUse_.end()) {
        return kFull;
    }
    const auto index = static_cast<std::size_t>(free - inUse_.begin());
    BACnetHeldMessage& slot = slots_[index];
    slot = addressing;
    std::copy_n(octets, length, slot.octets.begin());
    slot.length = length;
    inUse_[index] = true;
    return kHeld;
}

std::size_t BACnetHeldMessages::InUse() const {
    return static_cast<std::size_t>(std::count(inUse_.begin(), inUse_.end(), true));
}

}  // namespace ZyrBACnetStack
