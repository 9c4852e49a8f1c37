// BACnetDBDevice: the Trend Logs' and Trend Log Multiples' steps in the device loop.

#include "stack/db/BACnetDBDevice.h"

namespace ZyrBACnetStack {

void BACnetDBDevice::StepTrendLog(std::uint32_t /*objectIdentifier*/, BACnetStackObjectState* /*state*/,
                                  const LoopPass& /*pass*/) {}

void BACnetDBDevice::StepTrendLogMultiple(std::uint32_t /*objectIdentifier*/, BACnetStackObjectState* /*state*/,
                                          const LoopPass& /*pass*/) {}

}  // namespace ZyrBACnetStack
