/*
 * Defines the change-of-characterstring arm as a delay followed by a sequence of character
 * strings. The class adds no encoding or decoding of its own; it hands its member types and names
 * to BACnetParameterArm, and its event type comes from BACnetEventParameterType.
 */
#pragma once

#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetSequenceOfPrimitives.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetEventParameterBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// change-of-characterstring [17] of BACnetEventParameter: the texts that
// are alarm values.
class BACnetEventParameterChangeOfCharacterstring final
    : public BACnetParameterArm<BACnetEventParameterChangeOfCharacterstring,
                                BACnetEventParameterType<BACnetEventType::kChangeOfCharacterstring>,
                                BACnetPrimitiveUINT, BACnetSequenceOf<BACnetPrimitiveCharSTRING>> {
    BACNET_PARAMETER_ARM(BACnetEventParameterChangeOfCharacterstring, "ChangeOfCharacterstring")
public:
    // Entry 0 describes the unsigned delay and entry 1 the sequence, matching the type arguments
    // above; swapping entries would attach each name to the other member.
    static constexpr BACnetParameterField kFields[] = {
        {"timeDelay", "TimeDelay"},
        {"listOfAlarmValues", "ListOfAlarmValues"},
    };

    BACNET_PARAMETER_FIELD(TimeDelay, 0)
    BACNET_PARAMETER_FIELD(ListOfAlarmValues, 1)
};

}  // namespace ZyrBACnetStack
