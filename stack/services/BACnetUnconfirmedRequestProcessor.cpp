#include "stack/services/BACnetUnconfirmedRequestProcessor.h"

#include "stack/app/BACnetUnconfirmedRequestPDU.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/services/BACnetUnconfirmedServiceProcessorTable.h"

namespace ZyrBACnetStack {

void BACnetUnconfirmedRequestProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                BACnetUnconfirmedRequestPDU* pdu,
                                                BACnetNetworkParameters* networkParameters,
                                                BACnetStackErrorContainer* errorContainer,
                                                BACnetUnconfirmedRequestPDU* reply, BACnetDataLink* dataLink) {
    const char* missing = callbacks == nullptr           ? "Callback Interface does not exist"
                          : device == nullptr            ? "Device does not exist"
                          : pdu == nullptr               ? "Incoming unconfirmed request does not exist"
                          : networkParameters == nullptr ? "Network Parameters do not exist"
                          : reply == nullptr             ? "Outgoing PDU does not exist"
                          : !pdu->IsValid()              ? "Incoming unconfirmed request is not valid"
                                                         : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return;
    }
    const std::uint8_t serviceChoice = pdu->GetServiceChoice();
    if (!device->IsUnconfirmedServiceSupported(serviceChoice)) {
        BACNET_LOG_FYI("Unconfirmed Service=[%s] is not supported by this device",
                       BACnetLogName::UnconfirmedService(serviceChoice).Text());
        return;
    }
    const BACnetUnconfirmedServiceProcessor processor = BACnetUnconfirmedServiceProcessorTable::Find(serviceChoice);
    if (processor == nullptr) {
        BACNET_LOG_FYI("Unknown Unconfirmed Service=[%s]", BACnetLogName::UnconfirmedService(serviceChoice).Text());
        return;
    }
    processor({callbacks, device, pdu, pdu->GetServiceRequestForChoice(serviceChoice), networkParameters,
               errorContainer, reply, dataLink});
}

}  // namespace ZyrBACnetStack
