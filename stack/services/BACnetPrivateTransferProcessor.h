#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetPrivateTransferRequest.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetNetworkParameters;
class BACnetPDU;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The server side of the private transfers. The device implements no
// private service and hands nothing of them to the host: every
// ConfirmedPrivateTransfer is refused with services /
// service-request-denied in a ConfirmedPrivateTransfer-Error that names the
// request's vendor and service number, and an UnconfirmedPrivateTransfer is
// dropped.
class BACnetPrivateTransferProcessor {
    BACNET_LOG_CLASS(BACnetPrivateTransferProcessor)
public:
    BACnetPrivateTransferProcessor() = delete;

    // The Error PDU goes into `reply` (any PDU there is deleted); when it
    // cannot be built, the refusal is recorded in `errorContainer` instead.
    static void ProcessConfirmed(const BACnetStackCallbackTable* callbacks,
                                 const BACnetConfirmedPrivateTransferRequest* request,
                                 const BACnetNetworkParameters* networkParameters, std::uint8_t invokeId,
                                 BACnetPDU** reply, BACnetStackErrorContainer* errorContainer);
    static void ProcessUnconfirmed(const BACnetStackCallbackTable* callbacks,
                                   const BACnetUnconfirmedPrivateTransferRequest* request,
                                   const BACnetNetworkParameters* networkParameters);
};

}  // namespace ZyrBACnetStack
