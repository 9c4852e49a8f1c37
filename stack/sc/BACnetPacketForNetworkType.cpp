/*
 * Turns a network type number into a newly allocated packet of the matching class; the
 * non-throwing new makes an allocation failure look the same to the caller as an unknown type.
 */
#include "stack/sc/BACnetPacketForNetworkType.h"

#include "stack/network/BACnetIPPacket.h"
#include "stack/network/BACnetMSTPPacket.h"
#include "stack/sc/BACnetSCPacket.h"

#include <new>

namespace ZyrBACnetStack {

BACnetPacket* NewPacketForNetworkType(std::uint8_t networkType) {
    switch (networkType) {
        case BACnetPacket::kNetworkTypeIPv4:
            return new (std::nothrow) BACnetIPPacket();
        case BACnetPacket::kNetworkTypeMSTP:
            return new (std::nothrow) BACnetMSTPPacket();
        case BACnetPacket::kNetworkTypeSC:
            return new (std::nothrow) BACnetSCPacket();
        default:
            return nullptr;
    }
}

}  // namespace ZyrBACnetStack
