/*
 * Expands the sequence definition macro for `BACnetStackUnknownAPDU`, the counterpart of the
 * header's declaration.
 */
#include "stack/parameters/BACnetTaggedItems.h"

namespace ZyrBACnetStack {

BACNET_DEFINE_SEQUENCE_OF(BACnetStackUnknownAPDU);

}  // namespace ZyrBACnetStack
