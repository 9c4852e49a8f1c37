/*
 * Defines the command-failure arm from a delay and a property reference, with types, names and
 * indexes in one order for the parameter-arm base.
 */
#pragma once

#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetEventParameterBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// command-failure [3] of BACnetEventParameter: the property whose value
// must follow the commanded one.
class BACnetEventParameterCommandFailure final
    : public BACnetParameterArm<BACnetEventParameterCommandFailure,
                                BACnetEventParameterType<BACnetEventType::kCommandFailure>, BACnetPrimitiveUINT,
                                BACnetDeviceObjectPropertyReference> {
    BACNET_PARAMETER_ARM(BACnetEventParameterCommandFailure, "CommandFailure")
public:
    // Entry 1 describes a reference and not a value: the arm says where the feedback is found, and
    // whoever evaluates the event has to read that property to compare it with the commanded
    // value.
    static constexpr BACnetParameterField kFields[] = {
        {"timeDelay", "TimeDelay"},
        {"feedbackPropertyReference", "FeedbackPropertyReference"},
    };

    BACNET_PARAMETER_FIELD(TimeDelay, 0)
    BACNET_PARAMETER_FIELD(FeedbackPropertyReference, 1)
};

}  // namespace ZyrBACnetStack
