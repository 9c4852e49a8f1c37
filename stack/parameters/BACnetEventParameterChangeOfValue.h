/*
 * Defines the change-of-value arm as a delay and a criterion that is a CHOICE of its own. Nesting
 * the choice keeps the arm at two fixed positions, whether the criterion is a bitmask or a REAL
 * increment.
 */
#pragma once

#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetEventParameterBase.h"
#include "stack/parameters/BACnetEventParameterChangeOfValueCovCriteria.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// change-of-value [2] of BACnetEventParameter: the change that counts, of
// chosen bits or by an increment.
class BACnetEventParameterChangeOfValue final
    : public BACnetParameterArm<BACnetEventParameterChangeOfValue,
                                BACnetEventParameterType<BACnetEventType::kChangeOfValue>, BACnetPrimitiveUINT,
                                BACnetEventParameterChangeOfValueCovCriteria> {
    BACNET_PARAMETER_ARM(BACnetEventParameterChangeOfValue, "ChangeOfValue")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"timeDelay", "TimeDelay"},
        {"covCriteria", "CovCriteria"},
    };

    // CovCriteria gives access to the nested choice, so a caller must find out which alternative
    // it holds before using a mask or an increment.
    BACNET_PARAMETER_FIELD(TimeDelay, 0)
    BACNET_PARAMETER_FIELD(CovCriteria, 1)
};

}  // namespace ZyrBACnetStack
