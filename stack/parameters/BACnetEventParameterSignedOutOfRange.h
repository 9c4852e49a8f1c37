#pragma once

#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetEventParameterLimits.h"

#include <string>

namespace ZyrBACnetStack {

// signed-out-of-range [15] of BACnetEventParameter, with INTEGER limits and an Unsigned deadband.
class BACnetEventParameterSignedOutOfRange final
    : public BACnetEventParameterLimits<BACnetEventParameterSignedOutOfRange, BACnetEventType::kSignedOutOfRange,
                                        BACnetPrimitiveINT, BACnetPrimitiveUINT> {
    BACNET_PARAMETER_ARM(BACnetEventParameterSignedOutOfRange, "SignedOutOfRange")
};

}  // namespace ZyrBACnetStack
