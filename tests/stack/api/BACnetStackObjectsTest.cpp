// The objects the stack runs, as a host and a peer on the local link meet
// them: the host's values come through its callbacks, the peer's requests
// through the receive callback, without SNET. Like the other tests of this
// folder it includes nothing of the stack but the public API.
#include "stack/api/BACnetStackAPI.h"
#include "tests/stack/api/StationLine.h"
#include "tests/support/OctetText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kDevice = ZyrTest::StationLine::kDevice;
constexpr std::uint16_t kAnalogOutput = 1;
constexpr std::uint16_t kAnalogValue = 2;
constexpr std::uint16_t kCalendar = 6;
constexpr std::uint16_t kDeviceType = 8;
constexpr std::uint16_t kSchedule = 17;
constexpr std::uint16_t kTrendLogMultiple = 27;
constexpr std::uint16_t kAccessDoor = 30;
constexpr std::uint16_t kLightingOutput = 54;
constexpr std::uint32_t kPresentValue = 85;
constexpr std::uint32_t kPriorityArray = 87;
constexpr std::uint32_t kCommandTimeArray = 430;
constexpr std::uint32_t kLastCommandTime = 432;
constexpr std::uint32_t kValueSource = 433;
constexpr std::uint32_t kOutOfService = 81;
constexpr std::uint32_t kEnable = 133;
constexpr std::uint32_t kBufferSize = 126;
constexpr std::uint32_t kLogInterval = 134;
constexpr std::uint32_t kLocalDate = 56;
constexpr std::uint32_t kLocalTime = 57;
constexpr std::uint32_t kAddListElementBit = 8;
constexpr std::uint32_t kRemoveListElementBit = 9;
constexpr std::uint32_t kWritePropertyMultipleBit = 16;
constexpr std::uint32_t kReadRangeBit = 35;
constexpr std::uint8_t kIpv4 = 5;

// Monday 15 April 2024, 00:00:00 UTC.
constexpr std::uint64_t kMonday = 1713139200;

struct Host : ZyrTest::StationLine {
    static inline std::uint64_t now = kMonday;
    // The host's local clock, apart from its system time: seconds of the
    // day of Monday 15 April 2024.
    static inline std::uint32_t localSeconds = 0;
    static inline std::vector<std::string> realWrites;

    static std::uint64_t Clock() { return now; }
    static bool Real(std::uint32_t, std::uint16_t objectType, std::uint32_t instance, std::uint32_t property,
                     float* value, bool, std::uint32_t, std::uint32_t*) {
        if (objectType != kAnalogValue || property != kPresentValue || instance > 2) {
            return false;
        }
        *value = instance == 1 ? 21.5F : 40.0F;
        return true;
    }
    // Analog Output 1 is commanded at priority 8 alone; Trend Log
    // Multiples are enabled; Analog Value 3 is out of service (its
    // Present_Value writable).
    static bool Bool(std::uint32_t, std::uint16_t objectType, std::uint32_t, std::uint32_t property, bool* value,
                     bool useArrayIndex, std::uint32_t arrayIndex, std::uint32_t*) {
        if (objectType == kAnalogOutput && property == kPriorityArray && useArrayIndex) {
            *value = arrayIndex != 8;
            return true;
        }
        if ((objectType == kTrendLogMultiple && property == kEnable) ||
            (objectType == kAnalogValue && property == kOutOfService)) {
            *value = true;
            return true;
        }
        return false;
    }
    // Trend Log Multiples log every 60 seconds into 10 records.
    static bool Unsigned(std::uint32_t, std::uint16_t objectType, std::uint32_t, std::uint32_t property,
                         std::uint32_t* value, bool, std::uint32_t, std::uint32_t*) {
        if (objectType != kTrendLogMultiple || (property != kLogInterval && property != kBufferSize)) {
            return false;
        }
        *value = property == kLogInterval ? 6000 : 10;
        return true;
    }
    static bool Date(std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t property, std::uint8_t* year,
                     std::uint8_t* month, std::uint8_t* day, std::uint8_t* weekday, bool, std::uint32_t,
                     std::uint32_t*) {
        if (property != kLocalDate) {
            return false;
        }
        *year = 124;
        *month = 4;
        *day = 15;
        *weekday = 1;
        return true;
    }
    static bool Time(std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t property, std::uint8_t* hour,
                     std::uint8_t* minute, std::uint8_t* second, std::uint8_t* hundredths, bool, std::uint32_t,
                     std::uint32_t*) {
        if (property != kLocalTime) {
            return false;
        }
        *hour = static_cast<std::uint8_t>(localSeconds / 3600);
        *minute = static_cast<std::uint8_t>(localSeconds / 60 % 60);
        *second = static_cast<std::uint8_t>(localSeconds % 60);
        *hundredths = 0;
        return true;
    }
    static bool SetReal(std::uint32_t, std::uint16_t objectType, std::uint32_t instance, std::uint32_t property,
                        float value, bool, std::uint32_t, std::uint8_t priority, std::uint32_t*) {
        realWrites.push_back(std::to_string(objectType) + " " + std::to_string(instance) + " " +
                             std::to_string(property) + " " + std::to_string(static_cast<int>(value)) + " @" +
                             std::to_string(priority));
        return true;
    }
    // The frames of one tick at system time `seconds`.
    static std::vector<std::string> TickAt(std::uint64_t seconds) {
        now = seconds;
        sent.clear();
        BACnetStack_Tick();
        return sent;
    }
};

class BACnetStackObjectsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(Host::MakeDevice());
        for (const std::uint32_t bit :
             {kAddListElementBit, kRemoveListElementBit, kWritePropertyMultipleBit, kReadRangeBit}) {
            ASSERT_TRUE(BACnetStack_SetServiceEnabled(kDevice, bit, true));
        }
    }
    void SetUp() override {
        Host::now = kMonday;
        Host::realWrites.clear();
        BACnetStack_RegisterCallbackGetSystemTime(&Host::Clock);
        BACnetStack_RegisterCallbackGetPropertyReal(&Host::Real);
        BACnetStack_RegisterCallbackGetPropertyBool(&Host::Bool);
        BACnetStack_RegisterCallbackGetPropertyUInt(&Host::Unsigned);
        BACnetStack_RegisterCallbackGetPropertyDate(&Host::Date);
        BACnetStack_RegisterCallbackGetPropertyTime(&Host::Time);
        BACnetStack_RegisterCallbackSetPropertyReal(&Host::SetReal);
    }
    void TearDown() override {
        BACnetStack_RegisterCallbackSetPropertyReal(nullptr);
        BACnetStack_RegisterCallbackGetPropertyTime(nullptr);
        BACnetStack_RegisterCallbackGetPropertyDate(nullptr);
        BACnetStack_RegisterCallbackGetPropertyUInt(nullptr);
        BACnetStack_RegisterCallbackGetPropertyBool(nullptr);
        BACnetStack_RegisterCallbackGetPropertyReal(nullptr);
        BACnetStack_RegisterCallbackGetSystemTime(&ZyrTest::StationLine::Now);
    }
    static std::string Answer(const std::string& frame) {
        const std::vector<std::string> sent = Host::Answer(frame);
        return sent.size() == 1 ? sent[0] : testing::PrintToString(sent);
    }
};

// Writes whose value its datatype refuses by range are answered Error
// property / value-out-of-range, one not of the datatype invalid-data-type;
// priority 6, kept for minimum on and off times, is no Schedule's
// Priority_For_Writing and no Lighting_Command's priority. A date or time
// field out of its range is out of range (clause 20.2.12, 20.2.13): month 0
// or 15, day 0 or 35, weekday 8, hour 25; the special values of a date
// (months 13 and 14, days 32 to 34, X'FF') are taken where a date pattern is.
TEST_F(BACnetStackObjectsTest, WritesRefusedByTheirValue) {
    ASSERT_TRUE(BACnetStack_AddObject(kDevice, kAccessDoor, 1));
    ASSERT_TRUE(BACnetStack_AddObject(kDevice, kSchedule, 1));
    ASSERT_TRUE(BACnetStack_AddObject(kDevice, kCalendar, 1));
    ASSERT_TRUE(BACnetStack_AddObject(kDevice, kLightingOutput, 1));
    const std::string door = " 0F 0C 07 80 00 01 19 55 3E ";
    const std::string exceptions = " 0F 0C 04 40 00 01 19 26 3E ";
    const std::string priorityForWriting = " 0F 0C 04 40 00 01 19 58 3E ";
    const std::string lightingCommand = " 0F 0C 0D 80 00 01 1A 01 7C 3E 09 01 1C 42 48 00 00 ";
    // Monday from a time to 21.0 (the other days empty), a special event of
    // one date at priority 16, a Date_List of one date.
    const std::string weekly = " 0F 0C 04 40 00 01 19 7B 3E 0E B4 ";
    const std::string restOfWeek = " 44 41 A8 00 00 0F 0E 0F 0E 0F 0E 0F 0E 0F 0E 0F 0E 0F 3F";
    const std::string specialEvent = exceptions + "0E 0C ";
    const std::string onePriority16 = " 0F 2E 2F 39 10 3F";
    const std::string dateList = " 0F 0C 01 80 00 01 19 17 3E 0C ";
    struct Case {
        const char* what;
        std::string request;  // after the invoke id
        std::string answer;   // after the invoke id
    } cases[] = {
        {"door value 4", door + "91 04 3F 49 08", "0F 91 02 91 25"},
        {"door value 1", door + "91 01 3F 49 08", "0F"},
        {"door value of another datatype", door + "21 01 3F 49 08", "0F 91 02 91 09"},
        {"special event of an Analog Value", exceptions + "1C 00 80 00 01 2E 2F 39 05 3F", "0F 91 02 91 25"},
        {"special event at priority 17", exceptions + "1C 01 80 00 01 2E 2F 39 11 3F", "0F 91 02 91 25"},
        {"special event of a Calendar", exceptions + "1C 01 80 00 01 2E 2F 39 05 3F", "0F"},
        {"priority for writing 6", priorityForWriting + "21 06 3F", "0F 91 02 91 25"},
        {"priority for writing 5", priorityForWriting + "21 05 3F", "0F"},
        {"priority for writing 7", priorityForWriting + "21 07 3F", "0F"},
        {"lighting command at 6", lightingCommand + "59 06 3F", "0F 91 02 91 25"},
        {"lighting command at 7", lightingCommand + "59 07 3F", "0F"},
        {"weekly schedule at 25:00", weekly + "19 00 00 00" + restOfWeek, "0F 91 02 91 25"},
        {"weekly schedule at an unspecified hour", weekly + "FF 00 00 00" + restOfWeek, "0F 91 02 91 25"},
        {"weekly schedule at 23:59:59.99", weekly + "17 3B 3B 63" + restOfWeek, "0F"},
        {"exception on month 15", specialEvent + "7C 0F 01 01" + onePriority16, "0F 91 02 91 25"},
        {"exception on month 0", specialEvent + "7C 00 01 01" + onePriority16, "0F 91 02 91 25"},
        {"exception on day 35", specialEvent + "7C 04 23 01" + onePriority16, "0F 91 02 91 25"},
        {"exception on weekday 8", specialEvent + "7C 04 01 08" + onePriority16, "0F 91 02 91 25"},
        {"exception on the last day of odd months", specialEvent + "FF 0D 20 FF" + onePriority16, "0F"},
        {"date list of month 15", dateList + "7C 0F 01 01 3F", "0F 91 02 91 25"},
        {"date list of odd days of even months", dateList + "7C 0E 21 FF 3F", "0F"},
    };
    std::uint8_t invokeId = 0x40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string id = ZyrTest::Hex(&invokeId, 1);
        const std::string kind = c.answer == "0F" ? "20 " : "50 ";
        EXPECT_EQ(Answer("01 04 00 05 " + id + c.request), "01 00 " + kind + id + " " + c.answer);
        ++invokeId;
    }
}

// AddListElement of an element its datatype or the list refuses:
// ChangeList-Error with the number of the element that failed, counted in
// the request (clause 15.1.1.3.1), the list as it was; RemoveListElement of
// an element the list does not hold names it alike.
TEST_F(BACnetStackObjectsTest, ListElementRefusalsNameTheElementByItsNumber) {
    ASSERT_TRUE(BACnetStack_AddObject(kDevice, kCalendar, 2));
    const std::string dateList = " 0C 01 80 00 02 19 17 3E ";
    const std::string monday = "0C 7C 04 0F 01 ";
    const std::string tuesday = "0C 7C 04 10 02 ";
    const std::string added = "01 04 00 05 53 08" + dateList + monday + "3F";
    EXPECT_EQ(Answer(added), "01 00 20 53 08");
    const struct {
        const char* what;
        std::string elements;  // between the list's tags
        std::string refusal;   // after the service choice
    } cases[] = {
        {"08: a real", monday + "44 41 20 00 00", "0E 91 02 91 09 0F 19 02"},
        {"08: an unsigned", "21 01", "0E 91 02 91 09 0F 19 01"},
        {"08: a date of month 15", monday + "0C 7C 0F 01 01", "0E 91 02 91 25 0F 19 02"},
        {"08: the week-n-day of week 10", monday + tuesday + "2B 05 0A 01", "0E 91 02 91 25 0F 19 03"},
        {"08: a date range to month 13", monday + "1E A4 7C 04 01 FF A4 7C 0D 01 FF 1F", "0E 91 02 91 25 0F 19 02"},
        {"09: one date held, the week-n-day of week 10 not", monday + "2B 05 0A 01", "0E 91 05 91 51 0F 19 02"},
        {"09: one date held, one not", monday + tuesday, "0E 91 05 91 51 0F 19 02"},
    };
    std::uint8_t invokeId = 0x54;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string id = ZyrTest::Hex(&invokeId, 1);
        const std::string service = std::string(c.what).substr(0, 2);
        EXPECT_EQ(Answer("01 04 00 05 " + id + " " + service + dateList + c.elements + " 3F"),
                  "01 00 50 " + id + " " + service + " " + c.refusal);
        ++invokeId;
    }
    // The list holds Monday alone, which is removed.
    EXPECT_EQ(Answer("01 04 00 05 5F 0C 0C 01 80 00 02 19 17"),
              "01 00 30 5F 0C 0C 01 80 00 02 19 17 3E " + monday + "3F");
    EXPECT_EQ(Answer("01 04 00 05 60 09" + dateList + monday + "3F"), "01 00 20 60 09");
    EXPECT_EQ(Answer("01 04 00 05 61 0C 0C 01 80 00 02 19 17"), "01 00 30 61 0C 0C 01 80 00 02 19 17 3E 3F");
}

// WritePropertyMultiple writes in order up to the value that fails, which
// is answered with WritePropertyMultiple-Error naming it (clause 15.10.1.3.1):
// a door value out of range (4) or not an enumeration, first or after a
// value written.
TEST_F(BACnetStackObjectsTest, WritePropertyMultipleWritesUpToTheRefusedValue) {
    ASSERT_TRUE(BACnetStack_AddObject(kDevice, kAccessDoor, 3));
    const std::string door = "0C 07 80 00 03 ";
    const struct {
        const char* what;
        std::string values;  // after the object identifier
        std::string answer;  // after the invoke id
        std::string atPriority8;
        std::string atPriority9;
    } cases[] = {
        {"unlock at 8, then 4 at 9", "1E 09 55 2E 91 01 2F 39 08 09 55 2E 91 04 2F 39 09 1F",
         "10 0E 91 02 91 25 0F 1E " + door + "19 55 1F", "91 01", "00"},
        {"4 at 9 first", "1E 09 55 2E 91 04 2F 39 09 09 55 2E 91 00 2F 39 08 1F",
         "10 0E 91 02 91 25 0F 1E " + door + "19 55 1F", "91 01", "00"},
        {"lock at 8, then an unsigned at 9", "1E 09 55 2E 91 00 2F 39 08 09 55 2E 21 01 2F 39 09 1F",
         "10 0E 91 02 91 09 0F 1E " + door + "19 55 1F", "91 00", "00"},
    };
    std::uint8_t invokeId = 0x1F;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string id = ZyrTest::Hex(&invokeId, 1);
        EXPECT_EQ(Answer("01 04 00 05 " + id + " 10 " + door + c.values), "01 00 50 " + id + " " + c.answer);
        const std::string priorityArray = "0C " + door + "19 57 29 ";
        EXPECT_EQ(Answer("01 04 00 05 70 " + priorityArray + "08"),
                  "01 00 30 70 " + priorityArray + "08 3E " + c.atPriority8 + " 3F");
        EXPECT_EQ(Answer("01 04 00 05 71 " + priorityArray + "09"),
                  "01 00 30 71 " + priorityArray + "09 3E " + c.atPriority9 + " 3F");
        ++invokeId;
    }
}

// A write from a peer on the local link names it as the command's source,
// at the host's time.
TEST_F(BACnetStackObjectsTest, ALocalWriteRecordsItsSourceAndTime) {
    ASSERT_TRUE(BACnetStack_AddObject(kDevice, kAccessDoor, 2));
    for (const std::uint32_t property : {kCommandTimeArray, kLastCommandTime, kValueSource}) {
        ASSERT_TRUE(BACnetStack_SetPropertyEnabled(kDevice, kAccessDoor, 2, property, true));
    }
    // At 01:01:01 of Monday 15 April 2024.
    Host::now = kMonday + 3661;
    EXPECT_EQ(Answer("01 04 00 05 60 0F 0C 07 80 00 02 19 55 3E 91 01 3F 49 08"), "01 00 20 60 0F");
    // Network 0, MAC 05.
    EXPECT_EQ(Answer("01 04 00 05 61 0C 0C 07 80 00 02 1A 01 B1"),
              "01 00 30 61 0C 0C 07 80 00 02 1A 01 B1 3E 2E 21 00 61 05 2F 3F");
    const std::string monday = "2E A4 7C 04 0F 01 B4 01 01 01 00 2F 3F";
    EXPECT_EQ(Answer("01 04 00 05 62 0C 0C 07 80 00 02 1A 01 B0"),
              "01 00 30 62 0C 0C 07 80 00 02 1A 01 B0 3E " + monday);
    EXPECT_EQ(Answer("01 04 00 05 63 0C 0C 07 80 00 02 1A 01 AE 29 08"),
              "01 00 30 63 0C 0C 07 80 00 02 1A 01 AE 29 08 3E " + monday);
}

// Analog Output's Current_Command_Priority from the host's priority array,
// and none (value-not-initialized) when the host gives none.
TEST_F(BACnetStackObjectsTest, CurrentCommandPriorityOfAHostsPriorityArray) {
    ASSERT_TRUE(BACnetStack_AddObject(kDevice, kAnalogOutput, 1));
    EXPECT_EQ(Answer("01 04 00 05 70 0C 0C 00 40 00 01 1A 01 AF"),
              "01 00 30 70 0C 0C 00 40 00 01 1A 01 AF 3E 21 08 3F");
    BACnetStack_RegisterCallbackGetPropertyBool(nullptr);
    EXPECT_EQ(Answer("01 04 00 05 71 0C 0C 00 40 00 01 1A 01 AF"), "01 00 50 71 0C 91 02 91 48");
}

// IP_DNS_Server of a BACnet/IP port the host gives no DNS server for: an
// empty array, by ReadProperty as within ReadPropertyMultiple ALL, whether
// the host answers unsigned reads or registers nothing for them.
TEST_F(BACnetStackObjectsTest, DnsServersOfAPortReadAlikeByEitherService) {
    ASSERT_TRUE(BACnetStack_AddNetworkPortObject(kDevice, 7, kIpv4, 2, 0, 0, 4194303));
    for (const bool unsignedCallback : {true, false}) {
        SCOPED_TRACE(unsignedCallback ? "with an unsigned callback" : "without one");
        BACnetStack_RegisterCallbackGetPropertyUInt(unsignedCallback ? &Host::Unsigned : nullptr);
        EXPECT_EQ(Answer("01 04 00 05 80 0C 0C 0E 00 00 07 1A 01 96"), "01 00 30 80 0C 0C 0E 00 00 07 1A 01 96 3E 3F");
        const std::string all = Answer("01 04 00 05 81 0E 0C 0E 00 00 07 1E 09 08 1F");
        EXPECT_TRUE(all.starts_with("01 00 30 81 0E ")) << all;
        EXPECT_NE(all.find(" 2A 01 96 4E 4F "), std::string::npos) << all;
    }
}

// A Trend Log Multiple the host points at properties through the API logs
// a record of them at each interval: their values, and the error of a read
// that fails.
TEST_F(BACnetStackObjectsTest, TrendLogMultipleSamplesWhatTheHostSets) {
    ASSERT_TRUE(BACnetStack_AddObject(kDevice, kAnalogValue, 1));
    ASSERT_TRUE(BACnetStack_AddObject(kDevice, kAnalogValue, 2));
    ASSERT_TRUE(BACnetStack_AddObject(kDevice, kTrendLogMultiple, 1));
    const std::uint16_t types[] = {kAnalogValue, kAnalogValue, kAnalogValue};
    const std::uint32_t instances[] = {1, 2, 9};
    const std::uint32_t properties[] = {kPresentValue, kPresentValue, kPresentValue};
    // Refused: no such log, no arrays, an object type out of range.
    EXPECT_FALSE(BACnetStack_SetTrendLogMultipleDeviceObjectProperties(kDevice, 2, types, instances, properties, 3));
    EXPECT_FALSE(BACnetStack_SetTrendLogMultipleDeviceObjectProperties(kDevice, 1, nullptr, instances, properties, 3));
    const std::uint16_t outOfRange[] = {kAnalogValue, 1024};
    EXPECT_FALSE(
        BACnetStack_SetTrendLogMultipleDeviceObjectProperties(kDevice, 1, outOfRange, instances, properties, 2));
    ASSERT_TRUE(BACnetStack_SetTrendLogMultipleDeviceObjectProperties(kDevice, 1, types, instances, properties, 3));
    // The first pass after the list is set takes the first record (a pass
    // in a second the loop has not seen, whatever ran before in this
    // process).
    Host::TickAt(kMonday + 1);
    EXPECT_EQ(
        Answer("01 04 00 05 90 0C 0C 06 C0 00 01 19 84"),
        "01 00 30 90 0C 0C 06 C0 00 01 19 84 3E 0C 00 80 00 01 19 55 0C 00 80 00 02 19 55 0C 00 80 00 09 19 55 3F");
    // Record_Count: the first record when the list is set, the next an
    // interval on.
    const std::string recordCount = "01 04 00 05 91 0C 0C 06 C0 00 01 19 8D";
    const std::string records = "01 00 30 91 0C 0C 06 C0 00 01 19 8D 3E 21 ";
    EXPECT_EQ(Answer(recordCount), records + "01 3F");
    Host::TickAt(kMonday + 59);
    EXPECT_EQ(Answer(recordCount), records + "01 3F");
    Host::TickAt(kMonday + 61);
    EXPECT_EQ(Answer(recordCount), records + "02 3F");
    // The first record by ReadRange: 00:00:01, 21.5, 40.0, and Error object
    // / unknown-object for Analog Value 9.
    EXPECT_EQ(Answer("01 04 00 05 92 1A 0C 06 C0 00 01 19 83 3E 21 01 31 01 3F"),
              "01 00 30 92 1A 0C 06 C0 00 01 19 83 3A 05 80 49 01 5E 0E A4 7C 04 0F 01 B4 00 00 01 00 0F 1E 1E 1C 41 "
              "AC 00 00 1C 42 20 00 00 7E 91 01 91 1F 7F 1F 1F 5F");
}

// A Schedule follows the host's Local_Time when it moves on its own: the
// value of 12:00 is written within a second of the local clock passing it,
// not when the system time would have reached it.
TEST_F(BACnetStackObjectsTest, ScheduleFollowsALocalClockThatMovesOnItsOwn) {
    ASSERT_TRUE(BACnetStack_AddObject(kDevice, kSchedule, 2));
    ASSERT_TRUE(BACnetStack_AddObject(kDevice, kAnalogValue, 3));
    for (const std::uint32_t property : {kLocalDate, kLocalTime}) {
        ASSERT_TRUE(BACnetStack_SetPropertyEnabled(kDevice, kDeviceType, kDevice, property, true));
    }
    const std::string schedule = "0F 0C 04 40 00 02 ";
    // Monday 12:00 21.0, written to Analog Value 3's Present_Value.
    EXPECT_EQ(Answer("01 04 00 05 A0 " + schedule +
                     "19 7B 3E 0E B4 0C 00 00 00 44 41 A8 00 00 0F 0E 0F 0E 0F 0E 0F 0E 0F 0E 0F 0E 0F 3F"),
              "01 00 20 A0 0F");
    EXPECT_EQ(Answer("01 04 00 05 A1 " + schedule + "19 36 3E 0C 00 80 00 03 19 55 3F"), "01 00 20 A1 0F");
    Host::localSeconds = 11 * 3600;
    Host::TickAt(kMonday + 10);
    Host::TickAt(kMonday + 11);
    EXPECT_TRUE(Host::realWrites.empty()) << testing::PrintToString(Host::realWrites);
    // The host sets its local clock to 12:00:30; the system time runs on.
    Host::localSeconds = 12 * 3600 + 30;
    Host::TickAt(kMonday + 12);
    Host::TickAt(kMonday + 13);
    EXPECT_EQ(Host::realWrites, std::vector<std::string>{"2 3 85 21 @16"});
}

}  // namespace
