#include "stack/network/BACnetNetworkSecurityMessage.h"

#include <algorithm>
#include <new>

namespace ZyrBACnetStack {

std::uint16_t BACnetNetworkSecurityMessage::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                   BACnetStackErrorContainer* errorContainer) {
    if (buffer == nullptr && length > 0) {
        return Refuse("ZyrBACnetStack::BACnetNetworkSecurityMessage::Decode", "buffer is null", errorContainer);
    }
    body_.assign(buffer, buffer + length);
    return length;
}

std::uint16_t BACnetNetworkSecurityMessage::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                   BACnetStackErrorContainer* errorContainer) const {
    constexpr const char* kMethod = "ZyrBACnetStack::BACnetNetworkSecurityMessage::Encode";
    if (body_.empty()) {
        return 0;
    }
    if (buffer == nullptr) {
        return Refuse(kMethod, "invalid buffer, cannot encode", errorContainer);
    }
    if (body_.size() > capacity) {
        return Refuse(kMethod, "not enough space to encode the network security message", errorContainer);
    }
    std::copy(body_.begin(), body_.end(), buffer);
    return static_cast<std::uint16_t>(body_.size());
}

BACnetNetworkLayerProtocolMessage* BACnetNetworkSecurityMessage::Clone() const {
    return new (std::nothrow) BACnetNetworkSecurityMessage(*this);
}

}  // namespace ZyrBACnetStack
