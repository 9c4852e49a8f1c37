// BACnetDBDevice: a Notification Forwarder's step in the device loop, and
// the device it forwards for.

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/api/BACnetStackConstants.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/events/BACnetStackNotificationForwarder.h"
#include "stack/services/BACnetStackMessageGenerator.h"

namespace ZyrBACnetStack {

namespace {

// What a forwarder's deliveries are sent with.
struct DeliveryServices {
    // Neither pointer is owned: the struct lives on the stack of StepNotificationForwarder for one
    // retry run.
    BACnetDBDevice* device;
    // Not null, because StepNotificationForwarder tests the layer before it builds the struct.
    BACnetDataLinkLayer* layer;
};

// Called back by RetryPendingDeliveries with the context given there. The cast from void is
// unchecked, so that context must be a DeliveryServices.
bool Deliver(void* context, const BACnetStackNotificationForwarder::PendingDelivery& delivery) {
    const auto* services = static_cast<const DeliveryServices*>(context);
    // The fixed true is useInitiatingDevice: it selects the device stored with the delivery as the
    // initiating one.
    return BACnetStackMessageGenerator::DeliverEventNotificationToRecipient(
        services->device, services->layer, &delivery.destination, &delivery.notification, delivery.priority,
        delivery.ackRequired, true, delivery.initiatingDevice);
}

}  // namespace

void BACnetDBDevice::AttachNotificationForwarder(std::uint32_t objectIdentifier, BACnetStackObjectState* state) {
    // The cast gives null for a null state and for other kinds of object, so the method does
    // nothing for those.
    if (auto* forwarder = dynamic_cast<BACnetStackNotificationForwarder*>(state); forwarder != nullptr) {
        forwarder->SetObjectInstance(InstanceOf(objectIdentifier));
        forwarder->SetLocalDeviceInstance(deviceInstance_);
    }
}

void BACnetDBDevice::StepNotificationForwarder(std::uint32_t objectIdentifier, BACnetStackObjectState* state,
                                               const LoopPass& pass) {
    auto* forwarder = dynamic_cast<BACnetStackNotificationForwarder*>(state);
    if (forwarder == nullptr) {
        return;
    }
    // Subscriptions age and deliveries wait on every pass.
    SetObjectStateDueNow(objectIdentifier);
    // Expiry is the first operand so that it runs on every pass. Behind the callback tests,
    // subscriptions would not expire when no callback is set.
    if (forwarder->ExpireSubscriptions(static_cast<std::int64_t>(pass.monotonicTime)) && pass.callbacks != nullptr &&
        pass.callbacks->CallbackNotificationForwarderSubscribedRecipientsChanged != nullptr) {
        pass.callbacks->CallbackNotificationForwarderSubscribedRecipientsChanged(deviceInstance_,
                                                                                 InstanceOf(objectIdentifier));
    }
    // Without a data link no delivery is tried, and the pending ones are left as they are.
    if (pass.dataLinkLayer != nullptr && forwarder->GetPendingDeliveryCount() != 0) {
        DeliveryServices services{this, pass.dataLinkLayer};
        forwarder->RetryPendingDeliveries(&Deliver, &services, pass.monotonicTime, nullptr);
    }
}

void BACnetDBDevice::MoveNotificationForwarders(std::uint32_t oldInstance, std::uint32_t newInstance) {
    // The map is ordered by identifier with the type in the high bits, so the forwarders form one
    // run. upper_bound keeps an entry at the highest instance inside it.
    const auto first = objectStates_.lower_bound(MakeObjectIdentifier(BACnetObjectType::kNotificationForwarder, 0));
    const auto last = objectStates_.upper_bound(
        MakeObjectIdentifier(BACnetObjectType::kNotificationForwarder, BACnetStackConstants::kNoInstance));
    for (auto entry = first; entry != last; ++entry) {
        auto* forwarder = dynamic_cast<BACnetStackNotificationForwarder*>(entry->second.get());
        // Only forwarders bound to the old instance move; one that is set to another device keeps
        // its setting.
        if (forwarder != nullptr && forwarder->GetLocalDeviceInstance() == oldInstance) {
            forwarder->SetLocalDeviceInstance(newInstance);
        }
    }
}

}  // namespace ZyrBACnetStack
