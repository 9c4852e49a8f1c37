#pragma once

#include "stack/encoding/BACnetStackUnknownAPDU.h"
#include "stack/parameters/BACnetTaggedItems.h"

namespace ZyrBACnetStack {

// One BACnetPropertyStates value of the parameter families (an alarm value,
// a fault value, a new state): the one context-tagged item it is on the
// wire, kept as it came, its tag naming the state's enumeration and its
// content the state, so that it compares, renders and is written back as it
// was read. A list of them is BACnetSequenceOf<BACnetPropertyStatesValue>.
using BACnetPropertyStatesValue = BACnetStackUnknownAPDU;

}  // namespace ZyrBACnetStack
