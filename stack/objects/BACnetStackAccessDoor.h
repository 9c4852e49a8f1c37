#pragma once

#include "stack/datatypes/BACnetPriorityArray.h"
#include "stack/objects/BACnetStackObjectState.h"

namespace ZyrBACnetStack {

// The run-time state of one Access Door object.
class BACnetStackAccessDoor : public BACnetStackObjectState {
public:
    // The 16 command slots, slot i holding the command of priority i + 1.
    const BACnetPriorityArray* GetPriorityArray() const { return &priorityArray_; }

private:
    BACnetPriorityArray priorityArray_;
};

}  // namespace ZyrBACnetStack
