#pragma once

#include "stack/datatypes/BACnetPriorityArray.h"
#include "stack/objects/BACnetStackObjectState.h"
#include "stack/objects/CommandTrackingRecord.h"

#include <cstdint>

namespace ZyrBACnetStack {

// The run-time state of one Binary Lighting Output object.
class BACnetStackBinaryLightingOutput : public BACnetStackObjectState {
public:
    // The 16 command slots, slot i holding the command of priority i + 1.
    const BACnetPriorityArray* GetPriorityArray() const { return &priorityArray_; }
    // Value_Source of the command at `priority` becomes `newSource`, only for
    // the writer that commanded it.
    bool WriteValueSource(std::uint8_t priority, const BACnetValueSource& writerSource,
                          const BACnetValueSource& newSource) {
        return commandTracking_.UpdateValueSource(priority, writerSource, newSource);
    }

private:
    BACnetPriorityArray priorityArray_;
    CommandTrackingRecord commandTracking_;
};

}  // namespace ZyrBACnetStack
