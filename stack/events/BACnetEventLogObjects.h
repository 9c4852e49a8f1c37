#pragma once

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/enums/BACnetObjectType.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

// The behaviour of Event Log objects: their logs, the properties those answer and their steps.
class BACnetEventLogObjects final : public BACnetObjectTypeBehaviour {
public:
    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override {
        device.CreateEventLog(objectIdentifier);
    }
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override {
        return device.GetEventLogValue(read.objectIdentifier, read.property, read.useArrayIndex, read.arrayIndex,
                                       read.error, read.value);
    }
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override {
        return device.SetEventLogValue(write.objectIdentifier, write.property, write.value, write.callbacks,
                                       write.error);
    }
    void Step(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
              const BACnetDeviceLoopPass& pass) const override {
        if (BACnetDBDevice::ObjectTypeOf(objectIdentifier) == BACnetObjectType::kEventLog) {
            device.StepEventLog(objectIdentifier, state, pass);
        }
    }
};

}  // namespace ZyrBACnetStack
