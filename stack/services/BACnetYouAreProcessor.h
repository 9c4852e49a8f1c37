#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetDataLink;
class BACnetNetworkParameters;
class BACnetStackErrorContainer;
class BACnetUnconfirmedRequestPDU;
class BACnetYouAreRequest;
struct BACnetStackCallbackTable;

// The server side of You-Are (and of Who-Am-I, which a device only
// receives and never answers). A You-Are that names this device by vendor
// identifier, model name and serial number moves the device to the
// instance it assigns and is answered with an I-Am; the MAC address it may
// carry is checked against the receiving network, never applied. A device
// whose Protocol_Services_Supported leaves You-Are out never gets here.
class BACnetYouAreProcessor {
    BACNET_LOG_CLASS(BACnetYouAreProcessor)
public:
    BACnetYouAreProcessor() = delete;

    // Every refusal is a log line; nothing is recorded.
    static void Process(BACnetStackCallbackTable* callbacks, const BACnetYouAreRequest* request,
                        const BACnetNetworkParameters* networkParameters, BACnetDBDevice* device,
                        BACnetUnconfirmedRequestPDU* outgoingPDU, BACnetDataLink* dataLink);

    // The device's own Model_Name and Serial_Number; false (logged) when
    // they cannot be read.
    static bool GetModelName(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                             BACnetStackErrorContainer* errorContainer, std::string* name);
    static bool GetSerialNumber(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                BACnetStackErrorContainer* errorContainer, std::string* serialNumber);
    // Moves the device to `requested`; false (logged, nothing changed) when
    // that cannot be.
    static bool AssignDeviceInstance(BACnetDBDevice* device, std::uint32_t requested, BACnetDataLink* dataLink);
};

}  // namespace ZyrBACnetStack
