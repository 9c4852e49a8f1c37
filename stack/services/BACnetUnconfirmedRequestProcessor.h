#pragma once

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetDataLink;
class BACnetNetworkParameters;
class BACnetStackErrorContainer;
class BACnetUnconfirmedRequestPDU;
struct BACnetStackCallbackTable;

// The server side of the unconfirmed services: a received
// Unconfirmed-Request goes by its service choice to the processor of that
// service, which fills the empty `reply` when the service has an answer
// (I-Am, I-Have) or records a refusal, which is never answered.
class BACnetUnconfirmedRequestProcessor {
    BACNET_LOG_CLASS(BACnetUnconfirmedRequestProcessor)
public:
    BACnetUnconfirmedRequestProcessor() = delete;

    // A service without a processor is logged and left unanswered.
    static void Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                        BACnetUnconfirmedRequestPDU* pdu, BACnetNetworkParameters* networkParameters,
                        BACnetStackErrorContainer* errorContainer, BACnetUnconfirmedRequestPDU* reply,
                        BACnetDataLink* dataLink);
};

}  // namespace ZyrBACnetStack
