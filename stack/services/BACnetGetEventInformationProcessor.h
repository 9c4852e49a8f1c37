#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetComplexACKPDU;
class BACnetConfirmedRequestPDU;
class BACnetDBDevice;
class BACnetStackAlarmAndEventObject;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The server side of GetEventInformation: the event summaries of the
// device's objects whose records have event detection enabled and are in an
// event state other than NORMAL or have a transition not acknowledged. The
// intrinsic-reporting objects come first, then the Event Enrollment
// objects, each part by ascending object identifier, continuing after the
// request's lastReceivedObjectIdentifier. An answer holds as many summaries
// as the client's max-APDU-length-accepted leaves room for; moreEvents is
// TRUE when a further object qualifies. A client with no room for a single
// summary is answered with an Abort (segmentation-not-supported) while an
// object qualifies, since any answer would leave it asking without end.
class BACnetGetEventInformationProcessor {
    BACNET_LOG_CLASS(BACnetGetEventInformationProcessor)
public:
    BACnetGetEventInformationProcessor() = delete;

    // Fills `outgoing` (the dispatcher's Complex-ACK) with the answer or
    // records the refusal in the error container.
    static void Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                        const BACnetConfirmedRequestPDU* request, BACnetStackErrorContainer* errorContainer,
                        BACnetComplexACKPDU* outgoing);

    // Whether the record is listed.
    static bool Qualifies(const BACnetStackAlarmAndEventObject& record);
    // Summaries an answer of `maxApduLength` octets has room for.
    static std::uint16_t SummaryRoom(std::uint32_t maxApduLength);
};

}  // namespace ZyrBACnetStack
