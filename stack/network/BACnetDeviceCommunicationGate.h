#pragma once

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetPacket;
struct BACnetStackCallbackTable;

// DeviceCommunicationControl on the way out: whether a device whose
// initiation is disabled may send a packet. Every send path of the stack
// asks it before a packet leaves.
class BACnetDeviceCommunicationGate {
public:
    // True when there is no sending device, when its initiation is not
    // disabled, when the packet does not initiate anything, or when the
    // disabled state has reached its end time by the host's clock (the
    // device is then enabled again). A blocked packet is logged under
    // `site`.
    static bool AllowsSend(BACnetDBDevice* device, const BACnetStackCallbackTable* callbacks,
                           const BACnetPacket& packet, BACnetLogSite site);
};

}  // namespace ZyrBACnetStack
