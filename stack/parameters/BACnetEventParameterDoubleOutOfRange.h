/*
 * Instantiates the shared limits arm for Double values. The fields and their names come from
 * BACnetEventParameterLimits, so a change to them is made there and affects its other
 * instantiations too.
 */
#pragma once

#include "stack/encoding/BACnetPrimitiveDOUBLE.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetEventParameterLimits.h"

#include <string>

namespace ZyrBACnetStack {

// double-out-of-range [14] of BACnetEventParameter, with Double limits and deadband.
class BACnetEventParameterDoubleOutOfRange final
    : public BACnetEventParameterLimits<BACnetEventParameterDoubleOutOfRange, BACnetEventType::kDoubleOutOfRange,
                                        BACnetPrimitiveDOUBLE, BACnetPrimitiveDOUBLE> {
    BACNET_PARAMETER_ARM(BACnetEventParameterDoubleOutOfRange, "DoubleOutOfRange")
};

}  // namespace ZyrBACnetStack
