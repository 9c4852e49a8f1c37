/*
 * Describes the life-safety arm, whose four positions run through the type list, the name table
 * and the field indexes. Two of its members are sequences of the same state type, so their order
 * alone tells them apart.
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

// change-of-life-safety [8] of BACnetEventParameter: the states that are
// life-safety alarms and those that are alarms, and the property that holds
// the mode.
class BACnetEventParameterChangeOfLifeSafety final
    : public BACnetParameterArm<BACnetEventParameterChangeOfLifeSafety,
                                BACnetEventParameterType<BACnetEventType::kChangeOfLifeSafety>, BACnetPrimitiveUINT,
                                BACnetSequenceOf<BACnetLifeSafetyState>, BACnetSequenceOf<BACnetLifeSafetyState>,
                                BACnetDeviceObjectPropertyReference> {
    BACNET_PARAMETER_ARM(BACnetEventParameterChangeOfLifeSafety, "ChangeOfLifeSafety")
public:
    // Entries 1 and 2 both describe a BACnetSequenceOf<BACnetLifeSafetyState>. Exchanging them, or
    // the indexes below, still compiles, but states meant as life-safety alarms would then be
    // taken for plain alarms and the other way round.
    static constexpr BACnetParameterField kFields[] = {
        {"timeDelay", "TimeDelay"},
        {"listOfLifeSafetyAlarmValues", "ListOfLifeSafetyAlarmValues"},
        {"listOfAlarmValues", "ListOfAlarmValues"},
        {"modePropertyReference", "ModePropertyReference"},
    };

    BACNET_PARAMETER_FIELD(TimeDelay, 0)
    BACNET_PARAMETER_FIELD(ListOfLifeSafetyAlarmValues, 1)
    BACNET_PARAMETER_FIELD(ListOfAlarmValues, 2)
    BACNET_PARAMETER_FIELD(ModePropertyReference, 3)
};

}  // namespace ZyrBACnetStack
