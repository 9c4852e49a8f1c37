#pragma once

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetLightingColorTimerEnumerations.h"
#include "stack/parameters/BACnetNotificationParametersBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// change-of-timer [22] of BACnetNotificationParameters: the timer's new
// state, status flags and update time and, each when known, the last
// transition, the initial timeout and the expiration time.
class BACnetNotificationParametersChangeOfTimer final
    : public BACnetParameterArm<
          BACnetNotificationParametersChangeOfTimer,
          BACnetNotificationParametersType<BACnetEventType::kChangeOfTimer,
                                           BACnetStackDatatype::kNotificationParametersChangeOfTimer>,
          BACnetTimerState, BACnetStatusFlags, BACnetDateTime, BACnetTimerTransition, BACnetPrimitiveUINT,
          BACnetDateTime> {
    BACNET_PARAMETER_ARM(BACnetNotificationParametersChangeOfTimer, "ChangeOfTimer")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"newState", "NewState"},
        {"statusFlags", ""},
        {"updateTime", "UpdateTime"},
        {"lastStateChange", "LastStateChange", BACnetParameterFieldForm::kOptional},
        {"initialTimeout", "InitialTimeout", BACnetParameterFieldForm::kOptional},
        {"expirationTime", "ExpirationTime", BACnetParameterFieldForm::kOptional},
    };

    BACNET_PARAMETER_FIELD(NewState, 0)
    BACNET_PARAMETER_FIELD(StatusFlags, 1)
    BACNET_PARAMETER_FIELD(UpdateTime, 2)
    BACNET_PARAMETER_FIELD(LastStateChange, 3)
    BACNET_PARAMETER_FIELD(InitialTimeout, 4)
    BACNET_PARAMETER_FIELD(ExpirationTime, 5)
};

}  // namespace ZyrBACnetStack
