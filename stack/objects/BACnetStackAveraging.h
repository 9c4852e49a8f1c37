#pragma once

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <vector>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetStackErrorContainer;

// The run-time state of an Averaging object: a sliding window of the last
// Window_Samples samples of one property of the device, taken evenly over
// Window_Interval seconds (never more often than once a second), with the
// minimum, maximum, average and variance of its valid samples and the time
// stamps of the extremes. Changing the window, or writing Attempted_Samples
// 0, starts it again empty.
class BACnetStackAveraging final : public BACnetStackObjectState {
    BACNET_LOG_CLASS(BACnetStackAveraging)
public:
    static constexpr std::uint32_t kMaxWindowSamples = 1000;

    // A window of one sample over 60 seconds, sampling nothing until it is
    // given a reference.
    BACnetStackAveraging();
    ~BACnetStackAveraging() override = default;

    // Object_Property_Reference, Maximum_Value_Timestamp and
    // Minimum_Value_Timestamp (copies), Attempted_Samples, Valid_Samples,
    // Window_Interval and Window_Samples (Unsigned), Average_Value,
    // Maximum_Value, Minimum_Value and Variance_Value (REAL): true with the
    // value appended. False without an error for any other property and for
    // an Object_Property_Reference the object was never given.
    bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const;
    // Attempted_Samples (0 only: the window starts again), Window_Interval
    // and Window_Samples (1 to 1000): stored, the window started again.
    // Every other property is refused with property/write-access-denied.
    // Refusals are recorded when a container is given.
    bool SetProperty(std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* value,
                     BACnetStackErrorContainer* errorContainer);

    // Window_Interval and Window_Samples as the device configures them, the
    // window started again; a sample count outside 1 to 1000 is refused
    // (logged) and changes nothing.
    bool SetWindow(std::uint32_t windowInterval, std::uint32_t windowSamples);
    std::uint32_t GetWindowInterval() const { return windowInterval_; }
    std::uint32_t GetWindowSamples() const { return windowSamples_; }
    const BACnetDeviceObjectPropertyReference& GetObjectPropertyReference() const { return reference_; }
    void SetObjectPropertyReference(const BACnetDeviceObjectPropertyReference& reference) { reference_ = reference; }

    // Whether a sample is due at system time `now` (seconds). The first call
    // of a window only schedules its first sample, one sample period later.
    bool ReadyToSample(std::uint64_t now);
    // Stores a sample taken at system time `time` with the UTC offset
    // `utcOffsetMinutes` (a sample that is not valid as 0.0), over the oldest
    // one once the window is full, and schedules the next one period after
    // `time`. False (logged) for a window without room.
    bool RecordSample(float value, bool valid, std::uint64_t time, std::int32_t utcOffsetMinutes);
    // The system time of the next sample; 0 while none is scheduled.
    std::uint64_t GetNextSampleTime() const { return nextSampleTime_; }
    // The seconds between two samples: Window_Interval / Window_Samples, at
    // least 1.
    std::uint64_t GetSamplePeriod() const;

    std::uint32_t GetAttemptedSamples() const { return attemptedSamples_; }
    std::uint32_t GetValidSamples() const { return validSamples_; }
    float GetMinimumValue() const { return minimumValue_; }
    float GetMaximumValue() const { return maximumValue_; }
    float GetAverageValue() const { return averageValue_; }
    float GetVarianceValue() const { return varianceValue_; }
    const BACnetDateTime& GetMinimumValueTimestamp() const { return minimumValueTimestamp_; }
    const BACnetDateTime& GetMaximumValueTimestamp() const { return maximumValueTimestamp_; }

private:
    struct Sample {
        float value = 0.0f;
        bool valid = false;
        std::uint64_t time = 0;
        std::int32_t utcOffset = 0;
    };

    // The ring sized to Window_Samples and emptied, then the statistics.
    void ResetWindow();
    void ComputeStatistics();

    std::vector<Sample> samples_;
    std::uint32_t writePosition_ = 0;
    std::uint32_t attemptedSamples_ = 0;
    std::uint32_t validSamples_ = 0;
    std::uint32_t windowInterval_ = 60;
    std::uint32_t windowSamples_ = 1;
    float minimumValue_ = 0.0f;
    float maximumValue_ = 0.0f;
    float averageValue_ = 0.0f;
    float varianceValue_ = 0.0f;
    BACnetDateTime minimumValueTimestamp_;
    BACnetDateTime maximumValueTimestamp_;
    std::uint64_t nextSampleTime_ = 0;
    BACnetDeviceObjectPropertyReference reference_;
};

}  // namespace ZyrBACnetStack
