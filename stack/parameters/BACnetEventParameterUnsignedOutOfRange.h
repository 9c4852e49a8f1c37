#pragma once

#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetEventParameterLimits.h"

#include <string>

namespace ZyrBACnetStack {

// unsigned-out-of-range [16] of BACnetEventParameter, with Unsigned limits and deadband.
class BACnetEventParameterUnsignedOutOfRange final
    : public BACnetEventParameterLimits<BACnetEventParameterUnsignedOutOfRange, BACnetEventType::kUnsignedOutOfRange,
                                        BACnetPrimitiveUINT, BACnetPrimitiveUINT> {
    BACNET_PARAMETER_ARM(BACnetEventParameterUnsignedOutOfRange, "UnsignedOutOfRange")
};

}  // namespace ZyrBACnetStack
