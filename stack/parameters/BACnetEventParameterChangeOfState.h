/*
 * Defines the change-of-state arm from a delay and a sequence of property states, leaving the
 * handling of both to the parameter-arm base.
 */
#pragma once

#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetEventParameterBase.h"
#include "stack/parameters/BACnetParameterArm.h"
#include "stack/parameters/BACnetPropertyStatesValue.h"

#include <string>

namespace ZyrBACnetStack {

// change-of-state [1] of BACnetEventParameter: the states of the monitored
// property that are alarm values.
class BACnetEventParameterChangeOfState final
    : public BACnetParameterArm<BACnetEventParameterChangeOfState,
                                BACnetEventParameterType<BACnetEventType::kChangeOfState>, BACnetPrimitiveUINT,
                                BACnetSequenceOf<BACnetPropertyStatesValue>> {
    // A property state is a CHOICE in the standard, so each entry of the sequence says which kind
    // of state it carries; the arm itself does not fix one kind for the list.
    BACNET_PARAMETER_ARM(BACnetEventParameterChangeOfState, "ChangeOfState")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"timeDelay", "TimeDelay"},
        {"listOfValues", "ListOfValues"},
    };

    // The indexes equal the context tags that the standard gives these members.
    BACNET_PARAMETER_FIELD(TimeDelay, 0)
    BACNET_PARAMETER_FIELD(ListOfValues, 1)
};

}  // namespace ZyrBACnetStack
