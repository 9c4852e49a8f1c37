#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetNetworkParameters;
class BACnetStackErrorContainer;
class BACnetTextMessage;
struct BACnetStackCallbackTable;

// The server side of ConfirmedTextMessage and UnconfirmedTextMessage: the
// message goes to the host's CallbackReceivedTextMessage with the sender's
// addressing. A ConfirmedTextMessage is acknowledged only when the host took
// it: a refusal is answered with the host's error, and a message nobody
// receives (no callback) with services / service-request-denied. An
// UnconfirmedTextMessage is never answered.
class BACnetTextMessageProcessor {
    BACNET_LOG_CLASS(BACnetTextMessageProcessor)
public:
    BACnetTextMessageProcessor() = delete;

    // `serviceBit`: 19 (ConfirmedTextMessage) or 31 (UnconfirmedTextMessage),
    // the bits of Protocol_Services_Supported.
    static void Process(BACnetStackCallbackTable* callbacks, std::uint8_t serviceBit,
                        const BACnetTextMessage* textMessage, const BACnetNetworkParameters* networkParameters,
                        BACnetStackErrorContainer* errorContainer);
};

}  // namespace ZyrBACnetStack
