// Change of value as a host gives it: Analog Inputs open to subscriptions,
// their Present_Value, COV_Increment and Out_Of_Service held by the host and
// reported with UpdateValue, and a peer subscribing with SubscribeCOV,
// SubscribeCOVProperty and SubscribeCOVPropertyMultiple. Like the other
// tests of this folder it includes nothing of the stack but the public API.
#include "stack/api/BACnetStackAPI.h"
#include "tests/stack/api/StationLine.h"
#include "tests/support/OctetText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using ZyrTest::Hex;
using Frames = std::vector<std::string>;

constexpr std::uint32_t kDevice = ZyrTest::StationLine::kDevice;

constexpr std::uint16_t kAnalogInput = 0;
constexpr std::uint32_t kPresentValue = 85;
constexpr std::uint32_t kCovIncrement = 22;
constexpr std::uint32_t kOutOfService = 81;
// The bits of Protocol_Services_Supported.
constexpr std::uint32_t kSubscribeCovBit = 5;
constexpr std::uint32_t kSubscribeCovPropertyBit = 38;
constexpr std::uint32_t kSubscribeCovPropertyMultipleBit = 41;

// The inputs of these tests: without COV_Increment; with COV_Increment 1.0;
// with COV_Increment 1.0 and Out_Of_Service moved by the host.
constexpr std::uint32_t kWithoutIncrement = 11;
constexpr std::uint32_t kWithIncrement = 12;
constexpr std::uint32_t kOutOfServiceInput = 13;

// Present_Value, COV_Increment (by instance and property) and
// Out_Of_Service (by instance) of the inputs, and a clock.
struct Host : ZyrTest::StationLine {
    static inline std::map<std::pair<std::uint32_t, std::uint32_t>, float> reals;
    static inline std::map<std::uint32_t, bool> outOfService;
    static inline std::uint64_t now = 10'000;

    static bool GetReal(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property, float* value,
                        bool, std::uint32_t, std::uint32_t*) {
        const auto found = reals.find({instance, property});
        if (type != kAnalogInput || found == reals.end()) {
            return false;
        }
        *value = found->second;
        return true;
    }
    static bool GetBool(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property, bool* value,
                        bool, std::uint32_t, std::uint32_t*) {
        if (type != kAnalogInput || property != kOutOfService) {
            return false;
        }
        *value = outOfService[instance];
        return true;
    }
    static std::uint64_t Clock() { return now; }

    // The frames the stack sends while the host reports a change of
    // (input, property).
    static Frames Update(std::uint32_t instance, std::uint32_t property) {
        sent.clear();
        EXPECT_TRUE(BACnetStack_UpdateValue(kDevice, kAnalogInput, instance, property));
        return std::exchange(sent, {});
    }
};

std::string Object(std::uint32_t instance) {
    const std::uint32_t id = (std::uint32_t{kAnalogInput} << 22) | instance;
    const std::uint8_t octets[4] = {static_cast<std::uint8_t>(id >> 24), static_cast<std::uint8_t>(id >> 16),
                                    static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id)};
    return Hex(octets, 4);
}

// A SubscribeCOV of process 18 on the input without a lifetime, its
// cancellation, and the unconfirmed notification it gets: Present_Value
// (four REAL octets) and the Status_Flags octet, never expiring unless the
// time remaining says otherwise.
std::string Subscribe(std::uint32_t instance) {
    return "01 04 00 05 01 05 09 12 1C " + Object(instance) + " 29 00";
}
std::string Cancel(std::uint32_t instance) {
    return "01 04 00 05 02 05 09 12 1C " + Object(instance);
}
std::string Notification(std::uint32_t instance, const std::string& real, const std::string& flags,
                         const std::string& timeRemaining = "00") {
    return "01 00 10 02 09 12 1C 02 00 00 05 2C " + Object(instance) + " 39 " + timeRemaining + " 4E 09 55 2E 44 " +
           real + " 2F 09 6F 2E 82 04 " + flags + " 2F 4F";
}

class BACnetStackCovTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(Host::MakeDevice());
        BACnetStack_RegisterCallbackGetPropertyReal(&Host::GetReal);
        BACnetStack_RegisterCallbackGetPropertyBool(&Host::GetBool);
        BACnetStack_RegisterCallbackGetSystemTime(&Host::Clock);
        for (const std::uint32_t service :
             {kSubscribeCovBit, kSubscribeCovPropertyBit, kSubscribeCovPropertyMultipleBit}) {
            ASSERT_TRUE(BACnetStack_SetServiceEnabled(kDevice, service, true));
        }
        for (const std::uint32_t instance : {kWithoutIncrement, kWithIncrement, kOutOfServiceInput}) {
            ASSERT_TRUE(BACnetStack_AddObject(kDevice, kAnalogInput, instance));
            ASSERT_TRUE(BACnetStack_SetPropertySubscribable(kDevice, kAnalogInput, instance, kPresentValue, true));
        }
        for (const std::uint32_t instance : {kWithIncrement, kOutOfServiceInput}) {
            ASSERT_TRUE(BACnetStack_SetPropertyEnabled(kDevice, kAnalogInput, instance, kCovIncrement, true));
            Host::reals[{instance, kCovIncrement}] = 1.0F;
        }
    }
    static void TearDownTestSuite() { BACnetStack_RegisterCallbackGetSystemTime(&ZyrTest::StationLine::Now); }
    void SetUp() override {
        Host::now = 10'000;
        for (const std::uint32_t instance : {kWithoutIncrement, kWithIncrement, kOutOfServiceInput}) {
            Host::reals[{instance, kPresentValue}] = 20.0F;
            Host::outOfService[instance] = false;
        }
    }
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// A move into or out of NaN is a change, with and without COV_Increment;
// NaN staying NaN is none.
TEST_F(BACnetStackCovTest, AMoveIntoOrOutOfNaNIsNotified) {
    struct Step {
        float value;
        std::string notified;  // the REAL octets notified; empty: no notification
    };
    const struct {
        std::uint32_t instance;
        std::vector<Step> steps;
    } inputs[] = {
        {kWithoutIncrement, {{kNaN, "7F C0 00 00"}, {kNaN, ""}, {20.0F, "41 A0 00 00"}}},
        {kWithIncrement,
         {{kNaN, "7F C0 00 00"}, {kNaN, ""}, {20.5F, "41 A4 00 00"}, {20.7F, ""}, {kNaN, "7F C0 00 00"}}},
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.instance);
        ASSERT_EQ(Host::Answer(Subscribe(input.instance)),
                  (Frames{"01 00 20 01 05", Notification(input.instance, "41 A0 00 00", "00")}));
        for (const Step& step : input.steps) {
            SCOPED_TRACE(step.value);
            Host::reals[{input.instance, kPresentValue}] = step.value;
            EXPECT_EQ(Host::Update(input.instance, kPresentValue),
                      step.notified.empty() ? Frames{} : Frames{Notification(input.instance, step.notified, "00")});
        }
        EXPECT_EQ(Host::Answer(Cancel(input.instance)), Frames{"01 00 20 02 05"});
    }
}

// A notification that only Status_Flags cause carries the Present_Value the
// input holds then, which is from then on the value last reported: for
// SubscribeCOV and for SubscribeCOVProperty (60 s) alike.
TEST_F(BACnetStackCovTest, AStatusFlagsChangeCarriesTheCurrentValue) {
    const std::uint32_t input = kOutOfServiceInput;
    const struct {
        const char* what;
        std::string subscribe;
        std::string acknowledged;
        std::string timeRemaining;
        std::string cancel;
    } kinds[] = {
        {"SubscribeCOV", Subscribe(input), "01 00 20 01 05", "00", Cancel(input)},
        {"SubscribeCOVProperty", "01 04 00 05 01 1C 09 12 1C " + Object(input) + " 29 00 39 3C 4E 09 55 4F",
         "01 00 20 01 1C", "3C", "01 04 00 05 02 1C 09 12 1C " + Object(input) + " 4E 09 55 4F"},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        const auto notification = [&](const std::string& real, const std::string& flags) {
            return Notification(input, real, flags, kind.timeRemaining);
        };
        Host::reals[{input, kPresentValue}] = 20.0F;
        ASSERT_EQ(Host::Answer(kind.subscribe), (Frames{kind.acknowledged, notification("41 A0 00 00", "00")}));
        const struct {
            const char* what;
            float value;
            bool outOfService;
            std::uint32_t reported;
            Frames frames;
        } steps[] = {
            {"20.9 is below the increment", 20.9F, false, kPresentValue, {}},
            {"Out_Of_Service TRUE", 20.9F, true, kOutOfService, {notification("41 A7 33 33", "10")}},
            {"21.5 is below the increment from 20.9", 21.5F, true, kPresentValue, {}},
            {"Out_Of_Service FALSE", 21.5F, false, kOutOfService, {notification("41 AC 00 00", "00")}},
            {"22.5 is the increment from 21.5", 22.5F, false, kPresentValue, {notification("41 B4 00 00", "00")}},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.what);
            Host::reals[{input, kPresentValue}] = step.value;
            Host::outOfService[input] = step.outOfService;
            EXPECT_EQ(Host::Update(input, step.reported), step.frames);
        }
        ASSERT_FALSE(Host::Answer(kind.cancel).empty());
    }
}

// The host's limit on the references of the COV-multiple subscriptions: a
// reference beyond it is refused as the first failed subscription with
// resources / no-space-to-add-list-element; a raised limit takes it.
TEST_F(BACnetStackCovTest, TheHostLimitsTheCOVMultipleReferences) {
    EXPECT_FALSE(BACnetStack_SetCOVMultipleReferenceLimit(kDevice, 0)) << "a limit always stays";
    EXPECT_FALSE(BACnetStack_SetCOVMultipleReferenceLimit(kDevice + 1, 2)) << "no such device";
    // Process 9, unconfirmed, lifetime 60 s, delay 5 s, Present_Value of
    // the inputs named, not time-stamped.
    const auto request = [](const std::string& invokeId, const std::vector<std::uint32_t>& inputs) {
        std::string specifications;
        for (const std::uint32_t instance : inputs) {
            specifications += " 0C " + Object(instance) + " 1E 0E 09 55 0F 29 00 1F";
        }
        return "01 04 00 05 " + invokeId + " 1E 09 09 19 00 29 3C 39 05 4E" + specifications + " 4F";
    };
    const struct {
        std::uint32_t limit;
        std::string invokeId;
        std::vector<std::uint32_t> inputs;
        std::string answer;
    } cases[] = {
        {2, "21", {kWithoutIncrement, kWithIncrement}, "01 00 20 21 1E"},
        {2,
         "22",
         {kOutOfServiceInput},
         "01 00 50 22 1E 1E 0C " + Object(kOutOfServiceInput) + " 1E 09 55 1F 2E 91 03 91 13 2F 1F"},
        {3, "23", {kOutOfServiceInput}, "01 00 20 23 1E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.invokeId);
        ASSERT_TRUE(BACnetStack_SetCOVMultipleReferenceLimit(kDevice, c.limit));
        const Frames answer = Host::Answer(request(c.invokeId, c.inputs));
        ASSERT_FALSE(answer.empty());
        EXPECT_EQ(answer[0], c.answer);
    }
    // Cancelled, and the default limit back.
    EXPECT_EQ(Host::Answer("01 04 00 05 24 1E 09 09 19 00 4E 4F"), Frames{"01 00 20 24 1E"});
    EXPECT_TRUE(BACnetStack_SetCOVMultipleReferenceLimit(kDevice, 1000));
}

// The host's millisecond clock, which only goes forward while the system
// time steps, and the device's APDU_Timeout.
struct SteppedClocks {
    static inline std::uint64_t milliseconds = 0;
    static inline std::uint32_t apduTimeout = 0;
    static std::uint64_t Milliseconds() { return milliseconds; }
    // The device's APDU_Timeout and one retry.
    static bool GetUInt(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                        std::uint32_t* value, bool, std::uint32_t, std::uint32_t*) {
        constexpr std::uint16_t kDeviceType = 8;
        constexpr std::uint32_t kApduTimeout = 11;
        constexpr std::uint32_t kNumberOfApduRetries = 73;
        if (type != kDeviceType || instance != kDevice ||
            (property != kApduTimeout && property != kNumberOfApduRetries)) {
            return false;
        }
        *value = property == kApduTimeout ? apduTimeout : 1;
        return true;
    }
};

// While a SubscribeCOV (confirmed, 300 s), a COV-multiple subscription (300
// s, a time-stamped reference, 5 s delay) and the confirmed notification to
// the first are outstanding, the system time steps an hour forward and back:
// the lifetimes left, the notification's wait and its retry stay where the
// millisecond clock has them, and the time stamps follow the system time.
TEST_F(BACnetStackCovTest, AStepOfTheSystemTimeMovesNoDuration) {
    const std::uint32_t input = kWithoutIncrement;
    constexpr std::uint64_t kHour = 3600;
    Host::now = 1'767'225'600;  // 2026-01-01 00:00:00 UTC, a Thursday
    SteppedClocks::milliseconds = 50'000'000;
    SteppedClocks::apduTimeout = 10'000;
    // Registered for this test only, also when it fails.
    struct Registered {
        Registered() {
            BACnetStack_RegisterCallbackGetSystemTimeMilliseconds(&SteppedClocks::Milliseconds);
            BACnetStack_RegisterCallbackGetPropertyUInt(&SteppedClocks::GetUInt);
        }
        ~Registered() {
            BACnetStack_RegisterCallbackGetPropertyUInt(nullptr);
            BACnetStack_RegisterCallbackGetSystemTimeMilliseconds(nullptr);
        }
    } registered;
    const auto tick = [] {
        Host::sent.clear();
        BACnetStack_Tick();
        return std::exchange(Host::sent, {});
    };
    // A confirmed COV notification, its invoke id (which the stack chose)
    // as "..".
    const auto notification = [&](const std::string& real, const std::string& timeRemaining) {
        return "01 04 00 03 .. 01 09 12 1C 02 00 00 05 2C " + Object(input) + " 3A " + timeRemaining +
               " 4E 09 55 2E 44 " + real + " 2F 09 6F 2E 82 04 00 2F 4F";
    };
    const auto withoutInvokeId = [](Frames frames) {
        for (std::string& frame : frames) {
            if (frame.rfind("01 04 00 03 ", 0) == 0 && frame.size() > 14) {
                frame.replace(12, 2, "..");
            }
        }
        return frames;
    };
    // Present_Value with its time of change at `hour`, as a COV notification
    // multiple of process 9 carries it, and the notification's own time
    // stamp on 2026-01-01 at `stampHour` (none when empty).
    const auto multiple = [&](const std::string& timeRemaining, const std::string& stampHour, const std::string& real,
                              const std::string& hour) {
        const std::string stamp = stampHour.empty() ? "" : " 3E A4 7E 01 01 04 B4 " + stampHour + " 00 00 00 3F";
        return "01 00 10 0B 09 09 1C 02 00 00 05 2A " + timeRemaining + stamp + " 4E 0C " + Object(input) +
               " 1E 09 55 2E 44 " + real + " 2F 3C " + hour + " 00 00 00 1F 4F";
    };
    // Active_COV_Subscriptions (152) or Active_COV_Multiple_Subscriptions (481).
    const auto subscriptions = [](const std::string& property) {
        return Host::Answer("01 04 00 05 40 0C 0C 02 00 00 05 " + property);
    };
    const std::string kCov = "19 98";
    const std::string kCovMultiple = "1A 01 E1";

    const Frames subscribed = Host::Answer("01 04 00 05 31 05 09 12 1C " + Object(input) + " 29 01 3A 01 2C");
    ASSERT_EQ(withoutInvokeId(subscribed), (Frames{"01 00 20 31 05", notification("41 A0 00 00", "01 2C")}));
    const std::string outstanding = subscribed[1];
    ASSERT_EQ(Host::Answer("01 04 00 05 32 1E 09 09 19 00 2A 01 2C 39 05 4E 0C " + Object(input) +
                           " 1E 0E 09 55 0F 29 01 1F 4F"),
              (Frames{"01 00 20 32 1E", multiple("01 2C", "", "41 A0 00 00", "00")}));
    const Frames before = {subscriptions(kCov).at(0), subscriptions(kCovMultiple).at(0)};

    for (const std::int64_t step : {std::int64_t{3600}, std::int64_t{-7200}}) {
        SCOPED_TRACE(step);
        Host::now = static_cast<std::uint64_t>(static_cast<std::int64_t>(Host::now) + step);
        EXPECT_EQ(tick(), Frames{}) << "nothing ended, nothing is due";
        EXPECT_EQ((Frames{subscriptions(kCov).at(0), subscriptions(kCovMultiple).at(0)}), before);
    }
    // A change at 01:00: the COV notification at once, the time-stamped one
    // after its delay of 5 s on the millisecond clock, stamped 01:00 by the
    // system time.
    Host::now += 2 * kHour;
    Host::reals[{input, kPresentValue}] = 21.0F;
    const Frames changed = Host::Update(input, kPresentValue);
    ASSERT_EQ(withoutInvokeId(changed), Frames{notification("41 A8 00 00", "01 2C")});
    Host::now -= 2 * kHour;
    SteppedClocks::milliseconds += 5'000;
    EXPECT_EQ(tick(), Frames{}) << "the delay has not passed";
    SteppedClocks::milliseconds += 1'000;
    EXPECT_EQ(tick(), Frames{multiple("01 26", "01", "41 A8 00 00", "01")});
    Host::reals[{input, kPresentValue}] = 20.0F;

    // Neither confirmed notification is answered: each is sent again once
    // its APDU_Timeout of 10 s has passed on the millisecond clock.
    SteppedClocks::milliseconds += 3'999;
    EXPECT_EQ(tick(), Frames{});
    SteppedClocks::milliseconds += 1;
    Frames retries = tick();
    const Frames more = tick();
    retries.insert(retries.end(), more.begin(), more.end());
    EXPECT_EQ(retries, (Frames{outstanding, changed[0]}));
    // Each subscription ends 300 s after it was made.
    SteppedClocks::milliseconds = 50'000'000 + 300'000;
    Host::now += 5 * kHour;
    tick();
    EXPECT_NE(subscriptions(kCov).at(0).find(" 39 00 "), std::string::npos) << "a lifetime of 0 s left";
    SteppedClocks::milliseconds += 1'000;
    tick();
    EXPECT_EQ(subscriptions(kCov), Frames{"01 00 30 40 0C 0C 02 00 00 05 19 98 3E 3F"});
    EXPECT_EQ(subscriptions(kCovMultiple), Frames{"01 00 30 40 0C 0C 02 00 00 05 1A 01 E1 3E 3F"});
}

}  // namespace
