#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetDataLink;
class BACnetErrorPDU;
class BACnetNetworkParameters;
class BACnetPDU;
class BACnetStackErrorContainer;
class BACnetWritePropertyMultipleRequest;
struct BACnetStackCallbackTable;

// The server side of WritePropertyMultiple: writes the values of the
// request one after the other, in request order, each as WriteProperty
// writes its value (BACnetBusinessLogic::SetProperty with the writable
// check, the same priority and value source), and stops at the first that
// fails. Writes made before it stay made, as the standard has it.
//
// The processor builds its own answer and leaves it in the outgoing slot
// (owned by the caller):
// - every value written: a Simple-ACK;
// - a failure with an error: the WritePropertyMultiple-Error of that error,
//   naming the failed value as first failed write attempt; the error
//   container is left clear, so that this PDU is the answer;
// - a failure with a reject or an abort before anything was written: that
//   Reject or Abort, its record also left in the container; a value that
//   came with a priority out of range is reject reason 6
//   (parameter-out-of-range);
// - the same after a partial write, which a Reject or an Abort could not
//   tell: the WritePropertyMultiple-Error services / invalid-tag for a
//   reject or a malformed value, device / operational-problem for an abort.
// Missing inputs are abort reason 0 with the slot empty.
class BACnetWritePropertyMultipleProcessor {
    BACNET_LOG_CLASS(BACnetWritePropertyMultipleProcessor)
public:
    BACnetWritePropertyMultipleProcessor() = delete;

    static void Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                        const BACnetWritePropertyMultipleRequest* request, std::uint8_t invokeId,
                        BACnetStackErrorContainer* errorContainer, BACnetPDU** outgoing, BACnetDataLink* dataLink,
                        const BACnetNetworkParameters* networkParameters);

    // The Error PDU of a WritePropertyMultiple-Error whose first failed write
    // attempt names that property of that object; null (logged) when memory
    // runs out.
    static BACnetErrorPDU* BuildWritePropertyMultipleErrorPDU(std::uint8_t invokeId, std::uint32_t errorClass,
                                                              std::uint32_t errorCode, std::uint16_t objectType,
                                                              std::uint32_t objectInstance,
                                                              std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                              std::uint32_t arrayIndex);
};

}  // namespace ZyrBACnetStack
