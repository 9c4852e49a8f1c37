#pragma once

#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetSequenceOf.h"

namespace ZyrBACnetStack {

// The lists of primitive values that the constructed datatypes, the services
// and the event and fault parameters hold. The lists of enumerations are in
// stack/enums/BACnetSequenceOfEnumerations.h.
BACNET_DECLARE_SEQUENCE_OF(BACnetPrimitiveBitSTRING);
BACNET_DECLARE_SEQUENCE_OF(BACnetPrimitiveCharSTRING);
BACNET_DECLARE_SEQUENCE_OF(BACnetPrimitiveINT);
BACNET_DECLARE_SEQUENCE_OF(BACnetPrimitiveOctSTRING);
BACNET_DECLARE_SEQUENCE_OF(BACnetPrimitiveUINT);

}  // namespace ZyrBACnetStack
