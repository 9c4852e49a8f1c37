#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

// The BACnet reject and abort reasons (ANSI/ASHRAE 135 clause 21), one
// constant for each row of BACnetStackReasonCodes.def:
// BACnetRejectReasonCode::kInvalidTag, BACnetAbortReasonCode::kOutOfResources.
// The value codecs record them in an error container.
#define BACNET_NAME_MAP_TABLE "stack/encoding/BACnetStackReasonCodes.def"
#include "stack/encoding/BACnetNameMapConstants.h"

}  // namespace ZyrBACnetStack
