#pragma once

#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetNotificationParametersLimits.h"

#include <string>

namespace ZyrBACnetStack {

// signed-out-of-range [15] of BACnetNotificationParameters, with an INTEGER value and limit and an Unsigned deadband.
class BACnetNotificationParametersSignedOutOfRange final
    : public BACnetNotificationParametersLimits<
          BACnetNotificationParametersSignedOutOfRange, BACnetEventType::kSignedOutOfRange,
          BACnetStackDatatype::kNotificationParametersSignedOutOfRange, BACnetPrimitiveINT, BACnetPrimitiveUINT> {
    BACNET_PARAMETER_ARM(BACnetNotificationParametersSignedOutOfRange, "SignedOutOfRange")
};

}  // namespace ZyrBACnetStack
