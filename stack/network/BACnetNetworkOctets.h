#pragma once

#include "stack/encoding/BACnetBigEndian.h"

#include <cstdint>

namespace ZyrBACnetStack {

// The 16-bit numbers of the network layer (network numbers, vendor
// identifiers), most significant octet first. The caller has checked that
// the two octets are there.

inline std::uint16_t ReadNetworkU16(const std::uint8_t* octets) {
    return static_cast<std::uint16_t>(ReadBigEndian(octets, 2));
}

inline void WriteNetworkU16(std::uint8_t* octets, std::uint16_t value) {
    WriteBigEndian(octets, 2, value);
}

}  // namespace ZyrBACnetStack
