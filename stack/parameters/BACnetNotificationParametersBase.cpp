#include "stack/parameters/BACnetNotificationParametersBase.h"

#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetParameterArmTable.h"

namespace ZyrBACnetStack {

BACnetNotificationParametersBase* BACnetNotificationParametersBase::BACnetNotificationParametersFactory(
    std::uint8_t eventType) {
    if (eventType == kComplexEventType) {
        BACNET_LOG_ERROR(
            "PANIC: Not yet implemented. Please contact Brenvik if complexEventType Notification Parameters are "
            "required.");
        return nullptr;
    }
    if (!HasArm(eventType)) {
        BACNET_LOG_ERROR("Invalid BACnetNotificationParameters type=[%u]", static_cast<unsigned>(eventType));
        return nullptr;
    }
    return static_cast<BACnetNotificationParametersBase*>(
        BACnetParameterArmTable::MakeArm(BACnetParameterArmTable::Family::kNotification, eventType));
}

bool BACnetNotificationParametersBase::HasArm(std::uint8_t eventType) {
    return BACnetParameterArmTable::HasArm(BACnetParameterArmTable::Family::kNotification, eventType);
}

}  // namespace ZyrBACnetStack
