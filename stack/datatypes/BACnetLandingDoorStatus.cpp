/*
 * Supplies the one-entry field table for the door list and the insertion that fills it; one
 * accepted door is enough to mark the whole status valid.
 */
#include "stack/datatypes/BACnetLandingDoorStatus.h"

#include <memory>

namespace ZyrBACnetStack {

std::array<BACnetSequenceField, 1> BACnetLandingDoorStatus::Fields() const {
    return {{
        {.member = &landingDoors_,
         .tagNumber = 0,
         .elementName = "LandingDoors",
         .decodeText = "Failed to decode landingDoors",
         .encodeText = "Failed to encode landing doors"},
    }};
}

bool BACnetLandingDoorStatus::InsertLandingDoor(BACnetLandingDoor* door) {
    std::unique_ptr<BACnetLandingDoor> owned(door);
    if (owned == nullptr || !owned->IsValid() || !landingDoors_.InsertAndTakeControl(owned.get())) {
        return false;
    }
    // Given up once the list owns the door, which would otherwise be deleted twice.
    owned.release();
    SetValid(true);
    return true;
}

}  // namespace ZyrBACnetStack
