#pragma once

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetObjectTypeBehaviour.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

// The behaviour of Channel and Group objects: their states and the properties those answer.
class BACnetChannelObjects final : public BACnetObjectTypeBehaviour {
public:
    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override {
        device.CreateChannelOrGroupState(objectIdentifier);
    }
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override {
        return device.GetChannelOrGroupValue(read.objectIdentifier, read.property, read.useArrayIndex, read.arrayIndex,
                                             read.callbacks, read.error, read.value);
    }
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override {
        return device.SetChannelOrGroupValue(write.objectIdentifier, write.property, write.useArrayIndex,
                                             write.arrayIndex, write.value, write.error);
    }
};

}  // namespace ZyrBACnetStack
