#pragma once

#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetNotificationParametersBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// unsigned-range [11] of BACnetNotificationParameters: the value, the status
// flags and the limit it crossed.
class BACnetNotificationParametersUnsignedRange final
    : public BACnetParameterArm<
          BACnetNotificationParametersUnsignedRange,
          BACnetNotificationParametersType<BACnetEventType::kUnsignedRange,
                                           BACnetStackDatatype::kNotificationParametersUnsignedRange>,
          BACnetPrimitiveUINT, BACnetStatusFlags, BACnetPrimitiveUINT> {
    BACNET_PARAMETER_ARM(BACnetNotificationParametersUnsignedRange, "UnsignedRange")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"exceedingValue", "ExceedingValue"},
        {"statusFlags", ""},
        {"exceededLimit", "ExceededLimit"},
    };

    BACNET_PARAMETER_FIELD(ExceedingValue, 0)
    BACNET_PARAMETER_FIELD(StatusFlags, 1)
    BACNET_PARAMETER_FIELD(ExceededLimit, 2)
};

}  // namespace ZyrBACnetStack
