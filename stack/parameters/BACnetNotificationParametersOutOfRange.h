#pragma once

#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetNotificationParametersLimits.h"

#include <string>

namespace ZyrBACnetStack {

// out-of-range [5] of BACnetNotificationParameters, with a REAL value, limit and deadband.
// Its datatype, 160, is also that of BACnetFaultParameterFaultOutOfRangeValue.
class BACnetNotificationParametersOutOfRange final
    : public BACnetNotificationParametersLimits<BACnetNotificationParametersOutOfRange, BACnetEventType::kOutOfRange,
                                                BACnetStackDatatype::kFaultParameterFaultOutOfRangeValue,
                                                BACnetPrimitiveREAL, BACnetPrimitiveREAL> {
    BACNET_PARAMETER_ARM(BACnetNotificationParametersOutOfRange, "OutOfRange")
};

}  // namespace ZyrBACnetStack
