#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/parameters/BACnetFaultParameterBase.h"
#include "stack/parameters/BACnetFaultParameterFaultOutOfRangeValue.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// fault-out-of-range [6] of BACnetFaultParameter: the normal range of the
// monitored value, each end a REAL, Unsigned, Double or INTEGER.
class BACnetFaultParameterFaultOutOfRange final
    : public BACnetParameterArm<BACnetFaultParameterFaultOutOfRange,
                                BACnetFaultParameterType<BACnetFaultType::kFaultOutOfRange>,
                                BACnetFaultParameterFaultOutOfRangeValue, BACnetFaultParameterFaultOutOfRangeValue> {
    BACNET_PARAMETER_ARM(BACnetFaultParameterFaultOutOfRange, "FaultOutOfRange")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"minNormalValue", "MinNormalValue"},
        {"maxNormalValue", "MaxNormalValue"},
    };

    BACNET_PARAMETER_FIELD(MinNormalValue, 0)
    BACNET_PARAMETER_FIELD(MaxNormalValue, 1)
};

}  // namespace ZyrBACnetStack
