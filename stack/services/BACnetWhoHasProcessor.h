#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetStackErrorContainer;
class BACnetUnconfirmedRequestPDU;
class BACnetWhoHasRequest;
struct BACnetStackCallbackTable;

// The server side of Who-Has: a device the request asks that holds the
// object answers with an I-Have of it, put into the empty outgoing
// Unconfirmed-Request, which the application layer sends with the
// addressing of the Who-Has. A Who-Has this device cannot answer is not
// answered; nothing is ever recorded.
class BACnetWhoHasProcessor {
    BACNET_LOG_CLASS(BACnetWhoHasProcessor)
public:
    BACnetWhoHasProcessor() = delete;

    // By name the first object, in ascending order of identifiers, whose
    // Object_Name has exactly the requested octets; by identifier that
    // object when the device holds it and its name can be read. The I-Have
    // names the object in character set 0.
    static void Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                        BACnetStackErrorContainer* errorContainer, const BACnetWhoHasRequest* request,
                        BACnetUnconfirmedRequestPDU* outgoingPDU);

    // The Object_Name of an object the device holds; false for an object it
    // does not hold (without a log line) and for a name that cannot be read.
    static bool GetObjectNameUsingObjectIdentifier(BACnetDBDevice* device, BACnetStackCallbackTable* callbacks,
                                                   std::uint16_t objectType, std::uint32_t objectInstance,
                                                   std::string* objectName);
};

}  // namespace ZyrBACnetStack
