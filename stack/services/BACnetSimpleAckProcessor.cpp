/*
 * Passes a Simple-ACK on to the host with its invoke id, service choice and the sender's
 * addressing. Missing arguments are logged; an acknowledgement that answers no sent request, or a
 * host without the callback, ends the call silently.
 */
#include "stack/services/BACnetSimpleAckProcessor.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetSimpleACKPDU.h"
#include "stack/network/BACnetNetworkParameters.h"

namespace ZyrBACnetStack {

void BACnetSimpleAckProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetSimpleACKPDU* pdu,
                                       BACnetNetworkParameters* networkParameters, BACnetDatabase* database) {
    const char* missing = callbacks == nullptr           ? "callback interface does not exist"
                          : pdu == nullptr               ? "simple ack does not exist"
                          : networkParameters == nullptr ? "network parameters do not exist"
                          : database == nullptr          ? "database does not exist"
                                                         : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    // Relies on the mark already set in the network parameters, so matching must have happened
    // before this call. No lookup is made here, in contrast to the Reject processor: `database` is
    // only checked for null.
    if (!networkParameters->IsResponseToSentRequest() || callbacks->CallbackReceivedSimpleAck == nullptr) {
        return;
    }
    callbacks->CallbackReceivedSimpleAck(
        pdu->GetInvokeId(), pdu->GetServiceChoice(), networkParameters->GetConnectionString(),
        networkParameters->GetConnectionStringLength(), networkParameters->GetNetworkPortInstance(),
        networkParameters->GetSourceNetwork(), networkParameters->GetSourceAddress(),
        networkParameters->GetSourceAddressLength());
}

}  // namespace ZyrBACnetStack
