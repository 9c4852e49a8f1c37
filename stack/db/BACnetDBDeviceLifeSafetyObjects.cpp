// BACnetDBDevice: the states of the Life Safety Point and Zone objects.

#include "stack/db/BACnetDBDevice.h"

#include <cstdint>

namespace ZyrBACnetStack {

void BACnetDBDevice::CreateLifeSafetyState(std::uint32_t /*objectIdentifier*/) {}

}  // namespace ZyrBACnetStack
