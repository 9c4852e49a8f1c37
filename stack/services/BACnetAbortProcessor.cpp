/*
 * Takes a received Abort through a chain of early returns: missing pointers, the server bit, the
 * match with a sent confirmed request, and last the host's callback. Only an Abort that passes
 * every stage is reported.
 */
#include "stack/services/BACnetAbortProcessor.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetAbortPDU.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetNetworkParameters.h"

namespace ZyrBACnetStack {

void BACnetAbortProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetAbortPDU* pdu,
                                   BACnetNetworkParameters* networkParameters, BACnetDatabase* database) {
    // Only the first missing pointer is named, in the order tested here.
    const char* missing = callbacks == nullptr           ? "Callback interface does not exist"
                          : pdu == nullptr               ? "Abort does not exist"
                          : networkParameters == nullptr ? "Network parameters do not exist"
                          : database == nullptr          ? "Database does not exist"
                                                         : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    if (!pdu->IsServer()) {
        return;
    }
    // The match is the left operand of ||, so it runs even when the host registered no callback.
    // The peer is passed with the invoke id because different peers can use the same id.
    if (!database->MatchAnswerToSentConfirmedRequest(pdu->GetInvokeId(),
                                                     BACnetDataLink::GetAnswerPeer(*networkParameters), callbacks) ||
        callbacks->CallbackReceivedAbort == nullptr) {
        return;
    }
    // The literal true repeats the server bit, which is known to be set at this point.
    callbacks->CallbackReceivedAbort(
        pdu->GetInvokeId(), true, static_cast<std::uint8_t>(pdu->GetAbortReason()),
        networkParameters->GetConnectionString(), networkParameters->GetConnectionStringLength(),
        networkParameters->GetNetworkPortInstance(), networkParameters->GetSourceNetwork(),
        networkParameters->GetSourceAddress(), networkParameters->GetSourceAddressLength());
}

}  // namespace ZyrBACnetStack
