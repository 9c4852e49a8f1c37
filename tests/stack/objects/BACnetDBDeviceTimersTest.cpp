#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/enums/BACnetLightingColorTimerEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/objects/BACnetProgramObjects.h"
#include "stack/objects/BACnetStackProgram.h"
#include "stack/objects/BACnetStackTimer.h"
#include "stack/objects/BACnetTimerObjects.h"
#include "stack/services/BACnetBusinessLogic.h"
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

// The Timer and Program objects of a device: their states, their reads and
// writes through the stack's property paths, and the timers counted down by
// the device loop on a clock the test moves.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;
using Strings = std::vector<std::string>;

constexpr std::uint32_t kDevice = 5;
constexpr std::uint32_t kPort = 3;
// 2026-12-27 10:00:00 UTC.
constexpr std::uint64_t kStart = 1798365600;

std::uint32_t Id(std::uint16_t type, std::uint32_t instance) {
    return BACnetDBDevice::MakeObjectIdentifier(type, instance);
}

// The host's clocks, and the frames the device sends (NPDU and APDU).
struct Host {
    static inline std::uint64_t milliseconds = 0;
    static inline Strings sent;
    static std::uint64_t Seconds() { return kStart + milliseconds / 1000; }
    static std::uint64_t Milliseconds() { return milliseconds; }
    static std::uint16_t Send(const std::uint8_t* message, std::uint16_t length, const std::uint8_t*, std::uint8_t,
                              std::uint32_t, bool) {
        constexpr std::uint16_t kBvll = 4;
        sent.push_back(length > kBvll ? Hex(message + kBvll, length - kBvll) : std::string());
        return length;
    }
};

class DeviceTimers : public testing::Test {
protected:
    void SetUp() override {
        Host::milliseconds = 0;
        Host::sent.clear();
        BACnetStackCallbackTable* callbacks = stack_.GetCallbacks();
        *callbacks = host_.Callbacks();
        callbacks->CallbackGetSystemTime = &Host::Seconds;
        callbacks->CallbackGetSystemTimeMilliseconds = &Host::Milliseconds;
        callbacks->CallbackSendMessageForPort = &Host::Send;
        ASSERT_TRUE(stack_.AddDevice(kDevice));
        // The target: Analog Value 1's Present_Value, which the host keeps.
        ASSERT_TRUE(Device()->AddObject(Id(ObjectType::kAnalogValue, 1)));
        ASSERT_TRUE(Device()->SetPropertyWritable(Id(ObjectType::kAnalogValue, 1), Property::kPresentValue, true));
        host_.Hold(ObjectType::kAnalogValue, 1, Property::kPresentValue, 50.0F);
        AddTimer(1);
        Pass(0);
    }

    BACnetDBDevice* Device() { return stack_.GetDatabase()->GetDevice(kDevice); }
    BACnetStackCallbackTable* Callbacks() { return stack_.GetCallbacks(); }

    // A timer that writes REAL 1.0 to Analog Value 1 at priority 8 when it
    // starts and REAL 0.0 when it runs out; other transitions write nothing.
    BACnetStackTimer& AddTimer(std::uint32_t instance) {
        const std::uint32_t timer = Id(ObjectType::kTimer, instance);
        EXPECT_TRUE(Device()->AddObject(timer));
        for (const std::uint32_t property : {Property::kInitialTimeout, Property::kLastStateChange,
                                             Property::kExpirationTime, Property::kDefaultTimeout}) {
            EXPECT_TRUE(Device()->SetPropertyEnabled(timer, property, true));
        }
        for (const std::uint32_t property :
             {Property::kPresentValue, Property::kTimerRunning, Property::kTimerState, Property::kDefaultTimeout}) {
            EXPECT_TRUE(Device()->SetPropertyWritable(timer, property, true));
        }
        BACnetStackTimer* state = BACnetTimerObjects::Get(*Device(), instance);
        EXPECT_NE(state, nullptr);
        state->SetTargets({{4194303, ObjectType::kAnalogValue, 1, Property::kPresentValue, false, 0}});
        EXPECT_TRUE(state->SetPriorityForWriting(8));
        EXPECT_TRUE(state->SetStateChangeValue(BACnetTimerTransition::kIdleToRunning,
                                               DecodedWhole<BACnetTimerStateChangeValue>("44 3F 80 00 00")));
        EXPECT_TRUE(state->SetStateChangeValue(BACnetTimerTransition::kRunningToExpired,
                                               DecodedWhole<BACnetTimerStateChangeValue>("44 00 00 00 00")));
        return *state;
    }

    // One pass of the loop, `milliseconds` after the one before.
    void Pass(std::uint64_t milliseconds) {
        Host::milliseconds += milliseconds;
        Device()->Loop(Host::Seconds(), Callbacks(), nullptr, nullptr);
    }

    // A write through the stack's write path: "ok" or the refusal.
    std::string Write(std::uint16_t type, std::uint32_t instance, std::uint32_t property, BACnetObjectBase* written) {
        BACnetAbstractSyntaxType value(written);
        BACnetStackErrorContainer error;
        if (BACnetBusinessLogic::SetProperty(Device(), type, instance, property, false, 0, 16, &value, Callbacks(),
                                             &error, false, nullptr, nullptr)) {
            return "ok";
        }
        if (error.GetKind() == BACnetStackErrorContainer::kAbort) {
            return "abort " + std::to_string(error.GetCode());
        }
        return std::to_string(error.GetErrorClass()) + "/" + std::to_string(error.GetCode());
    }
    std::string WriteTimer(std::uint32_t property, BACnetObjectBase* written, std::uint32_t instance = 1) {
        return Write(ObjectType::kTimer, instance, property, written);
    }
    // A read through the stack's read path, as the encoded value.
    std::string Read(std::uint16_t type, std::uint32_t instance, std::uint32_t property) {
        BACnetAbstractSyntaxType value;
        BACnetStackErrorContainer error;
        if (!BACnetBusinessLogic::GetProperty(Device(), type, instance, property, false, 0, Callbacks(), &error, &value,
                                              nullptr)) {
            return "error " + std::to_string(error.GetErrorClass()) + "/" + std::to_string(error.GetCode());
        }
        return EncodeValue(value).hex;
    }
    std::string ReadTimer(std::uint32_t property, std::uint32_t instance = 1) {
        return Read(ObjectType::kTimer, instance, property);
    }
    // The writes that reached the host.
    Strings HostWrites() {
        Strings writes = host_.CallsStartingWith("Set");
        host_.ClearCalls();
        return writes;
    }

    FakePropertyHost host_;
    BACnetInterface stack_;
};

TEST_F(DeviceTimers, AddedObjectsHaveTheirStateUntilTheyGo) {
    ASSERT_TRUE(Device()->AddObject(Id(ObjectType::kProgram, 4)));
    ASSERT_NE(BACnetProgramObjects::Get(*Device(), 4), nullptr);
    EXPECT_EQ(ReadTimer(Property::kTimerState), "91 00");
    EXPECT_EQ(ReadTimer(Property::kTimerRunning), "10");
    EXPECT_EQ(ReadTimer(Property::kPresentValue), "21 00");
    EXPECT_EQ(Read(ObjectType::kProgram, 4, Property::kProgramState), "91 00");
    EXPECT_EQ(Read(ObjectType::kProgram, 4, Property::kOutOfService), "11");
    // What neither state holds comes from the database as for any object.
    EXPECT_EQ(ReadTimer(Property::kObjectName), "75 0A 00 75 6E 64 65 66 69 6E 65 64");
    EXPECT_TRUE(Device()->DeleteObject(Id(ObjectType::kTimer, 1)));
    EXPECT_TRUE(Device()->DeleteObject(Id(ObjectType::kProgram, 4)));
    EXPECT_EQ(BACnetTimerObjects::Get(*Device(), 1), nullptr);
    EXPECT_EQ(BACnetProgramObjects::Get(*Device(), 4), nullptr);
    BACnetDBDevice* device = Device();
    ASSERT_TRUE(device->AddObject(Id(ObjectType::kTimer, 2)));
    device->Reset();
    EXPECT_EQ(BACnetTimerObjects::Get(*device, 2), nullptr);
}

// A timer started by a write counts down with the loop, writes its start
// and expiry values to its target at its priority and reports Timer_State
// at each transition.
TEST_F(DeviceTimers, RunsOutAndWritesItsTargets) {
    ASSERT_TRUE(stack_.GetDatabase()->SetServiceEnabled(kDevice, ServiceBit::kSubscribeCovProperty, true));
    const std::optional<BACnetNetworkParameters> local = LocalIpv4Subscriber(stack_, kDevice, kPort);
    ASSERT_TRUE(local.has_value());
    const BACnetNetworkParameters& subscriber = *local;
    const BACnetPrimitiveENUM idle(BACnetTimerState::kIdle);
    ASSERT_NE(Device()->GetActiveCOVSubscriptions().AddOrUpdateSubscription(
                  7, ObjectType::kTimer, 1, Property::kTimerState, false, 0, nullptr, &idle, subscriber, true, false, 0,
                  false, 0.0F, nullptr),
              nullptr);
    // A subscriber of Timer_State hears of each new state.
    const auto reported = [](std::uint8_t state) {
        const Strings sent = std::exchange(Host::sent, {});
        return sent.size() == 1 &&
               sent[0].find("0A 01 8E 2E 91 0" + std::to_string(state) + " 2F") != std::string::npos;
    };

    // Status_Flags as the host gives them, for the notification.
    host_.Hold(ObjectType::kTimer, 1, Property::kStatusFlags, FakePropertyHost::Bits{{false, false, false, false}});
    host_.ClearCalls();
    ASSERT_EQ(WriteTimer(Property::kPresentValue, new BACnetPrimitiveUINT(5000)), "ok");
    EXPECT_EQ(HostWrites(), Strings{"SetReal 2:1 85 p8 = 1"});
    EXPECT_TRUE(reported(BACnetTimerState::kRunning));
    EXPECT_EQ(ReadTimer(Property::kInitialTimeout), "22 13 88");
    EXPECT_EQ(ReadTimer(Property::kLastStateChange), "91 01");
    // 10:00:00 plus 5 s.
    EXPECT_EQ(ReadTimer(Property::kExpirationTime), "A4 7E 0C 1B 07 B4 0A 00 05 00");
    Pass(2000);
    EXPECT_EQ(ReadTimer(Property::kPresentValue), "22 0B B8");
    Pass(500);
    EXPECT_EQ(ReadTimer(Property::kPresentValue), "22 09 C4");
    Pass(2499);
    EXPECT_EQ(ReadTimer(Property::kTimerState), "91 01");
    EXPECT_TRUE(HostWrites().empty());
    EXPECT_TRUE(Host::sent.empty());
    Pass(1);
    EXPECT_EQ(ReadTimer(Property::kTimerState), "91 02");
    EXPECT_EQ(ReadTimer(Property::kPresentValue), "21 00");
    EXPECT_EQ(HostWrites(), Strings{"SetReal 2:1 85 p8 = 0"});
    EXPECT_TRUE(reported(BACnetTimerState::kExpired));
    // Nothing more: an expired timer is not stepped.
    Pass(10000);
    EXPECT_TRUE(HostWrites().empty());

    // A transition whose entry holds no value writes nothing, yet reports.
    ASSERT_EQ(WriteTimer(Property::kTimerState, new BACnetPrimitiveENUM(BACnetTimerState::kIdle)), "ok");
    EXPECT_TRUE(HostWrites().empty());
    EXPECT_TRUE(reported(BACnetTimerState::kIdle));
    EXPECT_EQ(WriteTimer(Property::kTimerState, new BACnetPrimitiveENUM(BACnetTimerState::kExpired)), "2/37");

    // A plain SubscribeCOV of a timer hears Timer_State named as itself.
    Device()->GetActiveCOVSubscriptions().CancelSubscription(7, ObjectType::kTimer, 1, Property::kTimerState, true,
                                                             false, 0, subscriber);
    ASSERT_NE(Device()->GetActiveCOVSubscriptions().AddOrUpdateSubscription(
                  8, ObjectType::kTimer, 1, Property::kTimerState, false, 0, nullptr, &idle, subscriber, false, false,
                  0, false, 0.0F, nullptr),
              nullptr);
    ASSERT_EQ(WriteTimer(Property::kPresentValue, new BACnetPrimitiveUINT(5000)), "ok");
    EXPECT_TRUE(reported(BACnetTimerState::kRunning));
}

TEST_F(DeviceTimers, RestartsAndStops) {
    ASSERT_EQ(WriteTimer(Property::kPresentValue, new BACnetPrimitiveUINT(3000)), "ok");
    Pass(2000);
    // A restart counts from the write; the first expiry is forgotten.
    ASSERT_EQ(WriteTimer(Property::kPresentValue, new BACnetPrimitiveUINT(3000)), "ok");
    EXPECT_EQ(ReadTimer(Property::kLastStateChange), "91 03");
    Pass(1000);
    Pass(1000);
    EXPECT_EQ(ReadTimer(Property::kPresentValue), "22 03 E8");
    host_.ClearCalls();
    // Timer_Running FALSE ends it by force: not the expiry's value.
    ASSERT_EQ(WriteTimer(Property::kTimerRunning, new BACnetPrimitiveBOOL(false)), "ok");
    EXPECT_EQ(ReadTimer(Property::kLastStateChange), "91 05");
    EXPECT_EQ(ReadTimer(Property::kTimerState), "91 02");
    Pass(2000);
    EXPECT_TRUE(HostWrites().empty());
    // Timer_Running TRUE starts it again with Default_Timeout.
    ASSERT_EQ(WriteTimer(Property::kDefaultTimeout, new BACnetPrimitiveUINT(1500)), "ok");
    ASSERT_EQ(WriteTimer(Property::kTimerRunning, new BACnetPrimitiveBOOL(true)), "ok");
    EXPECT_EQ(ReadTimer(Property::kLastStateChange), "91 07");
    EXPECT_EQ(ReadTimer(Property::kPresentValue), "22 05 DC");
    EXPECT_TRUE(HostWrites().empty());
    Pass(1500);
    EXPECT_EQ(ReadTimer(Property::kTimerState), "91 02");
    EXPECT_EQ(HostWrites(), Strings{"SetReal 2:1 85 p8 = 0"});
}

// A timer is stepped in the pass in which its time runs out, and not in the
// passes before: Out_Of_Service, which each step reads, shows which timers
// a pass stepped.
TEST_F(DeviceTimers, TheLoopStepsOnlyTheTimersThatAreDue) {
    AddTimer(2);
    AddTimer(3);
    for (const std::uint32_t instance : {1u, 2u, 3u}) {
        ASSERT_TRUE(Device()->SetPropertyEnabled(Id(ObjectType::kTimer, instance), Property::kOutOfService, true));
    }
    ASSERT_EQ(WriteTimer(Property::kPresentValue, new BACnetPrimitiveUINT(3000), 1), "ok");
    ASSERT_EQ(WriteTimer(Property::kPresentValue, new BACnetPrimitiveUINT(6000), 2), "ok");
    const auto stepped = [&] {
        Strings reads = host_.CallsStartingWith("GetBool");
        host_.ClearCalls();
        return reads;
    };
    stepped();
    const std::pair<std::uint64_t, Strings> passes[] = {
        {1000, {}}, {1999, {}}, {1, {"GetBool 31:1 81"}}, {2000, {}}, {999, {}}, {1, {"GetBool 31:2 81"}}, {60000, {}},
    };
    for (const auto& [elapsed, reads] : passes) {
        SCOPED_TRACE(Host::milliseconds + elapsed);
        Pass(elapsed);
        EXPECT_EQ(stepped(), reads);
    }
    EXPECT_EQ(ReadTimer(Property::kTimerState, 1), "91 02");
    EXPECT_EQ(ReadTimer(Property::kTimerState, 2), "91 02");
    EXPECT_EQ(ReadTimer(Property::kTimerState, 3), "91 00");
}

// Out of service, a timer does not count down: a look that finds it so
// leaves the time since the last look uncounted and looks again each second.
TEST_F(DeviceTimers, OutOfServiceHoldsTheTimer) {
    ASSERT_TRUE(Device()->SetPropertyEnabled(Id(ObjectType::kTimer, 1), Property::kOutOfService, true));
    host_.Hold(ObjectType::kTimer, 1, Property::kOutOfService, false);
    ASSERT_EQ(WriteTimer(Property::kPresentValue, new BACnetPrimitiveUINT(4000)), "ok");
    Pass(1000);
    EXPECT_EQ(ReadTimer(Property::kPresentValue), "22 0B B8");
    host_.Hold(ObjectType::kTimer, 1, Property::kOutOfService, true);
    Pass(2000);
    EXPECT_EQ(ReadTimer(Property::kPresentValue), "22 0B B8");
    Pass(5000);
    EXPECT_EQ(ReadTimer(Property::kTimerState), "91 01");
    EXPECT_EQ(ReadTimer(Property::kPresentValue), "22 0B B8");
    // The look that finds it back in service counts the second before it.
    host_.Hold(ObjectType::kTimer, 1, Property::kOutOfService, false);
    Pass(1000);
    EXPECT_EQ(ReadTimer(Property::kPresentValue), "22 07 D0");
    Pass(1999);
    EXPECT_EQ(ReadTimer(Property::kPresentValue), "21 01");
    host_.ClearCalls();
    Pass(1);
    EXPECT_EQ(ReadTimer(Property::kTimerState), "91 02");
    EXPECT_EQ(HostWrites(), Strings{"SetReal 2:1 85 p8 = 0"});
}

TEST_F(DeviceTimers, WritesNeedTheSystemTime) {
    Callbacks()->CallbackGetSystemTime = nullptr;
    StackLogCapture log;
    EXPECT_EQ(WriteTimer(Property::kPresentValue, new BACnetPrimitiveUINT(5000)), "abort 0");
    EXPECT_TRUE(log.Contains("get system time callback does not exist")) << log.Text();
    EXPECT_EQ(ReadTimer(Property::kTimerState), "91 00");
}

// A target that is the timer itself restarts it: the restart is reported,
// but its own entry is not written in the middle of the first writes.
TEST_F(DeviceTimers, ATimerThatWritesItselfDoesNotLoop) {
    BACnetStackTimer* timer = BACnetTimerObjects::Get(*Device(), 1);
    timer->SetTargets({{4194303, ObjectType::kTimer, 1, Property::kPresentValue, false, 0}});
    const auto restart = DecodedWhole<BACnetTimerStateChangeValue>("22 03 E8");  // Unsigned 1000
    ASSERT_TRUE(timer->SetStateChangeValue(BACnetTimerTransition::kIdleToRunning, restart));
    ASSERT_TRUE(timer->SetStateChangeValue(BACnetTimerTransition::kRunningToRunning, restart));
    ASSERT_EQ(WriteTimer(Property::kPresentValue, new BACnetPrimitiveUINT(5000)), "ok");
    EXPECT_EQ(ReadTimer(Property::kLastStateChange), "91 03");
    EXPECT_EQ(ReadTimer(Property::kPresentValue), "22 03 E8");
}

TEST_F(DeviceTimers, ProgramChangeThroughTheWritePath) {
    ASSERT_TRUE(Device()->AddObject(Id(ObjectType::kProgram, 2)));
    EXPECT_EQ(
        Write(ObjectType::kProgram, 2, Property::kProgramChange, new BACnetPrimitiveENUM(BACnetProgramRequest::kRun)),
        "ok");
    EXPECT_EQ(Read(ObjectType::kProgram, 2, Property::kProgramState), "91 02");
    EXPECT_EQ(Read(ObjectType::kProgram, 2, Property::kProgramChange), "91 00");
    EXPECT_EQ(Read(ObjectType::kProgram, 2, Property::kOutOfService), "10");
    // The program's other properties are not a client's to write.
    EXPECT_EQ(Write(ObjectType::kProgram, 2, Property::kProgramState, new BACnetPrimitiveENUM(0)), "2/40");
}

}  // namespace
}  // namespace ZyrBACnetStack
