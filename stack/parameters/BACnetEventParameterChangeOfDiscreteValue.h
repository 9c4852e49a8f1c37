/*
 * Defines the smallest kind of arm, with a single unsigned member. There is no list of values or
 * criterion to hold, because in the standard's algorithm a change of the monitored value is itself
 * the event.
 */
#pragma once

#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetEventParameterBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// change-of-discrete-value [21] of BACnetEventParameter: the time delay
// alone.
class BACnetEventParameterChangeOfDiscreteValue final
    : public BACnetParameterArm<BACnetEventParameterChangeOfDiscreteValue,
                                BACnetEventParameterType<BACnetEventType::kChangeOfDiscreteValue>,
                                BACnetPrimitiveUINT> {
    BACNET_PARAMETER_ARM(BACnetEventParameterChangeOfDiscreteValue, "ChangeOfDiscreteValue")
public:
    // One type argument, one entry here and index 0 below: the three grow together if a member is
    // added.
    static constexpr BACnetParameterField kFields[] = {
        {"timeDelay", "TimeDelay"},
    };

    BACNET_PARAMETER_FIELD(TimeDelay, 0)
};

}  // namespace ZyrBACnetStack
