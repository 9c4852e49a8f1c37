/*
 * Samples a value over a window and keeps its minimum, maximum, average and variance. The caller
 * asks ReadyToSample whether a sample is due and then hands it to RecordSample, which stores it in
 * a ring buffer, recomputes the statistics and schedules the next one. SetWindow and accepted
 * property writes change the window or clear it; both end in ResetWindow, which discards the
 * samples and the schedule. GetProperty returns the figures last computed and does not recompute
 * them.
 */
#include "stack/objects/BACnetStackAveraging.h"

#include "stack/db/BACnetPropertyAnswer.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <new>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;

}  // namespace

// Sizes the buffer and gives the statistics their no-sample values, so the object can be read
// before a window is set.
BACnetStackAveraging::BACnetStackAveraging() {
    ResetWindow();
}

// Whole time units between samples, rounded down but never below 1. An interval of 900 with 15
// samples gives 60; 10 with 20 samples divides to 0 and is raised to 1, so the schedule still
// moves forward.
std::uint64_t BACnetStackAveraging::GetSamplePeriod() const {
    return windowSamples_ == 0 ? 1 : std::max<std::uint64_t>(windowInterval_ / windowSamples_, 1);
}

bool BACnetStackAveraging::SetWindow(std::uint32_t windowInterval, std::uint32_t windowSamples) {
    // The sample count becomes the buffer size in ResetWindow, so this bound also limits the
    // memory used. Both arguments are stored only after the test, so a refused call keeps the old
    // window and its samples.
    if (windowSamples == 0 || windowSamples > kMaxWindowSamples) {
        BACNET_LOG_ERROR("windowSamples=[%u] must be > 0 and <= [%u]", windowSamples, kMaxWindowSamples);
        return false;
    }
    windowInterval_ = windowInterval;
    windowSamples_ = windowSamples;
    ResetWindow();
    return true;
}

// Must run after each change of windowSamples_, because RecordSample relies on the buffer having
// that many slots. The write position goes back to 0, since the old one could lie past the end of
// a smaller buffer.
void BACnetStackAveraging::ResetWindow() {
    samples_.assign(windowSamples_ == 0 ? 1 : windowSamples_, Sample{});
    writePosition_ = 0;
    attemptedSamples_ = 0;
    // 0 means that no sample is scheduled; the next ReadyToSample call starts a new period.
    nextSampleTime_ = 0;
    ComputeStatistics();
}

// Recomputes the figures from the whole buffer, so a sample that was overwritten no longer counts.
// Slots not marked valid are skipped. The minimum and maximum are kept as pointers to their
// samples because the time and UTC offset are needed as well.
void BACnetStackAveraging::ComputeStatistics() {
    std::uint32_t count = 0;
    double sum = 0.0;
    const Sample* minimum = nullptr;
    const Sample* maximum = nullptr;
    for (const Sample& sample : samples_) {
        if (!sample.valid) {
            continue;
        }
        ++count;
        sum += static_cast<double>(sample.value);
        // The strict comparison keeps the first of equal samples in slot order, and that one
        // supplies the timestamp.
        if (minimum == nullptr || sample.value < minimum->value) {
            minimum = &sample;
        }
        if (maximum == nullptr || sample.value > maximum->value) {
            maximum = &sample;
        }
    }
    validSamples_ = count;
    // Must return here: the code below divides by the count and dereferences the minimum and
    // maximum, which are still null.
    if (count == 0) {
        minimumValue_ = std::numeric_limits<float>::infinity();
        maximumValue_ = -std::numeric_limits<float>::infinity();
        averageValue_ = std::numeric_limits<float>::quiet_NaN();
        varianceValue_ = std::numeric_limits<float>::quiet_NaN();
        minimumValueTimestamp_ = BACnetDateTime::Unspecified();
        maximumValueTimestamp_ = BACnetDateTime::Unspecified();
        return;
    }
    // The variance needs the finished average, hence a second pass. It divides by the count, not
    // the count less one: samples 2, 4 and 6 average 4, the squared deviations add up to 8 and the
    // variance is 8/3. Sums are kept in double and narrowed to float only when stored.
    const double average = sum / count;
    double squares = 0.0;
    for (const Sample& sample : samples_) {
        if (sample.valid) {
            const double deviation = static_cast<double>(sample.value) - average;
            squares += deviation * deviation;
        }
    }
    averageValue_ = static_cast<float>(average);
    varianceValue_ = static_cast<float>(squares / count);
    minimumValue_ = minimum->value;
    maximumValue_ = maximum->value;
    minimumValueTimestamp_ = BACnetDateTime(static_cast<std::time_t>(minimum->time), minimum->utcOffset);
    maximumValueTimestamp_ = BACnetDateTime(static_cast<std::time_t>(maximum->time), maximum->utcOffset);
}

// A true answer does not move the schedule; only RecordSample does, so this stays true for later
// times until a sample is recorded or the window is reset. A time of 0 is refused, as 0 marks an
// unset schedule.
bool BACnetStackAveraging::ReadyToSample(std::uint64_t now) {
    if (now == 0) {
        BACNET_LOG_ERROR("no current time supplied");
        return false;
    }
    if (nextSampleTime_ != 0) {
        return now >= nextSampleTime_;
    }
    // The first call after a reset only starts the clock. With a period of 60 and a time of 1000,
    // it schedules 1060 and returns false.
    nextSampleTime_ = windowSamples_ == 0 ? now : now + GetSamplePeriod();
    return false;
}

bool BACnetStackAveraging::RecordSample(float value, bool valid, std::uint64_t time, std::int32_t utcOffsetMinutes) {
    if (samples_.empty() || windowSamples_ == 0) {
        BACNET_LOG_ERROR("buffer is not sized (call SetWindow first)");
        return false;
    }
    // A failed sample still takes a slot and pushes out the oldest one once the buffer is full,
    // but does not enter the statistics.
    samples_[writePosition_] = Sample{valid ? value : 0.0f, valid, time, utcOffsetMinutes};
    // Wraps to the first slot: with 3 slots, position 2 is followed by 0.
    writePosition_ = static_cast<std::uint32_t>((writePosition_ + 1) % samples_.size());
    // Stops at the window size, matching the number of slots that can hold a sample.
    attemptedSamples_ = std::min(attemptedSamples_ + 1, windowSamples_);
    ComputeStatistics();
    // Counted from the time of this sample, not from when it was due. With a period of 60, a
    // sample due at 1060 but taken at 1065 puts the next at 1125.
    nextSampleTime_ = time + GetSamplePeriod();
    return true;
}

bool BACnetStackAveraging::GetProperty(std::uint32_t propertyIdentifier, bool /*useArrayIndex*/,
                                       std::uint32_t /*arrayIndex*/, BACnetStackErrorContainer* errorContainer,
                                       BACnetAbstractSyntaxType* value) const {
    if (value == nullptr) {
        BACNET_LOG_ERROR("AbstractSyntaxType to store the value does not exist");
        return false;
    }
    const BACnetLogSite site = BACNET_LOG_SITE;
    const auto unsignedValue = [&](std::uint32_t number) {
        return BACnetPropertyAnswer::Append(*value, new (std::nothrow) BACnetPrimitiveUINT(number), errorContainer,
                                            site);
    };
    const auto realValue = [&](float number) {
        return BACnetPropertyAnswer::Append(*value, new (std::nothrow) BACnetPrimitiveREAL(number), errorContainer,
                                            site);
    };
    switch (propertyIdentifier) {
        case Property::kObjectPropertyReference:
            // An invalid reference ends the read here with false and no error stored.
            return reference_.IsValid() &&
                   BACnetPropertyAnswer::Append(*value, reference_.Clone(), errorContainer, site);
        case Property::kMaximumValueTimestamp:
            return BACnetPropertyAnswer::Append(*value, maximumValueTimestamp_.Clone(), errorContainer, site);
        case Property::kMinimumValueTimestamp:
            return BACnetPropertyAnswer::Append(*value, minimumValueTimestamp_.Clone(), errorContainer, site);
        case Property::kAttemptedSamples:
            return unsignedValue(attemptedSamples_);
        case Property::kValidSamples:
            return unsignedValue(validSamples_);
        case Property::kWindowInterval:
            return unsignedValue(windowInterval_);
        case Property::kWindowSamples:
            return unsignedValue(windowSamples_);
        case Property::kAverageValue:
            return realValue(averageValue_);
        case Property::kMaximumValue:
            return realValue(maximumValue_);
        case Property::kMinimumValue:
            return realValue(minimumValue_);
        case Property::kVarianceValue:
            return realValue(varianceValue_);
        default:
            return false;
    }
}

// Accepts three writable properties, and each accepted write clears the window, even if it repeats
// the current value. A missing value is an abort whichever property is named.
bool BACnetStackAveraging::SetProperty(std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* value,
                                       BACnetStackErrorContainer* errorContainer) {
    if (value == nullptr) {
        BACNET_LOG_ERROR("value does not exist");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return false;
    }
    // Declared at function level so that anything decoded into it lives as long as `number` is
    // used. A null result is judged in each case, so an unsupported property is refused as
    // write-access-denied whatever type its value has.
    BACnetAbstractSyntaxType scratch;
    const auto* number = static_cast<const BACnetPrimitiveUINT*>(
        value->GetOrDecodePrimitiveByDatatype(BACnetStackDatatype::kUnsignedInteger, &scratch));
    switch (propertyIdentifier) {
        case Property::kAttemptedSamples:
            if (number == nullptr) {
                BACNET_LOG_ERROR("not a valid value for attemptedSamples");
                BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
                return false;
            }
            // Zero is the only value accepted, and it acts as a command to start the window again.
            if (number->GetValue() != 0) {
                BACNET_LOG_ERROR("attemptedSamples must be written as zero, got=[%u]", number->GetValue());
                BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kValueOutOfRange);
                return false;
            }
            ResetWindow();
            return true;
        case Property::kWindowInterval:
            if (number == nullptr) {
                BACNET_LOG_ERROR("not a valid value for windowInterval");
                BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
                return false;
            }
            // No range test is needed: an interval smaller than the sample count, even 0, gives a
            // period of 1.
            windowInterval_ = number->GetValue();
            ResetWindow();
            return true;
        case Property::kWindowSamples:
            if (number == nullptr) {
                BACNET_LOG_ERROR("not a valid value for windowSamples");
                BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
                return false;
            }
            if (number->GetValue() == 0 || number->GetValue() > kMaxWindowSamples) {
                BACNET_LOG_ERROR("windowSamples=[%u] must be > 0 and <= [%u]", number->GetValue(), kMaxWindowSamples);
                BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kValueOutOfRange);
                return false;
            }
            windowSamples_ = number->GetValue();
            ResetWindow();
            return true;
        default:
            BACNET_LOG_FYI("propertyIdentifier=[%s] write is not supported by this averaging object",
                           BACnetLogName::Property(propertyIdentifier).Text());
            BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kWriteAccessDenied);
            return false;
    }
}

}  // namespace ZyrBACnetStack
