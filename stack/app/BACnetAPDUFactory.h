#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetPDU;

// A new, empty PDU for `pduType` (the high nibble of an APDU's first octet),
// owned by the caller; null for 8 and above or when memory runs out.
BACnetPDU* BACnetAPDUFactory(std::uint8_t pduType);

}  // namespace ZyrBACnetStack
