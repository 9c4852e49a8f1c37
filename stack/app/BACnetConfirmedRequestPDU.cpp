#include "stack/app/BACnetConfirmedRequestPDU.h"

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

std::uint16_t BACnetConfirmedRequestPDU::MaxApduLengthEnumToValue(std::uint8_t code) {
    static constexpr std::uint16_t kLengths[] = {50, 128, 206, 480, 1024, 1476};
    if (code >= sizeof kLengths / sizeof kLengths[0]) {
        BACNET_LOG_ERROR("ZyrBACnetStack::BACnetConfirmedRequestPDU::MaxApduLengthEnumToValue", "Invalid apdu length");
        return 0;
    }
    return kLengths[code];
}

}  // namespace ZyrBACnetStack
