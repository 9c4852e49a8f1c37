/*
 * Drives an averaging object by hand with made-up clock times and checks its three jobs: deciding
 * when a sample is due, keeping statistics over a ring of recent samples, and taking property
 * writes. ReadyToSample schedules and reports due times, RecordSample stores a value and moves the
 * schedule on, and the getters compute over the valid samples in the ring. An accepted write of a
 * window property or of zero attempted samples empties the ring and clears the schedule, while a
 * refused write leaves the samples alone.
 */
#include "stack/objects/BACnetStackAveraging.h"

#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <string>

namespace ZyrBACnetStack {
namespace {

using Property = BACnetPropertyIdentifier;

// 2026-12-27 12:00:00 UTC.
constexpr std::uint64_t kNoon = 1798372800;

BACnetAbstractSyntaxType Unsigned(std::uint32_t number) {
    return BACnetAbstractSyntaxType(new BACnetPrimitiveUINT(number));
}

TEST(BACnetStackAveraging, SamplesEvenlyOverTheWindowButNotFasterThanOnceASecond) {
    struct Case {
        std::uint32_t windowInterval;
        std::uint32_t windowSamples;
        std::uint64_t period;
    };
    // The period is interval divided by samples in whole seconds, with a floor of 1: 60/4 gives
    // 15, 3600/1000 gives 3.6 cut to 3, and both 2/4 and 0/1 give 0, raised to 1.
    const Case cases[] = {{60, 4, 15}, {2, 4, 1}, {0, 1, 1}, {3600, 1000, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowInterval) + "/" + std::to_string(c.windowSamples));
        BACnetStackAveraging averaging;
        ASSERT_TRUE(averaging.SetWindow(c.windowInterval, c.windowSamples));
        // The first call only schedules the first sample.
        EXPECT_FALSE(averaging.ReadyToSample(kNoon));
        // The call that answered false still changed the object: it set the next sample time to
        // one period after the time passed in.
        EXPECT_EQ(averaging.GetNextSampleTime(), kNoon + c.period);
        EXPECT_FALSE(averaging.ReadyToSample(kNoon + c.period - 1));
        // The due time itself counts as ready, one second before it does not.
        EXPECT_TRUE(averaging.ReadyToSample(kNoon + c.period));
        // The next one follows a period after the sample, however late it was.
        ASSERT_TRUE(averaging.RecordSample(1.0f, true, kNoon + c.period + 7, 0));
        // The sample came 7 seconds late, and the delay carries over instead of being caught up.
        // For 60/4 it was recorded at noon + 22, so the next is due at noon + 37.
        EXPECT_EQ(averaging.GetNextSampleTime(), kNoon + 2 * c.period + 7);
    }
    BACnetStackAveraging averaging;
    ZyrTest::StackLogCapture log;
    // Time 0 is taken as no time at all, so the call logs, answers false and schedules nothing.
    EXPECT_FALSE(averaging.ReadyToSample(0));
    EXPECT_TRUE(log.Contains("ReadyToSample() ")) << log.Text();
    EXPECT_TRUE(log.Contains("no current time supplied"));
    EXPECT_EQ(averaging.GetNextSampleTime(), 0u);
}

TEST(BACnetStackAveraging, StatisticsOverTheValidSamplesOfASlidingWindow) {
    BACnetStackAveraging averaging;
    ASSERT_TRUE(averaging.SetWindow(60, 4));
    // Empty: no extreme, no average.
    EXPECT_EQ(averaging.GetValidSamples(), 0u);
    // With no valid sample the extremes are the infinities that any real value would replace, and
    // the average and variance are NaN, so a caller must be ready for non-finite results.
    EXPECT_EQ(averaging.GetMinimumValue(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(averaging.GetMaximumValue(), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(averaging.GetAverageValue()));
    EXPECT_TRUE(std::isnan(averaging.GetVarianceValue()));
    // Without an extreme there is no time for it either, so the timestamp is made of wildcards;
    // 255 is the wildcard year.
    EXPECT_TRUE(averaging.GetMinimumValueTimestamp().HasWildcard());
    EXPECT_EQ(averaging.GetMinimumValueTimestamp().GetDate().GetYear(), 255);

    // Local time is an hour ahead of UTC (offset -60).
    const float values[] = {2.0f, 3.0f, 1.0f, 99.0f};
    // The last value, 99, is marked invalid. It counts as attempted but must stay out of the
    // statistics, where it would otherwise be the maximum.
    const bool valid[] = {true, true, true, false};
    for (std::uint32_t i = 0; i < 4; ++i) {
        // The samples are taken at noon, +15, +30 and +45 seconds, which fills the four slots
        // exactly.
        ASSERT_TRUE(averaging.RecordSample(values[i], valid[i], kNoon + 15u * i, -60));
        EXPECT_EQ(averaging.GetAttemptedSamples(), i + 1);
    }
    EXPECT_EQ(averaging.GetValidSamples(), 3u);
    EXPECT_FLOAT_EQ(averaging.GetAverageValue(), 2.0f);
    // The divisor is the number of valid samples, not one less: around the mean 2 the squared
    // deviations are 0, 1 and 1, and 2 / 3 is 0.6666667.
    EXPECT_FLOAT_EQ(averaging.GetVarianceValue(), 0.6666667f);
    EXPECT_FLOAT_EQ(averaging.GetMinimumValue(), 1.0f);
    EXPECT_FLOAT_EQ(averaging.GetMaximumValue(), 3.0f);
    // The minimum 1.0 was the third sample, taken at noon + 30.
    const BACnetDateTime minimumTaken(static_cast<std::time_t>(kNoon + 30), -60);
    EXPECT_TRUE(averaging.GetMinimumValueTimestamp().IsEqual(&minimumTaken));
    // The offset is in minutes and is subtracted from UTC, so -60 turns 12:00 UTC into 13:00 local
    // time.
    EXPECT_EQ(averaging.GetMinimumValueTimestamp().GetTime().GetHour(), 13);
    EXPECT_EQ(averaging.GetMaximumValueTimestamp().GetTime().GetSecond(), 15);

    // Full: each sample takes the place of the oldest; Attempted_Samples
    // stays at the window's size. 2.0 goes, then 3.0; 3.0 ties with the new
    // maximum, and the one stored first in the ring wins.
    ASSERT_TRUE(averaging.RecordSample(3.0f, true, kNoon + 60, -60));
    EXPECT_EQ(averaging.GetAttemptedSamples(), 4u);
    EXPECT_EQ(averaging.GetValidSamples(), 3u);
    // Slot 0 now holds the new 3.0 in place of 2.0, so the valid values are 3, 3 and 1, with sum
    // 7.
    EXPECT_FLOAT_EQ(averaging.GetAverageValue(), 7.0f / 3.0f);
    // The older 3.0 in slot 1 was taken at second 15. Second 0 of minute 1 shows that the tie goes
    // to the lower slot, not to the earlier sample.
    EXPECT_EQ(averaging.GetMaximumValueTimestamp().GetTime().GetSecond(), 0);  // slot 0, kNoon + 60
    EXPECT_EQ(averaging.GetMaximumValueTimestamp().GetTime().GetMinute(), 1);
    // These three invalid samples overwrite slots 1 to 3, that is 3.0, 1.0 and the invalid 99, and
    // leave the 3.0 in slot 0 as the one valid value.
    ASSERT_TRUE(averaging.RecordSample(0.0f, false, kNoon + 75, -60));
    ASSERT_TRUE(averaging.RecordSample(0.0f, false, kNoon + 90, -60));
    ASSERT_TRUE(averaging.RecordSample(0.0f, false, kNoon + 105, -60));
    EXPECT_EQ(averaging.GetValidSamples(), 1u);
    // A single valid sample has a variance of 0, not NaN.
    EXPECT_FLOAT_EQ(averaging.GetVarianceValue(), 0.0f);
}

TEST(BACnetStackAveraging, WritesRestartTheWindowAndRefuseWhatTheObjectDoesNotTake) {
    struct Case {
        std::uint32_t property;
        BACnetAbstractSyntaxType value;
        std::uint16_t code;  // 0: accepted
        // Text the log must contain after a refusal. Accepted rows have none, and their trace
        // shows the property number instead.
        const char* line;
    };
    // The type is judged as well as the number: a REAL of 0.0 is refused for Attempted_Samples
    // although an Unsigned 0 is accepted. Window_Samples is tried on both sides of its range, with
    // 0 and 1001 refused and 1000 taken.
    const Case cases[] = {
        {Property::kAttemptedSamples, Unsigned(0), 0, nullptr},
        {Property::kAttemptedSamples, Unsigned(3), BACnetErrorCode::kValueOutOfRange,
         "attemptedSamples must be written as zero, got=[3]"},
        {Property::kAttemptedSamples, BACnetAbstractSyntaxType(new BACnetPrimitiveREAL(0.0f)),
         BACnetErrorCode::kInvalidDataType, "not a valid value for attemptedSamples"},
        {Property::kWindowInterval, Unsigned(900), 0, nullptr},
        {Property::kWindowInterval, BACnetAbstractSyntaxType(new BACnetPrimitiveREAL(9.0f)),
         BACnetErrorCode::kInvalidDataType, "not a valid value for windowInterval"},
        {Property::kWindowSamples, Unsigned(1000), 0, nullptr},
        {Property::kWindowSamples, Unsigned(0), BACnetErrorCode::kValueOutOfRange,
         "windowSamples=[0] must be > 0 and <= [1000]"},
        {Property::kWindowSamples, Unsigned(1001), BACnetErrorCode::kValueOutOfRange,
         "windowSamples=[1001] must be > 0 and <= [1000]"},
        {Property::kObjectPropertyReference,
         BACnetAbstractSyntaxType(new BACnetDeviceObjectPropertyReference(2, 1, 85, false, 0, false, 0)),
         BACnetErrorCode::kWriteAccessDenied,
         "propertyIdentifier=[objectPropertyReference] write is not supported by this averaging object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line != nullptr ? c.line : std::to_string(c.property));
        BACnetStackAveraging averaging;
        ASSERT_TRUE(averaging.SetWindow(60, 4));
        // One sample is stored first so that the outcome shows: an accepted write brings the
        // attempted count from 1 to 0, a refused one leaves it at 1.
        ASSERT_TRUE(averaging.RecordSample(5.0f, true, kNoon, 0));
        BACnetStackErrorContainer error;
        ZyrTest::StackLogCapture log;
        EXPECT_EQ(averaging.SetProperty(c.property, &c.value, &error), c.code == 0);
        if (c.code == 0) {
            EXPECT_FALSE(error.IsSet());
            EXPECT_EQ(averaging.GetAttemptedSamples(), 0u);
            EXPECT_EQ(averaging.GetValidSamples(), 0u);
            // Zero is also what an object shows before its first sample has been scheduled.
            EXPECT_EQ(averaging.GetNextSampleTime(), 0u);
        } else {
            EXPECT_EQ(error.GetErrorClass(), BACnetErrorClass::kProperty);
            EXPECT_EQ(error.GetCode(), c.code);
            EXPECT_TRUE(log.Contains(std::string("SetProperty() ")));
            EXPECT_TRUE(log.Contains(c.line)) << log.Text();
            EXPECT_EQ(averaging.GetAttemptedSamples(), 1u);
        }
    }
    // The new window reads back; a refusal without a container still fails.
    BACnetStackAveraging averaging;
    const BACnetAbstractSyntaxType samples = Unsigned(10);
    // The error container is optional on a successful write as well.
    ASSERT_TRUE(averaging.SetProperty(Property::kWindowSamples, &samples, nullptr));
    BACnetAbstractSyntaxType read;
    BACnetStackErrorContainer error;
    ASSERT_TRUE(averaging.GetProperty(Property::kWindowSamples, false, 0, &error, &read));
    EXPECT_EQ(static_cast<BACnetPrimitiveUINT*>(read.GetObjectAtOffset(0))->GetValue(), 10u);
    ZyrTest::StackLogCapture log;
    const BACnetAbstractSyntaxType tooMany = Unsigned(5000);
    EXPECT_FALSE(averaging.SetProperty(Property::kWindowSamples, &tooMany, nullptr));
    EXPECT_FALSE(averaging.SetProperty(Property::kWindowSamples, nullptr, &error));
    // A missing value is recorded as an abort, whereas the refused values above are recorded as
    // property errors.
    EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kAbort);
    EXPECT_TRUE(log.Contains("value does not exist"));
    // A reference never given is not the object's to answer.
    BACnetAbstractSyntaxType reference;
    BACnetStackErrorContainer none;
    EXPECT_FALSE(averaging.GetProperty(Property::kObjectPropertyReference, false, 0, &none, &reference));
    // False with no error recorded means that the object does not answer this property itself. A
    // caller has to tell that apart from a refusal, which records an error.
    EXPECT_FALSE(none.IsSet());
}

}  // namespace
}  // namespace ZyrBACnetStack
