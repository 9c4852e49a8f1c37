#pragma once

#include "stack/parameters/BACnetTaggedItems.h"

namespace ZyrBACnetStack {

// The BACnetAuthenticationFactor of an access-event notification: the
// context-tagged members between its context tags (format type, format
// class, value), each kept as it came.
using BACnetAuthenticationFactorValue = BACnetTaggedItems;

}  // namespace ZyrBACnetStack
