/*
 * Answers a ReadProperty request in one straight pass: the dispatcher's generic call is cast to
 * its concrete types, a wildcard instance is resolved, the value is read, wrapped in an ACK and
 * handed to the outgoing PDU. Process returns nothing, so its outcome is found in the error
 * container or in the PDU. The first step that fails ends the pass. The instance is resolved
 * before the read because the read, the ACK and the timer notice at the end all use the resolved
 * number.
 */
#include "stack/services/BACnetReadPropertyProcessor.h"

#include "stack/api/BACnetStackConstants.h"
#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/parameters/BACnetReadPropertyACK.h"
#include "stack/parameters/BACnetReadPropertyRequest.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "stack/services/BACnetConfirmedServiceProcessorTable.h"
#include "stack/services/BACnetServiceProcessors.h"

#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

// A request or reply of another type becomes null in the cast and is left to the input check in
// Process. The reply slot itself is dereferenced here, so it must exist; registering with
// kComplexAck is what asks the dispatcher for one.
void ProcessCall(const BACnetConfirmedServiceCall& call) {
    BACnetReadPropertyProcessor::Process(
        call.callbacks, call.device, dynamic_cast<const BACnetReadPropertyRequest*>(call.request), call.errorContainer,
        dynamic_cast<BACnetComplexACKPDU*>(*call.reply), call.dataLink, call.networkParameters);
}

using Processor = BACnetConfirmedServiceProcessor;

}  // namespace

bool BACnetReadPropertyProcessor::ResolveObjectInstance(const BACnetDBDevice& device,
                                                        const BACnetStackCallbackTable* callbacks,
                                                        std::uint16_t objectType,
                                                        const BACnetNetworkParameters* networkParameters,
                                                        std::uint32_t& objectInstance, BACnetLogSite site) {
    // Only the wildcard needs work. An instance such as 5 passes unchanged, and nothing here
    // checks that the object exists.
    if (objectInstance != BACnetStackConstants::kNoInstance) {
        return true;
    }
    if (objectType == BACnetObjectType::kDevice) {
        objectInstance = device.GetDeviceInstance();
        return true;
    }
    // Other types go on with 4194303 still in place and count as resolved; what that instance is
    // answered with is decided by the read.
    if (objectType != BACnetObjectType::kNetworkPort) {
        return true;
    }
    // Only the Network Port wildcard depends on the addressing record, so the Device wildcard
    // resolves without one.
    if (networkParameters == nullptr) {
        BACNET_LOG_ERROR_AT(site,
                            "need the network parameters to determine the correct network port when responding "
                            "to a request for NetworkPort 4194303");
        return false;
    }
    if (!device.GetNetworkPortObjectInstanceFromNetworkParameters(networkParameters, callbacks, &objectInstance)) {
        BACNET_LOG_ERROR_AT(site,
                            "failed to get the correct network port object that matches the incoming "
                            "networkParameters");
        return false;
    }
    return true;
}

void BACnetReadPropertyProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                          const BACnetReadPropertyRequest* request,
                                          BACnetStackErrorContainer* errorContainer, BACnetComplexACKPDU* outgoing,
                                          BACnetDataLink* dataLink, const BACnetNetworkParameters* networkParameters) {
    if (!CheckServiceProcessorInputs(callbacks, device, request, outgoing, "read property request does not exist",
                                     errorContainer, BACNET_LOG_SITE)) {
        return;
    }
    const std::uint16_t objectType = request->GetObjectIdentifier().GetObjectType();
    std::uint32_t objectInstance = request->GetObjectIdentifier().GetObjectInstance();
    const std::uint32_t property = request->GetPropertyIdentifier().GetValue();
    const bool useArrayIndex = request->HasArrayIndex();
    // Taken even when the request has no index; useArrayIndex says whether it means anything, so
    // the two must be passed on together.
    const std::uint32_t arrayIndex = request->GetPropertyArrayIndex().GetValue();
    // With device instance 1234, a request for Device 4194303 is read and answered as Device 1234.
    if (!ResolveObjectInstance(*device, callbacks, objectType, networkParameters, objectInstance, BACNET_LOG_SITE)) {
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return;
    }
    // The nothrow form turns a failed allocation into a null that can be answered with an abort
    // instead of an exception.
    std::unique_ptr<BACnetAbstractSyntaxType> value(new (std::nothrow) BACnetAbstractSyntaxType());
    if (value == nullptr) {
        BACNET_LOG_ERROR("Out of memory");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOutOfResources);
        return;
    }
    if (!BACnetBusinessLogic::GetProperty(device, objectType, objectInstance, property, useArrayIndex, arrayIndex,
                                          callbacks, errorContainer, value.get(), dataLink)) {
        BACNET_LOG_FYI(
            "Error occurred when getting the property for objectType=[%s], objectInstance=[%u], "
            "propertyIdentifier=[%s]",
            BACnetLogName::ObjectType(objectType).Text(), static_cast<unsigned>(objectInstance),
            BACnetLogName::Property(property).Text());
        // Keeps the refusal the read recorded; the general abort fills in only when the read
        // failed without recording one.
        RecordAbortUnlessSet(errorContainer, BACnetAbortReasonCode::kOther);
        return;
    }
    std::unique_ptr<BACnetReadPropertyACK> ack(new (std::nothrow) BACnetReadPropertyACK());
    if (ack != nullptr) {
        // Ownership of the value moves only once the ACK exists. If that allocation failed, the
        // unique_ptr still holds the value and frees it.
        ack->SetReadPropertyACK(objectType, objectInstance, property, value.release(), useArrayIndex, arrayIndex);
    }
    // The null test comes first, so the insert never receives a null ACK. After release() nothing
    // here owns the ACK, whatever the insert returns.
    if (ack == nullptr || !outgoing->InsertReadPropertyACKAndCleanUpMemory(ack.release())) {
        BACNET_LOG_ERROR("Failed to set the ReadPropertyACK in the outgoing PDU");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return;
    }
    // Reached only with the answer in place, so a refused read does not notify the device. The two
    // states listed are those in which a backup or restore is running.
    device->RestartFailureTimerOnConfigurationFileAccess(BACnetDBDevice::MakeObjectIdentifier(objectType, objectInstance),
                                                         callbacks, {BACnetBackupState::kPerformingABackup, BACnetBackupState::kPerformingARestore});
}

bool BACnetServiceProcessors::RegisterReadProperty() {
    return BACnetConfirmedServiceProcessorTable::Register(
        BACnetConfirmedServiceChoice::kReadProperty,
        {&ProcessCall, Processor::Reply::kComplexAck, Processor::Completion::kSetValid});
}

}  // namespace ZyrBACnetStack
