/*
 * Answers property access for an Event Enrollment record and tells whether the record watches a
 * given object or property. Event_Type, the reference and the fault parameters are handled here,
 * and whatever the switches do not name falls through to the alarm-and-event state. That state
 * owns the fault algorithm, which links the two directions: a write of Fault_Parameters installs
 * one, and later reads of Fault_Parameters, Fault_Type and Reliability are derived from it. With
 * no algorithm installed, those reads still have an answer to fall back on.
 */
#include "stack/events/BACnetStackEventEnrollmentObject.h"

#include "stack/api/BACnetStackConstants.h"
#include "stack/db/BACnetPropertyAnswer.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/BACnetFaultAlgorithm.h"
#include "stack/parameters/BACnetEventParameter.h"
#include "stack/parameters/BACnetEventParameterNone.h"
#include "stack/parameters/BACnetFaultParameter.h"

#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

// What Object_Property_Reference reads before the host sets it: an object
// identifier of instance 4194303, the reference to no object. Null when
// memory runs out.
BACnetObjectBase* NewEmptyReference() {
    // Instance 4194303 is the largest value of the 22-bit instance field and marks the reference
    // as empty. The analog input type and Present_Value just fill the mandatory fields.
    return new (std::nothrow)
        BACnetDeviceObjectPropertyReference(BACnetObjectType::kAnalogInput, BACnetStackConstants::kNoInstance,
                                            BACnetPropertyIdentifier::kPresentValue, false, 0, false, 0);
}

}  // namespace

// The match is on object type and instance; a device identifier or array index in the reference
// plays no part in it. A reference that is not valid matches nothing, whatever its identifier
// holds.
bool BACnetStackEventEnrollmentObject::IsMonitoringObject(std::uint16_t objectType,
                                                          std::uint32_t objectInstance) const {
    const BACnetPrimitiveObjectIdentifier& object = reference_.GetObjectIdentifier();
    return reference_.IsValid() && object.GetObjectType() == objectType && object.GetObjectInstance() == objectInstance;
}

bool BACnetStackEventEnrollmentObject::IsMonitoringObjectProperty(std::uint16_t objectType,
                                                                  std::uint32_t objectInstance,
                                                                  std::uint32_t propertyIdentifier) const {
    return IsMonitoringObject(objectType, objectInstance) &&
           reference_.GetPropertyIdentifier().GetValue() == propertyIdentifier;
}

bool BACnetStackEventEnrollmentObject::GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                   std::uint32_t arrayIndex, BACnetStackErrorContainer* errorContainer,
                                                   BACnetAbstractSyntaxType* value) const {
    if (!BACnetPropertyAnswer::HasContainers(errorContainer, value, BACNET_LOG_SITE)) {
        return false;
    }
    const BACnetLogSite site = BACNET_LOG_SITE;
    // Null until a fault algorithm has been installed, so the cases below test it before use.
    const BACnetFaultAlgorithm* algorithm = state_.GetFaultAlgorithm();
    switch (propertyIdentifier) {
        case BACnetPropertyIdentifier::kEventType:
            return BACnetPropertyAnswer::Append(*value, new (std::nothrow) BACnetEventType(eventType_), *errorContainer,
                                                site);
        case BACnetPropertyIdentifier::kObjectPropertyReference:
            return BACnetPropertyAnswer::Append(*value, reference_.IsValid() ? reference_.Clone() : NewEmptyReference(),
                                                *errorContainer, site);
        case BACnetPropertyIdentifier::kEventParameters: {
            // No event algorithm runs in the object: Event_Type NONE has the
            // none alternative, and no other event type's parameters are held.
            if (eventType_ != BACnetEventType::kNone) {
                return false;
            }
            std::unique_ptr<BACnetEventParameter> parameters(new (std::nothrow) BACnetEventParameter());
            // When the none alternative cannot be attached, the wrapper is dropped, so Append is
            // handed null rather than a choice with no active alternative.
            if (parameters != nullptr &&
                !parameters->SetParameterAndTakeControl(new (std::nothrow) BACnetEventParameterNone())) {
                parameters.reset();
            }
            return BACnetPropertyAnswer::Append(*value, parameters.release(), *errorContainer, site);
        }
        // The sources are tried in a fixed order: inhibit, configuration error, monitored object
        // fault, then the state's own value. For example, with a misconfigured algorithm and
        // monitoredObjectFault_ set, the read gives CONFIGURATION_ERROR; with the inhibit also on,
        // it gives 0, no fault detected.
        case BACnetPropertyIdentifier::kReliability: {
            std::uint16_t reliability = 0;
            if (!state_.IsReliabilityEvaluationInhibited()) {
                if (algorithm != nullptr && algorithm->HasConfigurationError()) {
                    reliability = BACnetReliability::kConfigurationError;
                } else if (monitoredObjectFault_) {
                    reliability = BACnetReliability::kMonitoredObjectFault;
                } else {
                    // This is the one path that leaves the case early; the Append below serves the
                    // inhibited value and the two faults found here.
                    return state_.GetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value);
                }
            }
            return BACnetPropertyAnswer::Append(*value, new (std::nothrow) BACnetReliability(reliability),
                                                *errorContainer, site);
        }
        case BACnetPropertyIdentifier::kFaultParameters: {
            std::unique_ptr<BACnetFaultParameter> parameters(new (std::nothrow) BACnetFaultParameter());
            // Without an installed algorithm a default-built one describes the parameters, so both
            // situations share one path. It must outlive builder, which refers to it without
            // copying.
            const BACnetFaultAlgorithm none;
            const BACnetFaultAlgorithm& builder = algorithm != nullptr ? *algorithm : none;
            if (parameters == nullptr || !builder.BuildFaultParameters(parameters.get())) {
                return false;
            }
            return BACnetPropertyAnswer::Append(*value, parameters.release(), *errorContainer, site);
        }
        case BACnetPropertyIdentifier::kFaultType:
            // Fault type 0 is NONE, the answer while no algorithm is installed.
            return BACnetPropertyAnswer::Append(
                *value, new (std::nothrow) BACnetFaultType(algorithm != nullptr ? algorithm->GetFaultType() : 0),
                *errorContainer, site);
        default:
            return state_.GetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value);
    }
}

bool BACnetStackEventEnrollmentObject::SetProperty(std::uint32_t deviceInstance, std::uint16_t objectType,
                                                   std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                                   bool useArrayIndex, std::uint32_t arrayIndex,
                                                   const BACnetStackCallbackTable* callbacks,
                                                   BACnetStackErrorContainer* errorContainer,
                                                   const BACnetAbstractSyntaxType* value) {
    if (errorContainer == nullptr || value == nullptr) {
        BACNET_LOG_ERROR("missing error or value container");
        return false;
    }
    switch (propertyIdentifier) {
        // The creator supplies the reference and event type through the setters, and Fault_Type
        // follows from the installed algorithm, so a client changes it by writing
        // Fault_Parameters.
        case BACnetPropertyIdentifier::kEventType:
        case BACnetPropertyIdentifier::kObjectPropertyReference:
        case BACnetPropertyIdentifier::kEventParameters:
        case BACnetPropertyIdentifier::kFaultType:
            return BACnetPropertyAnswer::Refuse(*errorContainer, BACnetErrorCode::kWriteAccessDenied);
        case BACnetPropertyIdentifier::kFaultParameters:
            return SetFaultParametersProperty(errorContainer, value);
        default:
            return state_.SetProperty(deviceInstance, objectType, objectInstance, propertyIdentifier, useArrayIndex,
                                      arrayIndex, callbacks, errorContainer, value);
    }
}

// The replacement is chosen and configured in full before the installed algorithm is touched. A
// write refused for its datatype, missing alternative, fault type or values therefore leaves the
// old algorithm in place.
bool BACnetStackEventEnrollmentObject::SetFaultParametersProperty(BACnetStackErrorContainer* errorContainer,
                                                                  const BACnetAbstractSyntaxType* value) {
    // The method is public and can be entered without passing through SetProperty, so it checks
    // its pointers itself.
    if (errorContainer == nullptr || value == nullptr) {
        BACNET_LOG_ERROR("missing error or value container");
        return false;
    }
    // The cast turns both a missing element and one of another class into null, so the two end in
    // the same invalid-data-type refusal.
    const auto* parameters =
        dynamic_cast<const BACnetFaultParameter*>(value->GetObjectByDatatype(BACnetStackDatatype::kFaultParameter, 0));
    if (parameters == nullptr) {
        BACNET_LOG_ERROR("Fault_Parameters written with something that is not a BACnetFaultParameter");
        return BACnetPropertyAnswer::Refuse(*errorContainer, BACnetErrorCode::kInvalidDataType);
    }
    const BACnetFaultParameterBase* arm = parameters->GetArm();
    if (arm == nullptr) {
        BACNET_LOG_ERROR("Fault_Parameters written with no active CHOICE alternative");
        return BACnetPropertyAnswer::Refuse(*errorContainer, BACnetErrorCode::kInvalidDataType);
    }
    // The active alternative, not a separate Fault_Type write, selects the algorithm. Working on a
    // new instance means that refused parameters are discarded with it by the unique_ptr.
    std::unique_ptr<BACnetFaultAlgorithm> algorithm =
        BACnetFaultAlgorithm::FaultAlgorithmFactoryByFaultType(arm->GetFaultType());
    if (algorithm == nullptr) {
        BACNET_LOG_ERROR("Fault_Parameters written for unsupported faultType=[%u]",
                         static_cast<unsigned>(arm->GetFaultType()));
        return BACnetPropertyAnswer::Refuse(*errorContainer, BACnetErrorCode::kOptionalFunctionalityNotSupported);
    }
    // This must come before the hand-over, because installing deletes the previous algorithm and
    // leaves nothing to return to.
    if (!algorithm->ApplyFaultParameters(arm)) {
        BACNET_LOG_ERROR("Fault_Parameters written with parameters the faultType=[%u] algorithm cannot take",
                         static_cast<unsigned>(arm->GetFaultType()));
        return BACnetPropertyAnswer::Refuse(*errorContainer, BACnetErrorCode::kValueOutOfRange);
    }
    // Ownership passes to the state with release(). A pointer taken earlier from
    // GetFaultAlgorithm() is invalid once the swap succeeds and must be fetched again.
    // monitoredObjectFault_ is not changed here, so Reliability can go on reading
    // MONITORED_OBJECT_FAULT after the write until SetMonitoredObjectFault clears it.
    if (!state_.SetFaultAlgorithmAndTakeControl(algorithm.release())) {
        BACNET_LOG_ERROR("failed to attach the written fault algorithm");
        return BACnetPropertyAnswer::Refuse(*errorContainer, BACnetErrorCode::kOther);
    }
    return true;
}

}  // namespace ZyrBACnetStack
