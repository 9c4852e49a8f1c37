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
// Unconfirmed-Request goes by its service choice to the processor
// registered for it (BACnetUnconfirmedServiceProcessorTable), which fills
// the empty `reply` when the service has an answer (I-Am, I-Have). A
// refusal may be recorded, but it is never answered.
class BACnetUnconfirmedRequestProcessor {
    BACNET_LOG_CLASS(BACnetUnconfirmedRequestProcessor)
public:
    BACnetUnconfirmedRequestProcessor() = delete;

    // Missing inputs and a request that did not decode are abort reason 0.
    // A service the device does not offer, or one without a processor, is
    // only logged.
    static void Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, BACnetUnconfirmedRequestPDU* pdu,
                        BACnetNetworkParameters* networkParameters, BACnetStackErrorContainer* errorContainer,
                        BACnetUnconfirmedRequestPDU* reply, BACnetDataLink* dataLink);
};

}  // namespace ZyrBACnetStack
