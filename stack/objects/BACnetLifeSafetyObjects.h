#pragma once

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetObjectTypeBehaviour.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

// The behaviour of Life Safety Point and Life Safety Zone objects: their states and the properties those answer.
class BACnetLifeSafetyObjects final : public BACnetObjectTypeBehaviour {
public:
    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override {
        device.CreateLifeSafetyState(objectIdentifier);
    }
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override {
        return device.GetLifeSafetyValue(read.objectIdentifier, read.property, read.useArrayIndex, read.arrayIndex,
                                         read.error, read.value);
    }
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override {
        return device.SetLifeSafetyValue(write.objectIdentifier, write.property, write.useArrayIndex, write.arrayIndex,
                                         write.priority, write.value, write.callbacks, write.error, write.writeSource);
    }
};

}  // namespace ZyrBACnetStack
