/*
 * Reports a received Reject to the host once the database has matched it, by invoke id and
 * answering peer, to a confirmed request sent earlier. Missing arguments are logged and end the
 * call, while an unmatched Reject is dropped without a log line. The callback gets the invoke id,
 * the reason and the sender's connection string, port, network and address.
 */
#include "stack/services/BACnetRejectProcessor.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetRejectPDU.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetNetworkParameters.h"

namespace ZyrBACnetStack {

void BACnetRejectProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetRejectPDU* pdu,
                                    BACnetNetworkParameters* networkParameters, BACnetDatabase* database) {
    const char* missing = callbacks == nullptr           ? "callback interface does not exist"
                          : pdu == nullptr               ? "reject does not exist"
                          : networkParameters == nullptr ? "network parameters do not exist"
                          : database == nullptr          ? "database does not exist"
                                                         : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    // The match comes first in this condition because it also ends the request: with the callback
    // test in front, a host without CallbackReceivedReject would leave the rejected request open.
    if (!database->MatchAnswerToSentConfirmedRequest(pdu->GetInvokeId(),
                                                     BACnetDataLink::GetAnswerPeer(*networkParameters), callbacks) ||
        callbacks->CallbackReceivedReject == nullptr) {
        return;
    }
    callbacks->CallbackReceivedReject(
        pdu->GetInvokeId(), pdu->GetRejectReason(), networkParameters->GetConnectionString(),
        networkParameters->GetConnectionStringLength(), networkParameters->GetNetworkPortInstance(),
        networkParameters->GetSourceNetwork(), networkParameters->GetSourceAddress(),
        networkParameters->GetSourceAddressLength());
}

}  // namespace ZyrBACnetStack
