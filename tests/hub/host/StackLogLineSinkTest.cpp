#include "hub/host/StackLogLineSink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/fake/FakeClock.h"
#include "stack/api/BACnetStackConstants.h"
#include "tests/support/FakeLogSink.h"

namespace ZyrTest {
namespace {

namespace Constants = ZyrBACnetStack::BACnetStackConstants;
using namespace std::chrono_literals;

const std::string kSite = "::ZyrBACnetStack::BACnetTag::Decode() in file: stack/encoding/BACnetTag.cpp(9) - ";

void Write(void* context, std::uint8_t level, const std::string& line) {
    ZyrSc::WriteStackLogLineInContext(context, level, line.c_str(), static_cast<std::uint32_t>(line.size()));
}

// A stack line is a line of the stack's at the level its own level names,
// with its message alone but for control bytes and the names of object
// types and properties: the C++ names and the source file it comes from
// are for a DEBUG line, never written by default, and so is a message that
// names the stack's code.
TEST(StackLogLineSink, TheStacksLinesBecomeItsLogLines) {
    struct Case {
        std::uint8_t level;
        std::string line;
        std::string logged;
    };
    const Case cases[] = {
        {Constants::kLogLineError, kSite + "Error: bad tag", "[ERROR] stack: bad tag\n"},
        {Constants::kLogLineFyi, kSite + "FYI: up", "[INFO] stack: up\n"},
        {Constants::kLogLineDebug, kSite + "DEBUG: never", ""},
        {7, kSite + "other", "[INFO] stack: other\n"},
        {Constants::kLogLineError, kSite + "Error: details=[a\nb] - (x) - Error: y",
         "[ERROR] stack: details=[a\\x0ab] - (x) - Error: y\n"},
        // Not of the stack's shape: as it stands.
        {Constants::kLogLineFyi, "::Scope() in file: cut short", ""},
        {Constants::kLogLineFyi, "plain words", "[INFO] stack: plain words\n"},
        // Numbers where the standard has names.
        {Constants::kLogLineFyi,
         kSite + "FYI: Error occurred when getting the property for objectType=[10], objectInstance=[2], "
                 "propertyIdentifier=[42]",
         "[INFO] stack: Error occurred when getting the property for objectType=[File], objectInstance=[2], "
         "propertyIdentifier=[File_Size]\n"},
        {Constants::kLogLineFyi, kSite + "FYI: Property does not exist, objectType[8], property=[4194303]",
         "[INFO] stack: Property does not exist, objectType[Device], property=[4194303]\n"},
        // The stack's names as the hub prints them; other words as they stand.
        {Constants::kLogLineFyi,
         kSite + "FYI: objectType=[analogInput] propertyIdentifier=[presentValue] property=[noSuchName] "
                 "objectType=[analogInput",
         "[INFO] stack: objectType=[Analog_Input] propertyIdentifier=[Present_Value] property=[noSuchName] "
         "objectType=[analogInput\n"},
        {Constants::kLogLineFyi, kSite + "FYI: subobjectType=[10], objectType=[10x], objectType=[",
         "[INFO] stack: subobjectType=[10], objectType=[10x], objectType=[\n"},
        // The stack's code named: for its developers.
        {Constants::kLogLineError, kSite + "Error: CallbackDeviceCommunicationControl responded with errorClass=[4]",
         ""},
        {Constants::kLogLineError, kSite + "Error: BACnetInterface::Tick() - out of range", ""},
        {Constants::kLogLineFyi, kSite + "FYI: BACnetStack_SetBACnetSCWebSocketStatus was not accepted", ""},
        {Constants::kLogLineFyi, kSite + "FYI: the Callbacks are fine, NoCallbackHere",
         "[INFO] stack: the Callbacks "
         "are fine, NoCallbackHere\n"},
    };
    for (const Case& c : cases) {
        FakeLogSink log;
        ZyrSc::WriteStackLogLine(&log, c.level, c.line.c_str(), static_cast<std::uint32_t>(c.line.size()));
        EXPECT_EQ(log.Text(), c.logged) << c.line;
    }
}

// While the stack works on a peer's frame, every line is about that frame:
// no error of the hub's, and counted by its place for that peer's address
// and certificate, so that the peer's repeats come to a summary in words.
struct PeerFrameLines : ::testing::Test {
    FakeLogSink log;
    ZyrPlatform::FakeClock clock;
    ZyrSc::LogRepeatLimiter lines{clock, log};
    std::optional<ZyrSc::LogLinePeerCopy> peer;
    ZyrSc::StackLogLineContext context{log, lines, [this] { return peer; }};
};

TEST_F(PeerFrameLines, WhatTheStackCallsAnErrorWhileServingAPeerIsNoErrorOfTheHub) {
    const std::string line = "::ZyrBACnetStack::P::Process() in file: stack/services/P.cpp(108) - Error: refused";
    Write(&context, Constants::kLogLineError, line);
    peer = ZyrSc::LogLinePeerCopy{"192.0.2.7", "digest", "CN=device"};
    Write(&context, Constants::kLogLineError, line);
    Write(&context, Constants::kLogLineFyi,
          "::ZyrBACnetStack::P::Process() in file: stack/services/P.cpp(9) - FYI: noted");
    EXPECT_EQ(log.Text(), "[ERROR] stack: refused\n[INFO] stack: refused\n[INFO] stack: noted\n");
}

TEST_F(PeerFrameLines, APeersRepeatsComeToASummaryInItsWords) {
    const std::string line =
        "::ZyrBACnetStack::BACnetPrimitiveBOOL::Decode() in file: stack/encoding/BACnetPrimitiveBOOL.cpp(64) - "
        "Error: Invalid tag number fo application boolean";
    peer = ZyrSc::LogLinePeerCopy{"192.0.2.7", "digest", "CN=device"};
    for (int i = 0; i < 12; ++i) {
        Write(&context, Constants::kLogLineError, line);
    }
    peer->address = "192.0.2.8";
    Write(&context, Constants::kLogLineError, line);
    peer.reset();
    Write(&context, Constants::kLogLineError, line);
    const std::string words = "Invalid tag number fo application boolean";
    EXPECT_EQ(log.Lines(ZyrSc::kLogInfo), [&] {
        std::string expected;
        for (std::size_t i = 0; i < ZyrSc::LogRepeatLimiter::kDefaultBurst + 1; ++i) {
            expected += words + "\n";
        }
        return expected;
    }()) << "the first few of the first peer's, and the other address's";
    EXPECT_EQ(log.Lines(ZyrSc::kLogError), words + "\n") << "no peer's: the hub's own";
    log.Clear();
    clock.Advance(10s);
    lines.Flush();
    EXPECT_EQ(log.Lines(ZyrSc::kLogInfo),
              "log: 7 more \"stack\" line(s) like \"" + words + "\" from 192.0.2.7 left out in the last 10 s\n");
}

}  // namespace
}  // namespace ZyrTest
