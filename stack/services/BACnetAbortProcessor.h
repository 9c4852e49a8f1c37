#pragma once

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

class BACnetAbortPDU;
class BACnetDatabase;
class BACnetNetworkParameters;
struct BACnetStackCallbackTable;

// A server's Abort of a request this stack sent to the same peer ends that
// request and is reported to the host. An Abort with the server bit clear
// comes from a client ending a transaction of the responding side: it never
// touches a request of this stack, whatever its invoke id.
class BACnetAbortProcessor {
    BACNET_LOG_CLASS(BACnetAbortProcessor)
public:
    BACnetAbortProcessor() = delete;
    static void Process(BACnetStackCallbackTable* callbacks, BACnetAbortPDU* pdu,
                        BACnetNetworkParameters* networkParameters, BACnetDatabase* database);
};

}  // namespace ZyrBACnetStack
