#include "stack/services/BACnetErrorProcessor.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetErrorPDU.h"
#include "stack/datatypes/BACnetObjectPropertyReference.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/parameters/BACnetErrorBase.h"
#include "stack/parameters/BACnetWritePropertyMultipleError.h"

namespace ZyrBACnetStack {

void BACnetErrorProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetErrorPDU* pdu,
                                   BACnetNetworkParameters* networkParameters, BACnetDatabase* database) {
    const char* missing = callbacks == nullptr           ? "callback interface does not exist"
                          : pdu == nullptr               ? "error does not exist"
                          : networkParameters == nullptr ? "networkParameters does not exist"
                          : database == nullptr          ? "database does not exist"
                                                         : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    if (!database->MatchAnswerToSentConfirmedRequest(pdu->GetInvokeId(),
                                                     BACnetDataLink::GetAnswerPeer(*networkParameters), callbacks) ||
        callbacks->CallbackReceivedError == nullptr) {
        return;
    }
    const BACnetErrorBase* error = pdu->GetError();
    if (error == nullptr) {
        BACNET_LOG_ERROR("unable to get the BACnetError from the PDU");
        return;
    }
    // A WritePropertyMultiple-Error names the first write that failed.
    const auto* multiple = dynamic_cast<const BACnetWritePropertyMultipleError*>(error);
    const BACnetObjectPropertyReference* failed =
        multiple == nullptr ? nullptr : &multiple->GetFirstFailedWriteAttempt();
    callbacks->CallbackReceivedError(
        pdu->GetInvokeId(), pdu->GetErrorChoice(), error->GetError().GetErrorClass(), error->GetError().GetErrorCode(),
        networkParameters->GetConnectionString(), networkParameters->GetConnectionStringLength(),
        networkParameters->GetNetworkPortInstance(), networkParameters->GetSourceNetwork(),
        networkParameters->GetSourceAddress(), networkParameters->GetSourceAddressLength(), failed != nullptr,
        failed == nullptr ? 0 : failed->GetObjectIdentifier().GetObjectType(),
        failed == nullptr ? 0 : failed->GetObjectIdentifier().GetObjectInstance(),
        failed == nullptr ? 0 : failed->GetPropertyIdentifier().GetValue());
}

}  // namespace ZyrBACnetStack
