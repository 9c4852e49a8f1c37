#pragma once

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

class BACnetIHaveRequest;
class BACnetNetworkParameters;
struct BACnetStackCallbackTable;

// The server side of a received I-Have: handed to the host, with the
// addressing it came with. Nothing is answered, bound or recorded.
class BACnetIHaveProcessor {
    BACNET_LOG_CLASS(BACnetIHaveProcessor)
public:
    BACnetIHaveProcessor() = delete;

    // Calls CallbackReceivedIHave when the host set it.
    static void Process(BACnetStackCallbackTable* callbacks, const BACnetIHaveRequest* request,
                        const BACnetNetworkParameters* networkParameters);
};

}  // namespace ZyrBACnetStack
