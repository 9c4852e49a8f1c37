#pragma once

#include "hub/host/StackApi.h"
#include "platform/Clock.h"

namespace ZyrSc {

// Registers the helper library's BACnet/IP callbacks and its two clocks with
// the stack, one slot at a time: `clock`'s calendar time as the system time
// (dates and time stamps) and its steady time as the millisecond clock every
// duration of the stack is measured on. `clock` outlives the stack's use.
void RegisterHelperCallbacks(StackApi& stack, const ZyrPlatform::Clock& clock);

}  // namespace ZyrSc
