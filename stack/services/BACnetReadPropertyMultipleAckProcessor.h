#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetNetworkParameters;
class BACnetReadPropertyMultipleACK;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The answer to a ReadPropertyMultiple request the stack sent, checked
// entry by entry. It reports nothing itself: the host hears of the whole
// answer, the errors inside it included, once, through
// CallbackReceivedComplexAck, as of every answer to a confirmed request.
class BACnetReadPropertyMultipleAckProcessor {
    BACNET_LOG_CLASS(BACnetReadPropertyMultipleAckProcessor)
public:
    BACnetReadPropertyMultipleAckProcessor() = delete;

    // Records nothing in `errorContainer`; a broken entry is logged.
    static void Process(const BACnetStackCallbackTable* callbacks, const BACnetReadPropertyMultipleACK* ack,
                        std::uint8_t invokeId, const BACnetNetworkParameters* networkParameters,
                        BACnetStackErrorContainer* errorContainer);
};

}  // namespace ZyrBACnetStack
