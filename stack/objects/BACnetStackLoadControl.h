#pragma once

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetShedLevel.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetDoorShedStructureEnumerations.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetStackErrorContainer;

// The run-time state of a Load Control object: a demand-response request to
// shed load (Requested_Shed_Level from Start_Time for Shed_Duration minutes)
// and the shed state machine of Present_Value:
//   shed-inactive --Start_Time written while enabled--> shed-request-pending
//   --start time reached and the shed applied--> shed-compliant or
//   shed-non-compliant, which follow the compliance reported each step;
//   any state --Enable FALSE, a void request, the end of the shed period-->
//   shed-inactive.
// A write of Duty_Window, Requested_Shed_Level or Shed_Duration during a
// shed starts the request again. Times handed in are local seconds (the
// host's system time less the UTC offset), on the scale of Start_Time.
class BACnetStackLoadControl final : public BACnetStackObjectState {
    BACNET_LOG_CLASS(BACnetStackLoadControl)
public:
    // The longest Shed_Duration, minutes (ten years).
    static constexpr std::uint32_t kMaxShedDuration = 5256000;

    // Enabled and shed-inactive, every shed level percent 100, Start_Time
    // unspecified, no shed levels.
    BACnetStackLoadControl();
    ~BACnetStackLoadControl() override = default;

    // What the device configures when the object is made: Enable, the duty
    // window Duty_Window returns to after a shed, Shed_Levels with their
    // descriptions, Full_Duty_Baseline.
    void SetEnable(bool enable) { enable_ = enable; }
    void SetConfiguredDutyWindow(std::uint32_t minutes);
    void SetShedLevels(std::vector<std::uint32_t> levels, std::vector<std::string> descriptions);
    void SetFullDutyBaseline(float baseline) { fullDutyBaseline_ = baseline; }

    // Present_Value (BACnetShedState), Enable, Start_Time,
    // Actual/Expected/Requested_Shed_Level (copies), Duty_Window and
    // Shed_Duration (Unsigned), Full_Duty_Baseline (REAL), and the arrays
    // Shed_Level_Descriptions and Shed_Levels: true with the value appended;
    // false with the refusal recorded (an array index beyond the array);
    // false without an error for any other property.
    bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const;
    // Enable, Start_Time, Duty_Window, Requested_Shed_Level (a level arm
    // taken down to the largest of Shed_Levels not above it), Shed_Duration
    // (at most kMaxShedDuration) and Shed_Levels (element by element, or
    // whole at its present size); every other property is refused with
    // property/write-access-denied. Refusals are recorded when a container
    // is given.
    bool SetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, const BACnetAbstractSyntaxType* value);

    // Whether the host is to be asked to shed at `localTime`: a pending
    // request that is not void and has reached Start_Time, or a shed within
    // Start_Time + Shed_Duration.
    bool IsShedPeriodActive(std::int64_t localTime) const;
    // One step of the shed state machine at `localTime`: `accepted` whether
    // the shed was applied in this step, then whether the load complies and
    // the level `achieved` (on the requested level's scale).
    void UpdateShedState(std::int64_t localTime, bool accepted, bool compliant, float achieved);

    std::uint8_t GetPresentValue() const { return presentValue_; }
    bool GetEnable() const { return enable_; }
    const BACnetShedLevel& GetRequestedShedLevel() const { return requestedShedLevel_; }
    const BACnetShedLevel& GetExpectedShedLevel() const { return expectedShedLevel_; }
    const BACnetShedLevel& GetActualShedLevel() const { return actualShedLevel_; }
    std::uint32_t GetDutyWindow() const { return dutyWindow_; }
    std::uint32_t GetShedDuration() const { return shedDuration_; }
    // Start_Time in local seconds; none while it holds a wildcard or cannot
    // be converted.
    std::optional<std::int64_t> GetStartSeconds() const;
    // The requested level as a number: a percent or level as it is, an
    // amount as it is, 0.0 without an arm.
    float GetRequestedAmount() const;

private:
    static BACnetShedLevel NoShedValue(const BACnetShedLevel& level);
    static bool IsNoShedValue(const BACnetShedLevel& level);
    // A void request: no shed asked for, a Start_Time with a wildcard, or
    // `localTime` past the end of the shed period.
    bool IsVoid(std::int64_t localTime) const;
    bool IsPastShedPeriod(std::int64_t localTime) const;
    void StartRequest();
    void EndShed();
    // Actual_Shed_Level from a number, in the requested level's arm.
    void SetActualShedLevel(float achieved);
    bool SetShedLevelsProperty(bool useArrayIndex, std::uint32_t arrayIndex, BACnetStackErrorContainer* errorContainer,
                               const BACnetAbstractSyntaxType& value);

    bool enable_ = true;
    std::uint8_t presentValue_ = BACnetShedState::kShedInactive;
    BACnetShedLevel requestedShedLevel_;
    BACnetShedLevel expectedShedLevel_;
    BACnetShedLevel actualShedLevel_;
    BACnetDateTime startTime_;
    std::uint32_t shedDuration_ = 0;
    std::uint32_t dutyWindow_ = 0;
    std::uint32_t configuredDutyWindow_ = 0;
    std::vector<std::uint32_t> shedLevels_;
    std::vector<std::string> shedLevelDescriptions_;
    float fullDutyBaseline_ = 0.0f;
};

}  // namespace ZyrBACnetStack
