#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetDataLink;
class BACnetNetworkParameters;
class BACnetStackErrorContainer;
class BACnetSubscribeCOVRequest;
struct BACnetStackCallbackTable;

// SubscribeCOV: cancels, or creates or refreshes, the subscription the
// request names, answers with its own Simple-ACK and then sends the first
// notification. A refusal is left in `errorContainer` for the dispatcher to
// answer; nothing is sent then.
class BACnetSubscribeCOVProcessor {
    BACNET_LOG_CLASS(BACnetSubscribeCOVProcessor)
public:
    BACnetSubscribeCOVProcessor() = delete;

    static void Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, std::uint8_t invokeId,
                        const BACnetSubscribeCOVRequest* request, BACnetDataLink* dataLink,
                        BACnetNetworkParameters* networkParameters, BACnetStackErrorContainer* errorContainer);
    // Whether SubscribeCOV may watch an object of this type on the device.
    static bool AcceptsObject(const BACnetDBDevice& device, std::uint16_t objectType, std::uint32_t instance);
};

}  // namespace ZyrBACnetStack
