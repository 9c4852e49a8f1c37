#include "stack/datatypes/BACnetAssignedLandingCalls.h"

#include <memory>

namespace ZyrBACnetStack {

std::array<BACnetSequenceField, 1> BACnetAssignedLandingCalls::Fields() const {
    return {{
        {.member = &landingCalls_,
         .tagNumber = 0,
         .elementName = "LandingCalls",
         .decodeText = "Failed to decode landingCalls",
         .encodeText = "Failed to encode landing calls"},
    }};
}

bool BACnetAssignedLandingCalls::InsertLandingCall(BACnetLandingCall* call) {
    std::unique_ptr<BACnetLandingCall> owned(call);
    if (owned == nullptr || !owned->IsValid() || !landingCalls_.InsertAndTakeControl(owned.get())) {
        return false;
    }
    owned.release();
    SetValid(true);
    return true;
}

}  // namespace ZyrBACnetStack
