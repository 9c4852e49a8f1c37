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

// command-failure [3] of BACnetNotificationParameters: the commanded value,
// the status flags and the value fed back, each value of the datatype of its
// property.
class BACnetNotificationParametersCommandFailure final
    : public BACnetParameterArm<
          BACnetNotificationParametersCommandFailure,
          BACnetNotificationParametersType<BACnetEventType::kCommandFailure,
                                           BACnetStackDatatype::kNotificationParametersCommandFailure>,
          BACnetAbstractSyntaxType, BACnetStatusFlags, BACnetAbstractSyntaxType> {
    BACNET_PARAMETER_ARM(BACnetNotificationParametersCommandFailure, "CommandFailure")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"commandValue", "CommandValue"},
        {"statusFlags", ""},
        {"feedbackValue", "FeedbackValue"},
    };

    BACNET_PARAMETER_FIELD(CommandValue, 0)
    BACNET_PARAMETER_FIELD(StatusFlags, 1)
    BACNET_PARAMETER_FIELD(FeedbackValue, 2)

    // Take a copy of the value and delete it (see TakeValueIntoField).
    bool SetCommandValueAndTakeControl(BACnetAbstractSyntaxType* commandValue) {
        return TakeValueIntoField<0>(commandValue, BACNET_LOG_SITE, "invalid commandValue");
    }
    bool SetFeedbackValueAndTakeControl(BACnetAbstractSyntaxType* feedbackValue) {
        return TakeValueIntoField<2>(feedbackValue, BACNET_LOG_SITE, "invalid feedbackValue");
    }

    // Sets the four status flags (see SetStatusFlagsField).
    bool SetStatusFlags(bool inAlarm, bool fault, bool overridden, bool outOfService) {
        return SetStatusFlagsField<1>(BACNET_LOG_SITE, "failed to set the status flags values", inAlarm, fault,
                                      overridden, outOfService);
    }
};

}  // namespace ZyrBACnetStack
