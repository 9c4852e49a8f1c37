#pragma once

#include <cstdint>

#include "hub/certs/CertBacnetValues.h"

// The BACnet values the hub's device is built from and answered with, by the
// identifiers of the stack's enumeration tables: one namespace a table
// (BACnetObjectType::kAnalogInput, BACnetPropertyIdentifier::kObjectName),
// and the bits of Protocol_Services_Supported by service
// (ServicesSupported::kReadProperty).
namespace ZyrSc::HubBacnet {

using namespace CertBacnet;

namespace ServicesSupported {
#define BACNET_CONFIRMED_SERVICE_BIT(identifier, bit) inline constexpr std::uint32_t identifier = bit;
#define BACNET_UNCONFIRMED_SERVICE_BIT(identifier, bit) inline constexpr std::uint32_t identifier = bit;
#include "stack/enums/BACnetServicesSupportedBits.def"
#undef BACNET_UNCONFIRMED_SERVICE_BIT
#undef BACNET_CONFIRMED_SERVICE_BIT
}  // namespace ServicesSupported

}  // namespace ZyrSc::HubBacnet
