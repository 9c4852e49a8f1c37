/*
 * Compiles the five primitive list classes once, so sources that include the header link to these
 * instantiations.
 */
#include "stack/encoding/BACnetSequenceOfPrimitives.h"

namespace ZyrBACnetStack {

BACNET_DEFINE_SEQUENCE_OF(BACnetPrimitiveBitSTRING);
BACNET_DEFINE_SEQUENCE_OF(BACnetPrimitiveCharSTRING);
BACNET_DEFINE_SEQUENCE_OF(BACnetPrimitiveINT);
BACNET_DEFINE_SEQUENCE_OF(BACnetPrimitiveOctSTRING);
BACNET_DEFINE_SEQUENCE_OF(BACnetPrimitiveUINT);

}  // namespace ZyrBACnetStack
