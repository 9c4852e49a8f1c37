// BACnetDBDevice: the Event Logs' step in the device loop.

#include "stack/db/BACnetDBDevice.h"

namespace ZyrBACnetStack {

void BACnetDBDevice::StepEventLog(std::uint32_t /*objectIdentifier*/, BACnetStackObjectState* /*state*/,
                                  const LoopPass& /*pass*/) {}

}  // namespace ZyrBACnetStack
