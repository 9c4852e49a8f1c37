// A Load Control as a host and a peer drive it through the function API:
// the peer subscribes to its Present_Value and writes a shed request, the
// host's shed callback (registered through the API) is asked when the shed
// starts, and each change of the shed state is notified. Like the other
// tests of this folder it includes nothing of the stack but the public API.
#include "stack/api/BACnetStackAPI.h"
#include "tests/stack/api/StationLine.h"
#include "tests/support/OctetText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kDevice = ZyrTest::StationLine::kDevice;
constexpr std::uint16_t kLoadControl = 28;
constexpr std::uint32_t kPresentValue = 85;
constexpr std::uint32_t kSubscribeCovBit = 5;

// Load Control 1 in context tag 0.
const std::string kLoadControl1 = "0C 07 00 00 01";

struct Host : ZyrTest::StationLine {
    static inline std::uint64_t now = 1000;
    static inline std::vector<std::string> sheds;
    static std::uint64_t Clock() { return now; }
    static bool Shed(std::uint32_t device, std::uint32_t instance, std::uint8_t choice, float requested,
                     std::uint32_t dutyWindow, float* /*expected*/, float* actual, std::uint8_t* compliant) {
        sheds.push_back(std::to_string(device) + " " + std::to_string(instance) + " " + std::to_string(choice) + " " +
                        std::to_string(static_cast<int>(requested)) + " " + std::to_string(dutyWindow));
        *actual = 58.0f;
        *compliant = 1;
        return true;
    }
    // The frames of one tick at `seconds`, with `frame` (an NPDU) received
    // when given.
    static std::vector<std::string> TickAt(std::uint64_t seconds, const std::string& frame = "") {
        now = seconds;
        if (!frame.empty()) {
            queued.push_back(ZyrTest::FromHex(frame));
        }
        sent.clear();
        // True when the tick took a frame.
        EXPECT_EQ(BACnetStack_Tick(), !frame.empty());
        return sent;
    }
    static bool AnySent(const std::vector<std::string>& frames, const std::string& part) {
        for (const std::string& frame : frames) {
            if (frame.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

class BACnetStackLoadControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Host::MakeDevice());
        BACnetStack_RegisterCallbackGetSystemTime(&Host::Clock);
        BACnetStack_RegisterCallbackLoadControlShed(&Host::Shed);
        ASSERT_TRUE(BACnetStack_SetServiceEnabled(kDevice, kSubscribeCovBit, true));
        ASSERT_TRUE(BACnetStack_AddObject(kDevice, kLoadControl, 1));
        ASSERT_TRUE(BACnetStack_SetPropertySubscribable(kDevice, kLoadControl, 1, kPresentValue, true));
    }
    void TearDown() override {
        BACnetStack_RegisterCallbackLoadControlShed(nullptr);
        BACnetStack_RegisterCallbackGetSystemTime(&ZyrTest::StationLine::Now);
    }
};

TEST_F(BACnetStackLoadControlTest, APeersShedRequestReachesTheHostAndItsStatesAreNotified) {
    // SubscribeCOV, process 18, unconfirmed, 10 minutes: shed-inactive.
    const std::vector<std::string> subscribed =
        Host::TickAt(1000, "01 04 00 05 71 05 09 12 1C 07 00 00 01 29 00 3A 02 58");
    EXPECT_TRUE(Host::AnySent(subscribed, "09 55 2E 91 00 2F")) << testing::PrintToString(subscribed);
    // 60 percent for 1 minute from 1970-01-01 00:17:10 (system time 1030):
    // Start_Time, written last, makes the request pending.
    Host::TickAt(1001, "01 04 00 05 72 0F " + kLoadControl1 + " 19 DA 3E 09 3C 3F");
    Host::TickAt(1002, "01 04 00 05 73 0F " + kLoadControl1 + " 19 DB 3E 21 01 3F");
    const std::vector<std::string> pending =
        Host::TickAt(1003, "01 04 00 05 74 0F " + kLoadControl1 + " 19 8E 3E A4 46 01 01 04 B4 00 11 0A 00 3F");
    EXPECT_TRUE(Host::AnySent(pending, "20 74 0F")) << testing::PrintToString(pending);
    EXPECT_TRUE(Host::AnySent(pending, "09 55 2E 91 01 2F")) << testing::PrintToString(pending);
    EXPECT_TRUE(Host::TickAt(1029).empty());
    EXPECT_TRUE(Host::sheds.empty());
    // At the start the host is asked and complies.
    const std::vector<std::string> compliant = Host::TickAt(1030);
    EXPECT_EQ(Host::sheds, std::vector<std::string>{"5 1 0 60 0"});
    EXPECT_TRUE(Host::AnySent(compliant, "09 55 2E 91 02 2F")) << testing::PrintToString(compliant);
    // Asked on every pass of the shed; after the minute it ends.
    EXPECT_TRUE(Host::TickAt(1060).empty());
    EXPECT_EQ(Host::sheds.size(), 2u);
    const std::vector<std::string> ended = Host::TickAt(1091);
    EXPECT_TRUE(Host::AnySent(ended, "09 55 2E 91 00 2F")) << testing::PrintToString(ended);
    EXPECT_EQ(Host::sheds.size(), 2u);
}

}  // namespace
