#pragma once

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

class BACnetDatabase;
class BACnetErrorPDU;
class BACnetNetworkParameters;
struct BACnetStackCallbackTable;

// An Error that answers a request this stack sent to the same peer ends
// that request and is reported to the host with its class and code, and
// for a WritePropertyMultiple-Error the first write that failed; any other
// is dropped.
class BACnetErrorProcessor {
    BACNET_LOG_CLASS(BACnetErrorProcessor)
public:
    BACnetErrorProcessor() = delete;
    static void Process(BACnetStackCallbackTable* callbacks, BACnetErrorPDU* pdu,
                        BACnetNetworkParameters* networkParameters, BACnetDatabase* database);
};

}  // namespace ZyrBACnetStack
