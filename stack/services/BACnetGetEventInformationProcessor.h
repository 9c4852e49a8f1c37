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
// as one APDU leaves room for, the smaller of the client's
// max-APDU-length-accepted and the data link's limit; moreEvents is TRUE
// when a further object qualifies. A client with no room for a single
// summary is answered with the empty list and moreEvents TRUE while an
// object qualifies.
class BACnetGetEventInformationProcessor {
    BACNET_LOG_CLASS(BACnetGetEventInformationProcessor)
public:
    BACnetGetEventInformationProcessor() = delete;

    // Fills `outgoing` (the dispatcher's Complex-ACK) with an answer of at
    // most `maxApduLength` octets or records the refusal in the error
    // container.
    static void Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                        const BACnetConfirmedRequestPDU* request, std::uint32_t maxApduLength,
                        BACnetStackErrorContainer* errorContainer, BACnetComplexACKPDU* outgoing);

    // Whether the record is listed.
    static bool Qualifies(const BACnetStackAlarmAndEventObject& record);
    // Summaries an answer of `maxApduLength` octets has room for.
    static std::uint16_t SummaryRoom(std::uint32_t maxApduLength);
};

}  // namespace ZyrBACnetStack
