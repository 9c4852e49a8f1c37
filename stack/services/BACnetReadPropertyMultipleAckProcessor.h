#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetNetworkParameters;
class BACnetReadPropertyMultipleACK;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The answer to a ReadPropertyMultiple request the stack sent: the errors
// inside it are reported to the host, one CallbackReceivedError per entry
// with an error, naming its object and property. Values are not reported.
class BACnetReadPropertyMultipleAckProcessor {
    BACNET_LOG_CLASS(BACnetReadPropertyMultipleAckProcessor)
public:
    BACnetReadPropertyMultipleAckProcessor() = delete;

    // Records nothing in `errorContainer`; a broken answer only ends the
    // reporting (logged).
    static void Process(const BACnetStackCallbackTable* callbacks, const BACnetReadPropertyMultipleACK* ack,
                        std::uint8_t invokeId, const BACnetNetworkParameters* networkParameters,
                        BACnetStackErrorContainer* errorContainer);
};

}  // namespace ZyrBACnetStack
