#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetValueSource.h"
#include "stack/db/BACnetDBDevice.h"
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
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/objects/BACnetBinaryLightingOutputObjects.h"
#include "stack/objects/BACnetStackBinaryLightingOutput.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/support/AddressSource.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/FakePropertyHost.h"
#include "tests/stack/support/LocalIpv4Subscriber.h"
#include "tests/stack/support/ServiceBits.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The Binary Lighting Output objects of a device: their states, their reads
// and writes through the stack's property paths, what the host is told, and
// the outputs stepped by the device loop on a clock the test moves.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;
using PV = BACnetBinaryLightingPV;
using Strings = std::vector<std::string>;

constexpr std::uint32_t kDevice = 5;
constexpr std::uint32_t kPort = 3;
// 2026-12-27 10:00:00 UTC.
constexpr std::uint64_t kStart = 1798365600;

// The host's clocks and what it is told about its outputs.
struct Host {
    static inline std::uint64_t milliseconds = 0;
    static inline Strings told;
    static inline Strings sent;
    static std::uint64_t Seconds() { return kStart + milliseconds / 1000; }
    static std::uint64_t Milliseconds() { return milliseconds; }
    static void ValueChanged(std::uint32_t device, std::uint32_t instance, std::uint8_t value) {
        told.push_back("output " + std::to_string(device) + ":" + std::to_string(instance) + " = " +
                       std::to_string(value));
    }
    static std::uint16_t Send(const std::uint8_t* message, std::uint16_t length, const std::uint8_t*, std::uint8_t,
                              std::uint32_t, bool) {
        constexpr std::uint16_t kBvll = 4;
        sent.push_back(length > kBvll ? Hex(message + kBvll, length - kBvll) : std::string());
        return length;
    }
    static void Blink(std::uint32_t device, std::uint32_t instance, std::uint8_t priority) {
        told.push_back("blink " + std::to_string(device) + ":" + std::to_string(instance) + " p" +
                       std::to_string(priority));
    }
};

class DeviceBinaryLightingOutputs : public testing::Test {
protected:
    void SetUp() override {
        Host::milliseconds = 0;
        Host::told.clear();
        Host::sent.clear();
        BACnetStackCallbackTable* callbacks = stack_.GetCallbacks();
        *callbacks = host_.Callbacks();
        callbacks->CallbackGetSystemTime = &Host::Seconds;
        callbacks->CallbackGetSystemTimeMilliseconds = &Host::Milliseconds;
        callbacks->CallbackBinaryLightingOutputValueChanged = &Host::ValueChanged;
        callbacks->CallbackBinaryLightingOutputPresentValueWritten = &Host::Blink;
        callbacks->CallbackSendMessageForPort = &Host::Send;
        ASSERT_TRUE(stack_.AddDevice(kDevice));
        ASSERT_TRUE(Device()->AddObject(Object()));
        for (const std::uint32_t property :
             {Property::kElapsedActiveTime, Property::kStrikeCount, Property::kTimeOfActiveTimeReset,
              Property::kTimeOfStrikeCountReset, Property::kPolarity, Property::kFeedbackValue,
              Property::kLastCommandTime, Property::kValueSource}) {
            ASSERT_TRUE(Device()->SetPropertyEnabled(Object(), property, true));
        }
        for (const std::uint32_t property :
             {Property::kElapsedActiveTime, Property::kStrikeCount, Property::kPolarity, Property::kFeedbackValue,
              Property::kRelinquishDefault, Property::kBlinkWarnEnable, Property::kEgressTime}) {
            ASSERT_TRUE(Device()->SetPropertyWritable(Object(), property, true));
        }
        Pass(0);
    }

    static std::uint32_t Object(std::uint32_t instance = 1) {
        return BACnetDBDevice::MakeObjectIdentifier(ObjectType::kBinaryLightingOutput, instance);
    }
    BACnetDBDevice* Device() { return stack_.GetDatabase()->GetDevice(kDevice); }
    BACnetStackCallbackTable* Callbacks() { return stack_.GetCallbacks(); }
    BACnetStackBinaryLightingOutput& Output() { return *BACnetBinaryLightingOutputObjects::Get(*Device(), 1); }

    // One pass of the loop, `milliseconds` after the one before.
    void Pass(std::uint64_t milliseconds) {
        Host::milliseconds += milliseconds;
        Device()->Loop(Host::Seconds(), Callbacks(), nullptr, nullptr);
    }
    // What the host was told since the last look.
    static Strings Told() { return std::exchange(Host::told, {}); }

    // A write through the stack's write path: "ok" or the refusal.
    std::string Write(std::uint32_t property, BACnetObjectBase* written, std::uint8_t priority = 16,
                      BACnetValueSource* source = nullptr) {
        BACnetAbstractSyntaxType value(written);
        BACnetStackErrorContainer error;
        if (BACnetBusinessLogic::SetProperty(Device(), ObjectType::kBinaryLightingOutput, 1, property, false, 0,
                                             priority, &value, Callbacks(), &error, false, source, nullptr)) {
            return "ok";
        }
        return std::to_string(error.GetErrorClass()) + "/" + std::to_string(error.GetCode());
    }
    std::string Command(std::uint32_t value, std::uint8_t priority, BACnetValueSource* source = nullptr) {
        return Write(Property::kPresentValue, new BACnetPrimitiveENUM(value), priority, source);
    }
    // A read through the stack's read path, as the encoded value.
    std::string Read(std::uint32_t property) {
        BACnetAbstractSyntaxType value;
        BACnetStackErrorContainer error;
        if (!BACnetBusinessLogic::GetProperty(Device(), ObjectType::kBinaryLightingOutput, 1, property, false, 0,
                                              Callbacks(), &error, &value, nullptr)) {
            return "error " + std::to_string(error.GetErrorClass()) + "/" + std::to_string(error.GetCode());
        }
        return EncodeValue(value).hex;
    }
    std::optional<std::uint64_t> DueAt() { return Device()->GetObjectStateDueTime(Object()); }

    FakePropertyHost host_;
    BACnetInterface stack_;
};

TEST_F(DeviceBinaryLightingOutputs, AnAddedObjectHasItsStateUntilItGoes) {
    EXPECT_EQ(Read(Property::kPresentValue), "91 00");
    EXPECT_EQ(Read(Property::kCurrentCommandPriority), "00");
    EXPECT_EQ(Read(Property::kEgressActive), "10");
    EXPECT_TRUE(Device()->DeleteObject(Object()));
    EXPECT_EQ(BACnetBinaryLightingOutputObjects::Get(*Device(), 1), nullptr);
    ASSERT_TRUE(Device()->AddObject(Object(2)));
    BACnetDBDevice* device = Device();
    device->Reset();
    EXPECT_EQ(BACnetBinaryLightingOutputObjects::Get(*device, 2), nullptr);
}

// A command reaches the state and the priority array; the host hears of the
// output when it changes, after Polarity.
TEST_F(DeviceBinaryLightingOutputs, CommandsReachTheStateAndTheHost) {
    ASSERT_EQ(Command(PV::kOn, 8), "ok");
    EXPECT_EQ(Told(), Strings{"output 5:1 = 1"});
    EXPECT_EQ(Read(Property::kPresentValue), "91 01");
    EXPECT_EQ(Read(Property::kCurrentCommandPriority), "21 08");
    ASSERT_EQ(Command(PV::kOn, 12), "ok");
    EXPECT_TRUE(Told().empty());
    ASSERT_EQ(Command(PV::kToggle, 12), "ok");
    EXPECT_TRUE(Told().empty());
    EXPECT_EQ(Read(Property::kPresentValue), "91 01");
    ASSERT_EQ(Write(Property::kPresentValue, new BACnetPrimitiveNULL(), 8), "ok");
    EXPECT_EQ(Told(), Strings{});
    EXPECT_EQ(Read(Property::kCurrentCommandPriority), "21 0C");
    ASSERT_EQ(Command(PV::kToggle, 12), "ok");
    EXPECT_EQ(Told(), Strings{"output 5:1 = 0"});

    // With Polarity reverse an on output is told as 0, and the change of
    // Polarity itself is told.
    ASSERT_EQ(Write(Property::kPolarity, new BACnetPrimitiveENUM(1)), "ok");
    EXPECT_EQ(Told(), Strings{"output 5:1 = 1"});
    ASSERT_EQ(Command(PV::kOn, 12), "ok");
    EXPECT_EQ(Told(), Strings{"output 5:1 = 0"});
    EXPECT_EQ(Read(Property::kPresentValue), "91 01");

    StackLogCapture log;
    EXPECT_EQ(Command(7, 8), "2/37");
    EXPECT_TRUE(log.Contains("binary lighting output presentValue=[7] is out of range")) << log.Text();
    EXPECT_EQ(Write(Property::kPresentValue, new BACnetPrimitiveREAL(1.0F), 8), "2/9");
    EXPECT_TRUE(Told().empty());
}

// Warn-off with blink-warn at the commanding priority: the host is asked to
// blink once, the output stays on for Egress_Time of loop time, then it goes
// off and the host is told once. The state is due only at the end.
TEST_F(DeviceBinaryLightingOutputs, WarnOffBlinksAndEndsAfterTheEgressTime) {
    ASSERT_EQ(Write(Property::kBlinkWarnEnable, new BACnetPrimitiveBOOL(true)), "ok");
    ASSERT_EQ(Write(Property::kEgressTime, new BACnetPrimitiveUINT(3)), "ok");
    ASSERT_EQ(Command(PV::kOn, 8), "ok");
    Pass(500);
    Told();
    ASSERT_EQ(Command(PV::kWarnOff, 8), "ok");
    EXPECT_EQ(Told(), Strings{"blink 5:1 p8"});
    EXPECT_EQ(Read(Property::kEgressActive), "11");
    EXPECT_EQ(DueAt(), 3500u);
    Pass(1000);
    Pass(1999);
    EXPECT_EQ(Read(Property::kPresentValue), "91 01");
    EXPECT_TRUE(Told().empty());
    Pass(1);
    EXPECT_EQ(Told(), Strings{"output 5:1 = 0"});
    EXPECT_EQ(Read(Property::kPresentValue), "91 00");
    EXPECT_EQ(Read(Property::kEgressActive), "10");
    Pass(1000);
    EXPECT_EQ(DueAt(), std::nullopt);
    Pass(60000);
    EXPECT_TRUE(Told().empty());

    // Warn-relinquish with nothing below: the same, ending in a relinquish;
    // a stop at its priority cancels it.
    ASSERT_EQ(Command(PV::kOn, 8), "ok");
    ASSERT_EQ(Write(Property::kPresentValue, new BACnetPrimitiveNULL(), 16), "ok");
    Told();
    ASSERT_EQ(Command(PV::kWarnRelinquish, 8), "ok");
    EXPECT_EQ(Told(), Strings{"blink 5:1 p8"});
    ASSERT_EQ(Command(PV::kStop, 8), "ok");
    EXPECT_EQ(Read(Property::kEgressActive), "10");
    Pass(5000);
    EXPECT_TRUE(Told().empty());
    EXPECT_EQ(Read(Property::kPresentValue), "91 01");
}

// The end of an egress delay in the loop changes Present_Value: a
// subscriber of it hears of the change.
TEST_F(DeviceBinaryLightingOutputs, TheLoopReportsPresentValueToSubscribers) {
    ASSERT_TRUE(stack_.GetDatabase()->SetServiceEnabled(kDevice, ServiceBit::kSubscribeCov, true));
    const std::optional<BACnetNetworkParameters> local = LocalIpv4Subscriber(stack_, kDevice, kPort);
    ASSERT_TRUE(local.has_value());
    const BACnetNetworkParameters& subscriber = *local;
    host_.Hold(ObjectType::kBinaryLightingOutput, 1, Property::kOutOfService, false);
    ASSERT_EQ(Write(Property::kBlinkWarnEnable, new BACnetPrimitiveBOOL(true)), "ok");
    ASSERT_EQ(Write(Property::kEgressTime, new BACnetPrimitiveUINT(2)), "ok");
    ASSERT_EQ(Command(PV::kOn, 8), "ok");
    const BACnetPrimitiveENUM on(PV::kOn);
    ASSERT_NE(Device()->GetActiveCOVSubscriptions().AddOrUpdateSubscription(
                  7, ObjectType::kBinaryLightingOutput, 1, Property::kPresentValue, false, 0, nullptr, &on, subscriber,
                  false, false, 0, false, 0.0F, nullptr),
              nullptr);
    ASSERT_EQ(Command(PV::kWarnOff, 8), "ok");
    Pass(1000);
    EXPECT_TRUE(Host::sent.empty());
    Pass(1000);
    ASSERT_EQ(Host::sent.size(), 1u);
    // Present_Value off (91 00) in the notification's list of values.
    EXPECT_NE(Host::sent[0].find("09 55 2E 91 00 2F"), std::string::npos) << Host::sent[0];
}

// The on time counts exactly without a step each pass; a strike is counted
// in the pass after the output came on; writing 0 stamps the reset time with
// the latest pass's date and time.
TEST_F(DeviceBinaryLightingOutputs, ActiveTimeAndStrikeCount) {
    ASSERT_EQ(Command(PV::kOn, 8), "ok");
    EXPECT_EQ(DueAt(), 0u);
    Pass(1500);
    EXPECT_EQ(Read(Property::kStrikeCount), "21 01");
    EXPECT_EQ(DueAt(), std::nullopt);
    for (int pass = 0; pass < 10; ++pass) {
        Pass(1000);
    }
    EXPECT_EQ(Read(Property::kElapsedActiveTime), "21 0B");
    ASSERT_EQ(Command(PV::kOff, 8), "ok");
    Pass(5000);
    EXPECT_EQ(Read(Property::kElapsedActiveTime), "21 0B");
    ASSERT_EQ(Command(PV::kOn, 8), "ok");
    Pass(1000);
    EXPECT_EQ(Read(Property::kStrikeCount), "21 02");

    // 10:00:17 UTC, the latest pass.
    ASSERT_EQ(Write(Property::kStrikeCount, new BACnetPrimitiveUINT(0)), "ok");
    EXPECT_EQ(Read(Property::kStrikeCount), "21 00");
    EXPECT_EQ(Read(Property::kTimeOfStrikeCountReset), "A4 7E 0C 1B 07 B4 0A 00 11 00");
    ASSERT_EQ(Write(Property::kElapsedActiveTime, new BACnetPrimitiveUINT(0)), "ok");
    Pass(2000);
    EXPECT_EQ(Read(Property::kElapsedActiveTime), "21 02");
    EXPECT_EQ(Read(Property::kTimeOfActiveTimeReset), "A4 7E 0C 1B 07 B4 0A 00 11 00");
    EXPECT_EQ(Write(Property::kStrikeCount, new BACnetPrimitiveREAL(1.0F)), "2/9");
}

// Relinquish_Default, Blink_Warn_Enable, Egress_Time, Polarity and
// Feedback_Value written through the stack reach the state and read back
// from it; Relinquish_Default decides Present_Value with no slot commanded.
TEST_F(DeviceBinaryLightingOutputs, ConfigurationWritesReachTheState) {
    ASSERT_EQ(Write(Property::kRelinquishDefault, new BACnetPrimitiveENUM(PV::kOn)), "ok");
    EXPECT_EQ(Told(), Strings{"output 5:1 = 1"});
    EXPECT_EQ(Read(Property::kRelinquishDefault), "91 01");
    EXPECT_EQ(Read(Property::kPresentValue), "91 01");
    EXPECT_TRUE(Output().IsOn());
    ASSERT_EQ(Write(Property::kFeedbackValue, new BACnetPrimitiveENUM(PV::kOn)), "ok");
    EXPECT_EQ(Read(Property::kFeedbackValue), "91 01");
    ASSERT_EQ(Write(Property::kEgressTime, new BACnetPrimitiveUINT(90)), "ok");
    EXPECT_EQ(Output().GetEgressTime(), 90u);
    EXPECT_EQ(Read(Property::kEgressTime), "21 5A");
    ASSERT_EQ(Write(Property::kBlinkWarnEnable, new BACnetPrimitiveBOOL(true)), "ok");
    EXPECT_EQ(Read(Property::kBlinkWarnEnable), "11");
    ASSERT_EQ(Write(Property::kPolarity, new BACnetPrimitiveENUM(0)), "ok");
    EXPECT_EQ(Read(Property::kPolarity), "91 00");
    EXPECT_TRUE(Told().empty());

    const struct {
        std::uint32_t property;
        BACnetObjectBase* written;
        const char* refusal;
    } refused[] = {
        {Property::kRelinquishDefault, new BACnetPrimitiveENUM(PV::kToggle), "2/37"},
        {Property::kPolarity, new BACnetPrimitiveENUM(2), "2/37"},
        {Property::kFeedbackValue, new BACnetPrimitiveENUM(PV::kWarn), "2/37"},
        {Property::kRelinquishDefault, new BACnetPrimitiveUINT(1), "2/9"},
        {Property::kEgressTime, new BACnetPrimitiveBOOL(true), "2/9"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.property);
        EXPECT_EQ(Write(r.property, r.written), r.refusal);
    }
    EXPECT_EQ(Read(Property::kRelinquishDefault), "91 01");
    EXPECT_EQ(Read(Property::kPolarity), "91 00");
}

// A command from the network is tracked with its source and its time (the
// system time corrected by UTC_Offset); only that writer may change
// Value_Source of its priority.
TEST_F(DeviceBinaryLightingOutputs, ValueSourceByTheCommandingWriterOnly) {
    BACnetValueSource writer = AddressSource(1);
    BACnetValueSource other = AddressSource(2);
    // UTC_Offset -60: the device's local time is an hour ahead of UTC.
    const std::uint32_t device = BACnetDBDevice::MakeObjectIdentifier(ObjectType::kDevice, kDevice);
    ASSERT_TRUE(Device()->SetPropertyEnabled(device, Property::kUtcOffset, true));
    host_.Hold(ObjectType::kDevice, kDevice, Property::kUtcOffset, std::int32_t{-60});
    ASSERT_EQ(Command(PV::kOn, 8, &writer), "ok");
    EXPECT_EQ(Read(Property::kValueSource), EncodeValue(writer).hex);
    EXPECT_EQ(Read(Property::kLastCommandTime), "2E A4 7E 0C 1B 07 B4 0B 00 00 00 2F");
    const BACnetValueSource shown = AddressSource(9);
    const auto writeValueSource = [&](BACnetValueSource* source) {
        BACnetAbstractSyntaxType value(shown.Clone());
        BACnetStackErrorContainer error;
        return BACnetBusinessLogic::SetProperty(Device(), ObjectType::kBinaryLightingOutput, 1, Property::kValueSource,
                                                false, 0, 8, &value, Callbacks(), &error, false, source, nullptr)
                   ? std::string("ok")
                   : std::to_string(error.GetErrorClass()) + "/" + std::to_string(error.GetCode());
    };
    EXPECT_EQ(writeValueSource(&other), "2/40");
    EXPECT_EQ(writeValueSource(&writer), "ok");
    EXPECT_TRUE(Output().GetCommandTracking().GetValueSource(8)->IsEqual(&shown));
    // A write from the host itself is tracked without a source.
    ASSERT_EQ(Command(PV::kOn, 4), "ok");
    EXPECT_EQ(Read(Property::kValueSource), "08");
    EXPECT_EQ(writeValueSource(&writer), "ok") << "priority 8 is still the writer's";
}

}  // namespace
}  // namespace ZyrBACnetStack
