#pragma once

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

class BACnetComplexACKPDU;
class BACnetDatabase;
class BACnetNetworkParameters;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The Complex-ACK that answers a request this stack sent, once the
// application layer has matched it (reassembled when segmented) and marked
// the record: handed by service choice to its ACK processor
// (ReadProperty, ReadPropertyMultiple), and reported to the host with its
// service-ACK octets through CallbackReceivedComplexAck. Any other
// Complex-ACK is dropped.
class BACnetComplexAckProcessor {
    BACNET_LOG_CLASS(BACnetComplexAckProcessor)
public:
    BACnetComplexAckProcessor() = delete;
    static void Process(BACnetStackCallbackTable* callbacks, BACnetComplexACKPDU* pdu,
                        BACnetNetworkParameters* networkParameters, BACnetDatabase* database,
                        BACnetStackErrorContainer* errorContainer);

private:
    static void Report(const BACnetStackCallbackTable* callbacks, const BACnetComplexACKPDU& pdu,
                       const BACnetNetworkParameters& networkParameters);
};

}  // namespace ZyrBACnetStack
