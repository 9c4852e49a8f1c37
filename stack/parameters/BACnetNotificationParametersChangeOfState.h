#pragma once

#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetNotificationParametersBase.h"
#include "stack/parameters/BACnetParameterArm.h"
#include "stack/parameters/BACnetPropertyStatesValue.h"

#include <string>

namespace ZyrBACnetStack {

// change-of-state [1] of BACnetNotificationParameters: the new state and the
// status flags.
class BACnetNotificationParametersChangeOfState final
    : public BACnetParameterArm<
          BACnetNotificationParametersChangeOfState,
          BACnetNotificationParametersType<BACnetEventType::kChangeOfState,
                                           BACnetStackDatatype::kNotificationParametersChangeOfState>,
          BACnetPropertyStatesValue, BACnetStatusFlags> {
    BACNET_PARAMETER_ARM(BACnetNotificationParametersChangeOfState, "ChangeOfState")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"newState", "NewState"},
        {"statusFlags", ""},
    };

    BACNET_PARAMETER_FIELD(NewState, 0)
    BACNET_PARAMETER_FIELD(StatusFlags, 1)
};

}  // namespace ZyrBACnetStack
