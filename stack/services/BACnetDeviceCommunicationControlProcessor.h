#pragma once

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetDeviceCommunicationControlRequest;
class BACnetSimpleACKPDU;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The server side of DeviceCommunicationControl: the host decides through
// CallbackDeviceCommunicationControl, which is handed the request's password
// and compares it with its own (the stack holds none); then the device's
// communication-control state is set, which the application layer's gate
// (BACnetDeviceCommunicationGate) enforces on received and sent messages
// until the end time.
//
// Without the host's callback the request is refused (security,
// password-failure): a missing callback is never consent. The deprecated
// DISABLE is refused (services, service-request-denied), and so is any
// duration on a host without a clock (services,
// optional-functionality-not-supported). A refused request leaves the state
// as it was.
class BACnetDeviceCommunicationControlProcessor {
    BACNET_LOG_CLASS(BACnetDeviceCommunicationControlProcessor)
public:
    BACnetDeviceCommunicationControlProcessor() = delete;

    // With nothing recorded, the Simple-ACK the dispatcher prepared in
    // `outgoingPDU` is the answer. The copy of the password handed to the
    // host is wiped when the callback returns.
    static void Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                        const BACnetDeviceCommunicationControlRequest* request,
                        BACnetStackErrorContainer* errorContainer, BACnetSimpleACKPDU* outgoingPDU);
};

}  // namespace ZyrBACnetStack
