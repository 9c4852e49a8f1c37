#pragma once

#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/objects/BACnetStackAccessDoor.h"
#include "stack/objects/BACnetStackBinaryLightingOutput.h"
#include "stack/objects/BACnetStackLightingOutput.h"

#include <cstdint>

namespace ZyrBACnetStack {

// Calls `visit(state)` with the state the device keeps for a commanded
// Lighting Output, Binary Lighting Output or Access Door object and answers
// true; false, without calling it, for an object of another type or one that
// has no state (whose commands the host keeps).
template <typename Visit>
bool VisitCommandedObjectState(const BACnetDBDevice& device, std::uint32_t objectIdentifier, Visit&& visit) {
    const BACnetObjectIdentifier object(objectIdentifier);
    switch (object.GetObjectType()) {
        case BACnetObjectType::kLightingOutput:
            if (auto* state = device.GetLightingOutput(object.GetObjectInstance())) {
                visit(*state);
                return true;
            }
            return false;
        case BACnetObjectType::kBinaryLightingOutput:
            if (auto* state = device.GetBinaryLightingOutput(object.GetObjectInstance())) {
                visit(*state);
                return true;
            }
            return false;
        case BACnetObjectType::kAccessDoor:
            if (auto* state = device.GetAccessDoor(object.GetObjectInstance())) {
                visit(*state);
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace ZyrBACnetStack
