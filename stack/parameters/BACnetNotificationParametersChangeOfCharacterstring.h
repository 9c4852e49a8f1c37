#pragma once

#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetNotificationParametersBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// change-of-characterstring [17] of BACnetNotificationParameters: the new
// text, the status flags and the alarm value it matched.
class BACnetNotificationParametersChangeOfCharacterstring final
    : public BACnetParameterArm<
          BACnetNotificationParametersChangeOfCharacterstring,
          BACnetNotificationParametersType<BACnetEventType::kChangeOfCharacterstring,
                                           BACnetStackDatatype::kNotificationParametersChangeOfCharacterstring>,
          BACnetPrimitiveCharSTRING, BACnetStatusFlags, BACnetPrimitiveCharSTRING> {
    BACNET_PARAMETER_ARM(BACnetNotificationParametersChangeOfCharacterstring, "ChangeOfCharacterstring")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"changedValue", "ChangedValue"},
        {"statusFlags", ""},
        {"alarmValue", "AlarmValue"},
    };

    BACNET_PARAMETER_FIELD(ChangedValue, 0)
    BACNET_PARAMETER_FIELD(StatusFlags, 1)
    BACNET_PARAMETER_FIELD(AlarmValue, 2)
};

}  // namespace ZyrBACnetStack
