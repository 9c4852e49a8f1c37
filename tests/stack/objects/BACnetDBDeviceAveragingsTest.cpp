#include "stack/db/BACnetDBDevice.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/datatypes/BACnetShedLevel.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetDoorShedStructureEnumerations.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/objects/BACnetAveragingObjects.h"
#include "stack/objects/BACnetStackAveraging.h"
#include "stack/objects/BACnetStackLoadControl.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/support/FakePropertyHost.h"
#include "tests/support/StackLogCapture.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

// The Averaging and Load Control objects of a device, run by its loop over
// a fake clock.
namespace ZyrBACnetStack {
namespace {

using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;
using Host = ZyrTest::FakePropertyHost;
using State = BACnetShedState;

constexpr std::uint32_t kSelf = 5;
// 2026-12-27 12:00:00 UTC.
constexpr std::uint64_t kNoon = 1798372800;

std::uint32_t Id(std::uint16_t type, std::uint32_t instance) {
    return BACnetDBDevice::MakeObjectIdentifier(type, instance);
}

// The host's Load Control: what it is asked, and how it answers.
struct ShedCall {
    std::uint32_t instance;
    std::uint8_t choice;
    float requested;
    std::uint32_t dutyWindow;
    float expectedPreset;
    float actualPreset;
    std::uint8_t compliantPreset;
};
std::vector<ShedCall> shedCalls;
bool shedAccepts = true;
bool shedComplies = true;
float shedAchieves = 0.0f;

bool Shed(std::uint32_t device, std::uint32_t instance, std::uint8_t choice, float requested, std::uint32_t dutyWindow,
          float* expected, float* actual, std::uint8_t* compliant) {
    EXPECT_EQ(device, kSelf);
    shedCalls.push_back({instance, choice, requested, dutyWindow, *expected, *actual, *compliant});
    *expected = -1.0f;
    *actual = shedAchieves;
    *compliant = shedComplies ? 1 : 0;
    return shedAccepts;
}

class AveragingAndLoadControl : public testing::Test {
protected:
    AveragingAndLoadControl() {
        shedCalls.clear();
        shedAccepts = true;
        shedComplies = true;
        shedAchieves = 0.0f;
    }
    void Pass(std::uint64_t now) { device_.Loop(now, &host_.Callbacks(), nullptr, nullptr); }
    BACnetStackAveraging* AddAveraging(std::uint32_t instance, std::uint32_t interval, std::uint32_t samples,
                                       const BACnetDeviceObjectPropertyReference& reference) {
        EXPECT_TRUE(device_.AddObject(Id(ObjectType::kAveraging, instance)));
        BACnetStackAveraging* averaging = BACnetAveragingObjects::GetAveraging(device_, instance);
        EXPECT_NE(averaging, nullptr);
        if (averaging != nullptr) {
            averaging->SetWindow(interval, samples);
            averaging->SetObjectPropertyReference(reference);
        }
        return averaging;
    }
    bool Write(std::uint16_t type, std::uint32_t instance, std::uint32_t property, BACnetObjectBase* object,
               BACnetStackErrorContainer* error = nullptr) {
        BACnetAbstractSyntaxType value(object);
        BACnetStackErrorContainer local;
        return BACnetBusinessLogic::SetProperty(&device_, type, instance, property, false, 0, 0, &value,
                                                &host_.Callbacks(), error != nullptr ? error : &local, false, nullptr,
                                                nullptr);
    }
    BACnetAbstractSyntaxType Read(std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                                  bool useArrayIndex = false, std::uint32_t arrayIndex = 0,
                                  BACnetStackErrorContainer* error = nullptr) {
        BACnetAbstractSyntaxType value;
        BACnetStackErrorContainer local;
        BACnetBusinessLogic::GetProperty(&device_, type, instance, property, useArrayIndex, arrayIndex,
                                         &host_.Callbacks(), error != nullptr ? error : &local, &value, nullptr);
        return value;
    }

    Host host_;
    BACnetDBDevice device_{kSelf, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()};
};

TEST_F(AveragingAndLoadControl, AnAveragingSamplesByTheDatatypeOfWhatItReads) {
    struct Case {
        const char* name;
        std::uint16_t type;
        std::uint32_t property;
        Host::Value value;
        bool valid;
        float sample;
    };
    const Case cases[] = {
        {"BOOLEAN", ObjectType::kAnalogInput, Property::kOutOfService, true, true, 1.0f},
        {"BOOLEAN false", ObjectType::kAnalogInput, Property::kOutOfService, false, true, 0.0f},
        {"Unsigned", ObjectType::kMultiStateInput, Property::kPresentValue, Host::UInt{7}, true, 7.0f},
        {"INTEGER", ObjectType::kIntegerValue, Property::kPresentValue, std::int32_t{-3}, true, -3.0f},
        {"ENUMERATED", ObjectType::kBinaryInput, Property::kPresentValue, Host::Enum{1}, true, 1.0f},
        {"REAL", ObjectType::kAnalogInput, Property::kPresentValue, 21.5f, true, 21.5f},
        {"NaN", ObjectType::kAnalogInput, Property::kPresentValue, std::numeric_limits<float>::quiet_NaN(), false,
         0.0f},
        {"infinity", ObjectType::kAnalogInput, Property::kPresentValue, std::numeric_limits<float>::infinity(), false,
         0.0f},
        {"DOUBLE", ObjectType::kLargeAnalogValue, Property::kPresentValue, 2.5, false, 0.0f},
    };
    std::uint32_t instance = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(device_.AddObject(Id(c.type, instance)));
        host_.Hold(c.type, instance, c.property, c.value);
        BACnetStackAveraging* averaging = AddAveraging(
            instance, 4, 4, BACnetDeviceObjectPropertyReference(c.type, instance, c.property, false, 0, false, 0));
        ASSERT_NE(averaging, nullptr);
        const std::uint64_t start = kNoon + 100 * instance;
        Pass(start);  // schedules the first sample, a second later
        EXPECT_EQ(averaging->GetAttemptedSamples(), 0u);
        Pass(start + 1);
        EXPECT_EQ(averaging->GetAttemptedSamples(), 1u);
        EXPECT_EQ(averaging->GetValidSamples(), c.valid ? 1u : 0u);
        if (c.valid) {
            EXPECT_FLOAT_EQ(averaging->GetAverageValue(), c.sample);
        }
        ++instance;
    }
}

TEST_F(AveragingAndLoadControl, AnAveragingFillsAndSlidesItsWindowAndAWriteStartsItAgain) {
    ASSERT_TRUE(device_.AddObject(Id(ObjectType::kAnalogInput, 1)));
    BACnetStackAveraging* averaging = AddAveraging(
        1, 60, 4,
        BACnetDeviceObjectPropertyReference(ObjectType::kAnalogInput, 1, Property::kPresentValue, false, 0, false, 0));
    ASSERT_NE(averaging, nullptr);
    std::vector<std::uint32_t> attempted;
    // A pass every 5 seconds for two minutes; the value is the time.
    for (std::uint64_t t = 0; t <= 120; t += 5) {
        host_.Hold(ObjectType::kAnalogInput, 1, Property::kPresentValue, static_cast<float>(t));
        Pass(kNoon + t);
        attempted.push_back(averaging->GetAttemptedSamples());
    }
    // Samples at 15, 30, 45 and 60 seconds fill the window; later ones slide it.
    EXPECT_EQ(attempted,
              (std::vector<std::uint32_t>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}));
    EXPECT_FLOAT_EQ(averaging->GetMinimumValue(), 75.0f);
    EXPECT_FLOAT_EQ(averaging->GetMaximumValue(), 120.0f);
    EXPECT_FLOAT_EQ(averaging->GetAverageValue(), 97.5f);
    const BACnetAbstractSyntaxType valid = Read(ObjectType::kAveraging, 1, Property::kValidSamples);
    ASSERT_EQ(valid.GetNumberOfObjects(), 1u);
    EXPECT_EQ(static_cast<BACnetPrimitiveUINT*>(valid.GetObjectAtOffset(0))->GetValue(), 4u);

    // A write through the device starts the window again at once: the next
    // pass schedules the first sample of the new window.
    ASSERT_TRUE(Write(ObjectType::kAveraging, 1, Property::kWindowSamples, new BACnetPrimitiveUINT(2)));
    EXPECT_EQ(averaging->GetAttemptedSamples(), 0u);
    Pass(kNoon + 121);
    EXPECT_EQ(averaging->GetNextSampleTime(), kNoon + 151);
    Pass(kNoon + 150);
    EXPECT_EQ(averaging->GetAttemptedSamples(), 0u);
    Pass(kNoon + 151);
    EXPECT_EQ(averaging->GetAttemptedSamples(), 1u);
    BACnetStackErrorContainer error;
    EXPECT_FALSE(Write(ObjectType::kAveraging, 1, Property::kWindowSamples, new BACnetPrimitiveUINT(1001), &error));
    EXPECT_EQ(error.GetCode(), BACnetErrorCode::kValueOutOfRange);
}

BACnetShedLevel Percent(std::uint32_t percent) {
    BACnetShedLevel level;
    level.SetPercent(percent);
    return level;
}

TEST_F(AveragingAndLoadControl, ALoadControlShedsThroughTheHost) {
    struct Step {
        std::uint64_t at;  // seconds after the case's base
        bool asked;
        std::uint8_t state;
    };
    struct Case {
        const char* name;
        bool callback;
        bool accepts;
        bool complies;
        float achieves;
        std::vector<Step> passes;
        std::uint32_t actualPercent;  // at the last pass while shedding
    };
    // A request of 60 percent from noon + 30 s for 1 minute.
    const Case cases[] = {
        {"pending until Start_Time, then compliant, then over",
         true,
         true,
         true,
         55.0f,
         {{0, false, State::kShedRequestPending},
          {29, false, State::kShedRequestPending},
          {30, true, State::kShedCompliant},
          {31, true, State::kShedCompliant},
          {90, true, State::kShedCompliant},
          {91, false, State::kShedInactive}},
         55},
        {"non-compliant",
         true,
         true,
         false,
         80.0f,
         {{30, true, State::kShedNonCompliant}, {60, true, State::kShedNonCompliant}},
         80},
        {"the host does not apply it: asked again",
         true,
         false,
         true,
         0.0f,
         {{30, true, State::kShedRequestPending}, {31, true, State::kShedRequestPending}},
         100},
        {"no callback: compliant at the requested amount",
         false,
         true,
         true,
         0.0f,
         {{30, false, State::kShedCompliant}, {31, false, State::kShedCompliant}},
         60},
    };
    std::uint32_t instance = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shedCalls.clear();
        shedAccepts = c.accepts;
        shedComplies = c.complies;
        shedAchieves = c.achieves;
        host_.Callbacks().CallbackLoadControlShed = c.callback ? Shed : nullptr;
        ASSERT_TRUE(device_.AddObject(Id(ObjectType::kLoadControl, instance)));
        BACnetStackLoadControl* loadControl = BACnetAveragingObjects::GetLoadControl(device_, instance);
        ASSERT_NE(loadControl, nullptr);
        const std::uint64_t base = kNoon + 1000 * instance;
        ASSERT_TRUE(Write(ObjectType::kLoadControl, instance, Property::kRequestedShedLevel, Percent(60).Clone()));
        ASSERT_TRUE(Write(ObjectType::kLoadControl, instance, Property::kShedDuration, new BACnetPrimitiveUINT(1)));
        ASSERT_TRUE(Write(ObjectType::kLoadControl, instance, Property::kStartTime,
                          new BACnetDateTime(static_cast<std::time_t>(base + 30), 0)));
        std::size_t calls = 0;
        for (const Step& pass : c.passes) {
            SCOPED_TRACE(pass.at);
            Pass(base + pass.at);
            if (pass.asked) {
                ++calls;
            }
            ASSERT_EQ(shedCalls.size(), calls);
            EXPECT_EQ(loadControl->GetPresentValue(), pass.state);
        }
        if (!shedCalls.empty()) {
            const ShedCall& call = shedCalls.back();
            EXPECT_EQ(call.instance, instance);
            EXPECT_EQ(call.choice, BACnetShedLevel::kPercent);
            EXPECT_FLOAT_EQ(call.requested, 60.0f);
            EXPECT_FLOAT_EQ(call.expectedPreset, 60.0f);
            EXPECT_FLOAT_EQ(call.actualPreset, 60.0f);
            EXPECT_EQ(call.compliantPreset, 1);
        }
        if (loadControl->GetPresentValue() != State::kShedInactive &&
            loadControl->GetPresentValue() != State::kShedRequestPending) {
            EXPECT_EQ(loadControl->GetActualShedLevel().GetPercent(), c.actualPercent);
        }
        ++instance;
    }
}

TEST_F(AveragingAndLoadControl, NewObjectsTakeTheirConfigurationFromTheHostAndLeaveWithTheirObject) {
    BACnetInterface stack;
    device_.SetStackInterface(&stack);
    host_.Hold(ObjectType::kAveraging, 1, Property::kWindowInterval, Host::UInt{120});
    host_.Hold(ObjectType::kAveraging, 1, Property::kWindowSamples, Host::UInt{8});
    host_.Hold(ObjectType::kAveraging, 1, Property::kObjectPropertyReference, Host::Text{"0,1,85"});
    host_.Hold(ObjectType::kLoadControl, 1, Property::kEnable, false);
    host_.Hold(ObjectType::kLoadControl, 1, Property::kDutyWindow, Host::UInt{15});
    host_.Hold(ObjectType::kLoadControl, 1, Property::kFullDutyBaseline, 80.0f);
    host_.Hold(ObjectType::kLoadControl, 1, Property::kShedLevels, Host::UInt{2}, 0);
    host_.Hold(ObjectType::kLoadControl, 1, Property::kShedLevels, Host::UInt{10}, 1);
    host_.Hold(ObjectType::kLoadControl, 1, Property::kShedLevels, Host::UInt{20}, 2);
    host_.Hold(ObjectType::kLoadControl, 1, Property::kShedLevelDescriptions, Host::UInt{2}, 0);
    host_.Hold(ObjectType::kLoadControl, 1, Property::kShedLevelDescriptions, Host::Text{"eco"}, 1);
    host_.Hold(ObjectType::kLoadControl, 1, Property::kShedLevelDescriptions, Host::Text{"deep"}, 2);
    *stack.GetCallbacks() = host_.Callbacks();
    ASSERT_TRUE(device_.AddObject(Id(ObjectType::kAveraging, 1)));
    ASSERT_TRUE(device_.AddObject(Id(ObjectType::kLoadControl, 1)));
    device_.SetStackInterface(nullptr);

    const BACnetStackAveraging* averaging = BACnetAveragingObjects::GetAveraging(device_, 1);
    ASSERT_NE(averaging, nullptr);
    EXPECT_EQ(averaging->GetSamplePeriod(), 15u);
    const BACnetDeviceObjectPropertyReference named(ObjectType::kAnalogInput, 1, Property::kPresentValue, false, 0,
                                                    false, 0);
    EXPECT_TRUE(averaging->GetObjectPropertyReference().IsEqual(&named));
    const BACnetAbstractSyntaxType reference = Read(ObjectType::kAveraging, 1, Property::kObjectPropertyReference);
    ASSERT_EQ(reference.GetNumberOfObjects(), 1u);
    EXPECT_TRUE(reference.GetObjectAtOffset(0)->IsEqual(&named));

    const BACnetStackLoadControl* loadControl = BACnetAveragingObjects::GetLoadControl(device_, 1);
    ASSERT_NE(loadControl, nullptr);
    EXPECT_FALSE(loadControl->GetEnable());
    EXPECT_EQ(loadControl->GetDutyWindow(), 15u);
    const BACnetAbstractSyntaxType levels = Read(ObjectType::kLoadControl, 1, Property::kShedLevels);
    ASSERT_EQ(levels.GetNumberOfObjects(), 2u);
    EXPECT_EQ(static_cast<BACnetPrimitiveUINT*>(levels.GetObjectAtOffset(1))->GetValue(), 20u);
    const BACnetAbstractSyntaxType count = Read(ObjectType::kLoadControl, 1, Property::kShedLevelDescriptions, true, 0);
    ASSERT_EQ(count.GetNumberOfObjects(), 1u);
    EXPECT_EQ(static_cast<BACnetPrimitiveUINT*>(count.GetObjectAtOffset(0))->GetValue(), 2u);
    const BACnetAbstractSyntaxType deep = Read(ObjectType::kLoadControl, 1, Property::kShedLevelDescriptions, true, 2);
    ASSERT_EQ(deep.GetNumberOfObjects(), 1u);
    EXPECT_EQ(static_cast<BACnetPrimitiveCharSTRING*>(deep.GetObjectAtOffset(0))->GetValue(), "deep");
    BACnetStackErrorContainer beyond;
    EXPECT_EQ(Read(ObjectType::kLoadControl, 1, Property::kShedLevels, true, 3, &beyond).GetNumberOfObjects(), 0u);
    EXPECT_EQ(beyond.GetCode(), BACnetErrorCode::kInvalidArrayIndex);
    // A level between the shed levels is taken down to the one below it.
    ASSERT_TRUE(Write(ObjectType::kLoadControl, 1, Property::kRequestedShedLevel, [] {
        BACnetShedLevel level;
        level.SetLevel(15);
        return level.Clone();
    }()));
    EXPECT_EQ(loadControl->GetRequestedShedLevel().GetLevel(), 10u);

    // Without a host the defaults stand: enabled, one sample a minute, no
    // reference (the averaging is left to the host) and no shed levels.
    ASSERT_TRUE(device_.AddObject(Id(ObjectType::kAveraging, 2)));
    ASSERT_TRUE(device_.AddObject(Id(ObjectType::kLoadControl, 2)));
    EXPECT_EQ(BACnetAveragingObjects::GetAveraging(device_, 2)->GetSamplePeriod(), 60u);
    EXPECT_TRUE(BACnetAveragingObjects::GetLoadControl(device_, 2)->GetEnable());
    EXPECT_EQ(BACnetAveragingObjects::GetAveraging(device_, 1), averaging);

    ASSERT_TRUE(device_.DeleteObject(Id(ObjectType::kAveraging, 1)));
    ASSERT_TRUE(device_.DeleteObject(Id(ObjectType::kLoadControl, 1)));
    EXPECT_EQ(BACnetAveragingObjects::GetAveraging(device_, 1), nullptr);
    EXPECT_EQ(BACnetAveragingObjects::GetLoadControl(device_, 1), nullptr);
    device_.Reset();
    EXPECT_EQ(BACnetAveragingObjects::GetLoadControl(device_, 2), nullptr);
}

}  // namespace
}  // namespace ZyrBACnetStack
