#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetCreateObjectRequest;
class BACnetDBDevice;
class BACnetDataLink;
class BACnetErrorPDU;
class BACnetPDU;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The server side of CreateObject and DeleteObject. An object is created
// only of a type the device supports and has marked creatable (none is,
// unless the stack's user marks it), with the host's consent when it has
// CallbackCreateObject; its initial values are written in order, and the
// first that fails takes the object away again. Only objects made so are
// deleted, with the host's consent when it has CallbackDeleteObject.
class BACnetObjectLifecycleProcessor {
    BACNET_LOG_CLASS(BACnetObjectLifecycleProcessor)
public:
    BACnetObjectLifecycleProcessor() = delete;

    // The Complex-ACK or the CreateObject-Error goes into `reply` (a PDU
    // there is deleted first); a Reject or an Abort is recorded in
    // `errorContainer` and also put into `reply`.
    static void ProcessCreate(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                              const BACnetCreateObjectRequest* request, std::uint8_t invokeId,
                              BACnetStackErrorContainer* errorContainer, BACnetPDU** reply, BACnetDataLink* dataLink);
    // The prepared Simple-ACK answers unless a refusal is recorded.
    static void ProcessDelete(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, std::uint16_t objectType,
                              std::uint32_t objectInstance, BACnetStackErrorContainer* errorContainer);

    // The CreateObject-Error for the error the container holds, which it
    // then no longer holds; none for an abort, a reject or no record.
    static BACnetErrorPDU* BuildCreateObjectErrorPacket(std::uint8_t invokeId, std::uint32_t firstFailedElement,
                                                        BACnetStackErrorContainer* errorContainer);
    // One more than the highest instance of the type in the device, 1 for
    // none; false (logged) when the instances are used up.
    static bool GenerateObjectInstance(const BACnetDBDevice& device, std::uint16_t objectType, std::uint32_t* instance);
};

}  // namespace ZyrBACnetStack
