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

#include <algorithm>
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

// The recipient of Notification Class 1 (station 05, process 7,
// unconfirmed, every day, all day, every transition) and every transition
// of Analog Input 1 enabled but `eventEnable` (hex of three bits).
void ReportToStation5(const std::string& eventEnable = "E0") {
    const std::string destination = "82 01 FE B4 00 00 00 00 B4 17 3B 3B 63 1E 21 00 61 05 1F 21 07 10 82 05 E0";
    ASSERT_EQ(Host::AnswerApdu("00 05 61 0F " + kClass1 + " 19 66 3E " + destination + " 3F"), "20 61 0F");
    ASSERT_EQ(Host::AnswerApdu("00 05 62 0F " + kInput1 + " 19 23 3E 82 05 " + eventEnable + " 3F"), "20 62 0F");
}

// Present_Value of Analog Input 1 changed to `value`: the frames sent.
std::vector<std::string> PresentValue(float value) {
    Host::reals[Host::Key(kAnalogInput, 1, kPresentValue)] = value;
    Host::sent.clear();
    EXPECT_TRUE(BACnetStack_UpdateValue(kDevice, kAnalogInput, 1, kPresentValue));
    return Host::sent;
}

// The read of `property` (hex of its tag) of Analog Input 1: the value
// between the opening and the closing tag.
std::string Read(const std::string& property) {
    const std::string head = "30 70 0C " + kInput1 + " " + property + " 3E ";
    const std::string answer = Host::AnswerApdu("00 05 70 0C " + kInput1 + " " + property);
    if (!answer.starts_with(head) || !answer.ends_with(" 3F")) {
        return "answer: " + answer;
    }
    return answer.substr(head.size(), answer.size() - head.size() - 3);
}

// 1970-01-01 00:16:40.00, the host's clock at 1000 s, and the unspecified
// date-time, as Event_Time_Stamps holds them.
const std::string kStampAt1000 = "2E A4 46 01 01 04 B4 00 10 28 00 2F";
const std::string kUnspecified = "2E A4 FF FF FF FF B4 FF FF FF FF 2F";

// The event values carry the flags the object has after the transition, as
// its Status_Flags then read: IN_ALARM and FAULT after TO-FAULT, neither
// after TO-NORMAL.
TEST_F(BACnetStackAlarmsTest, EventValuesCarryTheFlagsAfterTheTransition) {
    ReportToStation5();
    // UnconfirmedEventNotification: process 7, Device 5, Analog Input 1,
    // stamped at 1000 s, class 1, then the transition's part.
    // Sent at network priority life safety, as the event priorities are.
    const std::string head =
        "01 03 10 03 09 07 1C 02 00 00 05 2C 00 00 00 01 3E 2E A4 46 01 01 04 B4 00 10 28 00 2F 3F 49 01 ";
    // Priority 4, change-of-reliability, ALARM, ack required, NORMAL to
    // FAULT; OVER_RANGE, IN_ALARM and FAULT, Present_Value 25.0.
    EXPECT_EQ(PresentValue(25.0F),
              (std::vector<std::string>{head + "59 04 69 13 89 00 99 01 A9 00 B9 01 CE FE 13 09 02 1A 04 "
                                               "C0 2E 09 55 2E 44 41 C8 00 00 2F 2F FF 13 CF"}));
    EXPECT_EQ(Read("19 6F"), "82 04 C0");
    // Priority 5, no ack required, FAULT to NORMAL; NO_FAULT_DETECTED, no
    // flag, Present_Value 15.0.
    EXPECT_EQ(PresentValue(15.0F),
              (std::vector<std::string>{head + "59 05 69 13 89 00 99 00 A9 01 B9 00 CE FE 13 09 00 1A 04 "
                                               "00 2E 09 55 2E 44 41 70 00 00 2F 2F FF 13 CF"}));
    EXPECT_EQ(Read("19 6F"), "82 04 00");
}

// A transition that Event_Enable does not report is stamped but waits for no
// acknowledgement, even where the class asks for one.
TEST_F(BACnetStackAlarmsTest, AnUnreportedTransitionIsNotWaitingForAnAcknowledgement) {
    const struct {
        const char* what;
        std::string eventEnable;
        std::size_t sent;
        std::string acked;
    } cases[] = {
        {"to-fault reported, acknowledgement required", "E0", 1, "82 05 A0"},
        {"to-fault not reported", "A0", 0, "82 05 E0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ReportToStation5(c.eventEnable);
        EXPECT_EQ(PresentValue(25.0F).size(), c.sent);
        EXPECT_EQ(Read("19 24"), "91 01");
        EXPECT_EQ(Read("19 00"), c.acked);
        EXPECT_EQ(Read("19 82"), kUnspecified + " " + kStampAt1000 + " " + kUnspecified);
    }
}

// Detection disabled: NORMAL, nothing to acknowledge, no time stamps; enabled
// again while the value is still out of range, a new TO-FAULT, stamped,
// notified and waiting for its acknowledgement.
TEST_F(BACnetStackAlarmsTest, DetectionDisabledIsNormalAndEnabledAgainFindsTheFault) {
    ReportToStation5();
    ASSERT_EQ(PresentValue(25.0F).size(), 1u);
    ASSERT_EQ(Read("19 24"), "91 01");
    const std::string detection = "00 05 71 0F " + kInput1 + " 1A 01 61 3E ";

    EXPECT_EQ(Host::AnswerApdu(detection + "10 3F"), "20 71 0F");
    const struct {
        const char* what;
        std::string property;
        std::string value;
    } disabled[] = {
        {"Event_State NORMAL", "19 24", "91 00"},
        {"Acked_Transitions all", "19 00", "82 05 E0"},
        {"Event_Time_Stamps unspecified", "19 82", kUnspecified + " " + kUnspecified + " " + kUnspecified},
        {"Reliability no fault", "19 67", "91 00"},
        {"Status_Flags none", "19 6F", "82 04 00"},
    };
    for (const auto& c : disabled) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Read(c.property), c.value);
    }
    // Nothing is reported while detection is off.
    EXPECT_TRUE(PresentValue(26.0F).empty());

    const std::vector<std::string> frames = Host::Answer("01 04 " + detection + "11 3F");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], "01 00 20 71 0F");
    // NORMAL to FAULT, OVER_RANGE, Present_Value 26.0.
    EXPECT_NE(frames[1].find("A9 00 B9 01 CE FE 13 09 02 1A 04 C0 2E 09 55 2E 44 41 D0 00 00 2F 2F FF 13 CF"),
              std::string::npos)
        << frames[1];
    EXPECT_EQ(Read("19 24"), "91 01");
    EXPECT_EQ(Read("19 00"), "82 05 A0");
    EXPECT_EQ(Read("19 82"), kUnspecified + " " + kStampAt1000 + " " + kUnspecified);
}

// GetEventInformation from station 05 on MS/TP, accepting 1476 octets and
// no segments, while twelve Analog Inputs are in FAULT: the answer is cut
// to what the line carries (480 octets), with moreEvents TRUE, and goes on
// after the last object it named.
TEST_F(BACnetStackAlarmsTest, GetEventInformationFitsTheDataLink) {
    constexpr std::uint32_t kGetEventInformationBit = 39;
    constexpr std::uint32_t kFirst = 101;
    constexpr std::uint32_t kCount = 12;
    static bool added = false;
    if (!added) {
        ASSERT_TRUE(BACnetStack_SetServiceEnabled(kDevice, kGetEventInformationBit, true));
        for (std::uint32_t instance = kFirst; instance < kFirst + kCount; ++instance) {
            Host::reals[Host::Key(kAnalogInput, instance, kPresentValue)] = 25.0F;
            Host::reals[Host::Key(kAnalogInput, instance, kFaultHighLimit)] = 20.0F;
            Host::reals[Host::Key(kAnalogInput, instance, kFaultLowLimit)] = 10.0F;
            Host::unsigneds[Host::Key(kAnalogInput, instance, kNotificationClassProperty)] = 1;
            ASSERT_TRUE(BACnetStack_AddObject(kDevice, kAnalogInput, instance));
            ASSERT_TRUE(BACnetStack_SetAlarmsAndEventsForObjectEnabled(kDevice, kAnalogInput, instance, true));
            ASSERT_TRUE(BACnetStack_UpdateValue(kDevice, kAnalogInput, instance, kPresentValue));
        }
        added = true;
    }
    // The objects an answer lists, and whether it has more events.
    const auto page = [](const std::string& request) {
        const std::vector<std::string> frames = Host::Answer("01 04 00 05 40 1D" + request);
        std::vector<std::string> objects;
        if (frames.size() != 1 || !frames[0].starts_with("01 00 30 40 1D 0E ")) {
            objects.push_back("frames: " + testing::PrintToString(frames));
            return std::make_pair(objects, false);
        }
        const std::string& answer = frames[0];
        EXPECT_LE(ZyrTest::FromHex(answer).size() - 2, 480u) << answer;
        for (std::size_t at = answer.find("0C 00 00 00 "); at != std::string::npos;
             at = answer.find("0C 00 00 00 ", at + 1)) {
            objects.push_back(answer.substr(at + 3, 11));
        }
        return std::make_pair(objects, answer.ends_with("0F 19 01"));
    };
    const auto inputs = [](std::uint32_t from, std::uint32_t to) {
        std::vector<std::string> objects;
        for (std::uint32_t instance = from; instance <= to; ++instance) {
            const std::uint8_t last = static_cast<std::uint8_t>(instance);
            objects.push_back("00 00 00 " + Hex(&last, 1));
        }
        return objects;
    };
    // Analog Inputs 1 and 2 of the other tests may be in FAULT too.
    auto [first, more] = page("");
    ASSERT_EQ(first.size(), 7u) << testing::PrintToString(first);
    EXPECT_TRUE(more);
    std::vector<std::string> listed = first;
    while (more) {
        const std::string after = " 0C " + listed.back();
        auto [next, nextMore] = page(after);
        ASSERT_FALSE(next.empty());
        listed.insert(listed.end(), next.begin(), next.end());
        more = nextMore;
    }
    const std::vector<std::string> faults = inputs(kFirst, kFirst + kCount - 1);
    EXPECT_TRUE(std::includes(listed.begin(), listed.end(), faults.begin(), faults.end()))
        << testing::PrintToString(listed);
}

// An Event Enrollment the host points at Analog Input 2's Present_Value,
// configured by a peer with out-of-range limits 10.0 to 20.0: a value past
// them is its TO-FAULT, notified from the enrollment.
TEST_F(BACnetStackAlarmsTest, AnEventEnrollmentTheHostPointsReportsTheFault) {
    constexpr std::uint16_t kEventEnrollment = 9;
    static bool added = false;
    if (!added) {
        ASSERT_TRUE(BACnetStack_AddObject(kDevice, kEventEnrollment, 1));
        added = true;
    }
    const std::string enrollment = Object(kEventEnrollment, 1);
    const std::string reference = "00 05 01 0C " + enrollment + " 19 4E";
    // Not set: the reference to no object, instance 4194303. Without an
    // event algorithm, Event_Type NONE and its Event_Parameters none [20]
    // (clause 12.12.8), which Property_List names.
    EXPECT_EQ(Host::AnswerApdu(reference), "30 01 0C " + enrollment + " 19 4E 3E 0C 00 3F FF FF 19 55 3F");
    EXPECT_EQ(Host::AnswerApdu("00 05 01 0C " + enrollment + " 19 25"),
              "30 01 0C " + enrollment + " 19 25 3E 91 14 3F");
    EXPECT_EQ(Host::AnswerApdu("00 05 01 0C " + enrollment + " 19 53"),
              "30 01 0C " + enrollment + " 19 53 3E F8 14 3F");
    const struct {
        const char* what;
        std::string request;
        std::string answer;
    } writes[] = {
        {"Object_Property_Reference is the host's", "00 05 02 0F " + enrollment + " 19 4E 3E 0C 00 00 00 02 19 55 3F",
         "50 02 0F 91 02 91 28"},
        {"Notification_Class 1", "00 05 03 0F " + enrollment + " 19 11 3E 21 01 3F", "20 03 0F"},
        {"Event_Enable all", "00 05 04 0F " + enrollment + " 19 23 3E 82 05 E0 3F", "20 04 0F"},
        {"Event_Detection_Enable", "00 05 05 0F " + enrollment + " 1A 01 61 3E 11 3F", "20 05 0F"},
        {"Fault_Parameters out of range 10.0 to 20.0",
         "00 05 06 0F " + enrollment + " 1A 01 66 3E 6E 0E 44 41 20 00 00 0F 1E 44 41 A0 00 00 1F 6F 3F", "20 06 0F"},
    };
    for (const auto& c : writes) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Host::AnswerApdu(c.request), c.answer);
    }
    Host::reals[Host::Key(kAnalogInput, 2, kPresentValue)] = 15.0F;
    const struct {
        const char* what;
        std::uint32_t device;
        std::uint32_t instance;
        std::uint16_t objectType;
        std::uint32_t objectInstance;
        bool set;
    } references[] = {
        {"a device that is not there", kDevice + 1, 1, kAnalogInput, 2, false},
        {"an enrollment that is not there", kDevice, 2, kAnalogInput, 2, false},
        {"an object type out of range", kDevice, 1, 1024, 2, false},
        {"an instance out of range", kDevice, 1, kAnalogInput, 4194304, false},
        {"Analog Input 2", kDevice, 1, kAnalogInput, 2, true},
    };
    for (const auto& c : references) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BACnetStack_SetEventEnrollmentObjectPropertyReference(c.device, c.instance, c.objectType,
                                                                        c.objectInstance, kPresentValue),
                  c.set);
    }
    EXPECT_EQ(Host::AnswerApdu(reference), "30 01 0C " + enrollment + " 19 4E 3E 0C 00 00 00 02 19 55 3F");

    ReportToStation5();
    Host::sent.clear();
    ASSERT_TRUE(BACnetStack_UpdateValue(kDevice, kAnalogInput, 2, kPresentValue));
    EXPECT_TRUE(Host::sent.empty());
    Host::reals[Host::Key(kAnalogInput, 2, kPresentValue)] = 25.0F;
    ASSERT_TRUE(BACnetStack_UpdateValue(kDevice, kAnalogInput, 2, kPresentValue));
    ASSERT_EQ(Host::sent.size(), 1u);
    // From Event Enrollment 1: change-of-reliability, NORMAL to FAULT,
    // OVER_RANGE, Present_Value 25.0.
    EXPECT_NE(Host::sent[0].find("09 07 1C 02 00 00 05 2C 02 40 00 01"), std::string::npos) << Host::sent[0];
    EXPECT_NE(Host::sent[0].find("69 13 89 00 99 01 A9 00 B9 01 CE FE 13 09 02 1A 04 C0 2E 09 55 2E 44 41 C8 00 00 2F "
                                 "2F FF 13 CF"),
              std::string::npos)
        << Host::sent[0];
    EXPECT_EQ(Host::AnswerApdu("00 05 07 0C " + enrollment + " 19 24"),
              "30 07 0C " + enrollment + " 19 24 3E 91 01 3F");
    EXPECT_EQ(Host::AnswerApdu("00 05 08 0C " + enrollment + " 19 67"),
              "30 08 0C " + enrollment + " 19 67 3E 91 02 3F");
    // Detection off: NORMAL; on again, the fault still there is a new
    // TO-FAULT at the next tick.
    const std::string detection = "00 05 09 0F " + enrollment + " 1A 01 61 3E ";
    EXPECT_EQ(Host::AnswerApdu(detection + "10 3F"), "20 09 0F");
    EXPECT_EQ(Host::AnswerApdu("00 05 0A 0C " + enrollment + " 19 24"),
              "30 0A 0C " + enrollment + " 19 24 3E 91 00 3F");
    const std::vector<std::string> frames = Host::Answer("01 04 " + detection + "11 3F");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], "01 00 20 09 0F");
    EXPECT_NE(frames[1].find("2C 02 40 00 01"), std::string::npos) << frames[1];
    EXPECT_NE(frames[1].find("A9 00 B9 01 CE FE 13 09 02"), std::string::npos) << frames[1];
    // Back in range: TO-NORMAL.
    Host::reals[Host::Key(kAnalogInput, 2, kPresentValue)] = 15.0F;
    Host::sent.clear();
    ASSERT_TRUE(BACnetStack_UpdateValue(kDevice, kAnalogInput, 2, kPresentValue));
    ASSERT_EQ(Host::sent.size(), 1u);
    EXPECT_NE(Host::sent[0].find("A9 01 B9 00 CE FE 13 09 00 1A 04 00"), std::string::npos) << Host::sent[0];
}

}  // namespace
