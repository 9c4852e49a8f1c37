#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetComplexACKPDU;
class BACnetDBDevice;
class BACnetDataLink;
class BACnetNetworkParameters;
class BACnetReadPropertyRequest;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The server side of ReadProperty: reads the property of a local object
// (BACnetBusinessLogic::GetProperty) and puts the ReadProperty-ACK into the
// Complex-ACK the dispatcher prepared. The refusals of the read are recorded
// as they come; the processor itself records only abort reason 0.
class BACnetReadPropertyProcessor {
    BACNET_LOG_CLASS(BACnetReadPropertyProcessor)
public:
    BACnetReadPropertyProcessor() = delete;

    static void Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                        const BACnetReadPropertyRequest* request, BACnetStackErrorContainer* errorContainer,
                        BACnetComplexACKPDU* outgoing, BACnetDataLink* dataLink,
                        const BACnetNetworkParameters* networkParameters);

    // The instance a request names, with the wildcard 4194303 resolved: for
    // the Device object the device's own instance, for a Network Port the
    // port the request came through (by its addressing record); other types
    // keep it. False, logged at `site`, when a Network Port cannot be told.
    static bool ResolveObjectInstance(const BACnetDBDevice& device, const BACnetStackCallbackTable* callbacks,
                                      std::uint16_t objectType, const BACnetNetworkParameters* networkParameters,
                                      std::uint32_t& objectInstance, BACnetLogSite site);
};

}  // namespace ZyrBACnetStack
