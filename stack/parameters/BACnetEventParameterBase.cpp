/*
 * Maps an event type to a new arm through the arm table, asking first whether the type has one, so
 * that an unknown number is logged and gives null.
 */
#include "stack/parameters/BACnetEventParameterBase.h"

#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetParameterArmTable.h"

namespace ZyrBACnetStack {

BACnetEventParameterBase* BACnetEventParameterBase::BACnetEventParameterFactory(std::uint8_t eventType) {
    if (!HasArm(eventType)) {
        BACNET_LOG_ERROR("Invalid BACnetEventParameter type=[%u]", static_cast<unsigned>(eventType));
        return nullptr;
    }
    // The cast makes no run-time check; it relies on the table's kEvent entries deriving from this
    // class. A null pointer stays null through it.
    return static_cast<BACnetEventParameterBase*>(
        BACnetParameterArmTable::MakeArm(BACnetParameterArmTable::Family::kEvent, eventType));
}

bool BACnetEventParameterBase::HasArm(std::uint8_t eventType) {
    return BACnetParameterArmTable::HasArm(BACnetParameterArmTable::Family::kEvent, eventType);
}

}  // namespace ZyrBACnetStack
