// BACnetDBDevice: the Averagings' and Load Controls' steps in the device loop.

#include "stack/db/BACnetDBDevice.h"

namespace ZyrBACnetStack {

void BACnetDBDevice::StepAveraging(std::uint32_t /*objectIdentifier*/, BACnetStackObjectState* /*state*/,
                                   const LoopPass& /*pass*/) {}

void BACnetDBDevice::StepLoadControl(std::uint32_t /*objectIdentifier*/, BACnetStackObjectState* /*state*/,
                                     const LoopPass& /*pass*/) {}

}  // namespace ZyrBACnetStack
