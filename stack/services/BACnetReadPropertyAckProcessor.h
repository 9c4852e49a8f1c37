#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetNetworkParameters;
class BACnetReadPropertyACK;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The answer to a ReadProperty request the stack sent: checked to hold a
// value. The host learns of it from the Complex-ACK processor.
class BACnetReadPropertyAckProcessor {
    BACNET_LOG_CLASS(BACnetReadPropertyAckProcessor)
public:
    BACnetReadPropertyAckProcessor() = delete;
    static void Process(const BACnetStackCallbackTable* callbacks, const BACnetReadPropertyACK* ack,
                        std::uint8_t invokeId, const BACnetNetworkParameters* networkParameters,
                        BACnetStackErrorContainer* errorContainer);
};

}  // namespace ZyrBACnetStack
