#pragma once

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

// The behaviour of Lighting Output objects: their commanded states, the properties those answer (Present_Value among
// them) and their steps.
class BACnetLightingOutputObjects final : public BACnetObjectTypeBehaviour {
public:
    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override {
        device.CreateLightingOutputState(objectIdentifier);
    }
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override {
        return device.GetLightingOutputValue(read.objectIdentifier, read.property, read.useArrayIndex, read.arrayIndex,
                                             read.error, read.value);
    }
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override {
        return device.SetLightingOutputValue(write.objectIdentifier, write.property, write.priority, write.value,
                                             write.writeSource, write.callbacks, write.error);
    }
    void Step(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
              const BACnetDeviceLoopPass& pass) const override {
        if (BACnetDBDevice::ObjectTypeOf(objectIdentifier) == BACnetObjectType::kLightingOutput) {
            device.StepLightingOutput(objectIdentifier, state, pass);
        }
    }
    std::optional<std::uint8_t> HeldCurrentCommandPriority(const BACnetDBDevice& device,
                                                           std::uint32_t objectIdentifier) const override {
        return device.GetHeldCurrentCommandPriority(objectIdentifier);
    }
    std::optional<bool> CommandedPresentValue(BACnetDBDevice& device, const BACnetPropertyRead& read) const override {
        return device.GetLightingOutputValue(read.objectIdentifier, BACnetPropertyIdentifier::kPresentValue, false, 0,
                                             read.error, read.value);
    }
};

}  // namespace ZyrBACnetStack
