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
// goes by its service choice to the processor registered for it
// (BACnetConfirmedServiceProcessorTable), which leaves the answer (a
// Simple-ACK or a Complex-ACK, owned by the caller) in `reply` or records a
// refusal in `errorContainer`, from which the caller builds the Error,
// Reject or Abort.
class BACnetConfirmedRequestProcessor {
    BACNET_LOG_CLASS(BACnetConfirmedRequestProcessor)
public:
    BACnetConfirmedRequestProcessor() = delete;

    // Missing inputs are abort reason 0. A request that did not decode is
    // refused as it asked: with its pending reject reason, else its pending
    // error, else abort reason 0. A service the device does not offer, or
    // one without a processor, is reject reason 9 (unrecognized-service).
    // Whatever `reply` held before is deleted.
    static void Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, BACnetConfirmedRequestPDU* pdu,
                        BACnetDataLink* dataLink, BACnetNetworkParameters* networkParameters,
                        BACnetStackErrorContainer* errorContainer, BACnetPDU** reply);
};

}  // namespace ZyrBACnetStack
