#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetAddress.h"
#include "stack/datatypes/BACnetLightingCommand.h"
#include "stack/datatypes/BACnetValueSource.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetLightingColorTimerEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/objects/BACnetLightingOutputObjects.h"
#include "stack/objects/BACnetStackLightingOutput.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/FakePropertyHost.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The Lighting Output objects of a device: their state, the reads and
// writes through the stack's property paths, and Tracking_Value and the
// egress delay advanced by the device loop on a clock the test moves.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;
using Strings = std::vector<std::string>;

constexpr std::uint32_t kDevice = 5;
// 2026-12-27 10:00:00 UTC.
constexpr std::uint64_t kStart = 1798365600;

std::uint32_t Id(std::uint32_t instance) {
    return BACnetDBDevice::MakeObjectIdentifier(ObjectType::kLightingOutput, instance);
}

// The host's clocks and what the device told it.
struct Host {
    static inline std::uint64_t milliseconds = 0;
    static inline Strings told;
    static std::uint64_t Seconds() { return kStart + milliseconds / 1000; }
    static std::uint64_t Milliseconds() { return milliseconds; }
    static void LevelChanged(std::uint32_t device, std::uint32_t instance, float level) {
        told.push_back("level " + std::to_string(device) + ":" + std::to_string(instance) + " " +
                       std::to_string(static_cast<int>(std::lround(level))));
    }
    static void Blink(std::uint32_t device, std::uint32_t instance, std::uint8_t priority) {
        told.push_back("blink " + std::to_string(device) + ":" + std::to_string(instance) + " p" +
                       std::to_string(priority));
    }
};

BACnetLightingCommand* Command(std::uint32_t operation, std::optional<float> target = std::nullopt) {
    auto* command = new BACnetLightingCommand();
    command->SetOperation(operation);
    if (target) {
        EXPECT_TRUE(command->SetTargetLevel(*target));
    }
    return command;
}

class DeviceLightingOutputs : public testing::Test {
protected:
    void SetUp() override {
        Host::milliseconds = 0;
        Host::told.clear();
        BACnetStackCallbackTable* callbacks = stack_.GetCallbacks();
        *callbacks = host_.Callbacks();
        callbacks->CallbackGetSystemTime = &Host::Seconds;
        callbacks->CallbackGetSystemTimeMilliseconds = &Host::Milliseconds;
        callbacks->CallbackLightingOutputLevelChanged = &Host::LevelChanged;
        callbacks->CallbackLightingOutputPresentValueWritten = &Host::Blink;
        ASSERT_TRUE(stack_.AddDevice(kDevice));
        ASSERT_TRUE(Device()->AddObject(Id(1)));
        for (const std::uint32_t property :
             {Property::kTransition, Property::kMinActualValue, Property::kMaxActualValue, Property::kValueSource,
              Property::kLastCommandTime, Property::kCommandTimeArray, Property::kValueSourceArray}) {
            ASSERT_TRUE(Device()->SetPropertyEnabled(Id(1), property, true));
        }
        for (const std::uint32_t property :
             {Property::kRelinquishDefault, Property::kBlinkWarnEnable, Property::kEgressTime, Property::kLastOnValue,
              Property::kDefaultFadeTime, Property::kDefaultRampRate, Property::kDefaultStepIncrement,
              Property::kLightingCommandDefaultPriority, Property::kMinActualValue, Property::kMaxActualValue,
              Property::kTransition, Property::kDefaultOnValue}) {
            ASSERT_TRUE(Device()->SetPropertyWritable(Id(1), property, true));
        }
        Pass(0);
    }

    BACnetDBDevice* Device() { return stack_.GetDatabase()->GetDevice(kDevice); }
    BACnetStackLightingOutput& Output() { return *BACnetLightingOutputObjects::Get(*Device(), 1); }

    // One pass of the loop, `milliseconds` after the one before.
    void Pass(std::uint64_t milliseconds) {
        Host::milliseconds += milliseconds;
        Device()->Loop(Host::Seconds(), stack_.GetCallbacks(), nullptr, nullptr);
    }
    // A write through the stack's write path at `priority`: "ok" or the
    // refusal.
    std::string Write(std::uint32_t property, BACnetObjectBase* written, std::uint8_t priority = 16,
                      BACnetValueSource* source = nullptr) {
        BACnetAbstractSyntaxType value(written);
        BACnetStackErrorContainer error;
        if (BACnetBusinessLogic::SetProperty(Device(), ObjectType::kLightingOutput, 1, property, false, 0, priority,
                                             &value, stack_.GetCallbacks(), &error, false, source, nullptr)) {
            return "ok";
        }
        return std::to_string(error.GetErrorClass()) + "/" + std::to_string(error.GetCode());
    }
    // A read through the stack's read path, as the encoded value.
    std::string Read(std::uint32_t property) {
        BACnetAbstractSyntaxType value;
        BACnetStackErrorContainer error;
        if (!BACnetBusinessLogic::GetProperty(Device(), ObjectType::kLightingOutput, 1, property, false, 0,
                                              stack_.GetCallbacks(), &error, &value, nullptr)) {
            return "error " + std::to_string(error.GetErrorClass()) + "/" + std::to_string(error.GetCode());
        }
        return EncodeValue(value).hex;
    }
    Strings Told() { return std::exchange(Host::told, {}); }
    std::optional<std::uint64_t> Due() { return Device()->GetObjectStateDueTime(Id(1)); }

    FakePropertyHost host_;
    BACnetInterface stack_;
};

TEST_F(DeviceLightingOutputs, AnAddedObjectAnswersFromItsState) {
    const std::vector<std::pair<std::uint32_t, std::string>> reads = {
        {Property::kPresentValue, "44 00 00 00 00"},
        {Property::kRelinquishDefault, "44 00 00 00 00"},
        {Property::kTrackingValue, "44 00 00 00 00"},
        {Property::kInProgress, "91 00"},
        {Property::kTransition, "91 00"},
        {Property::kDefaultFadeTime, "21 64"},
        {Property::kDefaultRampRate, "44 42 C8 00 00"},
        {Property::kDefaultStepIncrement, "44 3F 80 00 00"},
        {Property::kLightingCommand, "09 00"},
        {Property::kLightingCommandDefaultPriority, "21 10"},
        {Property::kBlinkWarnEnable, "10"},
        {Property::kEgressTime, "21 00"},
        {Property::kEgressActive, "10"},
        {Property::kCurrentCommandPriority, "00"},
        {Property::kDefaultOnValue, "44 42 C8 00 00"},
        {Property::kLastOnValue, "44 42 C8 00 00"},
        {Property::kMinActualValue, "error 2/32"},
        {Property::kMaxActualValue, "error 2/32"},
        {Property::kValueSource, "08"},
    };
    for (const auto& [property, expected] : reads) {
        EXPECT_EQ(Read(property), expected) << property;
    }
    // Nothing runs: the loop does not step it.
    EXPECT_EQ(Due(), std::nullopt);
    ASSERT_TRUE(Device()->DeleteObject(Id(1)));
    EXPECT_EQ(BACnetLightingOutputObjects::Get(*Device(), 1), nullptr);
}

// The writes of the properties the object runs on reach its state, and are
// read back from it; the ranged ones refuse what lies outside.
TEST_F(DeviceLightingOutputs, WritesReachTheStateAndReadBack) {
    struct Case {
        std::uint32_t property;
        BACnetObjectBase* written;
        const char* answer;
        const char* readBack;
    };
    const std::vector<Case> cases = {
        {Property::kRelinquishDefault, new BACnetPrimitiveREAL(40.0F), "ok", "44 42 20 00 00"},
        {Property::kRelinquishDefault, new BACnetPrimitiveREAL(100.5F), "2/37", "44 42 20 00 00"},
        {Property::kBlinkWarnEnable, new BACnetPrimitiveBOOL(true), "ok", "11"},
        {Property::kEgressTime, new BACnetPrimitiveUINT(5), "ok", "21 05"},
        {Property::kLastOnValue, new BACnetPrimitiveREAL(30.0F), "ok", "44 41 F0 00 00"},
        {Property::kLastOnValue, new BACnetPrimitiveREAL(0.5F), "2/37", "44 41 F0 00 00"},
        {Property::kDefaultFadeTime, new BACnetPrimitiveUINT(2000), "ok", "22 07 D0"},
        {Property::kDefaultFadeTime, new BACnetPrimitiveUINT(99), "2/37", "22 07 D0"},
        {Property::kDefaultRampRate, new BACnetPrimitiveREAL(0.05F), "2/37", "44 42 C8 00 00"},
        {Property::kDefaultStepIncrement, new BACnetPrimitiveREAL(std::nanf("")), "2/37", "44 3F 80 00 00"},
        {Property::kLightingCommandDefaultPriority, new BACnetPrimitiveUINT(6), "2/37", "21 10"},
        {Property::kLightingCommandDefaultPriority, new BACnetPrimitiveUINT(17), "2/37", "21 10"},
        {Property::kLightingCommandDefaultPriority, new BACnetPrimitiveUINT(9), "ok", "21 09"},
        {Property::kTransition, new BACnetPrimitiveENUM(3), "2/37", "91 00"},
        {Property::kTransition, new BACnetPrimitiveENUM(BACnetLightingTransition::kRamp), "ok", "91 02"},
        {Property::kMinActualValue, new BACnetPrimitiveREAL(5.0F), "ok", "44 40 A0 00 00"},
        {Property::kMaxActualValue, new BACnetPrimitiveREAL(101.0F), "2/37", "error 2/32"},
        {Property::kDefaultOnValue, new BACnetPrimitiveREAL(75.0F), "ok", "44 42 96 00 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        EXPECT_EQ(Write(c.property, c.written), c.answer);
        EXPECT_EQ(Read(c.property), c.readBack);
    }
    // What is read is what the object runs on.
    EXPECT_EQ(Output().GetRelinquishDefault(), 40.0F);
    EXPECT_TRUE(Output().GetBlinkWarnEnable());
    EXPECT_EQ(Output().GetEgressTime(), 5U);
    EXPECT_EQ(Output().GetLastOnValue(), 30.0F);
    EXPECT_EQ(Read(Property::kPresentValue), "44 42 20 00 00");
    // Tracking_Value follows the new Relinquish_Default in the next pass,
    // and the host is told.
    Pass(100);
    EXPECT_EQ(Told(), Strings{"level 5:1 40"});
    EXPECT_EQ(Read(Property::kTrackingValue), "44 42 20 00 00");
    EXPECT_EQ(Due(), std::nullopt);
    // Restore-on finds the written Last_On_Value.
    ASSERT_EQ(Write(Property::kLightingCommand, Command(BACnetLightingOperation::kRestoreOn)), "ok");
    EXPECT_EQ(Read(Property::kPresentValue), "44 41 F0 00 00");
}

TEST_F(DeviceLightingOutputs, PresentValueAndCommandRefusals) {
    StackLogCapture log;
    EXPECT_EQ(Write(Property::kPresentValue, new BACnetPrimitiveREAL(100.5F)), "2/37");
    EXPECT_TRUE(log.Contains("lighting output presentValue=[100.500000] is out of range")) << log.Text();
    EXPECT_EQ(Write(Property::kPresentValue, new BACnetPrimitiveREAL(std::nanf(""))), "2/37");
    EXPECT_EQ(Write(Property::kPresentValue, new BACnetPrimitiveUINT(5)), "2/9");
    EXPECT_EQ(Write(Property::kLightingCommand, Command(20)), "2/37");
    EXPECT_EQ(Write(Property::kLightingCommand, Command(BACnetLightingOperation::kFadeTo)), "2/37");
    EXPECT_EQ(Read(Property::kPresentValue), "44 00 00 00 00");
    EXPECT_EQ(Read(Property::kLightingCommand), "09 00");
    // Accepted, a proprietary operation is kept as it came.
    EXPECT_EQ(Write(Property::kLightingCommand, Command(300)), "ok");
    EXPECT_EQ(Read(Property::kLightingCommand), "0A 01 2C");
}

// Fades and ramps run from the loop: the object is due every pass while
// Tracking_Value moves, the host hears each new level, and once the level is
// reached the object is not stepped again.
TEST_F(DeviceLightingOutputs, TrackingValueMovesFromTheLoop) {
    ASSERT_EQ(Write(Property::kPresentValue, new BACnetPrimitiveREAL(20.0F)), "ok");
    EXPECT_EQ(Read(Property::kCurrentCommandPriority), "21 10");
    ASSERT_EQ(Write(Property::kTransition, new BACnetPrimitiveENUM(BACnetLightingTransition::kFade)), "ok");
    ASSERT_EQ(Write(Property::kDefaultFadeTime, new BACnetPrimitiveUINT(2000)), "ok");
    Pass(5000);
    ASSERT_EQ(Write(Property::kPresentValue, new BACnetPrimitiveREAL(80.0F)), "ok");
    EXPECT_EQ(Read(Property::kInProgress), "91 01");
    EXPECT_EQ(Due(), Device()->GetLoopClockMilliseconds());
    for (const char* level : {"level 5:1 35", "level 5:1 50", "level 5:1 65", "level 5:1 80"}) {
        Pass(500);
        EXPECT_EQ(Told(), Strings{level});
    }
    EXPECT_EQ(Read(Property::kTrackingValue), "44 42 A0 00 00");
    EXPECT_EQ(Read(Property::kInProgress), "91 00");
    EXPECT_EQ(Due(), std::nullopt);
    Pass(500);
    EXPECT_TRUE(Told().empty());

    // A ramp-to at 10 % a second back down to 45.
    auto* ramp = Command(BACnetLightingOperation::kRampTo, 45.0F);
    ASSERT_TRUE(ramp->SetRampRate(10.0F));
    ASSERT_EQ(Write(Property::kLightingCommand, ramp), "ok");
    EXPECT_EQ(Read(Property::kInProgress), "91 02");
    Pass(1000);
    Pass(2000);
    EXPECT_EQ(Told(), (Strings{"level 5:1 70", "level 5:1 50"}));
    Pass(1000);
    EXPECT_EQ(Told(), Strings{"level 5:1 45"});
    EXPECT_EQ(Due(), std::nullopt);
    EXPECT_EQ(Read(Property::kPresentValue), "44 42 34 00 00");
}

// Warn-off with blink-warn: the host is asked to blink at the write, the
// object is due at the end of Egress_Time and then turns off.
TEST_F(DeviceLightingOutputs, WarnOffBlinksThenTurnsOffAfterTheEgressTime) {
    ASSERT_EQ(Write(Property::kBlinkWarnEnable, new BACnetPrimitiveBOOL(true)), "ok");
    ASSERT_EQ(Write(Property::kEgressTime, new BACnetPrimitiveUINT(5)), "ok");
    ASSERT_EQ(Write(Property::kPresentValue, new BACnetPrimitiveREAL(70.0F), 9), "ok");
    EXPECT_TRUE(Told().empty());
    ASSERT_EQ(Write(Property::kPresentValue, new BACnetPrimitiveREAL(-3.0F), 9), "ok");
    EXPECT_EQ(Told(), Strings{"blink 5:1 p9"});
    EXPECT_EQ(Read(Property::kEgressActive), "11");
    EXPECT_EQ(Due(), Device()->GetLoopClockMilliseconds() + 5000);
    Pass(4000);
    EXPECT_EQ(Read(Property::kPresentValue), "44 42 8C 00 00");
    Pass(1000);
    EXPECT_EQ(Read(Property::kEgressActive), "10");
    EXPECT_EQ(Read(Property::kPresentValue), "44 00 00 00 00");
    EXPECT_EQ(Read(Property::kCurrentCommandPriority), "21 09");
    EXPECT_EQ(Told(), Strings{"level 5:1 0"});
    EXPECT_EQ(Due(), std::nullopt);

    // A warn through Lighting_Command at the commanding priority blinks at
    // that priority; with nothing commanded it does not.
    ASSERT_EQ(Write(Property::kPresentValue, new BACnetPrimitiveREAL(70.0F), 9), "ok");
    auto* warn = Command(BACnetLightingOperation::kWarn);
    ASSERT_TRUE(warn->SetPriority(9));
    ASSERT_EQ(Write(Property::kLightingCommand, warn), "ok");
    EXPECT_EQ(Told(), Strings{"blink 5:1 p9"});
    ASSERT_EQ(Write(Property::kPresentValue, new BACnetPrimitiveNULL(), 9), "ok");
    ASSERT_EQ(Write(Property::kLightingCommand, Command(BACnetLightingOperation::kWarn)), "ok");
    EXPECT_TRUE(Told().empty());
}

// Value_Source and the command times show the writer of the commanding
// priority; a write without a writer's source tracks none.
TEST_F(DeviceLightingOutputs, CommandTrackingFollowsTheCommandingWrite) {
    BACnetValueSource writer;
    BACnetAddress address;
    const std::uint8_t mac[6] = {10, 0, 0, 5, 0xBA, 0xC0};
    ASSERT_TRUE(address.SetAddress(0, mac, sizeof mac));
    writer.SetAddress(address);
    ASSERT_EQ(Write(Property::kPresentValue, new BACnetPrimitiveREAL(50.0F), 8, &writer), "ok");
    const std::string source = Read(Property::kValueSource);
    EXPECT_NE(source.find("0A 00 00 05 BA C0"), std::string::npos) << source;
    // 2026-12-27 10:00:00.
    EXPECT_EQ(Read(Property::kLastCommandTime), "2E A4 7E 0C 1B 07 B4 0A 00 00 00 2F");
    ASSERT_EQ(Write(Property::kPresentValue, new BACnetPrimitiveREAL(60.0F), 4), "ok");
    EXPECT_EQ(Read(Property::kValueSource), "08");
    ASSERT_EQ(Write(Property::kPresentValue, new BACnetPrimitiveNULL(), 4), "ok");
    EXPECT_EQ(Read(Property::kValueSource), source);
    // Only the commanding writer changes what Value_Source shows.
    BACnetValueSource other;
    const std::uint8_t otherMac[6] = {10, 0, 0, 6, 0xBA, 0xC0};
    ASSERT_TRUE(address.SetAddress(0, otherMac, sizeof otherMac));
    other.SetAddress(address);
    EXPECT_EQ(Write(Property::kValueSource, other.Clone(), 8, &other), "2/40");
    EXPECT_EQ(Read(Property::kValueSource), source);
    EXPECT_EQ(Write(Property::kValueSource, other.Clone(), 8, &writer), "ok");
    EXPECT_NE(Read(Property::kValueSource).find("0A 00 00 06 BA C0"), std::string::npos);
}

// Lighting_Command through the host's callbacks, for a host that keeps the
// command itself: member by member, the absent ones not present.
struct HostCommand {
    static inline std::string written;
    static bool Get(std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t, std::uint32_t* operation,
                    bool* hasTargetLevel, float* targetLevel, bool* hasRampRate, float*, bool* hasStepIncrement, float*,
                    bool* hasFadeTime, std::uint32_t* fadeTime, bool* hasPriority, std::uint8_t* priority,
                    std::uint32_t*) {
        *operation = BACnetLightingOperation::kFadeTo;
        *hasTargetLevel = true;
        *targetLevel = 50.0F;
        *hasRampRate = false;
        *hasStepIncrement = false;
        *hasFadeTime = true;
        *fadeTime = *priority == 1 ? 50 : 1000;
        *hasPriority = true;
        *priority = 8;
        return true;
    }
    static bool Set(std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t property, std::uint32_t operation,
                    bool hasTargetLevel, float targetLevel, bool hasRampRate, float rampRate, bool hasStepIncrement,
                    float, bool hasFadeTime, std::uint32_t fadeTime, bool hasPriority, std::uint8_t commandPriority,
                    std::uint8_t writePriority, std::uint32_t*) {
        written = std::to_string(property) + " op" + std::to_string(operation) + " target " +
                  (hasTargetLevel ? std::to_string(static_cast<int>(targetLevel)) : "-") + " rate " +
                  (hasRampRate ? std::to_string(static_cast<int>(rampRate)) : "-") + " step " +
                  (hasStepIncrement ? "set" : "-") + " fade " + (hasFadeTime ? std::to_string(fadeTime) : "-") +
                  " priority " + (hasPriority ? std::to_string(commandPriority) : "-") + " p" +
                  std::to_string(writePriority);
        return true;
    }
};

TEST_F(DeviceLightingOutputs, TheHostsLightingCommandCallbacks) {
    BACnetStackCallbackTable* callbacks = stack_.GetCallbacks();
    callbacks->CallbackGetPropertyLightingCommand = &HostCommand::Get;
    callbacks->CallbackSetPropertyLightingCommand = &HostCommand::Set;
    BACnetDBPropertyProfile profile;
    ASSERT_TRUE(
        BACnetDBPropertyProfile::GetPropertyProfile(ObjectType::kLightingOutput, Property::kLightingCommand, profile));
    BACnetAbstractSyntaxType value;
    ASSERT_TRUE(BACnetBusinessLogic::GetValueUsingCallbacks(Device(), Id(1), Property::kLightingCommand, false, 0,
                                                            profile, callbacks, &value, nullptr, nullptr, nullptr));
    // fade-to, target 50.0, fade time 1000, priority 8.
    EXPECT_EQ(EncodeValue(value).hex, "09 01 1C 42 48 00 00 4A 03 E8 59 08");
    // A member the command cannot hold (a fade time of 50 ms) gives no value.
    BACnetAbstractSyntaxType refused;
    StackLogCapture log;
    callbacks->CallbackGetPropertyLightingCommand = [](std::uint32_t device, std::uint16_t type, std::uint32_t instance,
                                                       std::uint32_t property, std::uint32_t* operation, bool* a,
                                                       float* b, bool* c, float* d, bool* e, float* f, bool* g,
                                                       std::uint32_t* h, bool* i, std::uint8_t* priority,
                                                       std::uint32_t* code) {
        *priority = 1;
        return HostCommand::Get(device, type, instance, property, operation, a, b, c, d, e, f, g, h, i, priority, code);
    };
    EXPECT_FALSE(BACnetBusinessLogic::GetValueUsingCallbacks(Device(), Id(1), Property::kLightingCommand, false, 0,
                                                             profile, callbacks, &refused, nullptr, nullptr, nullptr));
    EXPECT_TRUE(
        log.Contains("Failed to build the lightingCommand value: deviceInstance=[5], objectType=[lightingOutput], "
                     "objectInstance=[1], propertyIdentifier=[lightingCommand]"))
        << log.Text();

    auto* command = Command(BACnetLightingOperation::kRampTo, 30.0F);
    ASSERT_TRUE(command->SetRampRate(20.0F));
    const BACnetAbstractSyntaxType written(command);
    std::uint32_t errorCode = 0;
    ASSERT_TRUE(BACnetBusinessLogic::SetValueUsingCallbacks(kDevice, Id(1), Property::kLightingCommand, false, 0, 12,
                                                            profile, &written, callbacks, &errorCode));
    EXPECT_EQ(HostCommand::written, "380 op2 target 30 rate 20 step - fade - priority - p12");
}

}  // namespace
}  // namespace ZyrBACnetStack
