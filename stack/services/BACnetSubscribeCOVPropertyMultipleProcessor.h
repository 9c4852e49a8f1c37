#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetStackPeerIdentity.h"

#include <cstdint>
#include <vector>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetDataLink;
class BACnetNetworkParameters;
class BACnetStackCOVMultipleContextValue;
class BACnetStackCOVNotificationQueue;
class BACnetStackErrorContainer;
class BACnetSubscribeCOVPropertyMultipleRequest;
struct BACnetStackCallbackTable;

// The server side of SubscribeCOVPropertyMultiple: cancels, or checks and
// stores, the subscriber's COV references in the device's COV-multiple
// store, answers the request itself (Simple-ACK or the service's error) and
// then sends the first notification with the values of the references
// stored. A request is checked reference by reference before anything is
// stored: the references before the first that fails are stored and
// notified, the failing one is answered as the first failed subscription
// and the rest are not looked at.
class BACnetSubscribeCOVPropertyMultipleProcessor {
    BACNET_LOG_CLASS(BACnetSubscribeCOVPropertyMultipleProcessor)
public:
    // The largest maxNotificationDelay, in seconds.
    static constexpr std::uint32_t kMaxNotificationDelay = 3600;

    // One COV reference that was stored.
    struct StoredReference {
        std::uint16_t objectType;
        std::uint32_t instance;
        std::uint32_t propertyIdentifier;
        bool usesArrayIndex;
        std::uint32_t arrayIndex;
        bool timestamped;
    };
    // What AddOrUpdateSubscriptions did: the references stored, in storing
    // order, and the first subscription that failed, if one did.
    struct Result {
        bool hasFirstFailed = false;
        StoredReference firstFailed{};
        std::uint16_t errorClass = 0;
        std::uint16_t errorCode = 0;
        std::vector<StoredReference> stored;
    };

    BACnetSubscribeCOVPropertyMultipleProcessor() = delete;

    // Answers the request; a refusal left in `errorContainer` is answered by
    // the application layer.
    static void Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, std::uint8_t invokeId,
                        const BACnetSubscribeCOVPropertyMultipleRequest* request, BACnetDataLink* dataLink,
                        BACnetNetworkParameters* networkParameters, BACnetStackErrorContainer* errorContainer);
    // True when every reference of the request was stored; false with a
    // refusal of the whole request in `errorContainer`, or with the first
    // failed subscription in `result`. `identity` is that of the peer the
    // request came through.
    static bool AddOrUpdateSubscriptions(BACnetStackCallbackTable* callbacks,
                                         const BACnetSubscribeCOVPropertyMultipleRequest* request,
                                         BACnetDBDevice* device, const BACnetNetworkParameters* networkParameters,
                                         Result& result, BACnetStackErrorContainer* errorContainer,
                                         const BACnetStackPeerIdentity& identity = {});
    static void CancelSubscriptions(const BACnetSubscribeCOVPropertyMultipleRequest* request, BACnetDBDevice* device,
                                    const BACnetNetworkParameters* networkParameters,
                                    BACnetStackErrorContainer* errorContainer);
    // Queues the present value of each stored reference and makes it the
    // reference's last reported value; true when one was queued.
    static bool PrepareInitialCOVNotificationPropertyValues(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                            const std::vector<StoredReference>& stored,
                                                            BACnetStackCOVNotificationQueue* queue,
                                                            BACnetStackCOVMultipleContextValue* context);
};

}  // namespace ZyrBACnetStack
