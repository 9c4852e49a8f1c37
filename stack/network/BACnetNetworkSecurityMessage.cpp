#include "stack/network/BACnetNetworkSecurityMessage.h"

#include <algorithm>

namespace ZyrBACnetStack {

std::uint16_t BACnetNetworkSecurityMessage::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                   BACnetStackErrorContainer* errorContainer) {
    if (buffer == nullptr && length > 0) {
        return Refuse(BACNET_LOG_SITE, "buffer is null", errorContainer);
    }
    body_.assign(buffer, buffer + length);
    return length;
}

std::uint16_t BACnetNetworkSecurityMessage::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                   BACnetStackErrorContainer* errorContainer) const {
    if (body_.empty()) {
        return 0;
    }
    if (buffer == nullptr) {
        return Refuse(BACNET_LOG_SITE, "invalid buffer, cannot encode", errorContainer);
    }
    if (body_.size() > capacity) {
        return Refuse(BACNET_LOG_SITE, "not enough space to encode the network security message", errorContainer);
    }
    std::copy(body_.begin(), body_.end(), buffer);
    return static_cast<std::uint16_t>(body_.size());
}

}  // namespace ZyrBACnetStack
