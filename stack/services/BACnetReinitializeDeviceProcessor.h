#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetDataLink;
class BACnetNetworkParameters;
class BACnetReinitializeDeviceRequest;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The server side of ReinitializeDevice. Every check is made before the
// host is asked; the host then decides through CallbackReinitializeDevice,
// which is handed the request's password (the stack holds none) and does
// the work itself (the restart, the activation of staged changes). Once it
// has acted, the request is acknowledged: what the stack cannot complete
// afterwards is logged, never answered as a failure. The processor sends
// its Simple-ACK itself and then runs the device's backup and restore
// procedure.
class BACnetReinitializeDeviceProcessor {
    BACNET_LOG_CLASS(BACnetReinitializeDeviceProcessor)
public:
    BACnetReinitializeDeviceProcessor() = delete;

    // A refusal is recorded in `errorContainer` and nothing is sent. The
    // copy of the password handed to the host is wiped when the callback
    // returns.
    static void Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, std::uint8_t invokeId,
                        const BACnetReinitializeDeviceRequest* request, BACnetDataLink* dataLink,
                        BACnetNetworkParameters* networkParameters, BACnetStackErrorContainer* errorContainer);

    // The backup and restore state machine after an acknowledged request:
    // start-backup, end-backup, start-restore, end-restore and abort-restore
    // through the host's backup and restore callbacks; nothing for the other
    // states. Refusals are only logged.
    static void HandleReinitializedStateOfDevice(std::uint8_t state, BACnetStackCallbackTable* callbacks,
                                                 BACnetDBDevice* device);
};

}  // namespace ZyrBACnetStack
