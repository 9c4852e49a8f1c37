/*
 * Describes the floating-limit arm as five positions: a delay, a reference to the setpoint and
 * three REAL values. The limits are stored as differences, so they have a meaning only together
 * with the setpoint's current value.
 */
#pragma once

#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetEventParameterBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// floating-limit [4] of BACnetEventParameter: the setpoint the limits float
// with, the differences below and above it and the deadband.
class BACnetEventParameterFloatingLimit final
    : public BACnetParameterArm<BACnetEventParameterFloatingLimit,
                                BACnetEventParameterType<BACnetEventType::kFloatingLimit>, BACnetPrimitiveUINT,
                                BACnetDeviceObjectPropertyReference, BACnetPrimitiveREAL, BACnetPrimitiveREAL,
                                BACnetPrimitiveREAL> {
    BACNET_PARAMETER_ARM(BACnetEventParameterFloatingLimit, "FloatingLimit")
public:
    // Entries 2, 3 and 4 share the type REAL, so the compiler cannot notice if two are exchanged.
    // With a setpoint of 20, differences of 2 and 3 and a deadband of 0.5, the limits are 18 and
    // 23, and a high alarm ends below 22.5.
    static constexpr BACnetParameterField kFields[] = {
        {"timeDelay", "TimeDelay"},       {"setpointReference", "SetpointReference"},
        {"lowDiffLimit", "LowDiffLimit"}, {"highDiffLimit", "HighDiffLimit"},
        {"deadband", "Deadband"},
    };

    BACNET_PARAMETER_FIELD(TimeDelay, 0)
    BACNET_PARAMETER_FIELD(SetpointReference, 1)
    BACNET_PARAMETER_FIELD(LowDiffLimit, 2)
    BACNET_PARAMETER_FIELD(HighDiffLimit, 3)
    BACNET_PARAMETER_FIELD(Deadband, 4)
};

}  // namespace ZyrBACnetStack
