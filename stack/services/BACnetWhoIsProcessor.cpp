#include "stack/services/BACnetWhoIsProcessor.h"

#include "stack/app/BACnetUnconfirmedRequestPDU.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/parameters/BACnetIAmRequest.h"
#include "stack/parameters/BACnetWhoIsRequest.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "stack/services/BACnetServiceProcessors.h"
#include "stack/services/BACnetUnconfirmedServiceProcessorTable.h"

namespace ZyrBACnetStack {

namespace {

void ProcessCall(const BACnetUnconfirmedServiceCall& call) {
    BACnetWhoIsProcessor::Process(call.callbacks, call.device, call.errorContainer,
                                  dynamic_cast<const BACnetWhoIsRequest*>(call.request), call.reply);
}

}  // namespace

void BACnetWhoIsProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                   BACnetStackErrorContainer* errorContainer, const BACnetWhoIsRequest* request,
                                   BACnetUnconfirmedRequestPDU* outgoingPDU) {
    const char* missing = callbacks == nullptr                        ? "callback interface does not exist"
                          : device == nullptr                         ? "device does not exist"
                          : request == nullptr || !request->IsValid() ? "unconfirmed request does not exist"
                          : outgoingPDU == nullptr                    ? "outgoing pdu does not exist"
                                                                      : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    const std::uint32_t instance = device->GetDeviceInstance();
    if (!request->IncludesDevice(instance)) {
        return;
    }
    FillIAm(callbacks, device, outgoingPDU, errorContainer);
}

bool BACnetWhoIsProcessor::FillIAm(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                   BACnetUnconfirmedRequestPDU* outgoingPDU,
                                   BACnetStackErrorContainer* errorContainer) {
    const std::uint32_t deviceObject = device->GetDeviceObjectIdentifier();
    std::uint32_t maxApduLengthAccepted = 0;
    std::uint32_t vendorIdentifier = 0;
    std::uint32_t segmentationSupported = 0;
    if (!BACnetBusinessLogic::GetPropertyUInt(callbacks, device, deviceObject,
                                              BACnetPropertyIdentifier::kMaxApduLengthAccepted,
                                              &maxApduLengthAccepted)) {
        BACNET_LOG_ERROR("Failed to get the max apdu length accepted property");
        return false;
    }
    if (!BACnetBusinessLogic::GetPropertyUInt(callbacks, device, deviceObject,
                                              BACnetPropertyIdentifier::kVendorIdentifier, &vendorIdentifier)) {
        BACNET_LOG_ERROR("Failed to get the vendor identifier property");
        return false;
    }
    if (!BACnetBusinessLogic::GetPropertyEnum(callbacks, device, deviceObject,
                                              BACnetPropertyIdentifier::kSegmentationSupported,
                                              &segmentationSupported)) {
        BACNET_LOG_ERROR("Failed to get the segmentation supported property");
        return false;
    }
    const BACnetIAmRequest iAm(device->GetDeviceInstance(), maxApduLengthAccepted, segmentationSupported,
                               vendorIdentifier);
    if (!outgoingPDU->SetService(&iAm)) {
        BACNET_LOG_ERROR("Failed to set the IAmRequest in the outgoing PDU");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return false;
    }
    return true;
}

bool BACnetServiceProcessors::RegisterWhoIs() {
    return BACnetUnconfirmedServiceProcessorTable::Register(BACnetUnconfirmedServiceChoice::kWhoIs, &ProcessCall);
}

}  // namespace ZyrBACnetStack
