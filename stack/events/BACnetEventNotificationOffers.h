#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetEventNotificationRequest;
class BACnetNetworkParameters;
struct BACnetStackCallbackTable;

// The event notifications a device offers its listeners (Event Log and
// Notification Forwarder objects).
class BACnetEventNotificationOffers {
public:
    BACnetEventNotificationOffers() = delete;

    // Offers `notification` to every listener of the device, in the order
    // they were registered, with the device's UTC offset (read once, and
    // only when there is a listener). `received`: it came from the network
    // (`source`) rather than being sent by this device.
    static void Offer(BACnetDBDevice& device, bool received, const BACnetEventNotificationRequest* notification,
                      const BACnetNetworkParameters* source, BACnetStackCallbackTable* callbacks,
                      std::uint64_t currentTime);
    // Hands a notification that a Notification Class of the device
    // addresses to the device itself to its Notification Forwarders, in
    // ascending instance order, as received without a source.
    static void OfferLocalToForwarders(BACnetDBDevice& device, const BACnetEventNotificationRequest* notification,
                                       BACnetStackCallbackTable* callbacks, std::uint64_t currentTime);
};

}  // namespace ZyrBACnetStack
