#pragma once

#include "stack/datatypes/BACnetValueSource.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetStackErrorContainer;

// The run-time record of a Life Safety Point, and the part a Life Safety
// Zone shares with it: Present_Value and Tracking_Value (BACnetLifeSafetyState,
// 0 quiet), Mode with the Accepted_Modes a write may choose from, the two
// silenced flags, Operation_Expected with whether it was given, the alarm,
// life-safety-alarm and fault value lists, and Value_Source with the source
// of the last accepted Mode write.
//
// Present_Value follows Tracking_Value until it takes an alarm or fault
// value (one listed in Alarm_Values, Life_Safety_Alarm_Values or
// Fault_Values); it then stays latched there, whatever Tracking_Value does.
class BACnetStackLifeSafetyObject : public BACnetStackObjectState {
    BACNET_LOG_CLASS(BACnetStackLifeSafetyObject)
public:
    // The highest BACnetLifeSafetyState a Tracking_Value write may take.
    static constexpr std::uint32_t kHighestTrackingValue = 34;

    // Value_Source none until Mode is written.
    BACnetStackLifeSafetyObject() { valueSource_.SetNone(); }
    ~BACnetStackLifeSafetyObject() override = default;

    // Alarm_Values, Fault_Values and Life_Safety_Alarm_Values as lists,
    // Present_Value, Mode, Operation_Expected, Silenced, Tracking_Value,
    // Accepted_Modes and Value_Source; false without an error for any other
    // property.
    bool GetCoreProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                         BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const;
    // Mode (an Enumerated listed in Accepted_Modes, else property/
    // value-out-of-range; the writer's source, or none, becomes Value_Source
    // and the last commander) and Tracking_Value (an Enumerated up to
    // kHighestTrackingValue, else property/value-out-of-range; Present_Value
    // follows unless latched). Another datatype is property/invalid-data-type.
    // A refused write changes nothing; false without an error for any other
    // property.
    bool SetCoreProperty(std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* value,
                         BACnetStackErrorContainer* errorContainer, const BACnetValueSource* writerSource);

    // Replaces Value_Source when the writer is the last commander of Mode.
    bool SetValueSource(const BACnetValueSource& writerSource, const BACnetValueSource& newSource);

    std::uint32_t GetPresentValue() const { return presentValue_; }
    // Stores Present_Value without the latch; a change to an alarm or fault
    // value clears both silenced flags. Whether it changed.
    bool SetPresentValue(std::uint32_t state);
    std::uint32_t GetTrackingValue() const { return trackingValue_; }
    // Whether it changed.
    bool SetTrackingValue(std::uint32_t state);
    std::uint32_t GetMode() const { return mode_; }
    void SetMode(std::uint32_t mode) { mode_ = mode; }
    bool IsOperationExpectedSet() const { return operationExpectedSet_; }
    std::uint32_t GetOperationExpected() const { return operationExpected_; }
    void SetOperationExpected(std::uint32_t operation) {
        operationExpected_ = operation;
        operationExpectedSet_ = true;
    }
    bool IsAudibleSilenced() const { return audibleSilenced_; }
    bool IsVisibleSilenced() const { return visibleSilenced_; }
    void SetSilenced(bool audible, bool visible) {
        audibleSilenced_ = audible;
        visibleSilenced_ = visible;
    }
    // The BACnetSilencedState of the two flags.
    std::uint32_t GetSilenced() const;

    const std::vector<std::uint32_t>& GetAcceptedModes() const { return acceptedModes_; }
    void SetAcceptedModes(std::vector<std::uint32_t> modes) { acceptedModes_ = std::move(modes); }
    const std::vector<std::uint32_t>& GetAlarmValues() const { return alarmValues_; }
    void SetAlarmValues(std::vector<std::uint32_t> states) { alarmValues_ = std::move(states); }
    const std::vector<std::uint32_t>& GetFaultValues() const { return faultValues_; }
    void SetFaultValues(std::vector<std::uint32_t> states) { faultValues_ = std::move(states); }
    const std::vector<std::uint32_t>& GetLifeSafetyAlarmValues() const { return lifeSafetyAlarmValues_; }
    void SetLifeSafetyAlarmValues(std::vector<std::uint32_t> states) { lifeSafetyAlarmValues_ = std::move(states); }
    const BACnetValueSource& GetValueSource() const { return valueSource_; }
    const BACnetValueSource& GetLastCommander() const { return lastCommander_; }

    // Whether `state` is listed in Alarm_Values, Life_Safety_Alarm_Values or
    // Fault_Values.
    bool IsAlarmOrFaultValue(std::uint32_t state) const;

private:
    bool WriteMode(const BACnetAbstractSyntaxType& value, BACnetStackErrorContainer& errorContainer,
                   const BACnetValueSource* writerSource);
    bool WriteTrackingValue(const BACnetAbstractSyntaxType& value, BACnetStackErrorContainer& errorContainer);

    std::uint32_t presentValue_ = 0;
    std::uint32_t trackingValue_ = 0;
    std::uint32_t mode_ = 0;
    std::vector<std::uint32_t> acceptedModes_;
    bool audibleSilenced_ = false;
    bool visibleSilenced_ = false;
    std::uint32_t operationExpected_ = 0;
    bool operationExpectedSet_ = false;
    std::vector<std::uint32_t> alarmValues_;
    std::vector<std::uint32_t> faultValues_;
    std::vector<std::uint32_t> lifeSafetyAlarmValues_;
    BACnetValueSource valueSource_;
    BACnetValueSource lastCommander_;
};

}  // namespace ZyrBACnetStack
