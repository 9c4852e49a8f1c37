#pragma once

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

class BACnetDatabase;
class BACnetNetworkParameters;
class BACnetSimpleACKPDU;
struct BACnetStackCallbackTable;

// The Simple-ACK that answers a request this stack sent: reported to the
// host once the application layer has matched it to its request and marked
// the record; any other Simple-ACK is dropped.
class BACnetSimpleAckProcessor {
    BACNET_LOG_CLASS(BACnetSimpleAckProcessor)
public:
    BACnetSimpleAckProcessor() = delete;
    static void Process(BACnetStackCallbackTable* callbacks, BACnetSimpleACKPDU* pdu,
                        BACnetNetworkParameters* networkParameters, BACnetDatabase* database);
};

}  // namespace ZyrBACnetStack
