#pragma once

#include <cstdint>

// The bits of Protocol_Services_Supported by service, for the tests that
// enable a service (ServiceBit::kReadRange, ServiceBit::kTimeSynchronization).
namespace ZyrTest::ServiceBit {
#define BACNET_CONFIRMED_SERVICE_BIT(identifier, bit) inline constexpr std::uint32_t identifier = bit;
#define BACNET_UNCONFIRMED_SERVICE_BIT(identifier, bit) inline constexpr std::uint32_t identifier = bit;
#include "stack/enums/BACnetServicesSupportedBits.def"
#undef BACNET_CONFIRMED_SERVICE_BIT
#undef BACNET_UNCONFIRMED_SERVICE_BIT
}  // namespace ZyrTest::ServiceBit
