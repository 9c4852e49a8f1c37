#include "stack/services/BACnetUnconfirmedRequestProcessor.h"

#include "stack/app/BACnetUnconfirmedRequestPDU.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

void BACnetUnconfirmedRequestProcessor::Process(BACnetStackCallbackTable* /*callbacks*/, BACnetDBDevice* /*device*/,
                                                BACnetUnconfirmedRequestPDU* pdu,
                                                BACnetNetworkParameters* /*networkParameters*/,
                                                BACnetStackErrorContainer* /*errorContainer*/,
                                                BACnetUnconfirmedRequestPDU* /*reply*/, BACnetDataLink* /*dataLink*/) {
    if (pdu == nullptr) {
        BACNET_LOG_ERROR("Unconfirmed request does not exist");
        return;
    }
    BACNET_LOG_FYI("No processor for unconfirmed service=[%u]", static_cast<unsigned>(pdu->GetServiceChoice()));
}

}  // namespace ZyrBACnetStack
