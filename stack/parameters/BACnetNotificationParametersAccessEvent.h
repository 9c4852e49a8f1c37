#pragma once

#include "stack/datatypes/BACnetDeviceObjectReference.h"
#include "stack/datatypes/BACnetTimeStamp.h"
#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetAccessControlEnumerations.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetAuthenticationFactorValue.h"
#include "stack/parameters/BACnetNotificationParametersBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// access-event [13] of BACnetNotificationParameters: the access event, the
// status flags, its tag and time, the credential and, optionally, the
// authentication factor that was presented.
class BACnetNotificationParametersAccessEvent final
    : public BACnetParameterArm<
          BACnetNotificationParametersAccessEvent,
          BACnetNotificationParametersType<BACnetEventType::kAccessEvent,
                                           BACnetStackDatatype::kNotificationParametersAccessEvent>,
          BACnetAccessEvent, BACnetStatusFlags, BACnetPrimitiveUINT, BACnetTimeStamp, BACnetDeviceObjectReference,
          BACnetAuthenticationFactorValue> {
    BACNET_PARAMETER_ARM(BACnetNotificationParametersAccessEvent, "AccessEvent")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"accessEvent", ""},
        {"statusFlags", ""},
        {"accessEventTag", "AccessEventTag"},
        {"accessEventTime", "AccessEventTime"},
        {"accessCredential", "AccessCredential"},
        {"authenticationFactor", "", BACnetParameterFieldForm::kOptional},
    };

    BACNET_PARAMETER_FIELD(AccessEvent, 0)
    BACNET_PARAMETER_FIELD(StatusFlags, 1)
    BACNET_PARAMETER_FIELD(AccessEventTag, 2)
    BACNET_PARAMETER_FIELD(AccessEventTime, 3)
    BACNET_PARAMETER_FIELD(AccessCredential, 4)
    BACNET_PARAMETER_FIELD(AuthenticationFactor, 5)
};

}  // namespace ZyrBACnetStack
