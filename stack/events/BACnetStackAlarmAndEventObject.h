#pragma once

#include "stack/api/BACnetStackConstants.h"
#include "stack/datatypes/BACnetTimeStamp.h"
#include "stack/db/BACnetIntrinsicReportingRecord.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/events/AlarmAlgorithmResult.h"
#include "stack/events/BACnetFaultAlgorithm.h"
#include "stack/objects/BACnetEventAlgorithmInputs.h"
#include "stack/parameters/BACnetStackEventNotificationParameters.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetEventAlgorithm;
class BACnetStackErrorContainer;
class BACnetStackNotificationClass;
struct BACnetStackCallbackTable;

// The intrinsic-reporting state of one object: Notification_Class,
// Event_Enable, Acked_Transitions, Notify_Type, Event_Time_Stamps,
// Event_Detection_Enable, Event_Algorithm_Inhibit and
// Reliability_Evaluation_Inhibit, the fault algorithm that judges the
// object's monitored value, and the last notification built for each
// transition. The record holds no event algorithm: it makes only TO-FAULT
// and TO-NORMAL transitions (CHANGE_OF_RELIABILITY), and Event_State reads
// FAULT after a TO-FAULT, NORMAL otherwise. A new record reports nothing
// until Event_Detection_Enable is written TRUE.
//
// Transitions are numbered 0 to-offnormal, 1 to-fault, 2 to-normal in
// every three-element member.
class BACnetStackAlarmAndEventObject final : public BACnetIntrinsicReportingRecord, public BACnetEventAlgorithmInputs {
    BACNET_LOG_CLASS(BACnetStackAlarmAndEventObject)
public:
    enum Transition : std::uint8_t { kToOffnormal = 0, kToFault = 1, kToNormal = 2 };
    static constexpr std::size_t kTransitionCount = 3;

    BACnetStackAlarmAndEventObject();
    ~BACnetStackAlarmAndEventObject() override;
    BACnetStackAlarmAndEventObject(const BACnetStackAlarmAndEventObject&) = delete;
    BACnetStackAlarmAndEventObject& operator=(const BACnetStackAlarmAndEventObject&) = delete;

    // Every member back to its first value; the fault algorithm is deleted.
    void Reset();

    // A read or write of an intrinsic-reporting property of the record's
    // object, answered by the record (Reliability from the host's first
    // stage and the record's evaluation); nullopt for a property the record
    // does not hold.
    std::optional<bool> ReadProperty(const BACnetDBDevice& device, const BACnetPropertyRead& read) const override;
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) override;
    // The record holds no event algorithm, so none takes the access event:
    // that is logged. The fault algorithm of a Life Safety object takes its
    // Mode.
    void TakeAccessEvent(std::uint32_t objectIdentifier, std::uint32_t accessEventTag) const override;
    void TakeLifeSafetyMode(std::uint32_t mode) const override;
    // The access event and its time, as a test tool hands them, for the
    // ACCESS_EVENT algorithm of the record of the device's object; false
    // (logged) without a record or without such an algorithm.
    static bool SetAccessEventContext(const BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                      std::uint32_t accessEventTag, std::uint8_t year, std::uint8_t month,
                                      std::uint8_t day, std::uint8_t weekday, std::uint8_t hour, std::uint8_t minute,
                                      std::uint8_t second, std::uint8_t hundredths);

    // Evaluates the object after a change of `propertyIdentifier` (or a
    // tick): the first-stage reliability the host reports, the configuration
    // check and the fault algorithm decide whether the object goes TO-FAULT
    // or TO-NORMAL. A transition stamps its time, sets its acknowledgement
    // flag from the class's Ack_Required and, when Event_Enable has it, fills
    // `notificationParameters` (event object, time stamp, class, notify type,
    // the states and the change-of-reliability values) for the caller to
    // send, and keeps a copy. Gives kToFault or kToNormalFromFault for a
    // notification to send, kNoTransition for none, kError (logged) on a
    // missing input or a failing algorithm.
    AlarmAlgorithmResult CheckAndRunAlgorithms(const BACnetStackCallbackTable* callbacks,
                                               const BACnetAbstractSyntaxType* monitoredValue,
                                               const BACnetAbstractSyntaxType* statusFlags, std::uint16_t objectType,
                                               std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                               const BACnetStackNotificationClass& notificationClass,
                                               BACnetStackEventNotificationParameters* notificationParameters,
                                               std::uint16_t firstStageReliability, bool isReliabilityWrite,
                                               std::int32_t utcOffset);

    // Sets Acked_Transitions of `transition`; false (logged) above 2.
    bool AckTransition(std::uint8_t transition);
    // Null (logged) above 2.
    const BACnetTimeStamp* GetEventTimeStampByTransition(std::uint8_t transition) const;
    const BACnetStackEventNotificationParameters* GetNotificationParametersOfPreviousTransition(
        std::uint8_t transition) const;

    const std::array<bool, kTransitionCount>& GetEventEnable() const { return eventEnable_; }
    const std::array<bool, kTransitionCount>& GetAckedTransitions() const { return ackedTransitions_; }
    bool IsToOffnormalAcked() const { return ackedTransitions_[kToOffnormal]; }
    std::uint8_t GetNotifyType() const { return notifyType_; }
    std::uint32_t GetNotificationClass() const { return notificationClass_; }
    bool IsEventDetectionEnabled() const { return (flags_ & kEventDetectionEnable) != 0; }
    bool IsEventAlgorithmInhibited() const { return (flags_ & kEventAlgorithmInhibit) != 0; }
    bool IsReliabilityEvaluationInhibited() const { return (flags_ & kReliabilityEvaluationInhibit) != 0; }
    bool IsInhibitRaised() const { return (flags_ & kInhibitRaised) != 0; }
    // Whether the next evaluation is the first since Event_Detection_Enable
    // went TRUE: it then runs the fault algorithm on the monitored value
    // even after a change of Reliability.
    bool IsRedetectPending() const { return (flags_ & kRedetectPending) != 0; }
    // The reliability the host's first stage or the configuration check last
    // reported, apart from what the fault algorithm found.
    std::uint16_t GetCurrentReliability() const { return currentReliability_; }
    BACnetFaultAlgorithm* GetFaultAlgorithm() const { return faultAlgorithm_.get(); }
    // Always NORMAL: the record has no event algorithm.
    std::uint16_t GetEventAlgorithmEventState() const { return 0; }
    // The event algorithm of `eventType` (a BACnetEventType): the record
    // holds none, so always null (logged).
    const BACnetEventAlgorithm* GetEventAlgorithmByEventType(std::uint16_t eventType) const;
    // The state the object is in for event reporting: FAULT from a TO-FAULT
    // transition until its TO-NORMAL, otherwise the event algorithm's.
    std::uint16_t GetEventState() const {
        return inFault_ ? static_cast<std::uint16_t>(BACnetEventState::kFault) : GetEventAlgorithmEventState();
    }

    // Installs `algorithm` and takes it over, deleting the one installed
    // before; null is refused (logged).
    bool SetFaultAlgorithmAndTakeControl(BACnetFaultAlgorithm* algorithm);

    // CONFIGURATION_ERROR while the fault algorithm has a configuration
    // error, otherwise `firstStage`.
    std::uint16_t GetEffectiveReliability(std::uint16_t firstStage) const;
    // The Reliability the device presents for the object: without
    // Reliability_Evaluation_Inhibit the effective first stage when it is a
    // fault, else the fault algorithm's; with it, the first stage while
    // `hostOutOfService`, else the fault algorithm's.
    std::uint16_t GetReliability(std::uint16_t firstStage, bool hostOutOfService) const;
    // The host's Reliability of the object (its get-enumerated callback); 0
    // without the callback, when it answers false, or (logged) for a value
    // beyond 65535.
    static std::uint16_t ReadHostFirstStageReliability(const BACnetStackCallbackTable* callbacks,
                                                       std::uint32_t deviceInstance, std::uint32_t objectIdentifier);
    // The host's Out_Of_Service of the object; FALSE without the callback or
    // when it answers false.
    static bool ReadHostOutOfService(const BACnetStackCallbackTable* callbacks, std::uint32_t deviceInstance,
                                     std::uint32_t objectIdentifier);

    // The record's properties; any other goes to the fault algorithm. False
    // with nothing stored for a property neither serves.
    bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const;
    bool SetProperty(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance,
                     std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     const BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer,
                     const BACnetAbstractSyntaxType* value);

    // Whether a change of the property concerns the records of objects of
    // the type: its change-of-value or its fault-monitored property.
    static bool IsAlarmMonitoredProperty(std::uint16_t objectType, std::uint32_t propertyIdentifier);
    // The property to evaluate when Reliability itself changed: the first of
    // a fixed list that is fault-monitored for the type, else the first that
    // is change-of-value monitored; false when there is none.
    static bool GetMonitoredPropertyForReliability(std::uint16_t objectType, std::uint32_t& propertyIdentifier);

private:
    static constexpr std::uint8_t kEventDetectionEnable = 0x01;
    static constexpr std::uint8_t kEventAlgorithmInhibit = 0x02;
    static constexpr std::uint8_t kReliabilityEvaluationInhibit = 0x04;
    static constexpr std::uint8_t kInhibitRaised = 0x10;
    // Set when Event_Detection_Enable goes from FALSE to TRUE, cleared by
    // the next evaluation.
    static constexpr std::uint8_t kRedetectPending = 0x20;

    void SetFlag(std::uint8_t flag, bool on) {
        flags_ = static_cast<std::uint8_t>(on ? (flags_ | flag) : (flags_ & ~flag));
    }
    bool CanFaultAlgorithmMonitor(std::uint16_t objectType, std::uint32_t propertyIdentifier) const;
    // Every time stamp back to the unspecified date-time.
    void ClearEventTimeStamps();
    // NORMAL with no fault known: the state while detection is disabled.
    void ClearEventState();
    // The transition to `reliability` that the host or the configuration
    // check caused.
    AlarmAlgorithmResult HandleReliabilityChange(std::uint16_t reliability, const BACnetStackCallbackTable& callbacks,
                                                 const BACnetAbstractSyntaxType* monitoredValue,
                                                 const BACnetAbstractSyntaxType* statusFlags,
                                                 std::uint32_t propertyIdentifier,
                                                 const BACnetStackNotificationClass& notificationClass,
                                                 BACnetStackEventNotificationParameters& record);
    // Stamps the transition, sets its acknowledgement flag and, when it is
    // enabled, fills `record` and keeps a copy.
    AlarmAlgorithmResult HandleTransition(Transition transition, std::time_t time, bool ackRequired,
                                          BACnetStackEventNotificationParameters& record);
    // Change-of-reliability values of a transition the host caused: the
    // reliability, the flags and the monitored value. Null (logged) when they
    // cannot be built.
    static std::unique_ptr<BACnetFaultAlgorithm::EventValues> CreateChangeOfReliabilityEventValues(
        std::uint16_t reliability, const BACnetAbstractSyntaxType* monitoredValue,
        const BACnetAbstractSyntaxType* statusFlags, std::uint32_t propertyIdentifier);

    std::uint32_t notificationClass_ = BACnetStackConstants::kNoInstance;
    std::array<bool, kTransitionCount> eventEnable_{};
    std::array<bool, kTransitionCount> ackedTransitions_{};
    std::uint8_t notifyType_ = 0;
    std::array<BACnetTimeStamp, kTransitionCount> eventTimeStamps_;
    std::int32_t utcOffset_ = 0;
    std::array<BACnetStackEventNotificationParameters, kTransitionCount> previousNotifications_;
    std::uint8_t flags_ = 0;
    std::uint16_t currentReliability_ = 0;
    // Whether the last transition went TO-FAULT: the state a transition leaves.
    bool inFault_ = false;
    std::unique_ptr<BACnetFaultAlgorithm> faultAlgorithm_;
};

}  // namespace ZyrBACnetStack
