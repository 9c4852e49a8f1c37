#pragma once

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/enums/BACnetObjectType.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

// The behaviour of Averaging and Load Control objects: their states, the properties those answer and their steps.
class BACnetAveragingObjects final : public BACnetObjectTypeBehaviour {
public:
    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override {
        device.CreateAveragingOrLoadControlState(objectIdentifier);
    }
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override {
        return device.GetAveragingOrLoadControlValue(read.objectIdentifier, read.property, read.useArrayIndex,
                                                     read.arrayIndex, read.error, read.value);
    }
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override {
        return device.SetAveragingOrLoadControlValue(write.objectIdentifier, write.property, write.useArrayIndex,
                                                     write.arrayIndex, write.value, write.error);
    }
    void Step(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
              const BACnetDeviceLoopPass& pass) const override {
        switch (BACnetDBDevice::ObjectTypeOf(objectIdentifier)) {
            case BACnetObjectType::kAveraging:
                device.StepAveraging(objectIdentifier, state, pass);
                return;
            case BACnetObjectType::kLoadControl:
                device.StepLoadControl(objectIdentifier, state, pass);
                return;
            default:
                return;
        }
    }
};

}  // namespace ZyrBACnetStack
