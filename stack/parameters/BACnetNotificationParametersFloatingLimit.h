#pragma once

#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetNotificationParametersBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// floating-limit [4] of BACnetNotificationParameters: the value, the status
// flags, the setpoint and the error limit that was crossed.
class BACnetNotificationParametersFloatingLimit final
    : public BACnetParameterArm<
          BACnetNotificationParametersFloatingLimit,
          BACnetNotificationParametersType<BACnetEventType::kFloatingLimit,
                                           BACnetStackDatatype::kNotificationParametersFloatingLimit>,
          BACnetPrimitiveREAL, BACnetStatusFlags, BACnetPrimitiveREAL, BACnetPrimitiveREAL> {
    BACNET_PARAMETER_ARM(BACnetNotificationParametersFloatingLimit, "FloatingLimit")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"referenceValue", "ReferenceValue"},
        {"statusFlags", ""},
        {"setpointValue", "SetpointValue"},
        {"errorLimit", "ErrorLimit"},
    };

    BACNET_PARAMETER_FIELD(ReferenceValue, 0)
    BACNET_PARAMETER_FIELD(StatusFlags, 1)
    BACNET_PARAMETER_FIELD(SetpointValue, 2)
    BACNET_PARAMETER_FIELD(ErrorLimit, 3)
};

}  // namespace ZyrBACnetStack
