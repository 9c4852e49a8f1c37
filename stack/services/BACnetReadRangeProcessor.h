#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetComplexACKPDU;
class BACnetDBDevice;
class BACnetDataLink;
class BACnetNetworkParameters;
class BACnetReadRangeRequest;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The server side of ReadRange: checks the object and the list property,
// has the device select the items and cuts the answer to what the requester
// can receive (when the data link and the addressing record are given),
// keeping the first items of a forward read and the last of a backward one.
class BACnetReadRangeProcessor {
    BACNET_LOG_CLASS(BACnetReadRangeProcessor)
public:
    BACnetReadRangeProcessor() = delete;

    // The ReadRange-ACK goes into `outgoing`; a refusal is recorded in
    // `errorContainer` instead.
    static void Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                        const BACnetReadRangeRequest* request, BACnetStackErrorContainer* errorContainer,
                        BACnetComplexACKPDU* outgoing, BACnetDataLink* dataLink,
                        const BACnetNetworkParameters* networkParameters);
    // The most octets the ACK's service part may take for this requester:
    // its max APDU less the unsegmented header, or, when the device may
    // segment and the requester takes segments, as many segments as both
    // allow. 0 when the size cannot be had or is too small to matter.
    static std::uint32_t GetAckLimit(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                     const BACnetDataLink* dataLink, const BACnetNetworkParameters* networkParameters);
};

}  // namespace ZyrBACnetStack
