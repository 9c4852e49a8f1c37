/*
 * Lays out the change-of-bitstring arm as three positions, delay, mask and list of values, which
 * the type list, the name table and the field indexes share. Inserting a member in the middle
 * therefore means renumbering the ones after it.
 */
#pragma once

#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetSequenceOfPrimitives.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetEventParameterBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// change-of-bitstring [0] of BACnetEventParameter: the bits of the monitored
// bit string that count (bitmask) and the values of them that are alarms.
class BACnetEventParameterChangeOfBitstring final
    : public BACnetParameterArm<BACnetEventParameterChangeOfBitstring,
                                BACnetEventParameterType<BACnetEventType::kChangeOfBitstring>, BACnetPrimitiveUINT,
                                BACnetPrimitiveBitSTRING, BACnetSequenceOf<BACnetPrimitiveBitSTRING>> {
    BACNET_PARAMETER_ARM(BACnetEventParameterChangeOfBitstring, "ChangeOfBitstring")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"timeDelay", "TimeDelay"},
        {"bitmask", "Bitmask"},
        {"listOfBitstringValues", "ListOfBitstringValues"},
    };

    // The mask is applied before the comparison in the standard's algorithm: a monitored 1011
    // under bitmask 1100 gives 1000, which is an alarm when the list holds 1000.
    BACNET_PARAMETER_FIELD(TimeDelay, 0)
    BACNET_PARAMETER_FIELD(Bitmask, 1)
    BACNET_PARAMETER_FIELD(ListOfBitstringValues, 2)
};

}  // namespace ZyrBACnetStack
