#pragma once

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/enums/BACnetObjectType.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

// The behaviour of Access Credential, Access User, Access Rights, Access Zone and Credential Data Input objects: their
// states, the properties those answer and the credentials' steps.
class BACnetAccessControlObjects final : public BACnetObjectTypeBehaviour {
public:
    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override {
        device.CreateAccessControlState(objectIdentifier);
    }
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override {
        return device.GetAccessControlValue(read.objectIdentifier, read.property, read.useArrayIndex, read.arrayIndex,
                                            read.error, read.value);
    }
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override {
        return device.SetAccessControlValue(write.objectIdentifier, write.property, write.value, write.callbacks,
                                            write.error);
    }
    void Step(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
              const BACnetDeviceLoopPass& pass) const override {
        if (BACnetDBDevice::ObjectTypeOf(objectIdentifier) == BACnetObjectType::kAccessCredential) {
            device.StepAccessCredential(objectIdentifier, state, pass);
        }
    }
};

}  // namespace ZyrBACnetStack
