#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetEventNotificationRequest;
class BACnetNetworkParameters;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The server side of ConfirmedEventNotification and UnconfirmedEvent-
// Notification: a received notification is offered to the device's Event
// Log and Notification Forwarder objects and to nothing else. A confirmed
// notification is answered with a Simple-ACK once it was offered; when it
// could not be (a missing input), the failed check's error is recorded
// instead: a missing request a reject (missing-required-parameter), the
// others services / other.
class BACnetEventNotificationProcessor {
    BACNET_LOG_CLASS(BACnetEventNotificationProcessor)
public:
    BACnetEventNotificationProcessor() = delete;

    // `serviceBit`: 2 (confirmedEventNotification) or 29 (unconfirmed-
    // EventNotification), the bits of Protocol_Services_Supported.
    static void Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, std::uint8_t serviceBit,
                        const BACnetEventNotificationRequest* request, BACnetNetworkParameters* networkParameters,
                        BACnetStackErrorContainer* errorContainer);
};

}  // namespace ZyrBACnetStack
