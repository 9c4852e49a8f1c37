#include "stack/objects/BACnetStackLoadControl.h"

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetShedLevel.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetDoorShedStructureEnumerations.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using Property = BACnetPropertyIdentifier;
using State = BACnetShedState;

// 2026-12-27 12:00:00, local seconds.
constexpr std::int64_t kNoon = 1798372800;

BACnetShedLevel Percent(std::uint32_t percent) {
    BACnetShedLevel level;
    level.SetPercent(percent);
    return level;
}
BACnetShedLevel Level(std::uint32_t number) {
    BACnetShedLevel level;
    level.SetLevel(number);
    return level;
}
BACnetShedLevel Amount(float amount) {
    BACnetShedLevel level;
    level.SetAmount(amount);
    return level;
}

class LoadControl : public ::testing::Test {
protected:
    LoadControl() {
        loadControl_.SetConfiguredDutyWindow(15);
        loadControl_.SetShedLevels({2, 5, 9}, {"low", "medium", "high"});
    }
    bool Write(std::uint32_t property, BACnetObjectBase* object, BACnetStackErrorContainer* error = nullptr,
               bool useArrayIndex = false, std::uint32_t arrayIndex = 0) {
        const BACnetAbstractSyntaxType value(object);
        BACnetStackErrorContainer local;
        return loadControl_.SetProperty(property, useArrayIndex, arrayIndex, error != nullptr ? error : &local, &value);
    }
    // A request of `level` from `start` for `minutes`; Start_Time last, which
    // starts it.
    void Request(const BACnetShedLevel& level, std::int64_t start, std::uint32_t minutes) {
        ASSERT_TRUE(Write(Property::kRequestedShedLevel, level.Clone()));
        ASSERT_TRUE(Write(Property::kShedDuration, new BACnetPrimitiveUINT(minutes)));
        ASSERT_TRUE(Write(Property::kStartTime, new BACnetDateTime(static_cast<std::time_t>(start), 0)));
    }
    BACnetAbstractSyntaxType Read(std::uint32_t property, bool useArrayIndex = false, std::uint32_t arrayIndex = 0,
                                  BACnetStackErrorContainer* error = nullptr) {
        BACnetAbstractSyntaxType value;
        BACnetStackErrorContainer local;
        loadControl_.GetProperty(property, useArrayIndex, arrayIndex, error != nullptr ? error : &local, &value);
        return value;
    }

    BACnetStackLoadControl loadControl_;
};

TEST_F(LoadControl, ShedStatesFollowTheRequestTheClockAndTheReportedCompliance) {
    struct Step {
        std::int64_t at;  // seconds after noon
        bool accepted;
        bool compliant;
        float achieved;
        bool periodActive;   // before the step
        std::uint8_t state;  // after it
        BACnetShedLevel actual;
    };
    struct Case {
        const char* name;
        BACnetShedLevel requested;
        std::int64_t start;  // seconds after noon
        std::uint32_t minutes;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"pending until Start_Time, then compliant, non-compliant, compliant, ended",
         Percent(60),
         600,
         10,
         {
             {0, false, true, 0.0f, false, State::kShedRequestPending, Percent(100)},
             {599, false, true, 0.0f, false, State::kShedRequestPending, Percent(100)},
             // Start reached but the host did not apply the shed: still pending.
             {600, false, true, 0.0f, true, State::kShedRequestPending, Percent(100)},
             {601, true, true, 61.9f, true, State::kShedCompliant, Percent(61)},
             {700, true, false, 80.0f, true, State::kShedNonCompliant, Percent(80)},
             // Not applied in this step: the state and level stay.
             {800, false, true, 0.0f, true, State::kShedNonCompliant, Percent(80)},
             {900, true, true, 60.0f, true, State::kShedCompliant, Percent(60)},
             // The last second of the period is still in it.
             {1200, true, true, 60.0f, true, State::kShedCompliant, Percent(60)},
             {1201, false, true, 0.0f, false, State::kShedInactive, Percent(100)},
         }},
        {"an amount applied at once",
         Amount(12.5f),
         0,
         1,
         {
             {0, true, false, 3.25f, true, State::kShedNonCompliant, Amount(3.25f)},
             {61, false, true, 0.0f, false, State::kShedInactive, Amount(0.0f)},
         }},
        {"a level, taken down to the largest shed level not above it",
         Level(7),
         0,
         1,
         {{0, true, true, 5.0f, true, State::kShedCompliant, Level(5)}}},
        {"asking for the no-shed value is void",
         Percent(100),
         0,
         10,
         {{0, true, true, 0.0f, false, State::kShedInactive, Percent(100)}}},
        {"a request whose period is over before it started is void",
         Percent(50),
         -3600,
         10,
         {{0, true, true, 50.0f, false, State::kShedInactive, Percent(100)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BACnetStackLoadControl fresh;
        fresh.SetConfiguredDutyWindow(15);
        fresh.SetShedLevels({2, 5, 9}, {});
        loadControl_ = fresh;
        Request(c.requested, kNoon + c.start, c.minutes);
        ASSERT_EQ(loadControl_.GetPresentValue(), State::kShedRequestPending);
        EXPECT_TRUE(loadControl_.GetExpectedShedLevel().IsEqual(&loadControl_.GetRequestedShedLevel()));
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.at);
            EXPECT_EQ(loadControl_.IsShedPeriodActive(kNoon + step.at), step.periodActive);
            loadControl_.UpdateShedState(kNoon + step.at, step.accepted, step.compliant, step.achieved);
            EXPECT_EQ(loadControl_.GetPresentValue(), step.state);
            EXPECT_TRUE(loadControl_.GetActualShedLevel().IsEqual(&step.actual));
        }
        if (loadControl_.GetPresentValue() == State::kShedInactive) {
            // The end of a shed clears the request.
            EXPECT_EQ(loadControl_.GetShedDuration(), 0u);
            EXPECT_EQ(loadControl_.GetDutyWindow(), 15u);
            EXPECT_FALSE(loadControl_.GetStartSeconds().has_value());
            const BACnetShedLevel noShed = c.requested.GetChoice() == BACnetShedLevel::kAmount  ? Amount(0.0f)
                                           : c.requested.GetChoice() == BACnetShedLevel::kLevel ? Level(0)
                                                                                                : Percent(100);
            EXPECT_TRUE(loadControl_.GetRequestedShedLevel().IsEqual(&noShed));
            EXPECT_TRUE(loadControl_.GetExpectedShedLevel().IsEqual(&noShed));
        }
    }
}

TEST_F(LoadControl, StartTimeWithAWildcardOrEnableFalseEndsTheShed) {
    // An unspecified hour: pending, but void at the next step.
    ASSERT_TRUE(Write(Property::kRequestedShedLevel, Percent(50).Clone()));
    ASSERT_TRUE(Write(Property::kShedDuration, new BACnetPrimitiveUINT(60)));
    ASSERT_TRUE(Write(Property::kStartTime,
                      new BACnetDateTime(BACnetPrimitiveDATE(126, 12, 27, 7), BACnetPrimitiveTIME(255, 0, 0, 0))));
    EXPECT_EQ(loadControl_.GetPresentValue(), State::kShedRequestPending);
    EXPECT_FALSE(loadControl_.IsShedPeriodActive(kNoon));
    loadControl_.UpdateShedState(kNoon, false, true, 0.0f);
    EXPECT_EQ(loadControl_.GetPresentValue(), State::kShedInactive);

    // Enable FALSE ends a shed under way, and a disabled object takes no
    // request; it steps nothing either.
    Request(Percent(50), kNoon, 60);
    loadControl_.UpdateShedState(kNoon, true, true, 50.0f);
    ASSERT_EQ(loadControl_.GetPresentValue(), State::kShedCompliant);
    ASSERT_TRUE(Write(Property::kEnable, new BACnetPrimitiveBOOL(false)));
    EXPECT_EQ(loadControl_.GetPresentValue(), State::kShedInactive);
    ASSERT_TRUE(Write(Property::kStartTime, new BACnetDateTime(static_cast<std::time_t>(kNoon), 0)));
    EXPECT_EQ(loadControl_.GetPresentValue(), State::kShedInactive);

    // During a shed a new Duty_Window starts the request again.
    ASSERT_TRUE(Write(Property::kEnable, new BACnetPrimitiveBOOL(true)));
    Request(Percent(50), kNoon, 60);
    loadControl_.UpdateShedState(kNoon, true, true, 50.0f);
    ASSERT_TRUE(Write(Property::kDutyWindow, new BACnetPrimitiveUINT(30)));
    EXPECT_EQ(loadControl_.GetPresentValue(), State::kShedRequestPending);
    EXPECT_EQ(loadControl_.GetDutyWindow(), 30u);
    const BACnetShedLevel noShed = Percent(100);
    EXPECT_TRUE(loadControl_.GetActualShedLevel().IsEqual(&noShed));
}

TEST_F(LoadControl, WritesItRefuses) {
    struct Case {
        std::uint32_t property;
        BACnetObjectBase* value;
        bool useArrayIndex;
        std::uint32_t arrayIndex;
        std::uint16_t code;
        const char* line;
    };
    const Case cases[] = {
        {Property::kEnable, new BACnetPrimitiveUINT(1), false, 0, BACnetErrorCode::kInvalidDataType,
         "not a valid value for enable"},
        {Property::kStartTime, new BACnetPrimitiveUINT(1), false, 0, BACnetErrorCode::kInvalidDataType,
         "not a valid value for startTime"},
        {Property::kDutyWindow, new BACnetPrimitiveREAL(1.0f), false, 0, BACnetErrorCode::kInvalidDataType,
         "not a valid value for dutyWindow"},
        {Property::kRequestedShedLevel, new BACnetPrimitiveUINT(1), false, 0, BACnetErrorCode::kInvalidDataType,
         "not a valid value for requestedShedLevel"},
        {Property::kRequestedShedLevel, new BACnetShedLevel(), false, 0, BACnetErrorCode::kInvalidDataType,
         "requestedShedLevel has no choice selected"},
        {Property::kShedDuration, new BACnetPrimitiveUINT(5256001), false, 0, BACnetErrorCode::kValueOutOfRange,
         "shedDuration=[5256001] exceeds the maximum of [5256000] minutes"},
        {Property::kShedLevels, new BACnetPrimitiveUINT(4), true, 0, BACnetErrorCode::kInvalidArraySize,
         "shedLevels index-0 write is a resize request"},
        {Property::kShedLevels, new BACnetPrimitiveUINT(4), true, 4, BACnetErrorCode::kInvalidArrayIndex,
         "invalid shedLevels array index=[4]"},
        {Property::kShedLevels, new BACnetPrimitiveREAL(4.0f), true, 1, BACnetErrorCode::kInvalidDataType,
         "not a valid value for a shedLevels element"},
        {Property::kShedLevels, new BACnetPrimitiveUINT(4), false, 0, BACnetErrorCode::kInvalidArraySize,
         "shedLevels whole-array write count=[1] does not match the current size=[3]"},
        {Property::kShedLevelDescriptions, new BACnetPrimitiveCharSTRING("x"), false, 0,
         BACnetErrorCode::kWriteAccessDenied,
         "propertyIdentifier=[shedLevelDescriptions] write is not supported by this load control object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        BACnetStackErrorContainer error;
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(Write(c.property, c.value, &error, c.useArrayIndex, c.arrayIndex));
        EXPECT_EQ(error.GetErrorClass(), BACnetErrorClass::kProperty);
        EXPECT_EQ(error.GetCode(), c.code);
        EXPECT_TRUE(log.Contains(c.line)) << log.Text();
    }
    // A whole-array write of the right size with a stranger in it.
    BACnetAbstractSyntaxType levels;
    levels.InsertObjectAndTakeOwnership(new BACnetPrimitiveUINT(1));
    levels.InsertObjectAndTakeOwnership(new BACnetPrimitiveREAL(2.0f));
    levels.InsertObjectAndTakeOwnership(new BACnetPrimitiveUINT(3));
    BACnetStackErrorContainer error;
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(loadControl_.SetProperty(Property::kShedLevels, false, 0, &error, &levels));
    EXPECT_EQ(error.GetCode(), BACnetErrorCode::kInvalidDataType);
    EXPECT_TRUE(log.Contains("shedLevels element=[2] is not an unsigned integer")) << log.Text();
    EXPECT_FALSE(loadControl_.SetProperty(Property::kShedLevels, false, 0, nullptr, nullptr));
    // Nothing changed.
    const BACnetAbstractSyntaxType count = Read(Property::kShedLevels, true, 0);
    EXPECT_EQ(static_cast<BACnetPrimitiveUINT*>(count.GetObjectAtOffset(0))->GetValue(), 3u);
}

TEST_F(LoadControl, ShedLevelsAreReadAndWrittenByTheArrayRules) {
    ASSERT_TRUE(Write(Property::kShedLevels, new BACnetPrimitiveUINT(6), nullptr, true, 3));
    BACnetAbstractSyntaxType whole;
    whole.InsertObjectAndTakeOwnership(new BACnetPrimitiveUINT(1));
    whole.InsertObjectAndTakeOwnership(new BACnetPrimitiveUINT(4));
    whole.InsertObjectAndTakeOwnership(new BACnetPrimitiveUINT(8));
    BACnetStackErrorContainer error;
    ASSERT_TRUE(loadControl_.SetProperty(Property::kShedLevels, false, 0, &error, &whole));
    ASSERT_TRUE(Write(Property::kShedLevels, new BACnetPrimitiveUINT(6), nullptr, true, 3));
    const BACnetAbstractSyntaxType levels = Read(Property::kShedLevels);
    ASSERT_EQ(levels.GetNumberOfObjects(), 3u);
    EXPECT_EQ(static_cast<BACnetPrimitiveUINT*>(levels.GetObjectAtOffset(1))->GetValue(), 4u);
    EXPECT_EQ(static_cast<BACnetPrimitiveUINT*>(levels.GetObjectAtOffset(2))->GetValue(), 6u);
    const BACnetAbstractSyntaxType second = Read(Property::kShedLevelDescriptions, true, 2);
    ASSERT_EQ(second.GetNumberOfObjects(), 1u);
    EXPECT_EQ(static_cast<BACnetPrimitiveCharSTRING*>(second.GetObjectAtOffset(0))->GetValue(), "medium");
    BACnetStackErrorContainer beyond;
    EXPECT_EQ(Read(Property::kShedLevelDescriptions, true, 4, &beyond).GetNumberOfObjects(), 0u);
    EXPECT_EQ(beyond.GetCode(), BACnetErrorCode::kInvalidArrayIndex);
    // A property the object does not hold is left to the device.
    BACnetStackErrorContainer none;
    EXPECT_EQ(Read(Property::kDescription, false, 0, &none).GetNumberOfObjects(), 0u);
    EXPECT_FALSE(none.IsSet());
}

}  // namespace
}  // namespace ZyrBACnetStack
