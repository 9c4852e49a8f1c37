#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetCOVNotificationMultipleRequest;
class BACnetCOVNotificationRequest;
class BACnetNetworkParameters;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The COV notifications other devices send this stack: checked and
// accepted; nothing of them is stored or handed to the host. The confirmed
// forms are answered with a Simple-ACK by the dispatcher when nothing was
// recorded. `serviceBit` is the service's position in the
// services-supported bit string.
class BACnetCOVNotificationProcessor {
    BACNET_LOG_CLASS(BACnetCOVNotificationProcessor)
public:
    BACnetCOVNotificationProcessor() = delete;

    // Services 1 and 28; anything missing, or another service, records
    // abort reason 0.
    static void Process(BACnetStackCallbackTable* callbacks, std::uint8_t serviceBit,
                        const BACnetCOVNotificationRequest* notification,
                        const BACnetNetworkParameters* networkParameters, BACnetStackErrorContainer* errorContainer);
    // Services 42 and 43, the same way.
    static void ProcessMultiple(BACnetStackCallbackTable* callbacks, std::uint8_t serviceBit,
                                const BACnetCOVNotificationMultipleRequest* notification,
                                const BACnetNetworkParameters* networkParameters,
                                BACnetStackErrorContainer* errorContainer);
};

}  // namespace ZyrBACnetStack
