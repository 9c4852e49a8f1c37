/*
 * Checks the state shared by life safety points and zones: the mode, the tracking and present
 * values, silencing and the value source. The fixture puts one state in each of the three latching
 * lists and accepts two modes; Write then sends one new object through SetCoreProperty, with or
 * without a writer, and Read gives the encoded hex. A Tracking_Value write drives Present_Value
 * and Silenced, and a Mode write decides who may later change Value_Source. The zone test covers
 * the other route, where SetZoneValues sets both values directly.
 */
#include "stack/objects/BACnetStackLifeSafetyObject.h"

#include "stack/datatypes/BACnetDeviceObjectReference.h"
#include "stack/datatypes/BACnetValueSource.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLifeSafetyEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackLifeSafetyZone.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Property = BACnetPropertyIdentifier;
using State = BACnetLifeSafetyState;
using Mode = BACnetLifeSafetyMode;

// Two writers, by their addresses.
constexpr const char* kOperator = "2E 21 00 61 05 2F";
// Differs from kOperator in the last address octet alone, 06 for 05, so telling the two apart
// takes a comparison that reaches the address.
constexpr const char* kOther = "2E 21 00 61 06 2F";

class LifeSafetyPoint : public ::testing::Test {
protected:
    LifeSafetyPoint() {
        point_.SetAcceptedModes({Mode::kOn, Mode::kTest});
        point_.SetAlarmValues({State::kAlarm});
        point_.SetLifeSafetyAlarmValues({State::kHoldup});
        point_.SetFaultValues({State::kFault});
    }
    // A write: "ok" or the error, nothing changed on a refusal.
    std::string Write(std::uint32_t property, BACnetObjectBase* written, const BACnetValueSource* writer = nullptr) {
        const BACnetAbstractSyntaxType value(written);
        BACnetStackErrorContainer error;
        if (point_.SetCoreProperty(property, &value, &error, writer)) {
            return "ok";
        }
        return error.IsSet() ? std::to_string(error.GetErrorClass()) + "/" + std::to_string(error.GetCode())
                             : "not held";
    }
    std::string Read(std::uint32_t property, bool useArrayIndex = false, std::uint32_t arrayIndex = 0) {
        BACnetAbstractSyntaxType value;
        BACnetStackErrorContainer error;
        if (!point_.GetCoreProperty(property, useArrayIndex, arrayIndex, &error, &value)) {
            return error.IsSet() ? "error " + std::to_string(error.GetCode()) : "not held";
        }
        return EncodeValue(value).hex;
    }

    BACnetStackLifeSafetyObject point_;
};

TEST_F(LifeSafetyPoint, ModeIsWrittenOnlyToAnAcceptedMode) {
    struct Case {
        const char* what;
        BACnetObjectBase* written;
        const char* result;
        // The mode after the write. The first row sets kTest and the refused rows expect to find
        // it still there, so that row must stay first.
        std::uint32_t mode;
    };
    const Case cases[] = {
        {"accepted", new BACnetPrimitiveENUM(Mode::kTest), "ok", Mode::kTest},
        {"not accepted", new BACnetPrimitiveENUM(Mode::kArmed), "2/37", Mode::kTest},
        {"not enumerated", new BACnetPrimitiveUINT(Mode::kOn), "2/9", Mode::kTest},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        StackLogCapture log;
        EXPECT_EQ(Write(Property::kMode, each.written), each.result);
        EXPECT_EQ(point_.GetMode(), each.mode);
    }
    // kOn is 1 and kTest is 2; the refused kArmed write left the 2 in place.
    EXPECT_EQ(Read(Property::kMode), "91 02");
    EXPECT_EQ(Read(Property::kAcceptedModes), "91 01 91 02");
    EXPECT_EQ(Read(Property::kAcceptedModes, true, 0), "21 02");
    EXPECT_EQ(Read(Property::kAcceptedModes, true, 3), "error 42");
    // An empty Accepted_Modes accepts nothing.
    point_.SetAcceptedModes({});
    StackLogCapture log;
    EXPECT_EQ(Write(Property::kMode, new BACnetPrimitiveENUM(Mode::kOn)), "2/37");
    EXPECT_TRUE(log.Contains("mode=[1] is not in Accepted_Modes"));
    // Properties the record does not hold are not answered.
    EXPECT_EQ(Write(Property::kOutOfService, new BACnetPrimitiveENUM(1)), "not held");
    EXPECT_EQ(Read(Property::kDescription), "not held");
}

TEST_F(LifeSafetyPoint, PresentValueLatchesOnAlarmAndFaultValues) {
    point_.SetSilenced(true, true);
    EXPECT_EQ(Read(Property::kSilenced), "91 03");
    EXPECT_EQ(Write(Property::kTrackingValue, new BACnetPrimitiveENUM(State::kPreAlarm)), "ok");
    // kPreAlarm is in none of the fixture's lists, so Present_Value follows it without latching
    // and the silencing holds.
    EXPECT_EQ(point_.GetPresentValue(), State::kPreAlarm);
    EXPECT_EQ(Read(Property::kSilenced), "91 03");
    // Into alarm: Present_Value follows and the silencing ends.
    EXPECT_EQ(Write(Property::kTrackingValue, new BACnetPrimitiveENUM(State::kAlarm)), "ok");
    EXPECT_EQ(Read(Property::kPresentValue), "91 02");
    EXPECT_EQ(Read(Property::kSilenced), "91 00");
    // Latched: Tracking_Value moves on alone, through quiet and a fault.
    for (const std::uint32_t state : {State::kQuiet, State::kFault}) {
        EXPECT_EQ(Write(Property::kTrackingValue, new BACnetPrimitiveENUM(state)), "ok");
        EXPECT_EQ(point_.GetTrackingValue(), state);
        // kFault is in a latching list too, yet it does not replace the state that latched first.
        EXPECT_EQ(point_.GetPresentValue(), State::kAlarm);
    }
    // Each list latches.
    for (const std::uint32_t latched : {State::kHoldup, State::kFault}) {
        // A new point for each state, since point_ is already latched on kAlarm and would not take
        // another. The quiet write after the latching one is what tells a latch from a value that
        // merely followed.
        BACnetStackLifeSafetyObject point;
        point.SetLifeSafetyAlarmValues({State::kHoldup});
        point.SetFaultValues({State::kFault});
        point.SetSilenced(true, false);
        const BACnetAbstractSyntaxType into(new BACnetPrimitiveENUM(latched));
        const BACnetAbstractSyntaxType quiet(new BACnetPrimitiveENUM(State::kQuiet));
        BACnetStackErrorContainer error;
        ASSERT_TRUE(point.SetCoreProperty(Property::kTrackingValue, &into, &error, nullptr));
        ASSERT_TRUE(point.SetCoreProperty(Property::kTrackingValue, &quiet, &error, nullptr));
        EXPECT_EQ(point.GetPresentValue(), latched);
        EXPECT_EQ(point.GetSilenced(), BACnetSilencedState::kUnsilenced);
    }
    // The range of a Tracking_Value ends at 34.
    EXPECT_EQ(Write(Property::kTrackingValue, new BACnetPrimitiveENUM(34)), "ok");
    {
        StackLogCapture log;
        EXPECT_EQ(Write(Property::kTrackingValue, new BACnetPrimitiveENUM(35)), "2/37");
        EXPECT_EQ(Write(Property::kTrackingValue, new BACnetPrimitiveUINT(1)), "2/9");
    }
    // The refused 35 and the wrong datatype leave the 34 written before them.
    EXPECT_EQ(point_.GetTrackingValue(), 34U);
    EXPECT_EQ(Read(Property::kAlarmValues), "91 02");
    EXPECT_EQ(Read(Property::kLifeSafetyAlarmValues), "91 0D");
    EXPECT_EQ(Read(Property::kFaultValues), "91 03");
}

TEST_F(LifeSafetyPoint, ValueSourceIsChangedOnlyByTheLastModeWriter) {
    const auto writer = DecodedWhole<BACnetValueSource>(kOperator);
    const auto other = DecodedWhole<BACnetValueSource>(kOther);
    // This one names an object, under context tag 1, where the two writers are given by address,
    // so a changed source cannot be confused with theirs.
    const auto chosen = DecodedWhole<BACnetValueSource>("1E 1C 05 00 00 01 1F");
    // Before any Mode write it is none, and nobody may change it.
    EXPECT_EQ(Read(Property::kValueSource), "08");
    EXPECT_FALSE(point_.SetValueSource(writer, chosen));
    EXPECT_EQ(Write(Property::kMode, new BACnetPrimitiveENUM(Mode::kOn), &writer), "ok");
    EXPECT_EQ(Read(Property::kValueSource), kOperator);
    EXPECT_FALSE(point_.SetValueSource(other, chosen));
    EXPECT_TRUE(point_.SetValueSource(writer, chosen));
    EXPECT_EQ(Read(Property::kValueSource), "1E 1C 05 00 00 01 1F");
    // A refused Mode write leaves the commander; a write without a source
    // makes it none, which commands nothing.
    EXPECT_EQ(Write(Property::kMode, new BACnetPrimitiveENUM(Mode::kArmed), &other), "2/37");
    // The writer may still change it although Value_Source shows the chosen object by then, so the
    // right hangs on who wrote Mode last and not on the value shown. The refused write from the
    // other source has not taken it over.
    EXPECT_TRUE(point_.SetValueSource(writer, writer));
    EXPECT_EQ(Write(Property::kMode, new BACnetPrimitiveENUM(Mode::kTest)), "ok");
    EXPECT_EQ(Read(Property::kValueSource), "08");
    // The earlier writer lost its right when a write without a source became the last one.
    EXPECT_FALSE(point_.SetValueSource(writer, chosen));
}

TEST(LifeSafetyZone, ReadsItsMembersAndTakesTheirValues) {
    BACnetStackLifeSafetyZone zone;
    zone.SetAlarmValues({State::kAlarm});
    zone.SetSilenced(true, true);
    // The first member has no device and encodes as the object alone, 1C; the second puts device 9
    // before it as 0C 02 00 00 09.
    zone.SetZoneMembers({BACnetDeviceObjectReference(false, 0, BACnetObjectType::kLifeSafetyPoint, 1),
                         BACnetDeviceObjectReference(true, 9, BACnetObjectType::kLifeSafetyZone, 2)});
    BACnetAbstractSyntaxType members;
    BACnetStackErrorContainer error;
    ASSERT_TRUE(zone.GetProperty(Property::kZoneMembers, false, 0, &error, &members));
    EXPECT_EQ(EncodeValue(members).hex, "1C 05 40 00 01 0C 02 00 00 09 1C 05 80 00 02");
    BACnetAbstractSyntaxType mode;
    // The zone answers Mode through the same GetProperty as Zone_Members, so one call serves both
    // its own list and the state it shares with a point.
    ASSERT_TRUE(zone.GetProperty(Property::kMode, false, 0, &error, &mode));
    // The zone's values are set from its members, without the latch.
    EXPECT_TRUE(zone.SetZoneValues(State::kAlarm, State::kAlarm));
    // kAlarm is among the zone's alarm values, so the silencing ends here as it does for a point.
    EXPECT_EQ(zone.GetSilenced(), BACnetSilencedState::kUnsilenced);
    // The result tells whether something changed: the same pair again gives false, and a change in
    // one of the two is enough for true.
    EXPECT_FALSE(zone.SetZoneValues(State::kAlarm, State::kAlarm));
    EXPECT_TRUE(zone.SetZoneValues(State::kQuiet, State::kAlarm));
    // Present_Value drops back from kAlarm to kQuiet, where a point would have stayed latched.
    EXPECT_EQ(zone.GetPresentValue(), State::kQuiet);
}

}  // namespace
}  // namespace ZyrBACnetStack
