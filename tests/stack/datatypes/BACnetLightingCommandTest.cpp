/*
 * Checks that lighting commands, colour commands and xy colours keep their numbers within range on
 * both ways in, decoding and setters. The decode tables go through ExpectRefusals, which also
 * requires the value to be left invalid. The setter tests start from a command holding just an
 * operation and compare its encoding before and after. What is accepted is written in the order of
 * the context tags, whatever the order of the setter calls.
 */
#include "stack/datatypes/BACnetColorCommand.h"
#include "stack/datatypes/BACnetLightingCommand.h"
#include "stack/datatypes/BACnetxyColor.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/RenderedElements.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The lighting command with the colour values it shares its ranges with.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

constexpr int kError = BACnetStackErrorContainer::kError;
constexpr int kValueOutOfRange = 37;

// Each case gets a fresh T, so nothing decoded by an earlier case can make a later one look valid.
// SCOPED_TRACE puts the name of the case into a failure message, since all of them fail on the
// same lines.
template <class T>
void ExpectRefusals(std::initializer_list<DecodeRefusalCase> cases) {
    for (const DecodeRefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        T value;
        ExpectDecodeRefused(value, c.input, c.refusal);
        EXPECT_FALSE(value.IsValid());
    }
}

TEST(BACnetLightingCommand, DecodeRefusesParametersOutOfRange) {
    // The parameters are IEEE singles after a context tag: 42 CA 00 00 is 101.0 and 3D 4C CC CD is
    // 0.05. 7F C0 00 00 is a NaN, which compares false with both bounds, so a check that only asks
    // "below 0 or above 100" would let it through. The integers are tried just outside their
    // limits: 63 = 99, 11 = 17.
    ExpectRefusals<BACnetLightingCommand>({
        {"no octets", {}, {kReject, 0, "Invalid parameters"}},
        {"no operation", FromHex("1C 42 C8 00 00"), {kReject, 4, "Failed to decode operation"}},
        {"target level cut short", FromHex("09 01 1C 42 C8"), {kReject, 4, "malformed optional target-level"}},
        {"target level 101",
         FromHex("09 01 1C 42 CA 00 00"),
         {kError, kValueOutOfRange, "Decoded target-level out of range 0.0..100.0"}},
        {"target level not a number",
         FromHex("09 01 1C 7F C0 00 00"),
         {kError, kValueOutOfRange, "Decoded target-level out of range 0.0..100.0"}},
        {"ramp rate 0.05",
         FromHex("09 02 2C 3D 4C CC CD"),
         {kError, kValueOutOfRange, "Decoded ramp-rate out of range 0.1..100.0"}},
        {"step increment 200",
         FromHex("09 03 3C 43 48 00 00"),
         {kError, kValueOutOfRange, "Decoded step-increment out of range 0.1..100.0"}},
        {"fade time 99",
         FromHex("09 01 49 63"),
         {kError, kValueOutOfRange, "Decoded fade-time out of range 100..86400000"}},
        {"priority 0", FromHex("09 01 59 00"), {kError, kValueOutOfRange, "Decoded priority out of range"}},
        {"priority 17", FromHex("09 01 59 11"), {kError, kValueOutOfRange, "Decoded priority out of range"}},
    });
}

TEST(BACnetLightingCommand, SettersKeepToTheRanges) {
    // The log column is null where the setter accepts. The step case looks for "100.09" because
    // 100.1F is stored as about 100.099998 and prints that way; 100.5 is exact in binary and can
    // be matched in full.
    const struct {
        const char* what;
        std::function<bool(BACnetLightingCommand&)> set;
        bool accepted;
        const char* log;
    } cases[] = {
        {"level 0", [](auto& c) { return c.SetTargetLevel(0.0F); }, true, nullptr},
        {"level 100", [](auto& c) { return c.SetTargetLevel(100.0F); }, true, nullptr},
        {"level 100.5", [](auto& c) { return c.SetTargetLevel(100.5F); }, false,
         "target-level 100.500000 out of range"},
        {"rate 0.1", [](auto& c) { return c.SetRampRate(0.1F); }, true, nullptr},
        {"rate 0", [](auto& c) { return c.SetRampRate(0.0F); }, false, "ramp-rate 0.000000 out of range 0.1..100.0"},
        {"step 100.1", [](auto& c) { return c.SetStepIncrement(100.1F); }, false, "step-increment 100.09"},
        {"fade 100", [](auto& c) { return c.SetFadeTime(100); }, true, nullptr},
        {"fade 86400001", [](auto& c) { return c.SetFadeTime(86400001); }, false,
         "fade-time 86400001 out of range 100..86400000"},
        {"priority 16", [](auto& c) { return c.SetPriority(16); }, true, nullptr},
        {"priority 0", [](auto& c) { return c.SetPriority(0); }, false, "priority 0 out of range 1..16"},
        {"priority 17", [](auto& c) { return c.SetPriority(17); }, false, "priority 17 out of range 1..16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetLightingCommand command;
        // The operation comes first because the command has to be encodable after a refusal too.
        // Alone it encodes as "09 01", five characters of hex text, which is the length compared
        // at the end of the loop; an accepted parameter makes the text longer.
        ASSERT_TRUE(command.SetOperation(BACnetLightingOperation::kFadeTo));
        bool accepted = false;
        // CaptureStackLog returns the log text, so the result of the setter has to leave the
        // lambda through the captured variable.
        const std::string log = CaptureStackLog([&] { accepted = c.set(command); });
        EXPECT_EQ(accepted, c.accepted);
        ExpectLogged(log, c.log);
        // A refusal leaves the command as it was: the operation alone.
        EXPECT_EQ(EncodeValue(command).hex.size() == 5, !c.accepted);
    }
}

TEST(BACnetLightingCommand, BuiltBySettersWritesItsMembersInTagOrder) {
    BACnetLightingCommand command;
    EXPECT_FALSE(command.IsValid());
    // The priority is set before the operation and the level on purpose: the encoding must still
    // run tag 0 (09), tag 1 (1C), tag 5 (59).
    ASSERT_TRUE(command.SetPriority(8));
    ASSERT_TRUE(command.SetOperation(BACnetLightingOperation::kFadeTo));
    ASSERT_TRUE(command.SetTargetLevel(50.0F));
    ExpectRoundTrip(command, "09 01 1C 42 48 00 00 59 08");
    EXPECT_TRUE(command.HasPriority());
    EXPECT_EQ(command.GetPriority(), 8);
    EXPECT_FALSE(command.HasFadeTime());
    EXPECT_EQ(ElementNames(command), (std::vector<std::string>{"Operation", "TargetLevel", "Priority"}));
}

TEST(BACnetColorCommand, DecodeRefusals) {
    // The ranges differ from those of the lighting command: here ramp rate and step increment are
    // integers from 1 to 30000 (5A 75 31 is 30001), while the fade time has the same limits. A
    // coordinate out of range inside the target colour keeps its own error, but a broken frame
    // around it is reported as a malformed target-color. In the case without a closing tag, 29
    // stands where 1F is needed.
    ExpectRefusals<BACnetColorCommand>({
        {"operation 7",
         FromHex("09 07"),
         {kError, kValueOutOfRange, "color operation=[7] is not a BACnetColorOperation"}},
        {"target colour with x 1.5",
         FromHex("09 01 1E 44 3F C0 00 00 44 3F 00 00 00 1F"),
         {kError, kValueOutOfRange, "Decoded xyColor x-coordinate out of range 0.0..1.0"}},
        {"target colour without its closing tag",
         FromHex("09 01 1E 44 3E 80 00 00 44 3F 00 00 00 29 64"),
         {kReject, 4, "malformed optional target-color"}},
        {"target colour as a primitive", FromHex("09 01 19 01"), {kReject, 4, "malformed optional target-color"}},
        {"fade time 99",
         FromHex("09 02 39 63"),
         {kError, kValueOutOfRange, "fade-time=[99] out of range 100..86400000"}},
        {"ramp rate 0", FromHex("09 03 49 00"), {kError, kValueOutOfRange, "ramp-rate=[0] out of range 1..30000"}},
        {"step increment 30001",
         FromHex("09 04 5A 75 31"),
         {kError, kValueOutOfRange, "step-increment=[30001] out of range 1..30000"}},
    });
}

TEST(BACnetxyColor, CoordinatesStayWithinZeroAndOne) {
    // 3F 80 00 01 is the next single above 1.0, so the limit has no tolerance. The coordinates
    // need application tags (44); the context tag 0C is refused even though the four octets after
    // it are a good number.
    ExpectRefusals<BACnetxyColor>({
        {"y above 1",
         FromHex("44 3E 80 00 00 44 3F 80 00 01"),
         {kError, kValueOutOfRange, "Decoded xyColor y-coordinate out of range 0.0..1.0"}},
        {"x context-tagged", FromHex("0C 3E 80 00 00 44 3F 00 00 00"), {kReject, 4, "Failed to decode x-coordinate"}},
        {"no y", FromHex("44 3E 80 00 00"), {kReject, 0, "Failed to decode y-coordinate"}},
    });
    BACnetxyColor color;
    EXPECT_FALSE(CaptureStackLog([&] { EXPECT_FALSE(color.SetCoordinates(-0.1F, 0.5F)); }).empty());
    EXPECT_FALSE(color.IsValid());
    // Both limits belong to the range: 1.0 and 0.0 are accepted.
    ASSERT_TRUE(color.SetCoordinates(1.0F, 0.0F));
    ExpectRoundTrip(color, "44 3F 80 00 00 44 00 00 00 00");
}

}  // namespace
}  // namespace ZyrBACnetStack
