/*
 * Supplies the definitions of the three enumeration list classes that the header declares.
 */
#include "stack/enums/BACnetSequenceOfEnumerations.h"

namespace ZyrBACnetStack {

BACNET_DEFINE_SEQUENCE_OF(BACnetAccessEvent);
BACNET_DEFINE_SEQUENCE_OF(BACnetLifeSafetyState);
BACNET_DEFINE_SEQUENCE_OF(BACnetTimerState);

}  // namespace ZyrBACnetStack
