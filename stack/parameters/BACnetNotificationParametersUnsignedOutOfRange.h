#pragma once

#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetNotificationParametersLimits.h"

#include <string>

namespace ZyrBACnetStack {

// unsigned-out-of-range [16] of BACnetNotificationParameters, with an Unsigned value, limit and deadband.
class BACnetNotificationParametersUnsignedOutOfRange final
    : public BACnetNotificationParametersLimits<
          BACnetNotificationParametersUnsignedOutOfRange, BACnetEventType::kUnsignedOutOfRange,
          BACnetStackDatatype::kNotificationParametersUnsignedOutOfRange, BACnetPrimitiveUINT, BACnetPrimitiveUINT> {
    BACNET_PARAMETER_ARM(BACnetNotificationParametersUnsignedOutOfRange, "UnsignedOutOfRange")
};

}  // namespace ZyrBACnetStack
