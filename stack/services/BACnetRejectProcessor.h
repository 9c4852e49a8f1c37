#pragma once

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

class BACnetDatabase;
class BACnetNetworkParameters;
class BACnetRejectPDU;
struct BACnetStackCallbackTable;

// A Reject that answers a request this stack sent to the same peer ends
// that request and is reported to the host; any other is dropped.
class BACnetRejectProcessor {
    BACNET_LOG_CLASS(BACnetRejectProcessor)
public:
    BACnetRejectProcessor() = delete;
    static void Process(BACnetStackCallbackTable* callbacks, BACnetRejectPDU* pdu,
                        BACnetNetworkParameters* networkParameters, BACnetDatabase* database);
};

}  // namespace ZyrBACnetStack
