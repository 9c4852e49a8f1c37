// Intrinsic reporting as a host gives it: a Notification Class and an Analog
// Input added, alarms and events enabled for the input, its alarm properties
// read and written by a peer through ReadProperty and WriteProperty, and a
// value past its limit notified to the recipient the peer wrote. Like the
// other tests of this folder it includes nothing of the stack but the public
// API.
#include "stack/api/BACnetStackAPI.h"
#include "tests/stack/api/StationLine.h"
#include "tests/support/OctetText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using ZyrTest::Hex;

constexpr std::uint32_t kDevice = ZyrTest::StationLine::kDevice;

constexpr std::uint16_t kAnalogInput = 0;
constexpr std::uint16_t kNotificationClass = 15;
constexpr std::uint32_t kPresentValue = 85;
constexpr std::uint32_t kPriority = 86;
constexpr std::uint32_t kAckRequired = 1;
constexpr std::uint32_t kNotificationClassProperty = 17;
constexpr std::uint32_t kFaultHighLimit = 388;
constexpr std::uint32_t kFaultLowLimit = 389;
constexpr std::uint32_t kValueOutOfRange = 37;

// The line from station 05 and the values the host holds: Analog
// Input 1 and 2 (Present_Value, the limits, Notification_Class) and
// Notification Class 1 (Priority and Ack_Required by element).
struct Host : ZyrTest::StationLine {
    static inline std::map<std::uint64_t, float> reals;
    static inline std::map<std::uint64_t, std::uint32_t> unsigneds;
    static inline std::map<std::uint64_t, bool> booleans;
    static inline std::vector<std::string> realWrites;
    static inline bool refuseLimits = false;

    static std::uint64_t Key(std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                             std::uint32_t index = 0) {
        return (std::uint64_t{type} << 54) | (std::uint64_t{instance} << 32) | (std::uint64_t{property} << 8) | index;
    }
    template <typename Value>
    static bool Find(const std::map<std::uint64_t, Value>& held, std::uint16_t type, std::uint32_t instance,
                     std::uint32_t property, bool useIndex, std::uint32_t index, Value* value) {
        const auto found = held.find(Key(type, instance, property, useIndex ? index : 0));
        if (found == held.end()) {
            return false;
        }
        *value = found->second;
        return true;
    }

    static bool GetReal(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property, float* value,
                        bool useIndex, std::uint32_t index, std::uint32_t*) {
        return Find(reals, type, instance, property, useIndex, index, value);
    }
    static bool GetUInt(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                        std::uint32_t* value, bool useIndex, std::uint32_t index, std::uint32_t*) {
        return Find(unsigneds, type, instance, property, useIndex, index, value);
    }
    static bool GetBool(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property, bool* value,
                        bool useIndex, std::uint32_t index, std::uint32_t*) {
        return Find(booleans, type, instance, property, useIndex, index, value);
    }
    static bool SetReal(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property, float value,
                        bool, std::uint32_t, std::uint8_t, std::uint32_t* errorCode) {
        realWrites.push_back(std::to_string(property) + " = " + std::to_string(static_cast<int>(value)));
        if (refuseLimits) {
            *errorCode = kValueOutOfRange;
            return false;
        }
        reals[Key(type, instance, property)] = value;
        return true;
    }

    // The one answer's APDU, or the frames when there is not one.
    static std::string AnswerApdu(const std::string& apdu) {
        const std::vector<std::string> frames = Answer("01 04 " + apdu);
        if (frames.size() != 1 || !frames[0].starts_with("01 00 ")) {
            std::string all;
            for (const std::string& frame : frames) {
                all += "[" + frame + "]";
            }
            return "frames: " + all;
        }
        return frames[0].substr(6);
    }
};

// An object identifier in context tag 0, as requests and answers carry it.
std::string Object(std::uint16_t type, std::uint32_t instance) {
    const std::uint32_t id = (std::uint32_t{type} << 22) | instance;
    const std::uint8_t octets[4] = {static_cast<std::uint8_t>(id >> 24), static_cast<std::uint8_t>(id >> 16),
                                    static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id)};
    return "0C " + Hex(octets, 4);
}

const std::string kInput1 = Object(kAnalogInput, 1);
const std::string kClass1 = Object(kNotificationClass, 1);

class BACnetStackAlarmsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Host::unsigneds[Host::Key(kAnalogInput, 1, kNotificationClassProperty)] = 1;
        Host::unsigneds[Host::Key(kNotificationClass, 1, kPriority, 1)] = 3;
        Host::unsigneds[Host::Key(kNotificationClass, 1, kPriority, 2)] = 4;
        Host::unsigneds[Host::Key(kNotificationClass, 1, kPriority, 3)] = 5;
        Host::booleans[Host::Key(kNotificationClass, 1, kAckRequired, 2)] = true;
        ASSERT_TRUE(Host::MakeDevice());
        BACnetStack_RegisterCallbackGetPropertyReal(&Host::GetReal);
        BACnetStack_RegisterCallbackGetPropertyUInt(&Host::GetUInt);
        BACnetStack_RegisterCallbackGetPropertyBool(&Host::GetBool);
        BACnetStack_RegisterCallbackSetPropertyReal(&Host::SetReal);
        ASSERT_TRUE(BACnetStack_AddObject(kDevice, kNotificationClass, 1));
        ASSERT_TRUE(BACnetStack_AddObject(kDevice, kAnalogInput, 1));
        ASSERT_TRUE(BACnetStack_AddObject(kDevice, kAnalogInput, 2));
    }
    // Analog Input 1 with a fresh record, Present_Value 15.0 inside 10.0 to
    // 20.0.
    void SetUp() override {
        Host::refuseLimits = false;
        Host::realWrites.clear();
        Host::reals[Host::Key(kAnalogInput, 1, kPresentValue)] = 15.0F;
        Host::reals[Host::Key(kAnalogInput, 1, kFaultHighLimit)] = 20.0F;
        Host::reals[Host::Key(kAnalogInput, 1, kFaultLowLimit)] = 10.0F;
        ASSERT_TRUE(BACnetStack_SetAlarmsAndEventsForObjectEnabled(kDevice, kAnalogInput, 1, false));
        ASSERT_TRUE(BACnetStack_SetAlarmsAndEventsForObjectEnabled(kDevice, kAnalogInput, 1, true));
    }
};

TEST_F(BACnetStackAlarmsTest, TheNotificationClassTakesTheHostsPrioritiesAndAckRequired) {
    // Priority 3, 4, 5; Ack_Required to-fault only; Notification_Class 1.
    EXPECT_EQ(Host::AnswerApdu("00 05 01 0C " + kClass1 + " 19 56"),
              "30 01 0C " + kClass1 + " 19 56 3E 21 03 21 04 21 05 3F");
    EXPECT_EQ(Host::AnswerApdu("00 05 02 0C " + kClass1 + " 19 56 29 02"),
              "30 02 0C " + kClass1 + " 19 56 29 02 3E 21 04 3F");
    EXPECT_EQ(Host::AnswerApdu("00 05 03 0C " + kClass1 + " 19 01"), "30 03 0C " + kClass1 + " 19 01 3E 82 05 40 3F");
    EXPECT_EQ(Host::AnswerApdu("00 05 04 0C " + kClass1 + " 19 11"), "30 04 0C " + kClass1 + " 19 11 3E 21 01 3F");
    // Priority is the host's: a peer's write is refused.
    EXPECT_EQ(Host::AnswerApdu("00 05 05 0F " + kClass1 + " 19 56 29 01 3E 21 09 3F"), "50 05 0F 91 02 91 28");
    // Recipient_List is the peers'.
    EXPECT_EQ(Host::AnswerApdu("00 05 06 0F " + kClass1 + " 19 66 3E 3F"), "20 06 0F");
    EXPECT_EQ(Host::AnswerApdu("00 05 07 0C " + kClass1 + " 19 66"), "30 07 0C " + kClass1 + " 19 66 3E 3F");
}

TEST_F(BACnetStackAlarmsTest, TheInputsAlarmPropertiesComeAndGoWithItsRecord) {
    const std::string eventEnable = "00 05 11 0C " + kInput1 + " 19 23";
    EXPECT_EQ(Host::AnswerApdu(eventEnable), "30 11 0C " + kInput1 + " 19 23 3E 82 05 00 3F");
    ASSERT_TRUE(BACnetStack_SetAlarmsAndEventsForObjectEnabled(kDevice, kAnalogInput, 1, false));
    // Unknown property once the record is gone.
    EXPECT_EQ(Host::AnswerApdu(eventEnable), "50 11 0C 91 02 91 20");
    EXPECT_EQ(Host::AnswerApdu("00 05 12 0C " + kInput1 + " 1A 01 84"), "50 12 0C 91 02 91 20");
    // Enabled again, the record starts afresh.
    ASSERT_TRUE(BACnetStack_SetAlarmsAndEventsForObjectEnabled(kDevice, kAnalogInput, 1, true));
    EXPECT_EQ(Host::AnswerApdu(eventEnable), "30 11 0C " + kInput1 + " 19 23 3E 82 05 00 3F");

    // Objects and devices that are not there.
    EXPECT_FALSE(BACnetStack_SetAlarmsAndEventsForObjectEnabled(kDevice, kAnalogInput, 9, true));
    EXPECT_FALSE(BACnetStack_SetAlarmsAndEventsForObjectEnabled(kDevice + 1, kAnalogInput, 1, true));
    EXPECT_FALSE(BACnetStack_SetAlarmsAndEventsForObjectEnabled(kDevice, 1024, 1, true));
}

TEST_F(BACnetStackAlarmsTest, PeersReadAndWriteTheRecordsProperties) {
    const struct {
        const char* what;
        std::string request;
        std::string answer;
    } cases[] = {
        // Reads: the record's starting values and the host's limits.
        {"Event_State NORMAL", "00 05 21 0C " + kInput1 + " 19 24", "30 21 0C " + kInput1 + " 19 24 3E 91 00 3F"},
        {"Reliability no fault", "00 05 22 0C " + kInput1 + " 19 67", "30 22 0C " + kInput1 + " 19 67 3E 91 00 3F"},
        {"Notification_Class from the host", "00 05 23 0C " + kInput1 + " 19 11",
         "30 23 0C " + kInput1 + " 19 11 3E 21 01 3F"},
        {"Acked_Transitions all", "00 05 24 0C " + kInput1 + " 19 00", "30 24 0C " + kInput1 + " 19 00 3E 82 05 E0 3F"},
        {"Event_Detection_Enable on", "00 05 25 0C " + kInput1 + " 1A 01 61",
         "30 25 0C " + kInput1 + " 1A 01 61 3E 11 3F"},
        {"Fault_High_Limit 20.0", "00 05 26 0C " + kInput1 + " 1A 01 84",
         "30 26 0C " + kInput1 + " 1A 01 84 3E 44 41 A0 00 00 3F"},
        {"Fault_Low_Limit 10.0", "00 05 27 0C " + kInput1 + " 1A 01 85",
         "30 27 0C " + kInput1 + " 1A 01 85 3E 44 41 20 00 00 3F"},
        {"Event_Time_Stamps[4]", "00 05 28 0C " + kInput1 + " 19 82 29 04", "50 28 0C 91 02 91 2A"},
        // Writes.
        {"Event_Enable all", "00 05 31 0F " + kInput1 + " 19 23 3E 82 05 E0 3F", "20 31 0F"},
        {"Notify_Type 2", "00 05 32 0F " + kInput1 + " 19 48 3E 91 02 3F", "50 32 0F 91 02 91 25"},
        {"Notification_Class naming no class", "00 05 33 0F " + kInput1 + " 19 11 3E 21 07 3F", "50 33 0F 91 02 91 25"},
        {"Acked_Transitions is read-only", "00 05 34 0F " + kInput1 + " 19 00 3E 82 05 00 3F", "50 34 0F 91 02 91 28"},
        {"Fault_High_Limit 30.0 through the host", "00 05 35 0F " + kInput1 + " 1A 01 84 3E 44 41 F0 00 00 3F",
         "20 35 0F"},
        {"Fault_Low_Limit of the wrong datatype", "00 05 36 0F " + kInput1 + " 1A 01 85 3E 21 05 3F",
         "50 36 0F 91 02 91 09"},
        // Read back.
        {"Event_Enable written", "00 05 41 0C " + kInput1 + " 19 23", "30 41 0C " + kInput1 + " 19 23 3E 82 05 E0 3F"},
        {"Fault_High_Limit written", "00 05 42 0C " + kInput1 + " 1A 01 84",
         "30 42 0C " + kInput1 + " 1A 01 84 3E 44 41 F0 00 00 3F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Host::AnswerApdu(c.request), c.answer);
    }
    EXPECT_EQ(Host::realWrites, (std::vector<std::string>{"388 = 30"}));

    // A limit the host refuses is not taken, with the host's code.
    Host::refuseLimits = true;
    EXPECT_EQ(Host::AnswerApdu("00 05 51 0F " + kInput1 + " 1A 01 85 3E 44 41 00 00 00 3F"), "50 51 0F 91 02 91 25");
    EXPECT_EQ(Host::AnswerApdu("00 05 52 0C " + kInput1 + " 1A 01 85"),
              "30 52 0C " + kInput1 + " 1A 01 85 3E 44 41 20 00 00 3F");
}

TEST_F(BACnetStackAlarmsTest, AValuePastTheLimitReachesTheRecipientAPeerWrote) {
    // Recipient station 05 on the local network, process 7, unconfirmed,
    // every day, all day, every transition.
    const std::string destination = "82 01 FE B4 00 00 00 00 B4 17 3B 3B 63 1E 21 00 61 05 1F 21 07 10 82 05 E0";
    ASSERT_EQ(Host::AnswerApdu("00 05 61 0F " + kClass1 + " 19 66 3E " + destination + " 3F"), "20 61 0F");
    ASSERT_EQ(Host::AnswerApdu("00 05 62 0F " + kInput1 + " 19 23 3E 82 05 E0 3F"), "20 62 0F");

    Host::sent.clear();
    ASSERT_TRUE(BACnetStack_UpdateValue(kDevice, kAnalogInput, 1, kPresentValue));
    EXPECT_TRUE(Host::sent.empty());
    Host::reals[Host::Key(kAnalogInput, 1, kPresentValue)] = 25.0F;
    ASSERT_TRUE(BACnetStack_UpdateValue(kDevice, kAnalogInput, 1, kPresentValue));
    ASSERT_EQ(Host::sent.size(), 1u);
    // UnconfirmedEventNotification, process 7, from Analog Input 1, class 1,
    // priority 4 (to-fault), change-of-reliability, ALARM, ack required, to
    // FAULT from NORMAL.
    const std::string& sent = Host::sent[0];
    EXPECT_NE(sent.find("10 03 09 07 1C 02 00 00 05 2C 00 00 00 01"), std::string::npos) << sent;
    EXPECT_NE(sent.find("49 01 59 04 69 13 89 00 99 01 A9 00 B9 01"), std::string::npos) << sent;
    // Reliability OVER_RANGE, Event_State FAULT.
    EXPECT_EQ(Host::AnswerApdu("00 05 63 0C " + kInput1 + " 19 67"), "30 63 0C " + kInput1 + " 19 67 3E 91 02 3F");
    EXPECT_EQ(Host::AnswerApdu("00 05 65 0C " + kInput1 + " 19 24"), "30 65 0C " + kInput1 + " 19 24 3E 91 01 3F");
    // Acknowledgement required: to-fault is not acknowledged.
    EXPECT_EQ(Host::AnswerApdu("00 05 64 0C " + kInput1 + " 19 00"), "30 64 0C " + kInput1 + " 19 00 3E 82 05 A0 3F");
}

// Limits the host does not give leave the whole REAL range normal, and a
// Notification_Class it does not give names no class.
TEST_F(BACnetStackAlarmsTest, WithoutALimitsHostTheWholeRangeIsNormal) {
    ASSERT_TRUE(BACnetStack_SetAlarmsAndEventsForObjectEnabled(kDevice, kAnalogInput, 2, true));
    const std::string input2 = Object(kAnalogInput, 2);
    // Notification_Class not given by the host: none.
    EXPECT_EQ(Host::AnswerApdu("00 05 71 0C " + input2 + " 19 11"), "30 71 0C " + input2 + " 19 11 3E 23 3F FF FF 3F");
    const std::string high = Host::AnswerApdu("00 05 72 0C " + input2 + " 1A 01 84");
    EXPECT_EQ(high, "30 72 0C " + input2 + " 1A 01 84 3E 44 7F 7F FF FF 3F");
    ASSERT_TRUE(BACnetStack_SetAlarmsAndEventsForObjectEnabled(kDevice, kAnalogInput, 2, false));
}

}  // namespace
