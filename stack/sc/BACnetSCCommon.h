#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

// Small functions of the BACnet/SC data link that several of its classes use.
namespace BACnetSCCommon {

BACNET_LOG_NAMESPACE(BACnetSCCommon);

// Fills six octets with a Random-48 VMAC: the low four bits of the first
// octet are B'0010', the other 44 bits drawn at random (so never
// X'000000000000' nor the broadcast X'FFFFFFFFFFFF'). The generator is seeded once per process. False
// (logged) for no buffer or one shorter than six octets.
bool GenerateRandomVMAC(std::uint8_t* buffer, std::uint8_t size);

// Whether the URI begins with "wss://", compared without regard to case.
bool IsSecureWebsocketUri(const std::uint8_t* uri, std::uint32_t length);

}  // namespace BACnetSCCommon

}  // namespace ZyrBACnetStack
