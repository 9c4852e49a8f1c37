#pragma once

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/enums/BACnetObjectType.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

// The behaviour of Timer objects: their states, the properties those answer and their steps.
class BACnetTimerObjects final : public BACnetObjectTypeBehaviour {
public:
    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override {
        device.CreateTimerState(objectIdentifier);
    }
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override {
        return device.GetTimerValue(read.objectIdentifier, read.property, read.useArrayIndex, read.arrayIndex,
                                    read.callbacks, read.error, read.value);
    }
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override {
        return device.SetTimerValue(write.objectIdentifier, write.property, write.useArrayIndex, write.arrayIndex,
                                    write.value, write.callbacks, write.error);
    }
    void Step(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
              const BACnetDeviceLoopPass& pass) const override {
        if (BACnetDBDevice::ObjectTypeOf(objectIdentifier) == BACnetObjectType::kTimer) {
            device.StepTimer(objectIdentifier, state, pass);
        }
    }
};

}  // namespace ZyrBACnetStack
