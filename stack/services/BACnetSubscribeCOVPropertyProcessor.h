#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetDataLink;
class BACnetNetworkParameters;
class BACnetStackErrorContainer;
class BACnetSubscribeCOVPropertyRequest;
struct BACnetStackCallbackTable;

// SubscribeCOVProperty: as SubscribeCOV, for the property (and array
// element) the request names; a subscription needs both the lifetime (not
// 0) and issueConfirmedNotifications, a cancellation neither.
class BACnetSubscribeCOVPropertyProcessor {
    BACNET_LOG_CLASS(BACnetSubscribeCOVPropertyProcessor)
public:
    BACnetSubscribeCOVPropertyProcessor() = delete;

    static void Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, std::uint8_t invokeId,
                        const BACnetSubscribeCOVPropertyRequest* request, BACnetDataLink* dataLink,
                        BACnetNetworkParameters* networkParameters, BACnetStackErrorContainer* errorContainer);
};

}  // namespace ZyrBACnetStack
