#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetEmptyParameterArm.h"
#include "stack/parameters/BACnetEventParameterBase.h"

namespace ZyrBACnetStack {

// none [20] of BACnetEventParameter: an enrollment without an event
// algorithm.
class BACnetEventParameterNone final
    : public BACnetEmptyParameterArm<BACnetEventParameterNone, BACnetEventParameterType<BACnetEventType::kNone>> {
    BACNET_LOG_CLASS(BACnetEventParameterNone)
    friend BACnetEmptyParameterArm;
};

}  // namespace ZyrBACnetStack
