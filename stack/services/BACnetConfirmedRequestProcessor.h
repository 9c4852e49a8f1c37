#pragma once

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

class BACnetConfirmedRequestPDU;
class BACnetDBDevice;
class BACnetDataLink;
class BACnetNetworkParameters;
class BACnetPDU;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The server side of the confirmed services: a received Confirmed-Request
// goes by its service choice to the processor of that service, which leaves
// the answer (a Simple-ACK or a Complex-ACK, owned by the caller) in `reply`
// or records a refusal in `errorContainer`.
class BACnetConfirmedRequestProcessor {
    BACNET_LOG_CLASS(BACnetConfirmedRequestProcessor)
public:
    BACnetConfirmedRequestProcessor() = delete;

    // A request that did not decode is refused as it asked: with its pending
    // reject reason, else its pending error, else an Abort (other). A
    // service without a processor is rejected as an unrecognized service.
    static void Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, BACnetConfirmedRequestPDU* pdu,
                        BACnetDataLink* dataLink, BACnetNetworkParameters* networkParameters,
                        BACnetStackErrorContainer* errorContainer, BACnetPDU** reply);
};

}  // namespace ZyrBACnetStack
