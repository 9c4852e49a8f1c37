#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetPacket;

// A new, empty packet of the class a network type's data link sends
// (BACnet/IP, MS/TP, BACnet/SC), owned by the caller; null for another type
// or when memory runs out. It has no APDU factory: it is made to be sent.
BACnetPacket* NewPacketForNetworkType(std::uint8_t networkType);

}  // namespace ZyrBACnetStack
