// BACnetDBDevice: the Access Point objects.

#include "stack/db/BACnetDBDevice.h"

#include <cstdint>

namespace ZyrBACnetStack {

void BACnetDBDevice::CreateAccessPointState(std::uint32_t /*objectIdentifier*/) {}

void BACnetDBDevice::StepAccessPoint(std::uint32_t /*objectIdentifier*/, BACnetStackObjectState* /*state*/,
                                     const LoopPass& /*pass*/) {}

}  // namespace ZyrBACnetStack
