#pragma once

#include "stack/db/BACnetObjectTypeBehaviour.h"

#include <cstdint>

namespace ZyrBACnetStack {

// The behaviour of Notification Forwarder objects: the states the host gives
// them, which learn their object and device, and their steps in the device
// loop.
class BACnetNotificationForwarderObjects final : public BACnetObjectTypeBehaviour {
public:
    // The host gives a forwarder its state.
    void CreateState(BACnetDBDevice& /*device*/, std::uint32_t /*objectIdentifier*/) const override {}
    // Ages the forwarder's subscriptions (telling the host when that changed
    // them) and retries its waiting deliveries; due again at every pass.
    void Step(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
              const BACnetDeviceLoopPass& pass) const override;
    // A forwarder's state learns its object and device.
    void StateAttached(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                       BACnetStackObjectState* state) const override;
    // The forwarders of the device that was `oldInstance` belong to
    // `newInstance`.
    void DeviceMoved(BACnetDBDevice& device, std::uint32_t oldInstance, std::uint32_t newInstance) const override;
};

}  // namespace ZyrBACnetStack
