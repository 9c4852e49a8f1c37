/*
 * Defines the change-of-timer arm from a delay, a sequence of timer states and a property
 * reference. Position links each type to its names and its index, and the event type is fixed at
 * compile time by the BACnetEventParameterType base.
 */
#pragma once

#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetSequenceOfEnumerations.h"
#include "stack/parameters/BACnetEventParameterBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// change-of-timer [22] of BACnetEventParameter: the timer states that are
// alarm values and the property that holds the update time.
class BACnetEventParameterChangeOfTimer final
    : public BACnetParameterArm<BACnetEventParameterChangeOfTimer,
                                BACnetEventParameterType<BACnetEventType::kChangeOfTimer>, BACnetPrimitiveUINT,
                                BACnetSequenceOf<BACnetTimerState>, BACnetDeviceObjectPropertyReference> {
    BACNET_PARAMETER_ARM(BACnetEventParameterChangeOfTimer, "ChangeOfTimer")
public:
    // Entry 1 has the kEachEntry form and so a singular second name, "AlarmValue", where the alarm
    // lists of other arms are named as a whole. Keep the form and the singular name together.
    static constexpr BACnetParameterField kFields[] = {
        {"timeDelay", "TimeDelay"},
        {"alarmValues", "AlarmValue", BACnetParameterFieldForm::kEachEntry},
        {"updateTimeReference", "UpdateTimeReference"},
    };

    BACNET_PARAMETER_FIELD(TimeDelay, 0)
    BACNET_PARAMETER_FIELD(AlarmValues, 1)
    BACNET_PARAMETER_FIELD(UpdateTimeReference, 2)
};

}  // namespace ZyrBACnetStack
