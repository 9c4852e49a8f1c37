#pragma once

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetDataLink;
class BACnetNetworkParameters;
class BACnetSimpleACKPDU;
class BACnetStackErrorContainer;
class BACnetWritePropertyRequest;
struct BACnetStackCallbackTable;

// The server side of WriteProperty: writes the property of a local object
// (BACnetBusinessLogic::SetProperty, with the writable check) at the
// request's priority, 16 for a commandable property written without one,
// with the requester's address as the value's source when the request came
// with one. The answer is the Simple-ACK the dispatcher prepared, unless a
// refusal was recorded; the processor itself records only abort reason 0.
class BACnetWritePropertyProcessor {
    BACNET_LOG_CLASS(BACnetWritePropertyProcessor)
public:
    BACnetWritePropertyProcessor() = delete;

    static void Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                        BACnetWritePropertyRequest* request, BACnetStackErrorContainer* errorContainer,
                        BACnetSimpleACKPDU* outgoing, const BACnetNetworkParameters* networkParameters,
                        BACnetDataLink* dataLink);
};

}  // namespace ZyrBACnetStack
