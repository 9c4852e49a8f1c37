#pragma once

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetIAmRequest;
class BACnetNetworkParameters;
struct BACnetStackCallbackTable;

// The server side of a received I-Am: the receiving device's address-binding
// table binds the entry that waits for the device that announced itself, the
// writes kept for that device are sent, and the host hears of it with the
// addressing it came with. Nothing is answered.
class BACnetIAmProcessor {
    BACNET_LOG_CLASS(BACnetIAmProcessor)
public:
    BACnetIAmProcessor() = delete;

    // Binds the device's entry in `device`'s address-binding table (when
    // given) and sends the external writes kept for it, then calls CallbackReceivedIAm, when the host set it, with
    // the I-Am's members (segmentation as its low 8 bits, vendor identifier
    // as its low 16) and the sender's connection string, Network Port, SNET
    // and SADR.
    static void Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, const BACnetIAmRequest* request,
                        const BACnetNetworkParameters* networkParameters);
};

}  // namespace ZyrBACnetStack
