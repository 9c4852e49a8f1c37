#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetListElementRequest.h"

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetPDU;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The server side of AddListElement and RemoveListElement: the list work is
// the business logic's; a refusal it records (with the first failed element,
// for a ChangeList-Error) replaces the prepared Simple-ACK.
class BACnetListElementProcessor {
    BACNET_LOG_CLASS(BACnetListElementProcessor)
public:
    BACnetListElementProcessor() = delete;

    static void ProcessAdd(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                           const BACnetAddListElementRequest* request, BACnetStackErrorContainer* errorContainer,
                           const BACnetPDU* outgoing);
    static void ProcessRemove(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                              const BACnetRemoveListElementRequest* request, BACnetStackErrorContainer* errorContainer,
                              const BACnetPDU* outgoing);
};

}  // namespace ZyrBACnetStack
