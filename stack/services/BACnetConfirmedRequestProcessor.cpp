#include "stack/services/BACnetConfirmedRequestProcessor.h"

#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

void BACnetConfirmedRequestProcessor::Process(BACnetStackCallbackTable* /*callbacks*/, BACnetDBDevice* /*device*/,
                                              BACnetConfirmedRequestPDU* pdu, BACnetDataLink* /*dataLink*/,
                                              BACnetNetworkParameters* /*networkParameters*/,
                                              BACnetStackErrorContainer* errorContainer, BACnetPDU** reply) {
    if (errorContainer == nullptr || reply == nullptr) {
        BACNET_LOG_ERROR("Error container or reply slot does not exist");
        return;
    }
    if (pdu == nullptr) {
        BACNET_LOG_ERROR("Confirmed request does not exist");
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        return;
    }
    if (!pdu->IsValid()) {
        if (pdu->IsRejectPending()) {
            errorContainer->SetReject(pdu->GetPendingRejectReason());
        } else if (pdu->IsErrorPending()) {
            errorContainer->SetError(pdu->GetPendingErrorClass(), pdu->GetPendingErrorCode());
        } else {
            errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        }
        return;
    }
    BACNET_LOG_FYI("No processor for confirmed service=[%u]", static_cast<unsigned>(pdu->GetServiceChoice()));
    errorContainer->SetReject(BACnetRejectReasonCode::kUnrecognizedService);
}

}  // namespace ZyrBACnetStack
