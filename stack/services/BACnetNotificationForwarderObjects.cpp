#include "stack/services/BACnetNotificationForwarderObjects.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/events/BACnetStackNotificationForwarder.h"
#include "stack/services/BACnetStackMessageGenerator.h"

namespace ZyrBACnetStack {

namespace {

// What a forwarder's deliveries are sent with.
struct DeliveryServices {
    BACnetDBDevice* device;
    BACnetDataLinkLayer* layer;
};

bool Deliver(void* context, const BACnetStackNotificationForwarder::PendingDelivery& delivery) {
    const auto* services = static_cast<const DeliveryServices*>(context);
    return BACnetStackMessageGenerator::DeliverEventNotificationToRecipient(
        services->device, services->layer, &delivery.destination, &delivery.notification, delivery.priority,
        delivery.ackRequired, true, delivery.initiatingDevice);
}

}  // namespace

void BACnetNotificationForwarderObjects::StateAttached(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                                       BACnetStackObjectState* state) const {
    if (auto* forwarder = dynamic_cast<BACnetStackNotificationForwarder*>(state); forwarder != nullptr) {
        forwarder->SetObjectInstance(BACnetDBDevice::InstanceOf(objectIdentifier));
        forwarder->SetLocalDeviceInstance(device.GetDeviceInstance());
    }
}

void BACnetNotificationForwarderObjects::Step(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                              BACnetStackObjectState* state, const BACnetDeviceLoopPass& pass) const {
    auto* forwarder = dynamic_cast<BACnetStackNotificationForwarder*>(state);
    if (forwarder == nullptr) {
        return;
    }
    // Subscriptions age and deliveries wait on every pass.
    device.SetObjectStateDueNow(objectIdentifier);
    if (forwarder->ExpireSubscriptions(static_cast<std::int64_t>(pass.monotonicTime)) && pass.callbacks != nullptr &&
        pass.callbacks->CallbackNotificationForwarderSubscribedRecipientsChanged != nullptr) {
        pass.callbacks->CallbackNotificationForwarderSubscribedRecipientsChanged(
            device.GetDeviceInstance(), BACnetDBDevice::InstanceOf(objectIdentifier));
    }
    if (pass.dataLinkLayer != nullptr && forwarder->GetPendingDeliveryCount() != 0) {
        DeliveryServices services{&device, pass.dataLinkLayer};
        forwarder->RetryPendingDeliveries(&Deliver, &services, pass.monotonicTime, nullptr);
    }
}

void BACnetNotificationForwarderObjects::DeviceMoved(BACnetDBDevice& device, std::uint32_t oldInstance,
                                                     std::uint32_t newInstance) const {
    for (const auto& entry : device.GetObjectStatesOfType(BACnetObjectType::kNotificationForwarder)) {
        auto* forwarder = dynamic_cast<BACnetStackNotificationForwarder*>(entry.second.get());
        if (forwarder != nullptr && forwarder->GetLocalDeviceInstance() == oldInstance) {
            forwarder->SetLocalDeviceInstance(newInstance);
        }
    }
}

}  // namespace ZyrBACnetStack
