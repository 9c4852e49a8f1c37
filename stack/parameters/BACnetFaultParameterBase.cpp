#include "stack/parameters/BACnetFaultParameterBase.h"

#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetParameterArmTable.h"

namespace ZyrBACnetStack {

BACnetFaultParameterBase* BACnetFaultParameterBase::BACnetFaultParameterFactory(std::uint8_t faultType) {
    if (!HasArm(faultType)) {
        BACNET_LOG_ERROR("Invalid BACnetFaultParameter type=[%u]", static_cast<unsigned>(faultType));
        return nullptr;
    }
    return static_cast<BACnetFaultParameterBase*>(
        BACnetParameterArmTable::MakeArm(BACnetParameterArmTable::Family::kFault, faultType));
}

bool BACnetFaultParameterBase::HasArm(std::uint8_t faultType) {
    return BACnetParameterArmTable::HasArm(BACnetParameterArmTable::Family::kFault, faultType);
}

}  // namespace ZyrBACnetStack
