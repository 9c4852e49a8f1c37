#pragma once

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/enums/BACnetObjectType.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

// The behaviour of Trend Log and Trend Log Multiple objects: their logs, the properties the logs answer and their
// steps.
class BACnetTrendLogObjects final : public BACnetObjectTypeBehaviour {
public:
    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override {
        device.CreateTrendLogState(objectIdentifier);
    }
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override {
        return device.GetTrendLogValue(read.objectIdentifier, read.property, read.useArrayIndex, read.arrayIndex,
                                       read.error, read.value);
    }
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override {
        return device.SetTrendLogValue(write.objectIdentifier, write.property, write.value, write.callbacks,
                                       write.error);
    }
    void Step(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
              const BACnetDeviceLoopPass& pass) const override {
        switch (BACnetDBDevice::ObjectTypeOf(objectIdentifier)) {
            case BACnetObjectType::kTrendLog:
                device.StepTrendLog(objectIdentifier, state, pass);
                return;
            case BACnetObjectType::kTrendLogMultiple:
                device.StepTrendLogMultiple(objectIdentifier, state, pass);
                return;
            default:
                return;
        }
    }
};

}  // namespace ZyrBACnetStack
