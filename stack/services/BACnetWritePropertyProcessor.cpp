#include "stack/services/BACnetWritePropertyProcessor.h"

#include "stack/app/BACnetBusinessLogic.h"
#include "stack/app/BACnetSimpleACKPDU.h"
#include "stack/datatypes/BACnetAddress.h"
#include "stack/datatypes/BACnetValueSource.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/services/BACnetConfirmedServiceProcessorTable.h"
#include "stack/services/BACnetWritePropertyRequest.h"

namespace ZyrBACnetStack {

namespace {

void ProcessCall(const BACnetConfirmedServiceCall& call) {
    BACnetWritePropertyProcessor::Process(
        call.callbacks, call.device, dynamic_cast<BACnetWritePropertyRequest*>(call.request), call.errorContainer,
        dynamic_cast<BACnetSimpleACKPDU*>(*call.reply), call.networkParameters, call.dataLink);
}

using Processor = BACnetConfirmedServiceProcessor;
const BACnetConfirmedServiceRegistration kRegistration{
    BACnetConfirmedServiceChoice::kWriteProperty,
    {&ProcessCall, Processor::Reply::kSimpleAck, Processor::Completion::kSetValid}};

}  // namespace

void BACnetWritePropertyProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                           BACnetWritePropertyRequest* request,
                                           BACnetStackErrorContainer* errorContainer, BACnetSimpleACKPDU* outgoing,
                                           const BACnetNetworkParameters* networkParameters, BACnetDataLink* dataLink) {
    if (!CheckServiceProcessorInputs(callbacks, device, request, outgoing, "write property request does not exist",
                                     errorContainer, BACNET_LOG_SITE)) {
        return;
    }
    const std::uint16_t objectType = request->GetObjectIdentifier().GetObjectType();
    const std::uint32_t objectInstance = request->GetObjectIdentifier().GetObjectInstance();
    const std::uint32_t objectIdentifier = BACnetDBDevice::MakeObjectIdentifier(objectType, objectInstance);
    const std::uint32_t property = request->GetPropertyIdentifier().GetValue();
    auto priority = static_cast<std::uint8_t>(request->GetPriority());
    if (!request->IsPriorityPresent() &&
        BACnetBusinessLogic::IsPropertyCommandable(device, objectIdentifier, property)) {
        priority = BACnetBusinessLogic::kLowestPriority;
    }
    // The requester's address names the source of the write when the
    // request came with one.
    BACnetValueSource source;
    bool fromAddress = false;
    if (networkParameters != nullptr && networkParameters->GetSourceAddressLength() != 0) {
        const BACnetAddress requester(networkParameters->GetSourceNetwork(), networkParameters->GetSourceAddress(),
                                      networkParameters->GetSourceAddressLength());
        fromAddress = requester.IsValid() && source.SetAddress(requester);
    }
    if (!BACnetBusinessLogic::SetProperty(device, objectType, objectInstance, property, request->HasArrayIndex(),
                                          request->GetPropertyArrayIndex().GetValue(), priority,
                                          &request->GetPropertyValue(), callbacks, errorContainer, false,
                                          fromAddress ? &source : nullptr, dataLink)) {
        BACNET_LOG_ERROR(
            "Error occurred when setting the property for objectType=[%u], objectInstance=[%u], "
            "propertyIdentifier=[%u]",
            static_cast<unsigned>(objectType), static_cast<unsigned>(objectInstance), static_cast<unsigned>(property));
        RecordAbortUnlessSet(errorContainer, BACnetAbortReasonCode::kOther);
        return;
    }
    BACnetBusinessLogic::QueueReevaluationAfterWrite(device, objectIdentifier, property);
    device->RestartFailureTimerOnConfigurationFileAccess(
        objectIdentifier, callbacks, {BACnetBackupState::kPerformingABackup, BACnetBackupState::kPerformingARestore});
}

}  // namespace ZyrBACnetStack
