#pragma once

#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/enums/BACnetAccessControlEnumerations.h"
#include "stack/enums/BACnetLifeSafetyEnumerations.h"
#include "stack/enums/BACnetLightingColorTimerEnumerations.h"

namespace ZyrBACnetStack {

// The lists of enumerations that the constructed datatypes, the services and
// the event and fault parameters hold.
BACNET_DECLARE_SEQUENCE_OF(BACnetAccessEvent);
BACNET_DECLARE_SEQUENCE_OF(BACnetLifeSafetyState);
BACNET_DECLARE_SEQUENCE_OF(BACnetTimerState);

}  // namespace ZyrBACnetStack
