#pragma once

#include "stack/datatypes/BACnetPropertyDatatype.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetDataLink;
class BACnetNetworkParameters;
class BACnetPDU;
class BACnetPacket;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The application layer's dispatch and rules for property access: static
// operations only, each given the objects it works on. It offers the
// datatype look-ups of the property profiles (GetDatatype,
// GetPropertyValueDatatype), which the value library answers for the
// decoders of property values.
class BACnetBusinessLogic : public BACnetPropertyDatatype {
    BACNET_LOG_CLASS(BACnetBusinessLogic)
public:
    BACnetBusinessLogic() = delete;

    // One complete received APDU (unsegmented or reassembled) for `device`.
    // The answer to a confirmed request is placed into `outgoing` and handed
    // back through the data link's TransmitOutgoingPacket, which returns it
    // to the responding state machine before this call ends. A confirmed
    // request received as a broadcast is not answered; no service has a
    // processor here, so every other confirmed request is refused with
    // Reject unrecognized-service.
    static void ProcessMessage(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, BACnetPacket* incoming,
                               BACnetDataLink* dataLink, BACnetNetworkParameters* networkParameters,
                               BACnetPacket* outgoing);

    // The Error-PDU (class and code, for `serviceChoice`), Reject-PDU or
    // server Abort-PDU that `errorContainer` records, for `invokeId`; owned by
    // the caller. Null when nothing is recorded, and for the errors of
    // AddListElement and RemoveListElement, which need a ChangeList-Error.
    static BACnetPDU* CreateErrorPDU(const BACnetStackErrorContainer* errorContainer, std::uint32_t serviceChoice,
                                     std::uint8_t invokeId);

    // The largest APDU an answer to a peer may use: the least of the
    // device's Max_APDU_Length_Accepted, the limit of the network type and
    // the peer's max-APDU code. A code with no length of its own counts as
    // the 50 octets every device accepts. 0 on failure.
    static std::uint32_t GetMaxAPDULength(BACnetDBDevice* device, BACnetStackCallbackTable* callbacks,
                                          std::uint8_t networkType, std::uint8_t peerMaxApduCode);

    // An Unsigned property of a local object, without array index: from the
    // host's CallbackGetPropertyUInt, else the value the stack stored, else
    // the Device object's default (APDU_Timeout 10000 ms,
    // Max_APDU_Length_Accepted 1476, Number_Of_APDU_Retries 0).
    static bool GetPropertyUInt(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier, std::uint32_t* value);
};

}  // namespace ZyrBACnetStack
