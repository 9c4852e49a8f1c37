#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetDataLink;
class BACnetNetworkParameters;
class BACnetSimpleACKPDU;
class BACnetStackErrorContainer;
class BACnetValueSource;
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

    // The two choices every write of a request makes, WritePropertyMultiple's
    // too. The priority: the request's when it names one, 16 for a
    // commandable property written without one, else 0.
    static std::uint8_t WritePriority(const BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                      std::uint32_t propertyIdentifier, bool priorityPresent, std::uint32_t priority);
    // The value's source: the requester's address in `source` when the
    // request came with a source address, else none (null).
    static BACnetValueSource* WriteSource(const BACnetNetworkParameters* networkParameters, BACnetValueSource& source);
};

}  // namespace ZyrBACnetStack
