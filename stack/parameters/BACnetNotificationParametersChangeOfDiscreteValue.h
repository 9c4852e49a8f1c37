#pragma once

#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetNotificationParametersBase.h"
#include "stack/parameters/BACnetNotificationParametersChangeOfDiscreteValueNewValue.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// change-of-discrete-value [21] of BACnetNotificationParameters: the new
// value and the status flags.
class BACnetNotificationParametersChangeOfDiscreteValue final
    : public BACnetParameterArm<
          BACnetNotificationParametersChangeOfDiscreteValue,
          BACnetNotificationParametersType<BACnetEventType::kChangeOfDiscreteValue,
                                           BACnetStackDatatype::kNotificationParametersChangeOfDiscreteValue>,
          BACnetNotificationParametersChangeOfDiscreteValueNewValue, BACnetStatusFlags> {
    BACNET_PARAMETER_ARM(BACnetNotificationParametersChangeOfDiscreteValue, "ChangeOfDiscreteValue")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"newValue", ""},
        {"statusFlags", ""},
    };

    BACNET_PARAMETER_FIELD(NewValue, 0)
    BACNET_PARAMETER_FIELD(StatusFlags, 1)
};

}  // namespace ZyrBACnetStack
