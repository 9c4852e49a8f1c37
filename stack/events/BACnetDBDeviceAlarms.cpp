// BACnetDBDevice: the records of intrinsic reporting, of the Notification
// Class objects and of the Event and Alert Enrollment objects, made with
// their objects, and the properties the records answer.

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/api/BACnetStackConstants.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDeviceStackInterface.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/BACnetFaultAlgorithm.h"
#include "stack/events/BACnetStackAlarmAndEventObject.h"
#include "stack/events/BACnetStackAlertEnrollmentObject.h"
#include "stack/events/BACnetStackEventEnrollmentObject.h"
#include "stack/events/BACnetStackNotificationClass.h"
#include "stack/parameters/BACnetFaultParameterFaultOutOfRange.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <span>

namespace ZyrBACnetStack {

namespace {

using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;

// One row of the property tables below, read by SetAlarmPropertiesEnabled.
struct AlarmProperty {
    std::uint32_t property;
    // Written by clients while the record exists.
    bool writable;
};

// The properties an intrinsic-reporting record puts on its object.
constexpr std::array<AlarmProperty, 10> kAlarmProperties = {{
    {Property::kAckedTransitions, false},
    {Property::kNotificationClass, true},
    {Property::kEventEnable, true},
    {Property::kEventState, false},
    {Property::kNotifyType, true},
    {Property::kReliability, false},
    {Property::kEventTimeStamps, false},
    {Property::kEventDetectionEnable, true},
    {Property::kEventAlgorithmInhibit, true},
    {Property::kReliabilityEvaluationInhibit, true},
}};

// Those of the out-of-range fault algorithm besides.
constexpr std::array<AlarmProperty, 2> kOutOfRangeProperties = {{
    {Property::kFaultHighLimit, true},
    {Property::kFaultLowLimit, true},
}};

// What peers configure of an Event Enrollment, with its fault properties;
// and of an Alert Enrollment.
constexpr std::array<AlarmProperty, 7> kEventEnrollmentProperties = {{
    {Property::kNotificationClass, true},
    {Property::kEventEnable, true},
    {Property::kNotifyType, true},
    {Property::kEventDetectionEnable, true},
    {Property::kReliabilityEvaluationInhibit, true},
    {Property::kFaultParameters, true},
    {Property::kFaultType, false},
}};
// The same first four rows as for an Event Enrollment; reliability inhibition and the fault
// properties are left out, so enabling an Alert Enrollment's properties does not touch them.
constexpr std::array<AlarmProperty, 4> kAlertEnrollmentProperties = {{
    {Property::kNotificationClass, true},
    {Property::kEventEnable, true},
    {Property::kNotifyType, true},
    {Property::kEventDetectionEnable, true},
}};

// The fault algorithm that objects of a type get with their record. The table expands to one case
// per row, so an object type listed twice does not compile. An empty result is no error:
// SetAlarmsAndEventsEnabled then makes the record without a fault algorithm.
std::optional<std::uint8_t> IntrinsicFaultTypeOf(std::uint16_t objectType) {
    switch (objectType) {
#define BACNET_INTRINSIC_FAULT_ALGORITHM(type, faultType) \
    case ObjectType::type:                                \
        return BACnetFaultType::faultType;
#include "stack/events/BACnetIntrinsicFaultAlgorithms.def"
#undef BACNET_INTRINSIC_FAULT_ALGORITHM
        default:
            return std::nullopt;
    }
}

// The host's REAL value of a property, or `fallback` when it gives none.
float HostReal(const BACnetStackCallbackTable& callbacks, std::uint32_t deviceInstance, std::uint16_t objectType,
               std::uint32_t instance, std::uint32_t property, float fallback) {
    float value = fallback;
    std::uint32_t errorCode = BACnetErrorCode::kSuccess;
    // The property is asked for as a whole, with no array index. The host's error code is dropped,
    // since a refusal only means that the fallback applies.
    if (callbacks.CallbackGetPropertyReal == nullptr ||
        !callbacks.CallbackGetPropertyReal(deviceInstance, objectType, instance, property, &value, false, 0,
                                           &errorCode)) {
        // Returns `fallback` and not `value`, because a callback that refuses may already have
        // written to `value`.
        return fallback;
    }
    return value;
}

// The out-of-range algorithm with REAL limits from the host; null when it
// could not be made.
std::unique_ptr<BACnetFaultAlgorithm> NewOutOfRangeAlgorithm(const BACnetStackCallbackTable& callbacks,
                                                             std::uint32_t deviceInstance, std::uint16_t objectType,
                                                             std::uint32_t instance) {
    std::unique_ptr<BACnetFaultAlgorithm> algorithm =
        BACnetFaultAlgorithm::FaultAlgorithmFactoryByFaultType(BACnetFaultType::kFaultOutOfRange);
    if (algorithm == nullptr) {
        return nullptr;
    }
    BACnetFaultParameterFaultOutOfRange limits;
    // A limit the host does not give becomes the end of the float range, so that side stays open.
    // With only a high limit of 90 given, the normal range runs from lowest() to 90. It has to be
    // lowest(): min() is the smallest positive float and would put 0 and every negative value
    // below the range.
    limits.MinNormalValue().SetReal(HostReal(callbacks, deviceInstance, objectType, instance, Property::kFaultLowLimit,
                                             std::numeric_limits<float>::lowest()));
    limits.MaxNormalValue().SetReal(HostReal(callbacks, deviceInstance, objectType, instance, Property::kFaultHighLimit,
                                             std::numeric_limits<float>::max()));
    // Comes after both limits are set and before they are applied, so that the validity of the
    // parameter reflects the two values.
    limits.UpdateValidity();
    // When the limits are refused, the unique_ptr frees the algorithm and the caller sees the same
    // null as when the factory gave none.
    if (!algorithm->ApplyFaultParameters(&limits)) {
        return nullptr;
    }
    return algorithm;
}

// Enables (or disables) the properties on the object, the writable ones
// writable; a property the object type does not have stays away.
void SetAlarmPropertiesEnabled(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                               std::span<const AlarmProperty> properties, bool on) {
    for (const AlarmProperty& entry : properties) {
        // SetPropertyEnabled stands first so that it runs in both directions; with `on` in front,
        // nothing would ever be disabled. Writability is granted only after the property was
        // really enabled, and disabling leaves the writable mark as it is.
        if (device.SetPropertyEnabled(objectIdentifier, entry.property, on) && on && entry.writable) {
            device.SetPropertyWritable(objectIdentifier, entry.property, true);
        }
    }
}

}  // namespace

// Makes the record of a Notification Class and fills it from the host before handing it to the
// device. Whatever the host does not answer keeps the record's own default, so a missing callback
// or a refused element does not stop the creation.
void BACnetDBDevice::CreateNotificationClassRecord(std::uint32_t objectIdentifier) {
    // Held by a raw pointer until the hand-over at the end, so an early return added in between
    // would have to delete it.
    auto* record = new (std::nothrow) BACnetStackNotificationClass();
    if (record == nullptr) {
        BACNET_LOG_ERROR("no memory for the record of Notification Class [%u]", InstanceOf(objectIdentifier));
        return;
    }
    // The class number is the object's instance number; the host is not asked for it.
    record->SetNotificationClass(InstanceOf(objectIdentifier));
    // Priority and Ack_Required are not written by clients: the host gives
    // them, element by element (1 to-offnormal, 2 to-fault, 3 to-normal).
    const BACnetStackCallbackTable* callbacks = stackInterface_ != nullptr ? stackInterface_->GetCallbacks() : nullptr;
    // Without a callback table the loop ends before its first pass and the record keeps its
    // defaults.
    for (std::uint32_t index = 1; callbacks != nullptr && index <= BACnetStackNotificationClass::kTransitionCount;
         ++index) {
        // The host counts array elements from 1 and the enumeration from 0: element 2, to-fault,
        // becomes transition 1.
        const auto transition = static_cast<BACnetStackNotificationClass::Transition>(index - 1);
        std::uint32_t errorCode = BACnetErrorCode::kSuccess;
        std::uint32_t priority = 0;
        // The range test comes last because `priority` means something only after the host has
        // answered. A number above 255 is ignored rather than narrowed: 256 would otherwise be
        // stored as 0.
        if (callbacks->CallbackGetPropertyUInt != nullptr &&
            callbacks->CallbackGetPropertyUInt(deviceInstance_, ObjectType::kNotificationClass,
                                               InstanceOf(objectIdentifier), Property::kPriority, &priority, true,
                                               index, &errorCode) &&
            priority <= std::numeric_limits<std::uint8_t>::max()) {
            record->SetPriority(transition, static_cast<std::uint8_t>(priority));
        }
        // Asked for separately from the priority, so a host that gives just one of the two still
        // has it taken over.
        bool required = false;
        if (callbacks->CallbackGetPropertyBool != nullptr &&
            callbacks->CallbackGetPropertyBool(deviceInstance_, ObjectType::kNotificationClass,
                                               InstanceOf(objectIdentifier), Property::kAckRequired, &required, true,
                                               index, &errorCode)) {
            record->SetAckRequired(transition, required);
        }
    }
    SetObjectStateAndTakeControl(objectIdentifier, record);
}

// Gives an object its alarm-and-event record or takes it away. Enabling builds the complete record
// in a local, hands it to the device and only then switches the properties on, so a failure before
// the hand-over leaves the object as it was. Repeating a call is harmless: enabling an object that
// has a record, or disabling one that has none, returns true.
bool BACnetDBDevice::SetAlarmsAndEventsEnabled(std::uint32_t objectIdentifier, bool enabled,
                                               BACnetStackCallbackTable* callbacks) {
    if (!ObjectExists(objectIdentifier)) {
        BACNET_LOG_ERROR("object (type=[%s], instance=[%u]) does not exist",
                         BACnetLogName::ObjectType(ObjectTypeOf(objectIdentifier)).Text(),
                         InstanceOf(objectIdentifier));
        return false;
    }
    // Generic because the tables are arrays of different lengths, hence of different types; each
    // converts to the span that the helper takes.
    const auto setProperties = [&](const auto& properties, bool on) {
        SetAlarmPropertiesEnabled(*this, objectIdentifier, properties, on);
    };
    if (!enabled) {
        // Both queues are keyed by the object and are cleared even when no record is found, so
        // that no pending work stays behind for an object whose reporting is off.
        alarmAndEventPendingQueue_.erase(objectIdentifier);
        pendingReliabilityObjects_.erase(objectIdentifier);
        // erase() returns the number of records removed. The properties are switched off only if
        // there was one; otherwise disabling an Event Enrollment without such a record would take
        // away Notification_Class and the others that CreateEnrollmentRecord enabled.
        if (alarmAndEventObjects_.erase(objectIdentifier) != 0) {
            setProperties(kAlarmProperties, false);
            // Done whatever fault algorithm the record had, since the record is already gone and
            // can no longer be asked.
            setProperties(kOutOfRangeProperties, false);
        }
        return true;
    }
    // An existing record keeps its configuration and state; the host is not asked again.
    if (GetAlarmAndEventObject(objectIdentifier) != nullptr) {
        return true;
    }
    // Stands in for a null `callbacks`, so the steps below need to test only the single entry they
    // call.
    const BACnetStackCallbackTable noCallbacks;
    const BACnetStackCallbackTable& host = callbacks != nullptr ? *callbacks : noCallbacks;
    const std::uint16_t objectType = ObjectTypeOf(objectIdentifier);
    const std::uint32_t instance = InstanceOf(objectIdentifier);
    // Owned here until the device takes it, so each early return below frees the record together
    // with what it already holds.
    std::unique_ptr<BACnetStackAlarmAndEventObject> record(new (std::nothrow) BACnetStackAlarmAndEventObject());
    if (record == nullptr) {
        BACNET_LOG_ERROR("no memory for the alarm and event record of objectType=[%s] objectInstance=[%u]",
                         BACnetLogName::ObjectType(objectType).Text(), instance);
        return false;
    }
    const std::optional<std::uint8_t> faultType = IntrinsicFaultTypeOf(objectType);
    if (faultType.has_value()) {
        // Only the out-of-range algorithm needs limits from the host; the other types are used as
        // the factory makes them.
        std::unique_ptr<BACnetFaultAlgorithm> algorithm =
            *faultType == BACnetFaultType::kFaultOutOfRange
                ? NewOutOfRangeAlgorithm(host, deviceInstance_, objectType, instance)
                : BACnetFaultAlgorithm::FaultAlgorithmFactoryByFaultType(*faultType);
        // Passes get() and not release(), so that ownership changes hands only on success: after a
        // refusal the unique_ptr still frees the algorithm, and after acceptance the release()
        // below drops this function's claim. Releasing too late would free it twice, releasing too
        // early would lose it on failure.
        if (algorithm == nullptr || !record->SetFaultAlgorithmAndTakeControl(algorithm.get())) {
            BACNET_LOG_ERROR("failed to give objectType=[%s] objectInstance=[%u] its fault algorithm",
                             BACnetLogName::ObjectType(objectType).Text(), instance);
            return false;
        }
        algorithm.release();
    }
    BACnetStackErrorContainer error;
    std::uint32_t notificationClass = 0;
    std::uint32_t errorCode = BACnetErrorCode::kSuccess;
    // Optional: a host that gives no number leaves the record's default class, and enabling goes
    // on.
    if (host.CallbackGetPropertyUInt != nullptr &&
        host.CallbackGetPropertyUInt(deviceInstance_, objectType, instance, Property::kNotificationClass,
                                     &notificationClass, false, 0, &errorCode)) {
        const BACnetAbstractSyntaxType number(new (std::nothrow) BACnetPrimitiveUINT(notificationClass));
        // Uses the same SetProperty as a write through SetAlarmAndEventValue, so the number passes
        // through the record's own handling and not around it.
        record->SetProperty(deviceInstance_, objectType, instance, Property::kNotificationClass, false, 0, &host,
                            &error, &number);
    }
    // Unlike the notification class, event detection must be accepted: if the record refuses it,
    // the record is dropped and no property is enabled.
    const BACnetAbstractSyntaxType on(new (std::nothrow) BACnetPrimitiveBOOL(true));
    if (!record->SetProperty(deviceInstance_, objectType, instance, Property::kEventDetectionEnable, false, 0, &host,
                             &error, &on)) {
        BACNET_LOG_ERROR("failed to enable event detection of objectType=[%s] objectInstance=[%u]",
                         BACnetLogName::ObjectType(objectType).Text(), instance);
        return false;
    }
    // An empty optional compares unequal to any value, so an object type without a fault algorithm
    // gives false here.
    const bool outOfRange = faultType == BACnetFaultType::kFaultOutOfRange;
    // The same hand-over as for the algorithm: the local gives up its claim only after the device
    // has accepted the record.
    if (!SetAlarmAndEventObjectAndTakeControl(objectIdentifier, record.get())) {
        return false;
    }
    record.release();
    // Follows the hand-over because GetAlarmAndEventValue answers these properties from the stored
    // record; enabled earlier, they would show on the object with no record behind them.
    setProperties(kAlarmProperties, true);
    if (outOfRange) {
        setProperties(kOutOfRangeProperties, true);
    }
    return true;
}

// Reads a property from the object's alarm-and-event record, with three outcomes. True means that
// `value` is filled, false that the read failed with an error in `errorContainer`, and an empty
// result that the record has no answer and the caller may look elsewhere. `value` and
// `errorContainer` are used without a test and must not be null.
std::optional<bool> BACnetDBDevice::GetAlarmAndEventValue(std::uint32_t objectIdentifier,
                                                          std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                          std::uint32_t arrayIndex, BACnetStackCallbackTable* callbacks,
                                                          BACnetStackErrorContainer* errorContainer,
                                                          BACnetAbstractSyntaxType* value) const {
    // Filters before the record is looked up: a property outside the list, such as Present_Value,
    // is left to the caller at once.
    if (!Property::IsIntrinsicReportingProperty(propertyIdentifier)) {
        return std::nullopt;
    }
    // The cast gives null both when there is no record and when the stored one is of another
    // class; either way the property is not answered here.
    const auto* record = dynamic_cast<const BACnetStackAlarmAndEventObject*>(GetAlarmAndEventObject(objectIdentifier));
    if (record == nullptr) {
        return std::nullopt;
    }
    // Worked out at each read and not taken from GetProperty, because the result combines what the
    // record holds with what the host reports at that moment.
    if (propertyIdentifier == Property::kReliability) {
        const std::uint16_t firstStage =
            BACnetStackAlarmAndEventObject::ReadHostFirstStageReliability(callbacks, deviceInstance_, objectIdentifier);
        // The host is asked for its out-of-service state only while reliability evaluation is
        // inhibited; otherwise the record is told false, whatever that state is.
        const bool outOfService =
            record->IsReliabilityEvaluationInhibited() &&
            BACnetStackAlarmAndEventObject::ReadHostOutOfService(callbacks, deviceInstance_, objectIdentifier);
        if (!value->InsertObjectAndTakeOwnership(
                new (std::nothrow) BACnetPrimitiveENUM(record->GetReliability(firstStage, outOfService)))) {
            BACNET_LOG_ERROR("failed to insert the value");
            // A value that cannot be stored ends the request with an abort and false. An empty
            // result would let the caller treat Reliability as not answered here.
            errorContainer->SetAbort(BACnetAbortReasonCode::kOutOfResources);
            return false;
        }
        return true;
    }
    if (record->GetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value)) {
        return true;
    }
    // GetProperty returns false in two cases, and only the error container tells them apart: an
    // error set there is final, none means that the record does not answer this property.
    return errorContainer->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

// The write counterpart of GetAlarmAndEventValue, with the same filter and the same three
// outcomes: written, refused with an error, or not the record's to take.
std::optional<bool> BACnetDBDevice::SetAlarmAndEventValue(std::uint32_t objectIdentifier,
                                                          std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                          std::uint32_t arrayIndex,
                                                          const BACnetAbstractSyntaxType* value,
                                                          const BACnetStackCallbackTable* callbacks,
                                                          BACnetStackErrorContainer* errorContainer) {
    if (!Property::IsIntrinsicReportingProperty(propertyIdentifier)) {
        return std::nullopt;
    }
    auto* record = dynamic_cast<BACnetStackAlarmAndEventObject*>(GetAlarmAndEventObject(objectIdentifier));
    if (record == nullptr) {
        return std::nullopt;
    }
    // The caller may pass no error container, but the result depends on whether an error was set;
    // the local one keeps a refusal distinct from a property the record does not take.
    BACnetStackErrorContainer local;
    BACnetStackErrorContainer* error = errorContainer != nullptr ? errorContainer : &local;
    if (record->SetProperty(deviceInstance_, ObjectTypeOf(objectIdentifier), InstanceOf(objectIdentifier),
                            propertyIdentifier, useArrayIndex, arrayIndex, callbacks, error, value)) {
        return true;
    }
    return error->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

// --- event and alert enrollments -------------------------------------------

void BACnetDBDevice::CreateEnrollmentRecord(std::uint32_t objectIdentifier) {
    // Every type other than Event Enrollment gets an Alert Enrollment record, so callers must pass
    // an object of one of these two types.
    const bool event = ObjectTypeOf(objectIdentifier) == ObjectType::kEventEnrollment;
    // The cast to the base class gives both branches a common type; pointers to the two record
    // classes alone would not compile in one conditional expression.
    BACnetStackObjectState* record =
        event ? static_cast<BACnetStackObjectState*>(new (std::nothrow) BACnetStackEventEnrollmentObject())
              : new (std::nothrow) BACnetStackAlertEnrollmentObject();
    if (record == nullptr || !SetObjectStateAndTakeControl(objectIdentifier, record)) {
        BACNET_LOG_ERROR("no record for the enrollment objectType=[%s] objectInstance=[%u]",
                         BACnetLogName::ObjectType(ObjectTypeOf(objectIdentifier)).Text(),
                         InstanceOf(objectIdentifier));
        // Failure is only logged, as there is no result to return. The properties then stay as
        // they were, because enabling them makes sense only with a record to answer them.
        return;
    }
    if (event) {
        SetAlarmPropertiesEnabled(*this, objectIdentifier, kEventEnrollmentProperties, true);
    } else {
        SetAlarmPropertiesEnabled(*this, objectIdentifier, kAlertEnrollmentProperties, true);
    }
}

// Null when the object has no state or a state of another class. The device keeps ownership, so
// the pointer must not be deleted or held beyond the object's life; the record can be changed
// through it although the method is const.
BACnetStackEventEnrollmentObject* BACnetDBDevice::GetEventEnrollmentObject(std::uint32_t instance) const {
    return dynamic_cast<BACnetStackEventEnrollmentObject*>(
        GetObjectState(MakeObjectIdentifier(ObjectType::kEventEnrollment, instance)));
}

// Follows the same rules as GetEventEnrollmentObject.
BACnetStackAlertEnrollmentObject* BACnetDBDevice::GetAlertEnrollmentObject(std::uint32_t instance) const {
    return dynamic_cast<BACnetStackAlertEnrollmentObject*>(
        GetObjectState(MakeObjectIdentifier(ObjectType::kAlertEnrollment, instance)));
}

// Points an Event Enrollment at the property it monitors. Both the enrollment and the reference
// are checked first, so a false result leaves the enrollment unchanged and queues nothing.
bool BACnetDBDevice::SetEventEnrollmentObjectPropertyReference(std::uint32_t instance, std::uint16_t objectType,
                                                               std::uint32_t objectInstance,
                                                               std::uint32_t propertyIdentifier) {
    BACnetStackEventEnrollmentObject* enrollment = GetEventEnrollmentObject(instance);
    BACnetDeviceObjectPropertyReference reference;
    if (enrollment == nullptr || !reference.SetDeviceObjectPropertyReference(objectType, objectInstance,
                                                                             propertyIdentifier, false, 0, false, 0)) {
        return false;
    }
    enrollment->SetObjectPropertyReference(reference);
    // The fault flag spoke for the object monitored until now. It is cleared so that an old fault
    // is not carried over to the newly referenced object, whose reliability is queued for
    // evaluation next.
    enrollment->SetMonitoredObjectFault(false);
    // Queues the monitored object, not the enrollment: if enrollment 3 is to watch instance 7 of
    // some type, the identifier of that type and instance 7 goes into the queue.
    AddToPendingReliabilityQueue(MakeObjectIdentifier(objectType, objectInstance));
    return true;
}

// Reads a property from the record of an Event or Alert Enrollment, with the outcomes of
// GetAlarmAndEventValue: true, false with an error set, or empty for the caller to handle. Objects
// of other types and enrollments without a record give the empty result. `errorContainer` must not
// be null.
std::optional<bool> BACnetDBDevice::GetEnrollmentValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                                       bool useArrayIndex, std::uint32_t arrayIndex,
                                                       BACnetStackErrorContainer* errorContainer,
                                                       BACnetAbstractSyntaxType* value) const {
    const std::uint16_t objectType = ObjectTypeOf(objectIdentifier);
    bool answered = false;
    if (objectType == ObjectType::kEventEnrollment) {
        const BACnetStackEventEnrollmentObject* record = GetEventEnrollmentObject(InstanceOf(objectIdentifier));
        if (record == nullptr) {
            return std::nullopt;
        }
        answered = record->GetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value);
        // Neither is the host's to answer.
        if (!answered && !errorContainer->IsSet() &&
            (propertyIdentifier == Property::kEventParameters || propertyIdentifier == Property::kFaultParameters)) {
            // Setting an error turns the result below from empty into false, so the search ends
            // here with unknown-property. Other properties the record leaves unanswered still go
            // back to the caller.
            errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kUnknownProperty);
        }
    } else if (objectType == ObjectType::kAlertEnrollment) {
        const BACnetStackAlertEnrollmentObject* record = GetAlertEnrollmentObject(InstanceOf(objectIdentifier));
        if (record == nullptr) {
            return std::nullopt;
        }
        // No property is singled out here: whatever the record leaves unanswered without an error
        // goes back to the caller.
        answered = record->GetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value);
    } else {
        return std::nullopt;
    }
    if (answered) {
        return true;
    }
    // An error left by the record, or set above for the two parameter properties, makes the
    // refusal final.
    return errorContainer->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

// Writes to the record of an Event or Alert Enrollment. Unlike SetAlarmAndEventValue it does not
// filter by property, so the record itself decides what it takes, and it has no local error
// container, so `errorContainer` must not be null.
std::optional<bool> BACnetDBDevice::SetEnrollmentValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                                       bool useArrayIndex, std::uint32_t arrayIndex,
                                                       const BACnetAbstractSyntaxType* value,
                                                       const BACnetStackCallbackTable* callbacks,
                                                       BACnetStackErrorContainer* errorContainer) {
    const std::uint16_t objectType = ObjectTypeOf(objectIdentifier);
    const std::uint32_t instance = InstanceOf(objectIdentifier);
    bool written = false;
    if (objectType == ObjectType::kEventEnrollment) {
        BACnetStackEventEnrollmentObject* record = GetEventEnrollmentObject(instance);
        if (record == nullptr) {
            return std::nullopt;
        }
        // The record gets the device, type and instance along with the callbacks, as it is handed
        // no other link to its own object in this call.
        written = record->SetProperty(deviceInstance_, objectType, instance, propertyIdentifier, useArrayIndex,
                                      arrayIndex, callbacks, errorContainer, value);
    } else if (objectType == ObjectType::kAlertEnrollment) {
        BACnetStackAlertEnrollmentObject* record = GetAlertEnrollmentObject(instance);
        if (record == nullptr) {
            return std::nullopt;
        }
        written = record->SetProperty(deviceInstance_, objectType, instance, propertyIdentifier, useArrayIndex,
                                      arrayIndex, callbacks, errorContainer, value);
    } else {
        return std::nullopt;
    }
    if (written) {
        return true;
    }
    // Without an error the write was not the record's to take, and the empty result leaves it to
    // the caller; with one, the refusal stands.
    return errorContainer->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

}  // namespace ZyrBACnetStack
