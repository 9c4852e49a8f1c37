#pragma once

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetStackErrorContainer;
class BACnetUnconfirmedRequestPDU;
class BACnetWhoIsRequest;
struct BACnetStackCallbackTable;

// The server side of Who-Is: a device the request asks answers with an I-Am
// of itself, put into the empty outgoing Unconfirmed-Request, which the
// application layer sends with the addressing of the Who-Is.
class BACnetWhoIsProcessor {
    BACNET_LOG_CLASS(BACnetWhoIsProcessor)
public:
    BACnetWhoIsProcessor() = delete;

    // A device outside the requested range, and any failure to read the
    // device's own properties, leave `outgoingPDU` empty: nothing is sent.
    // An I-Am the outgoing PDU refuses records abort reason 0, so that the
    // answer is dropped. Nothing else is recorded.
    static void Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                        BACnetStackErrorContainer* errorContainer, const BACnetWhoIsRequest* request,
                        BACnetUnconfirmedRequestPDU* outgoingPDU);
    // Puts an I-Am of `device` (its Max_APDU_Length_Accepted,
    // Segmentation_Supported and Vendor_Identifier) into `outgoingPDU`;
    // false, logged, when a property cannot be read or the PDU refuses the
    // I-Am, which also records abort reason 0 (when a container is given).
    static bool FillIAm(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                        BACnetUnconfirmedRequestPDU* outgoingPDU, BACnetStackErrorContainer* errorContainer = nullptr);
};

}  // namespace ZyrBACnetStack
