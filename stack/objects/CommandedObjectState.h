#pragma once

#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/objects/BACnetAccessDoorObjects.h"
#include "stack/objects/BACnetBinaryLightingOutputObjects.h"
#include "stack/objects/BACnetLightingOutputObjects.h"
#include "stack/objects/BACnetStackAccessDoor.h"
#include "stack/objects/BACnetStackBinaryLightingOutput.h"
#include "stack/objects/BACnetStackLightingOutput.h"
#include "stack/objects/CommandTrackingRecord.h"

#include <cstdint>
#include <optional>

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
            if (auto* state = BACnetLightingOutputObjects::Get(device, object.GetObjectInstance())) {
                visit(*state);
                return true;
            }
            return false;
        case BACnetObjectType::kBinaryLightingOutput:
            if (auto* state = BACnetBinaryLightingOutputObjects::Get(device, object.GetObjectInstance())) {
                visit(*state);
                return true;
            }
            return false;
        case BACnetObjectType::kAccessDoor:
            if (auto* state = BACnetAccessDoorObjects::Get(device, object.GetObjectInstance())) {
                visit(*state);
                return true;
            }
            return false;
        default:
            return false;
    }
}

// The Current_Command_Priority a commanded object's state holds with its
// priority array (0 when no slot is commanded); nothing without a state.
template <typename State>
std::optional<std::uint8_t> CurrentCommandPriorityOf(const State* state) {
    if (state == nullptr) {
        return std::nullopt;
    }
    return GetCurrentCommandPriority(*state->GetPriorityArray());
}

}  // namespace ZyrBACnetStack
