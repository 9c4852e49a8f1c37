#pragma once

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

class BACnetNetworkDevice;
class BACnetPacket;
struct BACnetStackCallbackTable;

// DeviceCommunicationControl: whether a device whose initiation is disabled
// may send a packet (every send path of the stack asks before a packet
// leaves), and whether a device whose communication is disabled takes a
// received one.
class BACnetDeviceCommunicationGate {
public:
    // True when the device's communication is not disabled, or the disabled
    // state has reached its end time by the host's clock (the device is then
    // enabled again), or the packet is a DeviceCommunicationControl or
    // ReinitializeDevice request.
    static bool AllowsReceive(BACnetNetworkDevice* device, const BACnetStackCallbackTable* callbacks,
                              const BACnetPacket& packet);
    // True when there is no sending device, when its initiation is not
    // disabled, when the packet does not initiate anything, or when the
    // disabled state has reached its end time by the host's clock (the
    // device is then enabled again). A blocked packet is logged under
    // `site`.
    static bool AllowsSend(BACnetNetworkDevice* device, const BACnetStackCallbackTable* callbacks,
                           const BACnetPacket& packet, BACnetLogSite site);
};

}  // namespace ZyrBACnetStack
