/*
 * Carries out one WriteProperty request on the local device. The confirmed-service table calls
 * ProcessCall, which narrows the generic request and reply to their concrete types for Process.
 * Process picks a priority and a value source, writes through BACnetBusinessLogic::SetProperty
 * and, once the value is in, runs the follow-up steps. The outcome travels through the error
 * container: a failed write leaves a record there, while a successful one leaves the prepared
 * acknowledgement as it is.
 */
#include "stack/services/BACnetWritePropertyProcessor.h"

#include "stack/app/BACnetSimpleACKPDU.h"
#include "stack/datatypes/BACnetAddress.h"
#include "stack/datatypes/BACnetValueSource.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetStackActiveCOVSubscriptions.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/parameters/BACnetWritePropertyRequest.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "stack/services/BACnetConfirmedServiceProcessorTable.h"
#include "stack/services/BACnetServiceProcessors.h"

namespace ZyrBACnetStack {

namespace {

// A request or reply of another type becomes null in its dynamic_cast, so a mismatch reaches the
// input check of Process as a missing input. The reply slot itself is dereferenced here, so
// call.reply must not be null.
void ProcessCall(const BACnetConfirmedServiceCall& call) {
    BACnetWritePropertyProcessor::Process(
        call.callbacks, call.device, dynamic_cast<BACnetWritePropertyRequest*>(call.request), call.errorContainer,
        dynamic_cast<BACnetSimpleACKPDU*>(*call.reply), call.networkParameters, call.dataLink);
}

using Processor = BACnetConfirmedServiceProcessor;

}  // namespace

void BACnetWritePropertyProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                           BACnetWritePropertyRequest* request,
                                           BACnetStackErrorContainer* errorContainer, BACnetSimpleACKPDU* outgoing,
                                           const BACnetNetworkParameters* networkParameters, BACnetDataLink* dataLink) {
    // Has to come first, because the request is dereferenced right after it.
    if (!CheckServiceProcessorInputs(callbacks, device, request, outgoing, "write property request does not exist",
                                     errorContainer, BACNET_LOG_SITE)) {
        return;
    }
    const std::uint16_t objectType = request->GetObjectIdentifier().GetObjectType();
    const std::uint32_t objectInstance = request->GetObjectIdentifier().GetObjectInstance();
    const std::uint32_t objectIdentifier = BACnetDBDevice::MakeObjectIdentifier(objectType, objectInstance);
    const std::uint32_t property = request->GetPropertyIdentifier().GetValue();
    const std::uint8_t priority =
        WritePriority(device, objectIdentifier, property, request->IsPriorityPresent(), request->GetPriority());
    // WriteSource returns either null or the address of this local, so it has to stay in scope
    // until SetProperty returns.
    BACnetValueSource source;
    if (!BACnetBusinessLogic::SetProperty(device, objectType, objectInstance, property, request->HasArrayIndex(),
                                          request->GetPropertyArrayIndex().GetValue(), priority,
                                          &request->GetPropertyValue(), callbacks, errorContainer, false,
                                          WriteSource(networkParameters, source), dataLink)) {
        BACNET_LOG_ERROR(
            "Error occurred when setting the property for objectType=[%s], objectInstance=[%u], "
            "propertyIdentifier=[%s]",
            BACnetLogName::ObjectType(objectType).Text(), static_cast<unsigned>(objectInstance),
            BACnetLogName::Property(property).Text());
        // SetProperty may have recorded a more precise error, which is kept; the abort is the
        // fallback, so that a failed write without a record is not answered as a success.
        RecordAbortUnlessSet(errorContainer, BACnetAbortReasonCode::kOther);
        return;
    }
    // Reached only after a successful write, so a refused value causes neither a re-evaluation nor
    // a report.
    BACnetBusinessLogic::QueueReevaluationAfterWrite(device, objectIdentifier, property);
    BACnetBusinessLogic::ReportWrittenValue(device, objectIdentifier, property);
    device->RestartFailureTimerOnConfigurationFileAccess(
        objectIdentifier, callbacks, {BACnetBackupState::kPerformingABackup, BACnetBackupState::kPerformingARestore});
}

std::uint8_t BACnetWritePropertyProcessor::WritePriority(const BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                                         std::uint32_t propertyIdentifier, bool priorityPresent,
                                                         std::uint32_t priority) {
    // A priority named by the request is used without asking whether the property is commandable;
    // that lookup is made just for requests without one.
    if (priorityPresent) {
        return static_cast<std::uint8_t>(priority);
    }
    return BACnetBusinessLogic::IsPropertyCommandable(device, objectIdentifier, propertyIdentifier)
               ? BACnetBusinessLogic::kLowestPriority
               : std::uint8_t{0};
}

BACnetValueSource* BACnetWritePropertyProcessor::WriteSource(const BACnetNetworkParameters* networkParameters,
                                                             BACnetValueSource& source) {
    // The requester's address names the source of the write: its SNET and
    // SADR when it was routed, else its address on the local link (the
    // originating VMAC on BACnet/SC, else the peer's data-link address).
    if (networkParameters == nullptr ||
        (networkParameters->GetSourceAddressLength() == 0 && networkParameters->GetConnectionStringLength() == 0)) {
        return nullptr;
    }
    const BACnetAddress requester = BACnetStackActiveCOVSubscriptions::GetRecipientAddress(*networkParameters);
    // An invalid requester address, or one that SetAddress refuses, gives null: the write then
    // goes on without a source instead of failing.
    return requester.IsValid() && source.SetAddress(requester) ? &source : nullptr;
}

bool BACnetServiceProcessors::RegisterWriteProperty() {
    // The reply kind asked for here has to match the BACnetSimpleACKPDU cast in ProcessCall; with
    // another kind the cast would give null.
    return BACnetConfirmedServiceProcessorTable::Register(
        BACnetConfirmedServiceChoice::kWriteProperty,
        {&ProcessCall, Processor::Reply::kSimpleAck, Processor::Completion::kSetValid});
}

}  // namespace ZyrBACnetStack
