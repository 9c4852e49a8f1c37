#pragma once

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetObjectTypeBehaviour.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

// The behaviour of Program objects: their states and the properties those answer.
class BACnetProgramObjects final : public BACnetObjectTypeBehaviour {
public:
    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override {
        device.CreateProgramState(objectIdentifier);
    }
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override {
        return device.GetProgramValue(read.objectIdentifier, read.property, read.useArrayIndex, read.arrayIndex,
                                      read.error, read.value);
    }
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override {
        return device.SetProgramValue(write.objectIdentifier, write.property, write.useArrayIndex, write.arrayIndex,
                                      write.value, write.callbacks, write.error);
    }
};

}  // namespace ZyrBACnetStack
