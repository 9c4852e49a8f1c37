#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/parameters/BACnetEmptyParameterArm.h"
#include "stack/parameters/BACnetFaultParameterBase.h"

namespace ZyrBACnetStack {

// none [0] of BACnetFaultParameter: an enrollment without a fault algorithm.
class BACnetFaultParameterNone final
    : public BACnetEmptyParameterArm<BACnetFaultParameterNone, BACnetFaultParameterType<BACnetFaultType::kNone>> {
    BACNET_LOG_CLASS(BACnetFaultParameterNone)
    friend BACnetEmptyParameterArm;
};

}  // namespace ZyrBACnetStack
