#pragma once

#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackUnknownAPDU.h"

namespace ZyrBACnetStack {

// Tagged items kept as they came, one after the other, each its tag and
// content (BACnetStackUnknownAPDU): a value whose members are compared,
// rendered and written back as they were read.
using BACnetTaggedItems = BACnetSequenceOf<BACnetStackUnknownAPDU>;

BACNET_DECLARE_SEQUENCE_OF(BACnetStackUnknownAPDU);

}  // namespace ZyrBACnetStack
