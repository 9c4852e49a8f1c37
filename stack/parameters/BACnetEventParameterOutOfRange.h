#pragma once

#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetEventParameterLimits.h"

#include <string>

namespace ZyrBACnetStack {

// out-of-range [5] of BACnetEventParameter, with REAL limits and deadband.
class BACnetEventParameterOutOfRange final
    : public BACnetEventParameterLimits<BACnetEventParameterOutOfRange, BACnetEventType::kOutOfRange,
                                        BACnetPrimitiveREAL, BACnetPrimitiveREAL> {
    BACNET_PARAMETER_ARM(BACnetEventParameterOutOfRange, "OutOfRange")
};

}  // namespace ZyrBACnetStack
