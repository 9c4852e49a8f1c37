#include "stack/objects/BACnetStackLightingOutput.h"

#include "stack/datatypes/BACnetAddress.h"
#include "stack/datatypes/BACnetLightingCommand.h"
#include "stack/datatypes/BACnetValueSource.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetLightingColorTimerEnumerations.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

// The Lighting Output state on its own: the priority array, the lighting
// operations, the special values, fades and ramps advanced by hand, the
// blink-warn with its egress delay and the command tracking.
namespace ZyrBACnetStack {
namespace {

using Operation = BACnetLightingOperation;

// The optional members of a command.
struct Parameters {
    std::optional<float> target = std::nullopt;
    std::optional<std::uint32_t> fadeTime = std::nullopt;
    std::optional<float> rampRate = std::nullopt;
    std::optional<float> step = std::nullopt;
    std::optional<std::uint32_t> priority = std::nullopt;
};

BACnetLightingCommand Command(std::uint32_t operation, const Parameters& parameters = {}) {
    BACnetLightingCommand command;
    command.SetOperation(operation);
    if (parameters.target) {
        EXPECT_TRUE(command.SetTargetLevel(*parameters.target));
    }
    if (parameters.fadeTime) {
        EXPECT_TRUE(command.SetFadeTime(*parameters.fadeTime));
    }
    if (parameters.rampRate) {
        EXPECT_TRUE(command.SetRampRate(*parameters.rampRate));
    }
    if (parameters.step) {
        EXPECT_TRUE(command.SetStepIncrement(*parameters.step));
    }
    if (parameters.priority) {
        EXPECT_TRUE(command.SetPriority(*parameters.priority));
    }
    return command;
}

// A source of the address arm, as a requester's.
BACnetValueSource Requester(std::uint8_t last) {
    BACnetValueSource source;
    const std::uint8_t mac[6] = {10, 0, 0, last, 0xBA, 0xC0};
    BACnetAddress address;
    EXPECT_TRUE(address.SetAddress(0, mac, sizeof mac));
    source.SetAddress(address);
    return source;
}

class LightingOutput : public testing::Test {
protected:
    bool Level(std::uint8_t priority, float level) {
        return output_.WritePresentValue(false, level, priority, &warn_, nullptr, 0);
    }
    bool Relinquish(std::uint8_t priority) {
        return output_.WritePresentValue(true, 0.0F, priority, &warn_, nullptr, 0);
    }
    bool Apply(const BACnetLightingCommand& command) {
        return output_.ApplyLightingCommand(command, &warn_, nullptr, 0);
    }
    bool SlotIsEmpty(std::uint8_t priority) const {
        const BACnetObjectBase* held = output_.GetPriorityArray()->GetPriorityValue(priority - 1);
        return held == nullptr || held->GetDatatype() == BACnetStackDatatype::kNull;
    }

    BACnetStackLightingOutput output_;
    bool warn_ = false;
};

TEST_F(LightingOutput, StartsFromItsDefaults) {
    EXPECT_EQ(output_.GetPresentValue(), 0.0F);
    EXPECT_EQ(output_.GetTrackingValue(), 0.0F);
    EXPECT_EQ(output_.GetCurrentCommandPriority(), 0);
    EXPECT_EQ(output_.GetDefaultFadeTime(), 100U);
    EXPECT_EQ(output_.GetDefaultRampRate(), 100.0F);
    EXPECT_EQ(output_.GetDefaultStepIncrement(), 1.0F);
    EXPECT_EQ(output_.GetLightingCommandDefaultPriority(), 16);
    EXPECT_EQ(output_.GetLastOnValue(), 100.0F);
    EXPECT_EQ(output_.GetDefaultOnValue(), 100.0F);
    EXPECT_EQ(output_.GetLightingCommand().GetOperation(), Operation::kNone);
    float level = -1.0F;
    EXPECT_FALSE(output_.GetMinActualValue(level));
    EXPECT_FALSE(output_.GetMaxActualValue(level));
    EXPECT_EQ(level, -1.0F);
    output_.SetMinActualValue(5.0F);
    ASSERT_TRUE(output_.GetMinActualValue(level));
    EXPECT_EQ(level, 5.0F);
    EXPECT_FALSE(output_.IsEgressActive());
}

// Present_Value levels, the raised low level and the refusals; a refusal
// leaves the array as it was.
TEST_F(LightingOutput, PresentValueLevelsAndRefusals) {
    ASSERT_TRUE(Level(8, 0.5F));
    EXPECT_EQ(output_.GetPresentValue(), 1.0F);
    EXPECT_EQ(output_.GetCurrentCommandPriority(), 8);
    for (const float refused : {100.5F, -0.5F, -1.5F, -8.0F, std::nanf(""), std::numeric_limits<float>::infinity()}) {
        EXPECT_FALSE(Level(8, refused)) << refused;
    }
    EXPECT_FALSE(Level(0, 50.0F));
    EXPECT_FALSE(Level(17, 50.0F));
    EXPECT_EQ(output_.GetPresentValue(), 1.0F);
    ASSERT_TRUE(Level(10, 0.0F));
    EXPECT_EQ(output_.GetPresentValue(), 1.0F);
    ASSERT_TRUE(Relinquish(8));
    EXPECT_EQ(output_.GetPresentValue(), 0.0F);
    EXPECT_EQ(output_.GetCurrentCommandPriority(), 10);
    ASSERT_TRUE(Relinquish(10));
    output_.SetRelinquishDefault(40.0F);
    EXPECT_EQ(output_.GetPresentValue(), 40.0F);
    EXPECT_EQ(output_.GetCurrentCommandPriority(), 0);
    // A level of at least 1.0 becomes Last_On_Value; off keeps it.
    EXPECT_EQ(output_.GetLastOnValue(), 1.0F);
}

// Each operation from a level commanded at priority 16, with Transition
// none: the answer, the level it leaves and Tracking_Value.
TEST_F(LightingOutput, OperationsThroughThePriorityArray) {
    struct Case {
        const char* name;
        float start;
        BACnetLightingCommand command;
        bool accepted;
        float level;
        float tracking;
        float defaultRampRate = 100.0F;
    };
    const std::vector<Case> cases = {
        {"step-up from off changes nothing", 0.0F, Command(Operation::kStepUp), true, 0.0F, 0.0F},
        {"step-up by the default", 40.0F, Command(Operation::kStepUp), true, 41.0F, 41.0F},
        {"step-up stops at 100", 99.5F, Command(Operation::kStepUp, {.step = 2.0F}), true, 100.0F, 100.0F},
        {"step-on from off", 0.0F, Command(Operation::kStepOn, {.step = 5.0F}), true, 1.0F, 1.0F},
        {"step-down stops at 1", 1.5F, Command(Operation::kStepDown, {.step = 1.0F}), true, 1.0F, 1.0F},
        {"step-down from off changes nothing", 0.0F, Command(Operation::kStepDown), true, 0.0F, 0.0F},
        {"step-off from 1", 1.0F, Command(Operation::kStepOff), true, 0.0F, 0.0F},
        {"step-off above 1", 30.0F, Command(Operation::kStepOff, {.step = 10.0F}), true, 20.0F, 20.0F},
        {"restore-on", 0.0F, Command(Operation::kRestoreOn), true, 60.0F, 60.0F},
        {"default-on", 0.0F, Command(Operation::kDefaultOn), true, 100.0F, 100.0F},
        {"toggle-restore when on", 30.0F, Command(Operation::kToggleRestore), true, 0.0F, 0.0F},
        {"toggle-restore when off", 0.0F, Command(Operation::kToggleRestore), true, 60.0F, 60.0F},
        {"toggle-default when off", 0.0F, Command(Operation::kToggleDefault), true, 100.0F, 100.0F},
        {"warn without blink-warn", 30.0F, Command(Operation::kWarn), true, 30.0F, 30.0F},
        {"warn-off without blink-warn", 30.0F, Command(Operation::kWarnOff), true, 0.0F, 0.0F},
        {"warn-relinquish without blink-warn", 30.0F, Command(Operation::kWarnRelinquish), true, 0.0F, 0.0F},
        {"fade-to with no transition yet", 30.0F, Command(Operation::kFadeTo, {.target = 70.0F}), true, 70.0F, 30.0F},
        {"ramp-to with no transition yet", 30.0F, Command(Operation::kRampTo, {.target = 70.0F}), true, 70.0F, 30.0F},
        {"a proprietary operation", 30.0F, Command(300), true, 30.0F, 30.0F},
        {"none", 30.0F, Command(Operation::kNone), false, 30.0F, 30.0F},
        {"an operation not defined", 30.0F, Command(20), false, 30.0F, 30.0F},
        {"fade-to without a target", 30.0F, Command(Operation::kFadeTo), false, 30.0F, 30.0F},
        {"ramp-to with a default rate out of range", 30.0F, Command(Operation::kRampTo, {.target = 50.0F}), false,
         30.0F, 30.0F, 0.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        output_.Reset();
        output_.SetDefaultRampRate(c.defaultRampRate);
        // Last_On_Value 60.
        ASSERT_TRUE(Level(16, 60.0F));
        ASSERT_TRUE(Level(16, c.start));
        output_.AdvanceTime(0);
        EXPECT_EQ(Apply(c.command), c.accepted);
        EXPECT_FALSE(warn_);
        EXPECT_EQ(output_.GetPresentValue(), c.level);
        EXPECT_EQ(output_.GetTrackingValue(), c.tracking);
        EXPECT_EQ(output_.GetLightingCommand().GetOperation(), c.accepted ? c.command.GetOperation() : 0U);
    }
}

TEST_F(LightingOutput, UndefinedOperationIsLogged) {
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(Apply(Command(20)));
    EXPECT_NE(log.Text().find("Lighting_Command operation=[20] is not defined"), std::string::npos);
}

// The special values of Present_Value act as the operations they stand for.
TEST_F(LightingOutput, SpecialValuesActAsTheirOperations) {
    ASSERT_TRUE(Level(10, 60.0F));
    ASSERT_TRUE(Level(10, -6.0F));
    EXPECT_EQ(output_.GetPresentValue(), 0.0F);
    ASSERT_TRUE(Level(10, -6.0F));
    EXPECT_EQ(output_.GetPresentValue(), 60.0F);
    ASSERT_TRUE(Level(10, -7.0F));
    EXPECT_EQ(output_.GetPresentValue(), 0.0F);
    ASSERT_TRUE(Level(10, -5.0F));
    EXPECT_EQ(output_.GetPresentValue(), 100.0F);
    ASSERT_TRUE(Level(10, 25.0F));
    ASSERT_TRUE(Level(10, -3.0F));
    EXPECT_EQ(output_.GetPresentValue(), 0.0F);
    ASSERT_TRUE(Level(10, -4.0F));
    EXPECT_EQ(output_.GetPresentValue(), 25.0F);
    // A toggle below a commanded priority changes nothing.
    ASSERT_TRUE(Level(8, 70.0F));
    ASSERT_TRUE(Level(10, -6.0F));
    EXPECT_EQ(output_.GetPresentValue(), 70.0F);
    ASSERT_TRUE(Apply(Command(Operation::kToggleRestore, {.priority = 10})));
    EXPECT_EQ(output_.GetPresentValue(), 70.0F);
    ASSERT_TRUE(Relinquish(8));
    EXPECT_EQ(output_.GetPresentValue(), 25.0F);
    ASSERT_TRUE(Level(10, -2.0F));
    EXPECT_TRUE(SlotIsEmpty(10));
    EXPECT_EQ(output_.GetTrackingValue(), 0.0F);
    EXPECT_FALSE(warn_);
}

TEST_F(LightingOutput, FadesTrackingValueTowardsANewLevel) {
    output_.SetTransition(BACnetLightingTransition::kFade);
    output_.SetDefaultFadeTime(2000);
    ASSERT_TRUE(Level(16, 20.0F));
    output_.AdvanceTime(2000);
    ASSERT_EQ(output_.GetTrackingValue(), 20.0F);
    ASSERT_TRUE(Level(16, 80.0F));
    EXPECT_EQ(output_.GetInProgress(), BACnetLightingInProgress::kFadeActive);
    EXPECT_EQ(output_.GetTrackingValue(), 20.0F);
    EXPECT_TRUE(output_.AdvanceTime(1000));
    EXPECT_EQ(output_.GetTrackingValue(), 50.0F);
    EXPECT_TRUE(output_.AdvanceTime(1000));
    EXPECT_EQ(output_.GetTrackingValue(), 80.0F);
    EXPECT_EQ(output_.GetInProgress(), BACnetLightingInProgress::kIdle);
    EXPECT_FALSE(output_.AdvanceTime(1000));
    // A fade-to takes its own time and is cancelled by a write at its
    // priority.
    ASSERT_TRUE(Apply(Command(Operation::kFadeTo, {.target = 0.0F, .fadeTime = 4000})));
    EXPECT_TRUE(output_.AdvanceTime(1000));
    EXPECT_EQ(output_.GetTrackingValue(), 60.0F);
    output_.SetTransition(BACnetLightingTransition::kNone);
    ASSERT_TRUE(Level(16, 10.0F));
    EXPECT_FALSE(output_.IsTransitionRunning());
    EXPECT_EQ(output_.GetTrackingValue(), 10.0F);
}

TEST_F(LightingOutput, RampsAtItsRateAndStopsWhereTold) {
    output_.SetTransition(BACnetLightingTransition::kRamp);
    output_.SetDefaultRampRate(10.0F);
    ASSERT_TRUE(Level(16, 35.0F));
    EXPECT_EQ(output_.GetInProgress(), BACnetLightingInProgress::kRampActive);
    for (int second = 0; second < 3; ++second) {
        EXPECT_TRUE(output_.AdvanceTime(1000));
    }
    EXPECT_EQ(output_.GetTrackingValue(), 30.0F);
    EXPECT_TRUE(output_.AdvanceTime(1000));
    EXPECT_EQ(output_.GetTrackingValue(), 35.0F);
    EXPECT_EQ(output_.GetInProgress(), BACnetLightingInProgress::kIdle);
    // Down again, stopped half way: the level reached is commanded.
    ASSERT_TRUE(Level(16, 15.0F));
    output_.AdvanceTime(1000);
    EXPECT_EQ(output_.GetTrackingValue(), 25.0F);
    // A stop at another priority leaves the ramp running.
    ASSERT_TRUE(Apply(Command(Operation::kStop, {.priority = 12})));
    EXPECT_TRUE(output_.IsTransitionRunning());
    ASSERT_TRUE(Apply(Command(Operation::kStop)));
    EXPECT_FALSE(output_.IsTransitionRunning());
    EXPECT_EQ(output_.GetPresentValue(), 25.0F);
    EXPECT_FALSE(output_.AdvanceTime(1000));
    EXPECT_EQ(output_.GetTrackingValue(), 25.0F);
    // Relinquishing towards Relinquish_Default ramps as well, and any
    // write cancels that ramp.
    output_.SetRelinquishDefault(5.0F);
    ASSERT_TRUE(Relinquish(16));
    EXPECT_TRUE(output_.IsTransitionRunning());
    ASSERT_TRUE(Apply(Command(Operation::kStepUp, {.priority = 16})));
    EXPECT_FALSE(output_.IsTransitionRunning());
}

// Warn-off with Blink_Warn_Enable keeps the level for Egress_Time, then
// turns it off at its priority under the source that asked for it.
TEST_F(LightingOutput, WarnOffWaitsForTheEgressTime) {
    output_.SetBlinkWarnEnable(true);
    output_.SetEgressTime(5);
    const BACnetValueSource first = Requester(5);
    ASSERT_TRUE(output_.WritePresentValue(false, 70.0F, 9, &warn_, &first, 1000));
    ASSERT_TRUE(output_.ApplyLightingCommand(Command(Operation::kWarnOff, {.priority = 9}), &warn_, &first, 2000));
    EXPECT_TRUE(warn_);
    EXPECT_TRUE(output_.IsEgressActive());
    EXPECT_EQ(output_.GetPresentValue(), 70.0F);
    EXPECT_FALSE(output_.AdvanceTime(4999));
    EXPECT_TRUE(output_.IsEgressActive());
    EXPECT_TRUE(output_.AdvanceTime(1));
    EXPECT_FALSE(output_.IsEgressActive());
    EXPECT_EQ(output_.GetPresentValue(), 0.0F);
    EXPECT_EQ(output_.GetCurrentCommandPriority(), 9);
    EXPECT_TRUE(output_.GetCommandTracking().GetValueSource(9)->IsEqual(&first));
    // The warn flag is cleared by the next write; at a priority that is not
    // the commanding one there is no warning, and off follows at once.
    ASSERT_TRUE(Level(9, 70.0F));
    ASSERT_TRUE(Level(12, 40.0F));
    ASSERT_TRUE(Apply(Command(Operation::kWarnOff, {.priority = 12})));
    EXPECT_FALSE(warn_);
    EXPECT_FALSE(output_.IsEgressActive());
    // Warn at the commanding priority asks for the blink and changes nothing.
    ASSERT_TRUE(Level(9, -1.0F));
    EXPECT_TRUE(warn_);
    EXPECT_EQ(output_.GetPresentValue(), 70.0F);
}

TEST_F(LightingOutput, AWriteAtOrAboveThePendingPriorityRunsTheEgressFirst) {
    output_.SetBlinkWarnEnable(true);
    output_.SetEgressTime(60);
    ASSERT_TRUE(Level(10, 50.0F));
    ASSERT_TRUE(Level(10, -2.0F));
    EXPECT_TRUE(warn_);
    ASSERT_TRUE(output_.IsEgressActive());
    EXPECT_EQ(output_.GetPresentValue(), 50.0F);
    // A lower priority leaves it pending.
    ASSERT_TRUE(Level(12, 30.0F));
    EXPECT_TRUE(output_.IsEgressActive());
    ASSERT_TRUE(Level(4, 80.0F));
    EXPECT_FALSE(output_.IsEgressActive());
    EXPECT_TRUE(SlotIsEmpty(10));
    EXPECT_EQ(output_.GetCurrentCommandPriority(), 4);
    // A stop at its priority clears a pending action without running it.
    ASSERT_TRUE(Relinquish(4));
    ASSERT_TRUE(Relinquish(12));
    ASSERT_TRUE(Level(10, 50.0F));
    ASSERT_TRUE(Level(10, -3.0F));
    ASSERT_TRUE(output_.IsEgressActive());
    ASSERT_TRUE(Apply(Command(Operation::kStop, {.priority = 10})));
    EXPECT_FALSE(output_.IsEgressActive());
    EXPECT_EQ(output_.GetPresentValue(), 50.0F);
    // Warn-relinquish with a lit level left under it needs no warning.
    ASSERT_TRUE(Level(14, 20.0F));
    ASSERT_TRUE(Level(10, -2.0F));
    EXPECT_FALSE(warn_);
    EXPECT_EQ(output_.GetPresentValue(), 20.0F);
}

// Who commanded a priority: recorded with the level, reset by a relinquish,
// changed only by the writer that commanded it.
TEST_F(LightingOutput, TracksTheCommandingWriter) {
    const BACnetValueSource writer = Requester(5);
    const BACnetValueSource other = Requester(6);
    ASSERT_TRUE(output_.WritePresentValue(false, 50.0F, 8, nullptr, &writer, 1798365600));
    EXPECT_TRUE(output_.GetCommandTracking().GetValueSource(8)->IsEqual(&writer));
    EXPECT_FALSE(output_.WriteValueSource(8, other, other));
    EXPECT_TRUE(output_.WriteValueSource(8, writer, other));
    EXPECT_TRUE(output_.GetCommandTracking().GetValueSource(8)->IsEqual(&other));
    EXPECT_TRUE(output_.WritePresentValue(true, 0.0F, 8, nullptr, &writer, 1798365601));
    EXPECT_EQ(output_.GetCommandTracking().GetValueSource(8)->GetChoice(), BACnetValueSource::kNone);
    // A write without a source leaves no writer to change it.
    ASSERT_TRUE(Level(8, 50.0F));
    EXPECT_FALSE(output_.WriteValueSource(8, writer, other));
}

}  // namespace
}  // namespace ZyrBACnetStack
