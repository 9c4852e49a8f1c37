#include "stack/datatypes/BACnetTimerStateChangeValue.h"

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetLightingCommand.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/DebugMessage.h"

#include <new>

namespace ZyrBACnetStack {

BACnetObjectBase* BACnetTimerStateChangeValue::NewContextArm(std::uint8_t choice, bool& known) {
    known = true;
    switch (choice) {
        case kNoValue:
            return new (std::nothrow) BACnetPrimitiveNULL();
        case kConstructedValue:
            return new (std::nothrow) BACnetAbstractSyntaxType();
        case kDatetime:
            return new (std::nothrow) BACnetDateTime();
        case kLightingCommand:
            return new (std::nothrow) BACnetLightingCommand();
        default:
            known = false;
            return nullptr;
    }
}

bool BACnetTimerStateChangeValue::SetNoValue() {
    auto* null = new (std::nothrow) BACnetPrimitiveNULL();
    if (null == nullptr) {
        BACNET_LOG_ERROR("failed to allocate the no-value Null");
        return false;
    }
    null->SetContextTag(kNoValue);
    null->SetValid(true);
    value_.reset(null);
    choice_ = kNoValue;
    SetValid(true);
    return true;
}

}  // namespace ZyrBACnetStack
