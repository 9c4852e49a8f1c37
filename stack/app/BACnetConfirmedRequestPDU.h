#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

// The Confirmed-Request PDU. So far only what the data links need of it:
// the octets behind a max-APDU-length-accepted code. The PDU itself is
// carried by BACnetOpaquePDU until it has its own fields.
class BACnetConfirmedRequestPDU {
public:
    // Codes 0 to 5 give 50, 128, 206, 480, 1024 and 1476 octets; any other
    // code is logged and gives 0.
    static std::uint16_t MaxApduLengthEnumToValue(std::uint8_t code);
};

}  // namespace ZyrBACnetStack
