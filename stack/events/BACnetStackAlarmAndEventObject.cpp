/*
 * Keeps the event and fault state of one BACnet object and decides when a change of its
 * reliability becomes a notification. CheckAndRunAlgorithms drives this: it weighs the reliability
 * supplied from outside against the attached fault algorithm, and both paths end in
 * HandleTransition, which stamps the transition, sets its acknowledgement state and fills the
 * caller's record. Property reads and writes go through ReadProperty and WriteProperty to
 * GetProperty and SetProperty, which work on the same members and pass identifiers they do not
 * handle to the fault algorithm. Writes to the detection and inhibit properties leave flags and
 * cleared state behind that the next evaluation acts on, so the two halves must be changed
 * together.
 */
#include "stack/events/BACnetStackAlarmAndEventObject.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetPropertyValue.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/db/BACnetPropertyAnswer.h"
#include "stack/db/BACnetStackCOVSubscription.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/BACnetLifeSafetyFaultAlgorithm.h"
#include "stack/events/BACnetStackNotificationClass.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

// In BACnet dates and times an octet of 255 means "not specified", so a stamp whose fields all
// hold it stands for a transition that has not happened.
constexpr std::uint8_t kUnspecified = 255;
// Start value of the error code handed to the host callbacks. The readers below judge success by
// the callback's return value and do not look at the code afterwards.
constexpr std::uint32_t kNoCallbackError = BACnetErrorCode::kSuccess;

// The properties whose evaluation a change of Reliability stands for, in
// the order they are tried.
constexpr std::uint32_t kReliabilityMonitoredProperties[] = {
    BACnetPropertyIdentifier::kPresentValue,      BACnetPropertyIdentifier::kPulseRate,
    BACnetPropertyIdentifier::kFaultSignals,      BACnetPropertyIdentifier::kDoorAlarmState,
    BACnetPropertyIdentifier::kMemberStatusFlags, BACnetPropertyIdentifier::kPassengerAlarm,
    BACnetPropertyIdentifier::kAccessEvent,       BACnetPropertyIdentifier::kControlledVariableValue,
    BACnetPropertyIdentifier::kOccupancyState,    BACnetPropertyIdentifier::kTimerState,
    BACnetPropertyIdentifier::kTotalRecordCount,
};

// The primitive of `datatype` that a written value holds; null when it holds
// none.
template <class Primitive>
const Primitive* WrittenPrimitive(const BACnetAbstractSyntaxType& value, std::uint8_t datatype,
                                  BACnetAbstractSyntaxType& scratch) {
    // The cast is unchecked, so Primitive and datatype must be passed as a matching pair. The
    // result may have been decoded into scratch, so scratch has to live for as long as the
    // returned pointer is used.
    return static_cast<const Primitive*>(value.GetOrDecodePrimitiveByDatatype(datatype, &scratch));
}

// Yields null when memory runs out, because the nothrow form of new does not throw. The caller
// hands the result straight on as a property answer.
BACnetObjectBase* NewTransitionBits(const std::array<bool, BACnetStackAlarmAndEventObject::kTransitionCount>& bits) {
    return new (std::nothrow) BACnetEventTransitionBits(bits.data(), BACnetStackAlarmAndEventObject::kTransitionCount);
}

}  // namespace

BACnetStackAlarmAndEventObject::BACnetStackAlarmAndEventObject() {
    Reset();
}

// The answer has three states: true means a value was added, false means the read failed with an
// error recorded, and nullopt means the property is not answered here, so the caller may look
// elsewhere.
std::optional<bool> BACnetStackAlarmAndEventObject::ReadProperty(const BACnetDBDevice& device,
                                                                 const BACnetPropertyRead& read) const {
    if (!BACnetPropertyIdentifier::IsIntrinsicReportingProperty(read.property)) {
        return std::nullopt;
    }
    // Reliability is taken out before GetProperty because the case there knows only the fault
    // algorithm, while this answer also has to weigh the value the host reports.
    if (read.property == BACnetPropertyIdentifier::kReliability) {
        const std::uint16_t firstStage =
            ReadHostFirstStageReliability(read.callbacks, device.GetDeviceInstance(), read.objectIdentifier);
        // The inhibit test comes first so that the host is asked for Out_Of_Service only while
        // evaluation is inhibited, the one situation in which GetReliability uses the answer.
        const bool outOfService =
            IsReliabilityEvaluationInhibited() &&
            ReadHostOutOfService(read.callbacks, device.GetDeviceInstance(), read.objectIdentifier);
        if (!read.value->InsertObjectAndTakeOwnership(
                new (std::nothrow) BACnetPrimitiveENUM(GetReliability(firstStage, outOfService)))) {
            BACNET_LOG_ERROR("failed to insert the value");
            read.error->SetAbort(BACnetAbortReasonCode::kOutOfResources);
            return false;
        }
        return true;
    }
    if (GetProperty(read.property, read.useArrayIndex, read.arrayIndex, read.error, read.value)) {
        return true;
    }
    // GetProperty returns false both for a failure and for a property it does not know. The error
    // container tells them apart: set means failed, unset means not handled.
    return read.error->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

// Uses the same three-state answer as ReadProperty, derived in the same way from SetProperty's
// result and the error container.
std::optional<bool> BACnetStackAlarmAndEventObject::WriteProperty(BACnetDBDevice& device,
                                                                  const BACnetPropertyWrite& write) {
    if (!BACnetPropertyIdentifier::IsIntrinsicReportingProperty(write.property)) {
        return std::nullopt;
    }
    // Stands in when the caller passes no error container, since the test at the end needs one to
    // separate a refused write from an unknown property.
    BACnetStackErrorContainer local;
    BACnetStackErrorContainer* error = write.error != nullptr ? write.error : &local;
    if (SetProperty(device.GetDeviceInstance(), BACnetDBDevice::ObjectTypeOf(write.objectIdentifier),
                    BACnetDBDevice::InstanceOf(write.objectIdentifier), write.property, write.useArrayIndex,
                    write.arrayIndex, write.callbacks, error, write.value)) {
        return true;
    }
    return error->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

void BACnetStackAlarmAndEventObject::TakeAccessEvent(std::uint32_t objectIdentifier,
                                                     std::uint32_t /*accessEventTag*/) const {
    if (GetEventAlgorithmByEventType(BACnetEventType::kAccessEvent) == nullptr) {
        BACNET_LOG_ERROR(
            "ACCESS_EVENT algorithm not found for objectType=[%s], objectInstance=[%u] - call "
            "SetIntrinsicAccessEventAlgorithm first",
            BACnetLogName::ObjectType(BACnetDBDevice::ObjectTypeOf(objectIdentifier)).Text(),
            BACnetDBDevice::InstanceOf(objectIdentifier));
    }
}

// Passes the mode on only when the attached algorithm is the life safety kind. A dynamic_cast of
// null gives null, so an object with no algorithm, or with another kind, ignores the call.
void BACnetStackAlarmAndEventObject::TakeLifeSafetyMode(std::uint32_t mode) const {
    if (auto* fault = dynamic_cast<BACnetLifeSafetyFaultAlgorithm*>(GetFaultAlgorithm())) {
        fault->SetMode(mode);
    }
}

bool BACnetStackAlarmAndEventObject::SetAccessEventContext(const BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                                           std::uint32_t accessEventTag, std::uint8_t /*year*/,
                                                           std::uint8_t /*month*/, std::uint8_t /*day*/,
                                                           std::uint8_t /*weekday*/, std::uint8_t /*hour*/,
                                                           std::uint8_t /*minute*/, std::uint8_t /*second*/,
                                                           std::uint8_t /*hundredths*/) {
    const auto* record =
        dynamic_cast<const BACnetStackAlarmAndEventObject*>(device.GetAlarmAndEventObject(objectIdentifier));
    if (record == nullptr) {
        BACNET_LOG_ERROR(
            "BACnetStackTestTool_SetAccessEventContext: object (type=[%s], instance=[%u]) has no "
            "alarm/event configuration - call BACnetStack_SetAlarmsAndEventsForObjectEnabled for it "
            "first",
            BACnetLogName::ObjectType(BACnetDBDevice::ObjectTypeOf(objectIdentifier)).Text(),
            BACnetDBDevice::InstanceOf(objectIdentifier));
        return false;
    }
    record->TakeAccessEvent(objectIdentifier, accessEventTag);
    return false;
}

BACnetStackAlarmAndEventObject::~BACnetStackAlarmAndEventObject() {
    Reset();
}

// Brings the object to its starting state and destroys the attached fault algorithm, so pointers
// to that algorithm obtained earlier are dangling afterwards. Constructor and destructor both run
// it; a new member with a starting value belongs here too.
void BACnetStackAlarmAndEventObject::Reset() {
    notificationClass_ = BACnetStackConstants::kNoInstance;
    eventEnable_.fill(false);
    // True means acknowledged, so a fresh object has no transition waiting for an operator.
    ackedTransitions_.fill(true);
    notifyType_ = BACnetNotifyType::kAlarm;
    ClearEventTimeStamps();
    utcOffset_ = 0;
    for (BACnetStackEventNotificationParameters& notification : previousNotifications_) {
        notification.Clear();
    }
    // Drops all flags together: detection enable, both inhibits and the pending markers.
    flags_ = 0;
    currentReliability_ = 0;
    inFault_ = false;
    faultAlgorithm_.reset();
}

// Forgets the fault state without reporting a transition. Time stamps and acknowledgements are
// left alone, because CheckAndRunAlgorithms calls this on each evaluation while detection is off;
// the write that turns detection off resets those two itself.
void BACnetStackAlarmAndEventObject::ClearEventState() {
    if (faultAlgorithm_ != nullptr) {
        faultAlgorithm_->ClearReliability();
    }
    currentReliability_ = 0;
    inFault_ = false;
}

void BACnetStackAlarmAndEventObject::ClearEventTimeStamps() {
    const BACnetPrimitiveDATE date(kUnspecified, kUnspecified, kUnspecified, kUnspecified);
    const BACnetPrimitiveTIME time(kUnspecified, kUnspecified, kUnspecified, kUnspecified);
    for (BACnetTimeStamp& stamp : eventTimeStamps_) {
        stamp.SetDatetime(date, time);
    }
}

// Evaluates one change and returns kToFault or kToNormalFromFault only when the caller has a
// filled record to send; kNoTransition also covers transitions that were recorded but are not
// enabled. The order of the stages matters: detection off ends the evaluation, then the
// first-stage reliability is compared with the last one taken over, and the fault algorithm is run
// for a notification only if that comparison settled nothing.
AlarmAlgorithmResult BACnetStackAlarmAndEventObject::CheckAndRunAlgorithms(
    const BACnetStackCallbackTable* callbacks, const BACnetAbstractSyntaxType* monitoredValue,
    const BACnetAbstractSyntaxType* statusFlags, std::uint16_t objectType, std::uint32_t objectInstance,
    std::uint32_t propertyIdentifier, const BACnetStackNotificationClass& notificationClass,
    BACnetStackEventNotificationParameters* notificationParameters, std::uint16_t firstStageReliability,
    bool isReliabilityWrite, std::int32_t utcOffset) {
    // Kept in a member because HandleTransition needs it to stamp the transition and does not
    // receive it as an argument.
    utcOffset_ = utcOffset;
    if (callbacks == nullptr) {
        BACNET_LOG_ERROR("callbacks do not exist");
        return AlarmAlgorithmResult::kError;
    }
    if (monitoredValue == nullptr) {
        BACNET_LOG_ERROR("monitoredValue does not exist");
        return AlarmAlgorithmResult::kError;
    }
    if (notificationParameters == nullptr) {
        BACNET_LOG_ERROR("eventNotificationParameters does not exist");
        return AlarmAlgorithmResult::kError;
    }
    if (callbacks->CallbackGetSystemTime == nullptr) {
        BACNET_LOG_ERROR("callbackGetSystemTime does not exist");
        return AlarmAlgorithmResult::kError;
    }
    BACnetStackEventNotificationParameters& record = *notificationParameters;
    // Set before the early returns, so the record names its object even when no transition
    // follows.
    record.SetEventObject(objectType, objectInstance);

    if (!IsEventDetectionEnabled()) {
        ClearEventState();
        return AlarmAlgorithmResult::kNoTransition;
    }
    // The first evaluation after detection is enabled again judges the
    // monitored value afresh, whatever change it follows.
    if (IsRedetectPending()) {
        SetFlag(kRedetectPending, false);
        isReliabilityWrite = false;
    }
    // False while reliability evaluation is inhibited or no algorithm is attached, so the code
    // guarded by it may dereference faultAlgorithm_ without a further test.
    const bool canMonitor = CanFaultAlgorithmMonitor(objectType, propertyIdentifier);
    // The out-of-range algorithm is given the new value here, ahead of the branches below, because
    // a first-stage fault can return before Run is reached and the algorithm would then keep an
    // old value. A write of Reliability skips this step.
    if (!isReliabilityWrite && canMonitor && faultAlgorithm_->GetFaultType() == BACnetFaultType::kFaultOutOfRange) {
        faultAlgorithm_->SetMonitoredValue(monitoredValue, objectType);
    }

    // While inhibited, a first-stage fault that was in force is withdrawn once: with
    // currentReliability_ at 7, this evaluation sets it to 0 and reports a return to normal, and
    // the next one finds 0 and reports nothing.
    if (IsReliabilityEvaluationInhibited()) {
        const std::uint16_t was = currentReliability_;
        currentReliability_ = 0;
        if (was != 0) {
            return HandleReliabilityChange(0, *callbacks, monitoredValue, statusFlags, propertyIdentifier,
                                           notificationClass, record);
        }
    } else {
        // From here currentReliability_ is the last first-stage value taken over, or the
        // configuration error that replaces it. What the fault algorithm finds by itself is not
        // stored in it.
        const std::uint16_t effective = GetEffectiveReliability(firstStageReliability);
        if (effective != 0) {
            // The same fault is still in force, so it is not reported again. This return also
            // means that the fault algorithm does not run while the first-stage fault lasts.
            if (effective == currentReliability_) {
                return AlarmAlgorithmResult::kNoTransition;
            }
            // Detects a first-stage value that repeats what the algorithm has already found. If
            // the algorithm went to fault with 2 and the first stage now also gives 2, a second
            // notification would carry nothing new.
            const bool reportedByAlgorithm = currentReliability_ == 0 && faultAlgorithm_ != nullptr &&
                                             faultAlgorithm_->GetCurrentReliability() == effective;
            // Stored even when the silent return follows; otherwise a later drop of the first
            // stage to 0 would not be recognised as a change.
            currentReliability_ = effective;
            if (reportedByAlgorithm) {
                return AlarmAlgorithmResult::kNoTransition;
            }
            return HandleReliabilityChange(effective, *callbacks, monitoredValue, statusFlags, propertyIdentifier,
                                           notificationClass, record);
        }
        // The first-stage fault has gone, but the object need not be normal, because the algorithm
        // was held back in the meantime. It is run again and its finding decides: if the first
        // stage drops from 7 to 0 and the algorithm finds 2, the object goes to fault with 2; if
        // it finds 0, it returns to normal.
        if (currentReliability_ != 0) {
            currentReliability_ = 0;
            if (canMonitor) {
                std::unique_ptr<BACnetFaultAlgorithm::EventValues> unused;
                // Run's result and event values are dropped on purpose. Only the reliability it
                // leaves in the algorithm counts, and HandleReliabilityChange builds the values to
                // report.
                faultAlgorithm_->Run(monitoredValue, objectType, false, &unused, statusFlags);
            }
            const std::uint16_t found = faultAlgorithm_ != nullptr ? faultAlgorithm_->GetCurrentReliability() : 0;
            return HandleReliabilityChange(found, *callbacks, monitoredValue, statusFlags, propertyIdentifier,
                                           notificationClass, record);
        }
    }

    // A write of Reliability that changed no first-stage state ends here, since the monitored
    // value is not judged on such a write. After detection is enabled again the flag was set to
    // false above, so that evaluation goes on to the algorithm.
    if (isReliabilityWrite) {
        SetFlag(kInhibitRaised, false);
        return AlarmAlgorithmResult::kNoTransition;
    }
    if (canMonitor && !IsReliabilityEvaluationInhibited()) {
        const auto time = static_cast<std::time_t>(callbacks->CallbackGetSystemTime());
        std::unique_ptr<BACnetFaultAlgorithm::EventValues> eventValues;
        const AlarmAlgorithmResult result =
            faultAlgorithm_->Run(monitoredValue, objectType, true, &eventValues, statusFlags);
        switch (result) {
            case AlarmAlgorithmResult::kError:
                BACNET_LOG_ERROR("error occurrend when running the fault algorithm");
                return AlarmAlgorithmResult::kError;
            // A fault algorithm knows only fault and normal, so an offnormal result is treated as
            // an error rather than passed on as a transition.
            case AlarmAlgorithmResult::kToOffnormal:
            case AlarmAlgorithmResult::kToNormalFromOffnormal:
                BACNET_LOG_ERROR("PANIC: Fault algorithms only handle toFault and toNormal events, not toOffNormal");
                return AlarmAlgorithmResult::kError;
            case AlarmAlgorithmResult::kToFault:
            case AlarmAlgorithmResult::kToNormalFromFault: {
                // The record takes over the event values, hence release(): leaving them in the
                // unique_ptr would free them twice.
                if (eventValues != nullptr) {
                    record.SetEventValuesAndTakeControl(eventValues.release());
                }
                const Transition transition = result == AlarmAlgorithmResult::kToFault ? kToFault : kToNormal;
                // The cast carries this class's transition number over to the notification class's
                // enumeration, so both must number the transitions alike; otherwise the
                // acknowledgement setting of the wrong transition would be used.
                return HandleTransition(transition, time,
                                        notificationClass.GetAckRequiredOf(
                                            static_cast<BACnetStackNotificationClass::Transition>(transition)),
                                        record);
            }
            default:
                // A fault transition is immediate, so a result that says a delay is running is
                // refused. Other results left over here mean that nothing changed.
                if (IsTimeDelayRunning(result)) {
                    BACNET_LOG_ERROR("PANIC: Fault algorithms happen immediately, there is no timeDelay");
                    return AlarmAlgorithmResult::kError;
                }
                break;
        }
    }
    SetFlag(kInhibitRaised, false);
    return AlarmAlgorithmResult::kNoTransition;
}

// Reports a reliability that did not come from a reported run of the algorithm. Zero leads to
// normal and a nonzero value to fault, so a change from 7 to 2 is a fresh transition to fault. It
// calls CallbackGetSystemTime unchecked and relies on CheckAndRunAlgorithms having refused a table
// without it.
AlarmAlgorithmResult BACnetStackAlarmAndEventObject::HandleReliabilityChange(
    std::uint16_t reliability, const BACnetStackCallbackTable& callbacks,
    const BACnetAbstractSyntaxType* monitoredValue, const BACnetAbstractSyntaxType* statusFlags,
    std::uint32_t propertyIdentifier, const BACnetStackNotificationClass& notificationClass,
    BACnetStackEventNotificationParameters& record) {
    record.SetEventValuesAndTakeControl(
        CreateChangeOfReliabilityEventValues(reliability, monitoredValue, statusFlags, propertyIdentifier).release());
    const auto time = static_cast<std::time_t>(callbacks.CallbackGetSystemTime());
    const Transition transition = reliability == 0 ? kToNormal : kToFault;
    return HandleTransition(
        transition, time,
        notificationClass.GetAckRequiredOf(static_cast<BACnetStackNotificationClass::Transition>(transition)), record);
}

// Records the transition first and decides about notifying afterwards. The time stamp,
// acknowledgement and fault state are updated even when Event_Enable blocks the notification, so
// those properties still reflect it; the record and the stored previous notification are filled
// only for an enabled transition.
AlarmAlgorithmResult BACnetStackAlarmAndEventObject::HandleTransition(Transition transition, std::time_t time,
                                                                      bool ackRequired,
                                                                      BACnetStackEventNotificationParameters& record) {
    BACnetTimeStamp& stamp = eventTimeStamps_[transition];
    stamp.SetDatetime(time, utcOffset_);
    // A transition that is not notified waits for no acknowledgement.
    ackedTransitions_[transition] = !(ackRequired && eventEnable_[transition]);
    // The state the object leaves: a fault that changes its reliability
    // leaves FAULT, as a return to normal does.
    const auto fromState = static_cast<std::uint16_t>(inFault_ ? BACnetEventState::kFault : BACnetEventState::kNormal);
    // Must come after fromState has been worked out, because that reads the old value. From fault
    // with one reliability to fault with another, both states in the record are fault.
    inFault_ = transition == kToFault;
    if (!eventEnable_[transition]) {
        return AlarmAlgorithmResult::kNoTransition;
    }
    record.SetTimeStamp(stamp);
    record.SetNotificationClass(notificationClass_);
    record.SetNotifyType(notifyType_);
    record.SetEventType(BACnetEventType::kChangeOfReliability);
    record.SetToState(
        static_cast<std::uint16_t>(transition == kToFault ? BACnetEventState::kFault : BACnetEventState::kNormal));
    record.SetFromState(fromState);
    // Assigned last, after the setters above, so that the stored notification matches the one
    // handed to the caller.
    previousNotifications_[transition] = record;
    return transition == kToFault ? AlarmAlgorithmResult::kToFault : AlarmAlgorithmResult::kToNormalFromFault;
}

// Builds the values that a change-of-reliability notification carries. Returns null when memory
// runs out or when the monitored value cannot be inserted; the unique_ptr then frees what was
// already built.
std::unique_ptr<BACnetFaultAlgorithm::EventValues> BACnetStackAlarmAndEventObject::CreateChangeOfReliabilityEventValues(
    std::uint16_t reliability, const BACnetAbstractSyntaxType* monitoredValue,
    const BACnetAbstractSyntaxType* statusFlags, std::uint32_t propertyIdentifier) {
    bool overridden = false;
    bool outOfService = false;
    if (statusFlags != nullptr) {
        BACnetAbstractSyntaxType scratch;
        const auto* bits =
            WrittenPrimitive<BACnetPrimitiveBitSTRING>(*statusFlags, BACnetStackDatatype::kBitString, scratch);
        // Status_Flags has four bits in the order in-alarm, fault, overridden, out-of-service.
        // Only the last two are read from it; a missing, invalid or differently sized string
        // leaves both false.
        if (bits != nullptr && bits->IsValid() && bits->GetLength() == 4) {
            overridden = bits->GetBit(2);
            outOfService = bits->GetBit(3);
        }
    }
    const bool inFault = reliability != 0;
    // In-alarm and fault are derived from the new reliability instead of being read, since the
    // flags passed in may predate this change. Flags of 0,0,0,1 with reliability 7 are therefore
    // reported as 1,1,0,1, and with reliability 0 as 0,0,0,1.
    std::unique_ptr<BACnetFaultAlgorithm::EventValues> values(
        new (std::nothrow) BACnetFaultAlgorithm::EventValues(reliability, inFault, inFault, overridden, outOfService));
    if (values == nullptr) {
        BACNET_LOG_ERROR("Out of memory building the changeOfReliability eventValues");
        return nullptr;
    }
    // A monitored value that is absent or invalid is simply left out of the notification. Only a
    // failed insertion of a valid one discards the event values.
    if (monitoredValue != nullptr && monitoredValue->IsValid() &&
        !BACnetFaultAlgorithm::InsertChangeOfReliabilityPropertyValue(values.get(), propertyIdentifier,
                                                                      monitoredValue)) {
        return nullptr;
    }
    return values;
}

bool BACnetStackAlarmAndEventObject::CanFaultAlgorithmMonitor(std::uint16_t objectType,
                                                              std::uint32_t propertyIdentifier) const {
    return faultAlgorithm_ != nullptr && !IsReliabilityEvaluationInhibited() &&
           faultAlgorithm_->CanObjectPropertyBeMonitoredByFault(objectType, propertyIdentifier);
}

// Marks the transition as acknowledged whether or not it was waiting, so acknowledging twice
// succeeds both times. Only the index is checked here; comparing time stamps is left to the
// caller.
bool BACnetStackAlarmAndEventObject::AckTransition(std::uint8_t transition) {
    if (transition >= kTransitionCount) {
        BACNET_LOG_ERROR("invalid transition");
        return false;
    }
    ackedTransitions_[transition] = true;
    return true;
}

// The pointer refers to storage inside this object: it is valid only while the object lives, and
// what it shows changes when the same transition occurs again or the stamps are cleared.
const BACnetTimeStamp* BACnetStackAlarmAndEventObject::GetEventTimeStampByTransition(std::uint8_t transition) const {
    if (transition >= kTransitionCount) {
        BACNET_LOG_ERROR("invalid transition=[%u]", static_cast<unsigned>(transition));
        return nullptr;
    }
    return &eventTimeStamps_[transition];
}

// Points into this object as well. The entry is the last notification of that transition that was
// enabled, so it can be older than the transition's time stamp.
const BACnetStackEventNotificationParameters*
BACnetStackAlarmAndEventObject::GetNotificationParametersOfPreviousTransition(std::uint8_t transition) const {
    if (transition >= kTransitionCount) {
        BACNET_LOG_ERROR("invalid transition=[%u]", static_cast<unsigned>(transition));
        return nullptr;
    }
    return &previousNotifications_[transition];
}

const BACnetEventAlgorithm* BACnetStackAlarmAndEventObject::GetEventAlgorithmByEventType(
    std::uint16_t /*eventType*/) const {
    BACNET_LOG_ERROR("m_eventAlgorithm is NULL");
    return nullptr;
}

// On success the object owns the algorithm and the previous one is destroyed. On null it returns
// false and keeps the one already attached.
bool BACnetStackAlarmAndEventObject::SetFaultAlgorithmAndTakeControl(BACnetFaultAlgorithm* algorithm) {
    if (algorithm == nullptr) {
        BACNET_LOG_ERROR("no fault algorithm to attach");
        return false;
    }
    // Attaching the algorithm already held must not reach reset(), which would delete it and leave
    // faultAlgorithm_ pointing at freed memory.
    if (algorithm != faultAlgorithm_.get()) {
        faultAlgorithm_.reset(algorithm);
    }
    return true;
}

// A configuration error of the algorithm outranks the first-stage value, even a nonzero one: with
// such an error, first stages of 0 and 7 both give kConfigurationError.
std::uint16_t BACnetStackAlarmAndEventObject::GetEffectiveReliability(std::uint16_t firstStage) const {
    if (faultAlgorithm_ != nullptr && faultAlgorithm_->HasConfigurationError()) {
        return BACnetReliability::kConfigurationError;
    }
    return firstStage;
}

// Without the inhibit, the first-stage value or configuration error wins and the algorithm's
// finding fills in when that is 0: first stage 7 and finding 2 give 7, first stage 0 and finding 2
// give 2. With the inhibit, the first-stage value counts only while the object is out of service.
std::uint16_t BACnetStackAlarmAndEventObject::GetReliability(std::uint16_t firstStage, bool hostOutOfService) const {
    const std::uint16_t found = faultAlgorithm_ != nullptr ? faultAlgorithm_->GetCurrentReliability() : 0;
    if (!IsReliabilityEvaluationInhibited()) {
        const std::uint16_t effective = GetEffectiveReliability(firstStage);
        return effective != 0 ? effective : found;
    }
    return hostOutOfService ? firstStage : found;
}

// Asks the host for Reliability and answers 0, meaning no fault detected, when there is no
// callback, when the callback declines or when the value does not fit.
std::uint16_t BACnetStackAlarmAndEventObject::ReadHostFirstStageReliability(const BACnetStackCallbackTable* callbacks,
                                                                            std::uint32_t deviceInstance,
                                                                            std::uint32_t objectIdentifier) {
    if (callbacks == nullptr || callbacks->CallbackGetPropertyEnum == nullptr) {
        return 0;
    }
    const BACnetObjectIdentifier object(objectIdentifier);
    std::uint32_t value = 0;
    std::uint32_t errorCode = kNoCallbackError;
    if (!callbacks->CallbackGetPropertyEnum(deviceInstance, object.GetObjectType(), object.GetObjectInstance(),
                                            BACnetPropertyIdentifier::kReliability, &value, false, 0, &errorCode)) {
        return 0;
    }
    // Checked before narrowing, because the cast keeps only the low 16 bits: 65536 would turn into
    // 0 and hide the value, and 65537 would pass as 1.
    if (value > 0xFFFF) {
        BACNET_LOG_ERROR("host Reliability [%u] for objectType=[%s] objectInstance=[%u] is out of range - ignored",
                         static_cast<unsigned>(value), BACnetLogName::ObjectType(object.GetObjectType()).Text(),
                         static_cast<unsigned>(object.GetObjectInstance()));
        return 0;
    }
    return static_cast<std::uint16_t>(value);
}

// A missing callback counts as in service. The value is looked at only after the callback has
// reported success, so whatever a failed call wrote into it is ignored.
bool BACnetStackAlarmAndEventObject::ReadHostOutOfService(const BACnetStackCallbackTable* callbacks,
                                                          std::uint32_t deviceInstance,
                                                          std::uint32_t objectIdentifier) {
    if (callbacks == nullptr || callbacks->CallbackGetPropertyBool == nullptr) {
        return false;
    }
    const BACnetObjectIdentifier object(objectIdentifier);
    bool value = false;
    std::uint32_t errorCode = kNoCallbackError;
    return callbacks->CallbackGetPropertyBool(deviceInstance, object.GetObjectType(), object.GetObjectInstance(),
                                              BACnetPropertyIdentifier::kOutOfService, &value, false, 0, &errorCode) &&
           value;
}

// Adds the property to value. A false result with no error recorded tells ReadProperty that the
// property is unknown here, so a new case that fails must set an error, or the failure will be
// taken for that.
bool BACnetStackAlarmAndEventObject::GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                 std::uint32_t arrayIndex, BACnetStackErrorContainer* errorContainer,
                                                 BACnetAbstractSyntaxType* value) const {
    if (!BACnetPropertyAnswer::HasContainers(errorContainer, value, BACNET_LOG_SITE)) {
        return false;
    }
    const BACnetLogSite site = BACNET_LOG_SITE;
    switch (propertyIdentifier) {
        case BACnetPropertyIdentifier::kAckedTransitions:
            return BACnetPropertyAnswer::Append(*value, NewTransitionBits(ackedTransitions_), *errorContainer, site);
        case BACnetPropertyIdentifier::kEventEnable:
            return BACnetPropertyAnswer::Append(*value, NewTransitionBits(eventEnable_), *errorContainer, site);
        case BACnetPropertyIdentifier::kNotificationClass:
            return BACnetPropertyAnswer::Append(*value, new (std::nothrow) BACnetPrimitiveUINT(notificationClass_),
                                                *errorContainer, site);
        case BACnetPropertyIdentifier::kEventState:
            return BACnetPropertyAnswer::Append(*value, new (std::nothrow) BACnetEventState(GetEventState()),
                                                *errorContainer, site);
        case BACnetPropertyIdentifier::kNotifyType:
            return BACnetPropertyAnswer::Append(*value, new (std::nothrow) BACnetNotifyType(notifyType_),
                                                *errorContainer, site);
        case BACnetPropertyIdentifier::kReliability: {
            std::uint16_t reliability = 0;
            if (faultAlgorithm_ != nullptr) {
                // A configuration error is shown only while evaluation is not inhibited; otherwise
                // the algorithm's own finding is returned. The host's value plays no part here,
                // which is why ReadProperty answers this property itself.
                reliability = !IsReliabilityEvaluationInhibited() && faultAlgorithm_->HasConfigurationError()
                                  ? static_cast<std::uint16_t>(BACnetReliability::kConfigurationError)
                                  : faultAlgorithm_->GetCurrentReliability();
            }
            return BACnetPropertyAnswer::Append(*value, new (std::nothrow) BACnetReliability(reliability),
                                                *errorContainer, site);
        }
        case BACnetPropertyIdentifier::kEventTimeStamps:
            if (!useArrayIndex) {
                // A read without an index returns the whole array in transition order. Clones are
                // inserted because the answer takes ownership, while the originals stay members.
                // If one insertion fails, the stamps inserted before it remain in value.
                for (std::size_t index = 0; index < kTransitionCount; ++index) {
                    if (!value->InsertObjectAndTakeOwnership(eventTimeStamps_[index].Clone())) {
                        BACNET_LOG_ERROR("error occurred when inserting eventTimeStamp offset=[%u] to result value",
                                         static_cast<unsigned>(index));
                        errorContainer->SetError(BACnetErrorClass::kResources, BACnetErrorCode::kOutOfMemory);
                        return false;
                    }
                }
                return true;
            }
            // BACnet arrays count from 1 and keep their size at index 0, so index 0 returns the
            // number of transitions and index 1 returns eventTimeStamps_[0]. This test also keeps
            // the subtraction below from wrapping around.
            if (arrayIndex == 0) {
                return BACnetPropertyAnswer::Append(*value, new (std::nothrow) BACnetPrimitiveUINT(kTransitionCount),
                                                    *errorContainer, site);
            }
            if (arrayIndex > kTransitionCount) {
                return BACnetPropertyAnswer::Refuse(*errorContainer, BACnetErrorCode::kInvalidArrayIndex);
            }
            return BACnetPropertyAnswer::Append(*value, eventTimeStamps_[arrayIndex - 1].Clone(), *errorContainer,
                                                site);
        case BACnetPropertyIdentifier::kEventDetectionEnable:
            return BACnetPropertyAnswer::Append(
                *value, new (std::nothrow) BACnetPrimitiveBOOL(IsEventDetectionEnabled()), *errorContainer, site);
        case BACnetPropertyIdentifier::kEventAlgorithmInhibit:
            return BACnetPropertyAnswer::Append(
                *value, new (std::nothrow) BACnetPrimitiveBOOL(IsEventAlgorithmInhibited()), *errorContainer, site);
        case BACnetPropertyIdentifier::kReliabilityEvaluationInhibit:
            return BACnetPropertyAnswer::Append(
                *value, new (std::nothrow) BACnetPrimitiveBOOL(IsReliabilityEvaluationInhibited()), *errorContainer,
                site);
        default:
            // Whatever is left may be a parameter of the fault algorithm. With none attached the
            // result is false without an error, which reads as "not handled".
            return faultAlgorithm_ != nullptr &&
                   faultAlgorithm_->GetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value);
    }
}

// Each case handled here checks the type and range of the value before it changes a member, so a
// refused write leaves the object as it was. Keep that order when adding a case.
bool BACnetStackAlarmAndEventObject::SetProperty(std::uint32_t deviceInstance, std::uint16_t objectType,
                                                 std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                                 bool useArrayIndex, std::uint32_t arrayIndex,
                                                 const BACnetStackCallbackTable* callbacks,
                                                 BACnetStackErrorContainer* errorContainer,
                                                 const BACnetAbstractSyntaxType* value) {
    if (callbacks == nullptr) {
        BACNET_LOG_ERROR("callbacks do not exist");
        return false;
    }
    if (!BACnetPropertyAnswer::HasContainers(errorContainer, value, BACNET_LOG_SITE)) {
        return false;
    }
    // Declared outside the switch because the primitives fetched below may live in it and are used
    // until their case returns.
    BACnetAbstractSyntaxType scratch;
    const auto written = [&]() {
        return WrittenPrimitive<BACnetPrimitiveBOOL>(*value, BACnetStackDatatype::kBoolean, scratch);
    };
    switch (propertyIdentifier) {
        case BACnetPropertyIdentifier::kNotificationClass: {
            const auto* number =
                WrittenPrimitive<BACnetPrimitiveUINT>(*value, BACnetStackDatatype::kUnsignedInteger, scratch);
            if (number == nullptr) {
                return BACnetPropertyAnswer::Refuse(*errorContainer, BACnetErrorCode::kInvalidDataType);
            }
            notificationClass_ = number->GetValue();
            return true;
        }
        case BACnetPropertyIdentifier::kEventEnable: {
            const auto* bits =
                WrittenPrimitive<BACnetPrimitiveBitSTRING>(*value, BACnetStackDatatype::kBitString, scratch);
            // The bit string must have exactly one bit for each transition; a shorter or longer
            // one is refused rather than padded or cut. Bit positions are the same indexes that
            // HandleTransition uses on eventEnable_.
            if (bits == nullptr || !bits->IsValid() || bits->GetLength() != kTransitionCount) {
                return BACnetPropertyAnswer::Refuse(*errorContainer, BACnetErrorCode::kInvalidDataType);
            }
            for (std::size_t index = 0; index < kTransitionCount; ++index) {
                eventEnable_[index] = bits->GetBit(static_cast<std::uint32_t>(index));
            }
            return true;
        }
        case BACnetPropertyIdentifier::kNotifyType: {
            const auto* type = WrittenPrimitive<BACnetPrimitiveENUM>(*value, BACnetStackDatatype::kEnumerated, scratch);
            if (type == nullptr) {
                return BACnetPropertyAnswer::Refuse(*errorContainer, BACnetErrorCode::kInvalidDataType);
            }
            // Tested on the full value before narrowing to 8 bits, where 256 would become 0 and
            // pass as an alarm. With alarm as 0 and event as 1, the acknowledgement type 2 is
            // refused too, as it is no valid setting for an object.
            if (type->GetValue() > BACnetNotifyType::kEvent) {
                return BACnetPropertyAnswer::Refuse(*errorContainer, BACnetErrorCode::kValueOutOfRange);
            }
            notifyType_ = static_cast<std::uint8_t>(type->GetValue());
            return true;
        }
        case BACnetPropertyIdentifier::kEventDetectionEnable: {
            const auto* enable = written();
            if (enable == nullptr) {
                return BACnetPropertyAnswer::Refuse(*errorContainer, BACnetErrorCode::kInvalidDataType);
            }
            // Turning detection off returns the object to normal at once and silently: the fault
            // state is dropped, the transitions count as acknowledged and their stamps become
            // unspecified.
            if (!enable->GetValue()) {
                ClearEventState();
                ackedTransitions_.fill(true);
                ClearEventTimeStamps();
            } else if (!IsEventDetectionEnabled()) {
                // Set only on the change from off to on, so that the next CheckAndRunAlgorithms
                // judges the monitored value even if a write of Reliability triggered it. Writing
                // true while detection is already on requests nothing.
                SetFlag(kRedetectPending, true);
            }
            // Stored after the branches above, because they compare the written value with the old
            // setting.
            SetFlag(kEventDetectionEnable, enable->GetValue());
            return true;
        }
        case BACnetPropertyIdentifier::kEventAlgorithmInhibit: {
            const auto* inhibit = written();
            if (inhibit == nullptr) {
                return BACnetPropertyAnswer::Refuse(*errorContainer, BACnetErrorCode::kInvalidDataType);
            }
            // Marks only the change from off to on, so the old setting has to be read before the
            // flag below is stored. CheckAndRunAlgorithms clears the mark when it runs through to
            // its end without a transition.
            if (inhibit->GetValue() && !IsEventAlgorithmInhibited()) {
                SetFlag(kInhibitRaised, true);
            }
            SetFlag(kEventAlgorithmInhibit, inhibit->GetValue());
            return true;
        }
        case BACnetPropertyIdentifier::kReliabilityEvaluationInhibit: {
            const auto* inhibit = written();
            if (inhibit == nullptr) {
                return BACnetPropertyAnswer::Refuse(*errorContainer, BACnetErrorCode::kInvalidDataType);
            }
            SetFlag(kReliabilityEvaluationInhibit, inhibit->GetValue());
            // Only the algorithm's finding is cleared. currentReliability_ is kept on purpose: the
            // next CheckAndRunAlgorithms needs its nonzero value to see that a first-stage fault
            // was in force and to report the return to normal.
            if (inhibit->GetValue() && faultAlgorithm_ != nullptr) {
                faultAlgorithm_->ClearReliability();
            }
            return true;
        }
        default:
            return faultAlgorithm_ != nullptr &&
                   faultAlgorithm_->SetProperty(deviceInstance, objectType, objectInstance, propertyIdentifier,
                                                useArrayIndex, arrayIndex, callbacks, errorContainer, value);
    }
}

// True when either side watches the property, the event algorithms or the fault algorithms, so a
// change to it is worth an evaluation.
bool BACnetStackAlarmAndEventObject::IsAlarmMonitoredProperty(std::uint16_t objectType,
                                                              std::uint32_t propertyIdentifier) {
    return IsMonitoredPropertyForObjectType(objectType, propertyIdentifier) ||
           BACnetFaultAlgorithm::IsFaultMonitoredProperty(objectType, propertyIdentifier);
}

// Finds the property to evaluate when Reliability itself changes. Returns false and leaves
// propertyIdentifier untouched when the object type has none in the list.
bool BACnetStackAlarmAndEventObject::GetMonitoredPropertyForReliability(std::uint16_t objectType,
                                                                        std::uint32_t& propertyIdentifier) {
    // The whole list is searched for a fault-monitored property before event-monitored ones are
    // considered. If a type had kPresentValue monitored only for events and kPulseRate for faults,
    // kPulseRate would be chosen although it comes later. Merging the two loops would change that.
    for (const std::uint32_t candidate : kReliabilityMonitoredProperties) {
        if (BACnetFaultAlgorithm::IsFaultMonitoredProperty(objectType, candidate)) {
            propertyIdentifier = candidate;
            return true;
        }
    }
    for (const std::uint32_t candidate : kReliabilityMonitoredProperties) {
        if (IsMonitoredPropertyForObjectType(objectType, candidate)) {
            propertyIdentifier = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace ZyrBACnetStack
