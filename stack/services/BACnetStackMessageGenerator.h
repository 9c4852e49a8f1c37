#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetDataLink;
class BACnetNetworkParameters;
struct BACnetStackCallbackTable;

// The messages the stack sends on its own: static operations without state.
class BACnetStackMessageGenerator {
    BACNET_LOG_CLASS(BACnetStackMessageGenerator)
public:
    BACnetStackMessageGenerator() = delete;

    // The Simple-ACK of a confirmed request, sent by its processor itself
    // before it goes on with its work: in a packet of the request's network
    // type, through the responding transaction of the request. Nothing is
    // recorded or retried; a Simple-ACK that cannot be built is not sent
    // (logged).
    static void SendSimpleAck(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, BACnetDataLink* dataLink,
                              std::uint32_t serviceChoice, std::uint8_t invokeId,
                              BACnetNetworkParameters* networkParameters);
};

}  // namespace ZyrBACnetStack
