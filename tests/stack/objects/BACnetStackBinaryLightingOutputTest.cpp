/*
 * Checks a binary lighting output whose value comes from a 16-slot priority array, with
 * Relinquish_Default behind it. Commands enter through WritePresentValue, which changes a slot at
 * once or, for the warn-off and warn-relinquish commands, may start an egress delay that
 * AdvanceTime later finishes. AdvanceTime is also what counts on time and strikes, so those tests
 * must step time between commands. The helpers turn slots, command answers and property reads into
 * short strings that the tests compare.
 */
#include "stack/objects/BACnetStackBinaryLightingOutput.h"

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetValueSource.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLightingColorTimerEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "tests/stack/support/AddressSource.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <limits>
#include <memory>
#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Property = BACnetPropertyIdentifier;
using PV = BACnetBinaryLightingPV;

// Lets one byte express NULL in the case tables. It never reaches the object, because Command
// turns it into the relinquish flag and a value of 0.
constexpr std::uint8_t kRelinquish = 255;

// The 16 slots, priority 1 first: "-" relinquished, else the value held.
std::string Slots(const BACnetStackBinaryLightingOutput& output) {
    std::string slots;
    for (std::uint8_t slot = 0; slot < 16; ++slot) {
        // The cast gives null for a slot that holds no enumerated value, and that prints as "-".
        // Slot indexes start at 0, so priority 8 is slot 7.
        const auto* held = dynamic_cast<const BACnetPrimitiveENUM*>(output.GetPriorityArray()->GetPriorityValue(slot));
        slots += held == nullptr ? '-' : static_cast<char>('0' + held->GetValue());
    }
    return slots;
}

// A command; kRelinquish stands for NULL. Answers "refused", or "ok" with
// "+warn" when the host is asked to blink.
std::string Command(BACnetStackBinaryLightingOutput& output, std::uint8_t value, std::uint8_t priority,
                    const BACnetValueSource* source = nullptr) {
    // The start value is neither 0 nor 1, so an accepted command that fails to set the flag shows
    // up as "warn untouched".
    std::uint8_t warn = 0xAA;
    if (!output.WritePresentValue(value == kRelinquish, value == kRelinquish ? 0 : value, priority, &warn, source, 0)) {
        return "refused";
    }
    return warn == 1 ? "ok+warn" : warn == 0 ? "ok" : "warn untouched";
}

std::string Read(const BACnetStackBinaryLightingOutput& output, std::uint32_t property, std::uint64_t loopClock = 0) {
    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType value;
    if (!output.GetProperty(property, false, 0, loopClock, &error, &value)) {
        // A failed read has two meanings: an error was recorded, shown as class/code, or the
        // object left the property unanswered, shown as "not held".
        return error.IsSet() ? "error " + std::to_string(error.GetErrorClass()) + "/" + std::to_string(error.GetCode())
                             : "not held";
    }
    return EncodeValue(value).hex;
}

// Each BACnetBinaryLightingPV command on an output whose slots hold what
// `before` shows (Relinquish_Default off), with and without blink-warn.
TEST(BinaryLightingOutput, CommandsThroughThePriorityArray) {
    struct Case {
        const char* name;
        std::string before;
        bool blink;
        std::uint8_t value;
        std::uint8_t priority;
        std::string answer;
        std::string after;
        std::uint8_t presentValue;
    };
    const std::string none(16, '-');
    const std::string on8 = "-------1--------";
    // A warning is asked for only if blink-warn is on, the command comes at the commanding
    // priority and the output is on. Otherwise warn-off and warn-relinquish act at once: warn-off
    // at 10 under an on at 8 just stores its 0. Warn-relinquish at 8 with another on at 14 frees
    // its slot silently, since the light stays on. Toggle writes the opposite of the present value
    // into its own slot, but only at or above the commanding priority: at 5 over an on at 10 it
    // stores 0 in slot 5, at 12 it changes nothing.
    const Case cases[] = {
        {"on", none, false, PV::kOn, 8, "ok", on8, 1},
        {"off below on", on8, false, PV::kOff, 12, "ok", "-------1---0----", 1},
        {"off above on", on8, false, PV::kOff, 4, "ok", "---0---1--------", 0},
        {"relinquish", "-------1---0----", false, kRelinquish, 8, "ok", "-----------0----", 0},
        {"relinquish of an empty slot", none, false, kRelinquish, 3, "ok", none, 0},
        {"warn with blink at the commanding priority", on8, true, PV::kWarn, 8, "ok+warn", on8, 1},
        {"warn without blink", on8, false, PV::kWarn, 8, "ok", on8, 1},
        {"warn below the commanding priority", on8, true, PV::kWarn, 9, "ok", on8, 1},
        {"warn of an output commanded off", "-------0--------", true, PV::kWarn, 8, "ok", "-------0--------", 0},
        {"warn with nothing commanded", none, true, PV::kWarn, 16, "ok", none, 0},
        {"warn-off without blink", on8, false, PV::kWarnOff, 8, "ok", "-------0--------", 0},
        {"warn-off below the commanding priority", on8, true, PV::kWarnOff, 10, "ok", "-------1-0------", 1},
        {"warn-off of an output that is off", "-------0--------", true, PV::kWarnOff, 8, "ok", "-------0--------", 0},
        {"warn-relinquish without blink", on8, false, PV::kWarnRelinquish, 8, "ok", none, 0},
        {"warn-relinquish with on below", "-------1-----1--", true, PV::kWarnRelinquish, 8, "ok", "-------------1--",
         1},
        {"warn-relinquish of an off slot", "-------0--------", true, PV::kWarnRelinquish, 8, "ok", none, 0},
        {"toggle below the commanding priority", "---------1------", false, PV::kToggle, 12, "ok", "---------1------",
         1},
        {"toggle at the commanding priority", "---------1------", false, PV::kToggle, 10, "ok", "---------0------", 0},
        {"toggle above the commanding priority", "---------1------", false, PV::kToggle, 5, "ok", "----0----1------",
         0},
        {"toggle with nothing commanded", none, false, PV::kToggle, 16, "ok", "---------------1", 1},
        {"stop with nothing pending", on8, true, PV::kStop, 8, "ok", on8, 1},
        {"a value above toggle", on8, false, 7, 8, "refused", on8, 1},
        {"priority 0", none, false, PV::kOn, 0, "refused", none, 0},
        {"priority 17", none, false, kRelinquish, 17, "refused", none, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BACnetStackBinaryLightingOutput output;
        // The starting slots are filled with ordinary on and off commands, so `before` must hold
        // 16 characters, each "-", "0" or "1".
        for (std::uint8_t slot = 0; slot < 16; ++slot) {
            if (c.before[slot] != '-') {
                ASSERT_EQ(Command(output, static_cast<std::uint8_t>(c.before[slot] - '0'),
                                  static_cast<std::uint8_t>(slot + 1)),
                          "ok");
            }
        }
        output.SetBlinkWarnEnable(c.blink);
        // Capturing starts after the setup, so the log holds just what the command under test
        // writes.
        StackLogCapture log;
        EXPECT_EQ(Command(output, c.value, c.priority), c.answer);
        EXPECT_EQ(Slots(output), c.after);
        EXPECT_EQ(output.GetPresentValue(), c.presentValue);
        // No row combines all the conditions that start a delay, so each one must end with nothing
        // pending.
        EXPECT_FALSE(output.IsEgressActive());
        // This row is also refused, but for its value and not its priority, so it has to be picked
        // out before the general refusal check.
        if (c.value == 7) {
            EXPECT_TRUE(
                log.Contains("binary lighting output presentValue=[7] is not a recognized "
                             "BACnetBinaryLightingPV value"))
                << log.Text();
        } else if (c.answer == "refused") {
            EXPECT_TRUE(
                log.Contains("binary lighting output priority=[" + std::to_string(c.priority) + "] is out of range"))
                << log.Text();
        }
    }
}

// Relinquish_Default decides the output when no slot holds a value.
TEST(BinaryLightingOutput, RelinquishDefaultAndPolarity) {
    BACnetStackBinaryLightingOutput output;
    output.SetRelinquishDefault(PV::kOn);
    EXPECT_TRUE(output.IsOn());
    EXPECT_EQ(Command(output, PV::kOff, 16), "ok");
    // Priority 16 is the lowest slot, yet a value there still beats Relinquish_Default.
    EXPECT_EQ(output.GetOutputValue(), 0);
    output.SetPolarity(BACnetPolarity::kReverse);
    // Reverse polarity flips only the output value: the present value 0 goes out as 1, and after
    // the relinquish below the present value 1 goes out as 0.
    EXPECT_EQ(output.GetOutputValue(), 1);
    EXPECT_EQ(Command(output, kRelinquish, 16), "ok");
    EXPECT_EQ(output.GetPresentValue(), 1);
    EXPECT_EQ(output.GetOutputValue(), 0);
    EXPECT_EQ(Read(output, Property::kPolarity), "91 01");
    EXPECT_EQ(Read(output, Property::kRelinquishDefault), "91 01");
}

// Warn-off and warn-relinquish with blink-warn keep the output on for
// Egress_Time of loop time, then act under the source of the warning write.
TEST(BinaryLightingOutput, TheEgressDelayEndsInTheLoop) {
    for (const std::uint32_t warning : {PV::kWarnOff, PV::kWarnRelinquish}) {
        SCOPED_TRACE(warning);
        BACnetStackBinaryLightingOutput output;
        output.SetBlinkWarnEnable(true);
        output.SetEgressTime(3);
        const BACnetValueSource first = AddressSource(1);
        const BACnetValueSource second = AddressSource(2);
        ASSERT_EQ(Command(output, PV::kOn, 8, &first), "ok");
        ASSERT_EQ(Command(output, static_cast<std::uint8_t>(warning), 8, &second), "ok+warn");
        EXPECT_TRUE(output.IsEgressActive());
        // Egress_Time is given in seconds and counted down in milliseconds.
        EXPECT_EQ(output.GetEgressSlot().GetRemainingMilliseconds(), 3000u);
        EXPECT_EQ(Read(output, Property::kEgressActive), "11");
        // A command below the pending one leaves it waiting.
        ASSERT_EQ(Command(output, PV::kOff, 12, &first), "ok");
        // One millisecond short of 3000 nothing happens; the next step of 1 completes it, and its
        // true answer reports that the pending action ran.
        EXPECT_FALSE(output.AdvanceTime(2999));
        EXPECT_EQ(output.GetPresentValue(), 1);
        EXPECT_TRUE(output.AdvanceTime(1));
        EXPECT_FALSE(output.IsEgressActive());
        EXPECT_EQ(output.GetPresentValue(), 0);
        // Warn-off leaves a 0 in slot 8, warn-relinquish empties it. Either way the output goes
        // off, by slot 8 itself or by the 0 waiting at 12.
        EXPECT_EQ(Slots(output), warning == PV::kWarnOff ? "-------0---0----" : "-----------0----");
        if (warning == PV::kWarnOff) {
            // Slot 8 must name the writer of the warning, although another source turned the light
            // on and wrote to slot 12 during the delay. After a relinquish the slot holds no
            // command, so it is not checked then.
            EXPECT_TRUE(output.GetCommandTracking().GetValueSource(8)->IsEqual(&second));
        }
        EXPECT_TRUE(output.GetCommandTracking().GetValueSource(12)->IsEqual(&first));
    }
}

// A pending egress action runs at once with a write at its priority or a
// higher one, and a stop at its priority cancels it.
TEST(BinaryLightingOutput, APendingEgressRunsEarlyOrStops) {
    // Gives each scenario a fresh output with a warn-off waiting at priority 8. The checks here
    // are EXPECT because an ASSERT returns without a value, which a lambda that returns a pointer
    // cannot do.
    const auto pending = [] {
        auto output = std::make_unique<BACnetStackBinaryLightingOutput>();
        output->SetBlinkWarnEnable(true);
        output->SetEgressTime(60);
        EXPECT_EQ(Command(*output, PV::kOn, 8), "ok");
        EXPECT_EQ(Command(*output, PV::kWarnOff, 8), "ok+warn");
        return output;
    };
    auto output = pending();
    EXPECT_EQ(Command(*output, PV::kOn, 4), "ok");
    // The waiting warn-off was carried out first, leaving 0 in slot 8, and then the on went into
    // slot 4, so the light never depends on the old delay again.
    EXPECT_EQ(Slots(*output), "---1---0--------");
    EXPECT_FALSE(output->IsEgressActive());

    output = pending();
    // A stop at another priority does not touch the pending action at 8.
    EXPECT_EQ(Command(*output, PV::kStop, 9), "ok");
    EXPECT_TRUE(output->IsEgressActive());
    EXPECT_EQ(Command(*output, PV::kStop, 8), "ok");
    EXPECT_FALSE(output->IsEgressActive());
    // The full 60 seconds pass without effect, which shows the action was dropped and not merely
    // hidden.
    EXPECT_FALSE(output->AdvanceTime(60000));
    EXPECT_EQ(Slots(*output), "-------1--------");

    // Egress_Time 0 ends the delay in the next step.
    output = pending();
    output->SetEgressTime(0);
    // This write at priority 8 first runs the waiting warn-off and then turns slot 8 on again, so
    // the next warning starts from a lit output with the new Egress_Time.
    EXPECT_EQ(Command(*output, PV::kOn, 8), "ok");
    EXPECT_EQ(Command(*output, PV::kWarnRelinquish, 8), "ok+warn");
    // Even with no delay the relinquish waits for a step; a step of zero length is enough.
    EXPECT_TRUE(output->AdvanceTime(0));
    EXPECT_EQ(Slots(*output), std::string(16, '-'));
}

// The on time grows while the output is on; a strike is an off-to-on
// change seen by AdvanceTime; writing 0 to either counter stamps its reset.
TEST(BinaryLightingOutput, ActiveTimeAndStrikes) {
    BACnetStackBinaryLightingOutput output;
    const BACnetDateTime noon(static_cast<std::time_t>(1798372800), 0);
    EXPECT_EQ(Read(output, Property::kTimeOfStrikeCountReset), "A4 FF FF FF FF B4 FF FF FF FF");
    // Time that passes while the output is off adds nothing.
    EXPECT_FALSE(output.AdvanceTime(5000));
    EXPECT_EQ(output.GetActiveTimeMilliseconds(), 0u);
    ASSERT_EQ(Command(output, PV::kOn, 8), "ok");
    EXPECT_FALSE(output.AdvanceTime(1500));
    // The strike is counted by the step and not by the command, and the next step with the output
    // still on must not count it again.
    EXPECT_EQ(output.GetStrikeCount(), 1u);
    EXPECT_FALSE(output.AdvanceTime(1000));
    EXPECT_EQ(output.GetStrikeCount(), 1u);
    EXPECT_EQ(output.GetActiveTimeMilliseconds(), 2500u);
    // A read adds the on time since it was last counted.
    output.SetCountedUntil(10000);
    // 2500 ms are stored and the 600 ms from 10000 to 10600 are added for this read, giving 3100
    // ms, reported as 3 whole seconds.
    EXPECT_EQ(Read(output, Property::kElapsedActiveTime, 10600), "21 03");
    ASSERT_EQ(Command(output, PV::kOff, 8), "ok");
    // With the output off the clock is ignored, although it is 10000 ms past the last count: the
    // stored 2500 ms read as 2 seconds.
    EXPECT_EQ(Read(output, Property::kElapsedActiveTime, 20000), "21 02");
    // This step lets the object see the output off. Without it the off and on would fall between
    // two steps and no second strike would be counted.
    output.AdvanceTime(1000);
    ASSERT_EQ(Command(output, PV::kOn, 8), "ok");
    output.AdvanceTime(1000);
    EXPECT_EQ(Read(output, Property::kStrikeCount), "21 02");

    output.SetStrikeCount(7, noon);
    // Setting a count other than 0 is not a reset, so the time stays unspecified.
    EXPECT_EQ(Read(output, Property::kTimeOfStrikeCountReset), "A4 FF FF FF FF B4 FF FF FF FF");
    output.SetStrikeCount(0, noon);
    EXPECT_EQ(Read(output, Property::kStrikeCount), "21 00");
    EXPECT_EQ(Read(output, Property::kTimeOfStrikeCountReset), "A4 7E 0C 1B 07 B4 0C 00 00 00");
    output.SetElapsedActiveTime(0, noon);
    EXPECT_EQ(Read(output, Property::kElapsedActiveTime), "21 00");
    EXPECT_EQ(Read(output, Property::kTimeOfActiveTimeReset), "A4 7E 0C 1B 07 B4 0C 00 00 00");
    output.SetElapsedActiveTime(90, noon);
    // The elapsed time is set in seconds and kept in milliseconds.
    EXPECT_EQ(output.GetActiveTimeMilliseconds(), 90000u);

    // The count stops at its largest value.
    output.SetStrikeCount(std::numeric_limits<std::uint32_t>::max(), noon);
    ASSERT_EQ(Command(output, PV::kOff, 8), "ok");
    output.AdvanceTime(1);
    ASSERT_EQ(Command(output, PV::kOn, 8), "ok");
    output.AdvanceTime(1);
    // One more off-to-on change was seen, but the count must not wrap round to 0.
    EXPECT_EQ(output.GetStrikeCount(), std::numeric_limits<std::uint32_t>::max());
}

TEST(BinaryLightingOutput, PropertyReads) {
    BACnetStackBinaryLightingOutput output;
    // No feedback exists until the host supplies one, so the read records an error and does not
    // pass off a default as a real state.
    EXPECT_EQ(Read(output, Property::kFeedbackValue), "error 2/32");
    output.SetFeedbackValue(1);
    EXPECT_EQ(Read(output, Property::kFeedbackValue), "91 01");
    EXPECT_EQ(Read(output, Property::kBlinkWarnEnable), "10");
    EXPECT_EQ(Read(output, Property::kEgressTime), "21 00");
    EXPECT_EQ(Read(output, Property::kEgressActive), "10");
    EXPECT_EQ(Read(output, Property::kValueSource), "08");
    EXPECT_EQ(Read(output, Property::kLastCommandTime), "2E A4 46 01 01 04 B4 00 00 00 00 2F");
    // The present value is left unanswered without an error here; the tests read it through
    // GetPresentValue.
    EXPECT_EQ(Read(output, Property::kPresentValue), "not held");
}

// Value_Source of a priority changes only for the writer that commanded it.
TEST(BinaryLightingOutput, ValueSourceOnlyForTheCommandingWriter) {
    BACnetStackBinaryLightingOutput output;
    const BACnetValueSource writer = AddressSource(1);
    const BACnetValueSource other = AddressSource(2);
    const BACnetValueSource shown = AddressSource(9);
    ASSERT_EQ(Command(output, PV::kOn, 8, &writer), "ok");
    // Priority 8 was commanded by `writer`, so a different source is turned away and the stored
    // one stays.
    EXPECT_FALSE(output.WriteValueSource(8, other, shown));
    EXPECT_TRUE(output.GetCommandTracking().GetValueSource(8)->IsEqual(&writer));
    EXPECT_TRUE(output.WriteValueSource(8, writer, shown));
    // The source that is stored may differ from the one that asked for the change.
    EXPECT_TRUE(output.GetCommandTracking().GetValueSource(8)->IsEqual(&shown));
    ASSERT_EQ(Command(output, kRelinquish, 8, &writer), "ok");
    EXPECT_EQ(Read(output, Property::kValueSource), "08");
    // Once the slot is relinquished there is no command to attach a source to, and even the former
    // commander is refused.
    EXPECT_FALSE(output.WriteValueSource(8, writer, shown));
}

}  // namespace
}  // namespace ZyrBACnetStack
