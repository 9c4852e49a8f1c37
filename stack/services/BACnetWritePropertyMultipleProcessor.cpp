#include "stack/services/BACnetWritePropertyMultipleProcessor.h"

#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/app/BACnetErrorPDU.h"
#include "stack/app/BACnetSimpleACKPDU.h"
#include "stack/datatypes/BACnetObjectPropertyReference.h"
#include "stack/datatypes/BACnetPropertyValue.h"
#include "stack/datatypes/BACnetValueSource.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/network/BACnetPDU.h"
#include "stack/parameters/BACnetWritePropertyMultipleError.h"
#include "stack/parameters/BACnetWritePropertyMultipleRequest.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "stack/services/BACnetConfirmedServiceProcessorTable.h"
#include "stack/services/BACnetServiceProcessors.h"
#include "stack/services/BACnetWritePropertyProcessor.h"

#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint32_t kServiceChoice = BACnetConfirmedServiceChoice::kWritePropertyMultiple;

void ProcessCall(const BACnetConfirmedServiceCall& call) {
    BACnetWritePropertyMultipleProcessor::Process(
        call.callbacks, call.device, dynamic_cast<const BACnetWritePropertyMultipleRequest*>(call.request),
        call.pdu->GetInvokeId(), call.errorContainer, call.reply, call.dataLink, call.networkParameters);
}

using Processor = BACnetConfirmedServiceProcessor;

// The answer to the write of `value` to an object of `objectType` and
// `objectInstance` that failed with the record in `errorContainer`, after
// other writes were made or before any.
BACnetPDU* FailureAnswer(std::uint16_t objectType, std::uint32_t objectInstance, const BACnetPropertyValue& value,
                         bool written, std::uint8_t invokeId, BACnetStackErrorContainer& errorContainer) {
    if (!written && errorContainer.GetKind() != BACnetStackErrorContainer::kError) {
        return BACnetBusinessLogic::CreateErrorPDU(&errorContainer, kServiceChoice, invokeId);
    }
    std::uint32_t errorClass = errorContainer.GetErrorClass();
    std::uint32_t errorCode = errorContainer.GetCode();
    if (errorContainer.GetKind() == BACnetStackErrorContainer::kReject) {
        errorClass = BACnetErrorClass::kServices;
        errorCode = BACnetErrorCode::kInvalidTag;
    } else if (errorContainer.GetKind() == BACnetStackErrorContainer::kAbort) {
        errorClass = BACnetErrorClass::kDevice;
        errorCode = BACnetErrorCode::kOperationalProblem;
    }
    errorContainer.Clear();
    return BACnetWritePropertyMultipleProcessor::BuildWritePropertyMultipleErrorPDU(
        invokeId, errorClass, errorCode, objectType, objectInstance, value.GetPropertyIdentifier().GetValue(),
        value.HasArrayIndex(), value.GetPropertyArrayIndex().GetValue());
}

}  // namespace

void BACnetWritePropertyMultipleProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                   const BACnetWritePropertyMultipleRequest* request,
                                                   std::uint8_t invokeId, BACnetStackErrorContainer* errorContainer,
                                                   BACnetPDU** outgoing, BACnetDataLink* dataLink,
                                                   const BACnetNetworkParameters* networkParameters) {
    if (errorContainer == nullptr) {
        BACNET_LOG_ERROR("Error container does not exist");
        return;
    }
    if (!CheckServiceProcessorInputs(callbacks, device, request, outgoing,
                                     "write property multiple request does not exist", errorContainer,
                                     BACNET_LOG_SITE)) {
        return;
    }
    delete *outgoing;
    *outgoing = nullptr;
    bool written = false;
    BACnetValueSource source;
    BACnetValueSource* writeSource = BACnetWritePropertyProcessor::WriteSource(networkParameters, source);
    const BACnetListOfWriteAccessSpecifications& specifications = request->GetListOfWriteAccessSpecifications();
    for (std::size_t s = 0; s < specifications.GetNumberOfElements(); ++s) {
        const BACnetWriteAccessSpecification* specification = specifications.GetElementAtOffset(s);
        const std::uint16_t objectType = specification->GetObjectIdentifier().GetObjectType();
        const std::uint32_t objectInstance = specification->GetObjectIdentifier().GetObjectInstance();
        const std::uint32_t objectIdentifier = BACnetDBDevice::MakeObjectIdentifier(objectType, objectInstance);
        for (std::size_t v = 0; v < specification->GetNumberOfPropertyValues(); ++v) {
            const BACnetPropertyValue& value = *specification->GetPropertyValue(v);
            const std::uint32_t property = value.GetPropertyIdentifier().GetValue();
            if (!value.IsValid()) {
                // A value its property's datatype refused is that property's
                // error; any other element not valid has a priority out of
                // range.
                if (const auto& refusal = value.GetValueRefusal()) {
                    BACNET_LOG_ERROR("propertyValue for propertyIdentifier=[%s] was refused by its datatype",
                                     BACnetLogName::Property(property).Text());
                    errorContainer->SetError(refusal->errorClass, refusal->errorCode);
                } else {
                    BACNET_LOG_ERROR("propertyValue is not valid (its priority is out of range)");
                    errorContainer->SetReject(BACnetRejectReasonCode::kParameterOutOfRange);
                }
                *outgoing = FailureAnswer(objectType, objectInstance, value, written, invokeId, *errorContainer);
                return;
            }
            const std::uint8_t priority = BACnetWritePropertyProcessor::WritePriority(
                device, objectIdentifier, property, value.IsPriorityPresent(), value.GetPriority());
            if (!BACnetBusinessLogic::SetProperty(device, objectType, objectInstance, property, value.HasArrayIndex(),
                                                  value.GetPropertyArrayIndex().GetValue(), priority, value.GetValue(),
                                                  callbacks, errorContainer, false, writeSource, dataLink)) {
                BACNET_LOG_ERROR(
                    "Error occurred when setting the property for objectType=[%s], objectInstance=[%u], "
                    "propertyIdentifier=[%s]",
                    BACnetLogName::ObjectType(objectType).Text(), static_cast<unsigned>(objectInstance),
                    BACnetLogName::Property(property).Text());
                RecordAbortUnlessSet(errorContainer, BACnetAbortReasonCode::kOther);
                *outgoing = FailureAnswer(objectType, objectInstance, value, written, invokeId, *errorContainer);
                return;
            }
            BACnetBusinessLogic::QueueReevaluationAfterWrite(device, objectIdentifier, property);
            BACnetBusinessLogic::ReportWrittenValue(device, objectIdentifier, property);
            written = true;
        }
        device->RestartFailureTimerOnConfigurationFileAccess(
            objectIdentifier, callbacks,
            {BACnetBackupState::kPerformingABackup, BACnetBackupState::kPerformingARestore});
    }
    *outgoing = new (std::nothrow) BACnetSimpleACKPDU(kServiceChoice, invokeId);
}

BACnetErrorPDU* BACnetWritePropertyMultipleProcessor::BuildWritePropertyMultipleErrorPDU(
    std::uint8_t invokeId, std::uint32_t errorClass, std::uint32_t errorCode, std::uint16_t objectType,
    std::uint32_t objectInstance, std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex) {
    const BACnetObjectPropertyReference attempt(BACnetPrimitiveObjectIdentifier(objectType, objectInstance),
                                                propertyIdentifier, useArrayIndex, arrayIndex);
    std::unique_ptr<BACnetWritePropertyMultipleError> error(
        new (std::nothrow) BACnetWritePropertyMultipleError(errorClass, errorCode, attempt));
    std::unique_ptr<BACnetErrorPDU> pdu(new (std::nothrow) BACnetErrorPDU());
    if (error == nullptr || pdu == nullptr) {
        BACNET_LOG_ERROR("Could not create BACnetErrorPDU. Out of memory?");
        return nullptr;
    }
    if (!pdu->InsertErrorAndTakeOwnership(error.get(), invokeId)) {
        return nullptr;
    }
    error.release();
    return pdu.release();
}

bool BACnetServiceProcessors::RegisterWritePropertyMultiple() {
    return BACnetConfirmedServiceProcessorTable::Register(
        kServiceChoice, {&ProcessCall, Processor::Reply::kNone, Processor::Completion::kOutOfResourcesWhenEmpty});
}

}  // namespace ZyrBACnetStack
