#pragma once

#include "stack/db/BACnetStackObjectState.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetNetworkParameters;
class BACnetEventNotificationRequest;

// The run-time state of an object that is offered every event notification
// of its device (an Event Log or a Notification Forwarder): those the
// device sends, those it receives and those a Notification Class of the
// device addresses to the device itself. What it does with them is its own.
class BACnetStackEventNotificationListener : public BACnetStackObjectState {
public:
    // `received`: the notification came from the network (`source` its
    // addressing) or is addressed to this device (no source); otherwise the
    // device is sending it. `currentTime` is the host's time in seconds,
    // `utcOffset` the device's UTC offset in minutes. The notification is
    // the confirmed form of the request and stays the caller's.
    virtual void OfferEventNotification(bool received, const BACnetEventNotificationRequest& notification,
                                        const BACnetNetworkParameters* source, std::uint64_t currentTime,
                                        std::int32_t utcOffset) = 0;

protected:
    BACnetStackEventNotificationListener() = default;
};

}  // namespace ZyrBACnetStack
