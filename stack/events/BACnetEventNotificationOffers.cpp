/*
 * Hands event notifications to the objects of a device that listen for them. Offer reaches the
 * device's registered listeners and then arms the event logs that gained records, while
 * OfferLocalToForwarders goes to Notification Forwarder objects alone. Listeners get the
 * notification by reference, so a null one is turned away first.
 */
#include "stack/events/BACnetEventNotificationOffers.h"

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetStackEventNotificationListener.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/events/BACnetEventLogObjects.h"

namespace ZyrBACnetStack {

void BACnetEventNotificationOffers::Offer(BACnetDBDevice& device, bool received,
                                          const BACnetEventNotificationRequest* notification,
                                          const BACnetNetworkParameters* source, BACnetStackCallbackTable* callbacks,
                                          std::uint64_t currentTime) {
    if (device.GetEventNotificationListeners().empty() || notification == nullptr) {
        return;
    }
    // Read once before the loop, so all listeners work with the same offset for this notification.
    const std::int32_t utcOffset = device.GetUtcOffset(callbacks);
    for (BACnetStackObjectState* state : device.GetEventNotificationListeners()) {
        if (auto* listener = dynamic_cast<BACnetStackEventNotificationListener*>(state); listener != nullptr) {
            listener->OfferEventNotification(received, *notification, source, currentTime, utcOffset);
        }
    }
    // Runs after the loop, when the records are in place; a log armed earlier would be compared
    // before its count had moved.
    BACnetEventLogObjects::ArmLogsWithNewRecords(device);
}

void BACnetEventNotificationOffers::OfferLocalToForwarders(BACnetDBDevice& device,
                                                           const BACnetEventNotificationRequest* notification,
                                                           BACnetStackCallbackTable* callbacks,
                                                           std::uint64_t currentTime) {
    if (notification == nullptr) {
        return;
    }
    // The offset is fetched at the first usable forwarder and reused after that, so a device
    // without forwarders never asks for it.
    bool offsetRead = false;
    std::int32_t utcOffset = 0;
    for (const auto& entry : device.GetObjectStatesOfType(BACnetObjectType::kNotificationForwarder)) {
        auto* forwarder = dynamic_cast<BACnetStackEventNotificationListener*>(entry.second.get());
        if (forwarder == nullptr) {
            continue;
        }
        if (!offsetRead) {
            utcOffset = device.GetUtcOffset(callbacks);
            offsetRead = true;
        }
        forwarder->OfferEventNotification(true, *notification, nullptr, currentTime, utcOffset);
    }
}

}  // namespace ZyrBACnetStack
