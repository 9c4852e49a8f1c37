#pragma once

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetNotificationParametersBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// change-of-status-flags [18] of BACnetNotificationParameters: the value of
// the monitored property, when it is given, and its status flags.
class BACnetNotificationParametersChangeOfStatusFlags final
    : public BACnetParameterArm<
          BACnetNotificationParametersChangeOfStatusFlags,
          BACnetNotificationParametersType<BACnetEventType::kChangeOfStatusFlags,
                                           BACnetStackDatatype::kNotificationParametersChangeOfStatusFlags>,
          BACnetAbstractSyntaxType, BACnetStatusFlags> {
    BACNET_PARAMETER_ARM(BACnetNotificationParametersChangeOfStatusFlags, "ChangeOfStatusFlags")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"presentValue", "PresentValue", BACnetParameterFieldForm::kOptional},
        {"referencedFlags", "ReferencedFlags"},
    };

    BACNET_PARAMETER_FIELD(PresentValue, 0)
    BACNET_PARAMETER_FIELD(ReferencedFlags, 1)

    // Takes a copy of the present value and deletes it (see
    // TakeValueIntoField).
    bool SetPresentValueAndTakeControl(BACnetAbstractSyntaxType* presentValue) {
        return TakeValueIntoField<0>(presentValue, BACNET_LOG_SITE, "invalid presentValue");
    }

    // Sets the four referenced flags (see SetStatusFlagsField).
    bool SetReferencedFlags(bool inAlarm, bool fault, bool overridden, bool outOfService) {
        return SetStatusFlagsField<1>(BACNET_LOG_SITE, "failed to set the referencedFlags values", inAlarm, fault,
                                      overridden, outOfService);
    }
};

}  // namespace ZyrBACnetStack
