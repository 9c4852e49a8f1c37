// BACnetDBDevice: the Calendars' and Schedules' steps in the device loop.

#include "stack/db/BACnetDBDevice.h"

namespace ZyrBACnetStack {

void BACnetDBDevice::StepCalendar(std::uint32_t /*objectIdentifier*/, BACnetStackObjectState* /*state*/,
                                  const LoopPass& /*pass*/) {}

void BACnetDBDevice::StepSchedule(std::uint32_t /*objectIdentifier*/, BACnetStackObjectState* /*state*/,
                                  const LoopPass& /*pass*/) {}

}  // namespace ZyrBACnetStack
