#include "stack/services/BACnetObjectLifecycleProcessor.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/app/BACnetErrorPDU.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetCreateObjectACK.h"
#include "stack/parameters/BACnetCreateObjectError.h"
#include "stack/parameters/BACnetCreateObjectRequest.h"
#include "stack/parameters/BACnetDeleteObjectRequest.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "stack/services/BACnetConfirmedServiceProcessorTable.h"
#include "stack/services/BACnetServiceProcessors.h"
#include "stack/services/BACnetWritePropertyProcessor.h"

#include <memory>
#include <new>
#include <vector>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint32_t kLastAssignableInstance = 4194302;

void ProcessCreateCall(const BACnetConfirmedServiceCall& call) {
    BACnetObjectLifecycleProcessor::ProcessCreate(
        call.callbacks, call.device, dynamic_cast<const BACnetCreateObjectRequest*>(call.request),
        call.pdu->GetInvokeId(), call.errorContainer, call.reply, call.dataLink);
}

void ProcessDeleteCall(const BACnetConfirmedServiceCall& call) {
    const auto* request = dynamic_cast<const BACnetDeleteObjectRequest*>(call.request);
    if (!CheckServiceProcessorInputs(call.callbacks, call.device, request, *call.reply,
                                     "delete object request does not exist", call.errorContainer, BACNET_LOG_SITE)) {
        return;
    }
    BACnetObjectLifecycleProcessor::ProcessDelete(call.callbacks, call.device, request->GetValue().GetObjectType(),
                                                  request->GetValue().GetObjectInstance(), call.errorContainer);
}

using Processor = BACnetConfirmedServiceProcessor;

// What answers a refusal: the CreateObject-Error for an error, otherwise the
// Reject or Abort of the record, which stays.
BACnetPDU* RefusalAnswer(std::uint8_t invokeId, std::uint32_t firstFailedElement,
                         BACnetStackErrorContainer& errorContainer) {
    if (errorContainer.GetKind() == BACnetStackErrorContainer::kError) {
        return BACnetObjectLifecycleProcessor::BuildCreateObjectErrorPacket(invokeId, firstFailedElement,
                                                                            &errorContainer);
    }
    return BACnetBusinessLogic::CreateErrorPDU(&errorContainer, BACnetConfirmedServiceChoice::kCreateObject, invokeId);
}

// Takes a new object away again: the host's side first.
void Undo(const BACnetStackCallbackTable& callbacks, BACnetDBDevice& device, std::uint16_t objectType,
          std::uint32_t instance) {
    if (callbacks.CallbackDeleteObject != nullptr &&
        !callbacks.CallbackDeleteObject(device.GetDeviceInstance(), objectType, instance)) {
        BACNET_LOG_ERROR(
            "Error(object, other): CallbackDeleteObject failed to roll back objectType=[%s], objectInstance=[%u] "
            "after a failed CreateObject - host-side resources for this object may be leaked",
            BACnetLogName::ObjectType(objectType).Text(), static_cast<unsigned>(instance));
    }
    device.DeleteObject(BACnetDBDevice::MakeObjectIdentifier(objectType, instance));
}

}  // namespace

bool BACnetObjectLifecycleProcessor::GenerateObjectInstance(const BACnetDBDevice& device, std::uint16_t objectType,
                                                            std::uint32_t* instance) {
    std::vector<std::uint32_t> instances;
    device.GetObjectInstancesOfObjectType(objectType, instances);
    const std::uint32_t highest = instances.empty() ? 0 : instances.back();
    if (highest >= kLastAssignableInstance) {
        BACNET_LOG_ERROR("no space for a new object of type=[%s]: object instance range exhausted",
                         BACnetLogName::ObjectType(objectType).Text());
        return false;
    }
    *instance = highest + 1;
    return true;
}

BACnetErrorPDU* BACnetObjectLifecycleProcessor::BuildCreateObjectErrorPacket(
    std::uint8_t invokeId, std::uint32_t firstFailedElement, BACnetStackErrorContainer* errorContainer) {
    if (errorContainer == nullptr || !errorContainer->IsSet()) {
        BACNET_LOG_ERROR("an error is not set");
        return nullptr;
    }
    if (errorContainer->GetKind() != BACnetStackErrorContainer::kError) {
        return nullptr;
    }
    std::unique_ptr<BACnetCreateObjectError> error(new (std::nothrow) BACnetCreateObjectError(
        errorContainer->GetErrorClass(), errorContainer->GetCode(), firstFailedElement));
    std::unique_ptr<BACnetErrorPDU> pdu(new (std::nothrow) BACnetErrorPDU());
    if (error == nullptr || pdu == nullptr || !pdu->InsertErrorAndTakeOwnership(error.get(), invokeId)) {
        BACNET_LOG_ERROR("Could not create BACnetErrorPDU. Out of memory?");
        return nullptr;
    }
    error.release();
    errorContainer->Clear();
    return pdu.release();
}

void BACnetObjectLifecycleProcessor::ProcessCreate(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                   const BACnetCreateObjectRequest* request, std::uint8_t invokeId,
                                                   BACnetStackErrorContainer* errorContainer, BACnetPDU** reply,
                                                   BACnetDataLink* dataLink) {
    if (reply == nullptr) {
        BACNET_LOG_ERROR("outgoingPDU pointer does not exist");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return;
    }
    delete *reply;
    *reply = nullptr;
    if (errorContainer == nullptr ||
        !CheckServiceProcessorInputs(callbacks, device, request, reply, "create object request does not exist",
                                     errorContainer, BACNET_LOG_SITE)) {
        return;
    }
    const BACnetObjectSpecifier& specifier = request->GetObjectSpecifier();
    const bool generated = specifier.GetObjectType() != BACnetObjectSpecifier::kNoObjectType;
    const std::uint16_t objectType = generated ? specifier.GetObjectType() : specifier.GetObjectIdentifierType();
    std::uint32_t instance = generated ? 0 : specifier.GetObjectIdentifierInstance();
    const auto refuse = [&](const char* text, std::uint16_t errorClass, std::uint16_t errorCode) {
        BACNET_LOG_ERROR("%s", text);
        errorContainer->SetError(errorClass, errorCode);
        *reply = RefusalAnswer(invokeId, 0, *errorContainer);
    };
    if (!device->IsObjectTypeSupported(objectType)) {
        refuse("object type is not supported", BACnetErrorClass::kObject, BACnetErrorCode::kUnsupportedObjectType);
        return;
    }
    if (!device->IsObjectTypeCreatable(objectType)) {
        refuse("object type cannot be created", BACnetErrorClass::kObject,
               BACnetErrorCode::kDynamicCreationNotSupported);
        return;
    }
    if (generated && !GenerateObjectInstance(*device, objectType, &instance)) {
        refuse("unable to generate object instance", BACnetErrorClass::kResources, BACnetErrorCode::kNoSpaceForObject);
        return;
    }
    const std::uint32_t objectIdentifier = BACnetDBDevice::MakeObjectIdentifier(objectType, instance);
    if (device->ObjectExists(objectIdentifier)) {
        refuse("the object being created already exists", BACnetErrorClass::kObject,
               BACnetErrorCode::kObjectIdentifierAlreadyExists);
        return;
    }
    if (callbacks->CallbackCreateObject != nullptr &&
        !callbacks->CallbackCreateObject(device->GetDeviceInstance(), objectType, instance)) {
        refuse("the device cannot allocate the space needed for the new object", BACnetErrorClass::kResources,
               BACnetErrorCode::kNoSpaceForObject);
        return;
    }
    if (!BACnetDBDevice::CheckInstance(instance, BACNET_LOG_SITE) || !device->AddObject(objectIdentifier, true, true)) {
        BACNET_LOG_ERROR("failed to add the object");
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        if (callbacks->CallbackDeleteObject != nullptr) {
            callbacks->CallbackDeleteObject(device->GetDeviceInstance(), objectType, instance);
        }
        *reply = RefusalAnswer(invokeId, 0, *errorContainer);
        return;
    }
    const BACnetSequenceOfPropertyValue& values = request->GetListOfInitialValues();
    for (std::size_t i = 0; i < values.GetNumberOfElements(); ++i) {
        const BACnetPropertyValue& value = *values.GetElementAtOffset(i);
        const auto element = static_cast<std::uint32_t>(i + 1);
        bool written = false;
        if (const auto& refusal = value.GetValueRefusal()) {
            // A value its property's datatype refused: that value's error.
            BACNET_LOG_ERROR("initial value %u was refused by its datatype", static_cast<unsigned>(element));
            errorContainer->SetError(refusal->errorClass, refusal->errorCode);
        } else if (!value.IsValid()) {
            // A priority out of range: the request is malformed where its
            // first value is, and that value failed where a later one is.
            BACNET_LOG_ERROR("initial value %u is not valid (a priority outside 1 to 16)",
                             static_cast<unsigned>(element));
            if (i == 0) {
                errorContainer->SetReject(BACnetRejectReasonCode::kParameterOutOfRange);
            } else {
                errorContainer->SetError(BACnetErrorClass::kServices, BACnetErrorCode::kParameterOutOfRange);
            }
        } else {
            const std::uint32_t property = value.GetPropertyIdentifier().GetValue();
            const std::uint8_t priority = BACnetWritePropertyProcessor::WritePriority(
                device, objectIdentifier, property, value.IsPriorityPresent(), value.GetPriority());
            written = BACnetBusinessLogic::SetProperty(
                device, objectType, instance, property, value.HasArrayIndex(), value.GetPropertyArrayIndex().GetValue(),
                priority, value.GetValue(), callbacks, errorContainer, true, nullptr, dataLink);
        }
        if (!written) {
            RecordAbortUnlessSet(errorContainer, BACnetAbortReasonCode::kOther);
            *reply = RefusalAnswer(invokeId, element, *errorContainer);
            Undo(*callbacks, *device, objectType, instance);
            return;
        }
    }
    const BACnetCreateObjectACK ack(BACnetPrimitiveObjectIdentifier(objectType, instance));
    auto* complexAck = new (std::nothrow) BACnetComplexACKPDU();
    if (complexAck == nullptr || !complexAck->SetComplexAck(invokeId, &ack, false, false, 0, 0)) {
        BACNET_LOG_ERROR("Failed to set the CreateObjectAck in the outgoing PDU");
        delete complexAck;
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        *reply = RefusalAnswer(invokeId, 0, *errorContainer);
        Undo(*callbacks, *device, objectType, instance);
        return;
    }
    *reply = complexAck;
    device->RestartFailureTimerOnConfigurationFileAccess(
        objectIdentifier, callbacks, {BACnetBackupState::kPerformingABackup, BACnetBackupState::kPerformingARestore});
}

void BACnetObjectLifecycleProcessor::ProcessDelete(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                   std::uint16_t objectType, std::uint32_t objectInstance,
                                                   BACnetStackErrorContainer* errorContainer) {
    if (callbacks == nullptr || device == nullptr || errorContainer == nullptr) {
        BACNET_LOG_ERROR("callback interface or device does not exist");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return;
    }
    const std::uint32_t objectIdentifier = BACnetDBDevice::MakeObjectIdentifier(objectType, objectInstance);
    if (!device->ObjectExists(objectIdentifier)) {
        BACNET_LOG_ERROR("the object to be deleted does not exist");
        errorContainer->SetError(BACnetErrorClass::kObject, BACnetErrorCode::kUnknownObject);
        return;
    }
    if (!device->IsObjectDeletable(objectIdentifier)) {
        BACNET_LOG_ERROR("the objects exists but cannot be deleted");
        errorContainer->SetError(BACnetErrorClass::kObject, BACnetErrorCode::kObjectDeletionNotPermitted);
        return;
    }
    if (callbacks->CallbackDeleteObject != nullptr &&
        !callbacks->CallbackDeleteObject(device->GetDeviceInstance(), objectType, objectInstance)) {
        BACNET_LOG_ERROR("an error occurred when calling the delete object callback");
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        return;
    }
    device->DeleteObject(objectIdentifier);
}

bool BACnetServiceProcessors::RegisterObjectLifecycle() {
    return BACnetConfirmedServiceProcessorTable::Register(
               BACnetConfirmedServiceChoice::kCreateObject,
               {&ProcessCreateCall, Processor::Reply::kNone, Processor::Completion::kOutOfResourcesWhenEmpty}) &&
           BACnetConfirmedServiceProcessorTable::Register(
               BACnetConfirmedServiceChoice::kDeleteObject,
               {&ProcessDeleteCall, Processor::Reply::kSimpleAck, Processor::Completion::kSetValid});
}

}  // namespace ZyrBACnetStack
