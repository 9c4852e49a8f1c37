#pragma once

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/enums/BACnetObjectType.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

// The behaviour of Notification Forwarder objects: the states the host gives them, which learn their object and device,
// and their steps.
class BACnetNotificationForwarderObjects final : public BACnetObjectTypeBehaviour {
public:
    // The host gives a forwarder its state.
    void CreateState(BACnetDBDevice& /*device*/, std::uint32_t /*objectIdentifier*/) const override {}
    void Step(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
              const BACnetDeviceLoopPass& pass) const override {
        if (BACnetDBDevice::ObjectTypeOf(objectIdentifier) == BACnetObjectType::kNotificationForwarder) {
            device.StepNotificationForwarder(objectIdentifier, state, pass);
        }
    }
    void StateAttached(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                       BACnetStackObjectState* state) const override {
        device.AttachNotificationForwarder(objectIdentifier, state);
    }
    void DeviceMoved(BACnetDBDevice& device, std::uint32_t oldInstance, std::uint32_t newInstance) const override {
        device.MoveNotificationForwarders(oldInstance, newInstance);
    }
};

}  // namespace ZyrBACnetStack
