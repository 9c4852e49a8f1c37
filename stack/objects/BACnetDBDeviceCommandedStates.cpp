// BACnetDBDevice: what the device answers from the states of the commanded
// objects that hold their own priority arrays.

#include "stack/datatypes/BACnetPriorityArray.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/objects/CommandTrackingRecord.h"
#include "stack/objects/CommandedObjectState.h"

namespace ZyrBACnetStack {

std::optional<std::uint8_t> BACnetDBDevice::GetHeldCurrentCommandPriority(std::uint32_t objectIdentifier) const {
    const BACnetPriorityArray* held = nullptr;
    VisitCommandedObjectState(*this, objectIdentifier, [&](const auto& state) { held = state.GetPriorityArray(); });
    if (held == nullptr) {
        return std::nullopt;
    }
    return GetCurrentCommandPriority(*held);
}

}  // namespace ZyrBACnetStack
