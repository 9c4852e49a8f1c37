#pragma once

#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetEventParameterBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// unsigned-range [11] of BACnetEventParameter: the limits of an unsigned
// value; the two are not compared with each other.
class BACnetEventParameterUnsignedRange final
    : public BACnetParameterArm<BACnetEventParameterUnsignedRange,
                                BACnetEventParameterType<BACnetEventType::kUnsignedRange>, BACnetPrimitiveUINT,
                                BACnetPrimitiveUINT, BACnetPrimitiveUINT> {
    BACNET_PARAMETER_ARM(BACnetEventParameterUnsignedRange, "UnsignedRange")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"timeDelay", "TimeDelay"},
        {"lowLimit", "LowLimit"},
        {"highLimit", "HighLimit"},
    };

    BACNET_PARAMETER_FIELD(TimeDelay, 0)
    BACNET_PARAMETER_FIELD(LowLimit, 1)
    BACNET_PARAMETER_FIELD(HighLimit, 2)
};

}  // namespace ZyrBACnetStack
