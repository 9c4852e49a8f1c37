#pragma once

#include "stack/datatypes/BACnetAddress.h"
#include "stack/datatypes/BACnetValueSource.h"

#include <cstdint>

namespace ZyrTest {

// The value source of a write from B/IP station 10.0.0.`station`, port
// 47808, on the local network.
inline ZyrBACnetStack::BACnetValueSource AddressSource(std::uint8_t station) {
    const std::uint8_t mac[] = {10, 0, 0, station, 0xBA, 0xC0};
    ZyrBACnetStack::BACnetValueSource source;
    source.SetAddress(ZyrBACnetStack::BACnetAddress(0, mac, sizeof mac));
    return source;
}

}  // namespace ZyrTest
