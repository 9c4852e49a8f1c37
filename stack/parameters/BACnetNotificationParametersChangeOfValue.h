#pragma once

#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetNotificationParametersBase.h"
#include "stack/parameters/BACnetNotificationParametersChangeOfValueNewValue.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// change-of-value [2] of BACnetNotificationParameters: the changed bits or
// the changed value, and the status flags.
class BACnetNotificationParametersChangeOfValue final
    : public BACnetParameterArm<
          BACnetNotificationParametersChangeOfValue,
          BACnetNotificationParametersType<BACnetEventType::kChangeOfValue,
                                           BACnetStackDatatype::kNotificationParametersChangeOfValue>,
          BACnetNotificationParametersChangeOfValueNewValue, BACnetStatusFlags> {
    BACNET_PARAMETER_ARM(BACnetNotificationParametersChangeOfValue, "ChangeOfValue")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"newValue", "NewValue"},
        {"statusFlags", ""},
    };

    BACNET_PARAMETER_FIELD(NewValue, 0)
    BACNET_PARAMETER_FIELD(StatusFlags, 1)
};

}  // namespace ZyrBACnetStack
