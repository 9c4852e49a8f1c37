#pragma once

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/enums/BACnetObjectType.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

// The behaviour of Binary Lighting Output objects: their commanded states, the properties those answer and their steps.
class BACnetBinaryLightingOutputObjects final : public BACnetObjectTypeBehaviour {
public:
    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override {
        device.CreateBinaryLightingOutputState(objectIdentifier);
    }
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override {
        return device.GetBinaryLightingOutputValue(read.objectIdentifier, read.property, read.useArrayIndex,
                                                   read.arrayIndex, read.error, read.value);
    }
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override {
        return device.SetBinaryLightingOutputValue(write.objectIdentifier, write.property, write.priority, write.value,
                                                   write.callbacks, write.error, write.writeSource);
    }
    void Step(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
              const BACnetDeviceLoopPass& pass) const override {
        if (BACnetDBDevice::ObjectTypeOf(objectIdentifier) == BACnetObjectType::kBinaryLightingOutput) {
            device.StepBinaryLightingOutput(objectIdentifier, state, pass);
        }
    }
    std::optional<std::uint8_t> HeldCurrentCommandPriority(const BACnetDBDevice& device,
                                                           std::uint32_t objectIdentifier) const override {
        return device.GetHeldCurrentCommandPriority(objectIdentifier);
    }
};

}  // namespace ZyrBACnetStack
