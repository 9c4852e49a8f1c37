#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetAcknowledgeAlarmRequest;
class BACnetDBDevice;
class BACnetDataLink;
class BACnetNetworkParameters;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The server side of AcknowledgeAlarm: the acknowledgement must name an
// object of the device that reports events, the transition its
// eventStateAcknowledged maps to (normal: to-normal, fault: to-fault,
// offnormal to life-safety-alarm: to-offnormal), the date-time stamp of that
// transition's last occurrence and the state its last notification entered.
// The host may refuse it (CallbackAcknowledgeAlarm). Accepted, the
// transition's Acked_Transitions flag is set, the Simple-ACK is sent and an
// ACK_NOTIFICATION goes to the recipients of the object's Notification
// Class when Event_Enable has the transition. A refusal is recorded in the
// error container before anything changes; the application layer answers
// it.
class BACnetAcknowledgeAlarmProcessor {
    BACNET_LOG_CLASS(BACnetAcknowledgeAlarmProcessor)
public:
    BACnetAcknowledgeAlarmProcessor() = delete;

    static void Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, std::uint8_t invokeId,
                        const BACnetAcknowledgeAlarmRequest* request, BACnetDataLink* dataLink,
                        BACnetNetworkParameters* networkParameters, BACnetStackErrorContainer* errorContainer);
};

}  // namespace ZyrBACnetStack
