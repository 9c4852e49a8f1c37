#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetDataLink;
class BACnetNetworkParameters;
class BACnetSegmentACKPDU;
struct BACnetStackCallbackTable;
struct SentConfirmedRequestValue;

// A server's Segment-ACK for a confirmed request this stack sends in
// segments (the SEGMENTED_REQUEST state of ANSI/ASHRAE 135 clause 5.4.4.3):
// an acknowledgement within the window sends the next window, as many
// segments as the server's actual window size (FillWindow), or, when the
// last segment has been acknowledged, starts the wait for the answer; one
// outside the window is a duplicate that only restarts the segment timer.
// A Segment-ACK with the server bit clear belongs to the responding side.
class BACnetSegmentAckProcessor {
    BACNET_LOG_CLASS(BACnetSegmentAckProcessor)
public:
    BACnetSegmentAckProcessor() = delete;
    static void Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, BACnetSegmentACKPDU* pdu,
                        BACnetDataLink* dataLink, BACnetNetworkParameters* networkParameters);
};

}  // namespace ZyrBACnetStack
