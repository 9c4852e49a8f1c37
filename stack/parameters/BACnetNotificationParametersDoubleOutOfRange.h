#pragma once

#include "stack/encoding/BACnetPrimitiveDOUBLE.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetNotificationParametersLimits.h"

#include <string>

namespace ZyrBACnetStack {

// double-out-of-range [14] of BACnetNotificationParameters, with a Double value, limit and deadband.
class BACnetNotificationParametersDoubleOutOfRange final
    : public BACnetNotificationParametersLimits<
          BACnetNotificationParametersDoubleOutOfRange, BACnetEventType::kDoubleOutOfRange,
          BACnetStackDatatype::kNotificationParametersDoubleOutOfRange, BACnetPrimitiveDOUBLE, BACnetPrimitiveDOUBLE> {
    BACNET_PARAMETER_ARM(BACnetNotificationParametersDoubleOutOfRange, "DoubleOutOfRange")
};

}  // namespace ZyrBACnetStack
