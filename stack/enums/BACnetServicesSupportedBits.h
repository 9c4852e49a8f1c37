#pragma once

#include <cstdint>

namespace ZyrBACnetStack::BACnetServiceBit {

// The bit of each service in Protocol_Services_Supported (BACnetServices-
// Supported), by service: kConfirmedTextMessage is 19.
#define BACNET_CONFIRMED_SERVICE_BIT(identifier, bit) inline constexpr std::uint8_t identifier = bit;
#define BACNET_UNCONFIRMED_SERVICE_BIT(identifier, bit) inline constexpr std::uint8_t identifier = bit;
#include "stack/enums/BACnetServicesSupportedBits.def"
#undef BACNET_CONFIRMED_SERVICE_BIT
#undef BACNET_UNCONFIRMED_SERVICE_BIT

}  // namespace ZyrBACnetStack::BACnetServiceBit
