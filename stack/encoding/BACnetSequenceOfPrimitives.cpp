#include "stack/encoding/BACnetSequenceOfPrimitives.h"

namespace ZyrBACnetStack {

BACNET_DEFINE_SEQUENCE_OF(BACnetPrimitiveBitSTRING);
BACNET_DEFINE_SEQUENCE_OF(BACnetPrimitiveCharSTRING);
BACNET_DEFINE_SEQUENCE_OF(BACnetPrimitiveINT);
BACNET_DEFINE_SEQUENCE_OF(BACnetPrimitiveOctSTRING);
BACNET_DEFINE_SEQUENCE_OF(BACnetPrimitiveUINT);
BACNET_DEFINE_SEQUENCE_OF(BACnetAccessEvent);
BACNET_DEFINE_SEQUENCE_OF(BACnetLifeSafetyState);
BACNET_DEFINE_SEQUENCE_OF(BACnetTimerState);

}  // namespace ZyrBACnetStack
