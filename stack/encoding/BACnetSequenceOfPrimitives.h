#pragma once

#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/enums/BACnetAccessControlEnumerations.h"
#include "stack/enums/BACnetLifeSafetyEnumerations.h"
#include "stack/enums/BACnetLightingColorTimerEnumerations.h"

namespace ZyrBACnetStack {

// The lists of primitive values and enumerations that the constructed
// datatypes, the services and the event and fault parameters hold.
BACNET_DECLARE_SEQUENCE_OF(BACnetPrimitiveBitSTRING);
BACNET_DECLARE_SEQUENCE_OF(BACnetPrimitiveCharSTRING);
BACNET_DECLARE_SEQUENCE_OF(BACnetPrimitiveINT);
BACNET_DECLARE_SEQUENCE_OF(BACnetPrimitiveOctSTRING);
BACNET_DECLARE_SEQUENCE_OF(BACnetPrimitiveUINT);
BACNET_DECLARE_SEQUENCE_OF(BACnetAccessEvent);
BACNET_DECLARE_SEQUENCE_OF(BACnetLifeSafetyState);
BACNET_DECLARE_SEQUENCE_OF(BACnetTimerState);

}  // namespace ZyrBACnetStack
