#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/HubTestBed.h"
#include "tests/support/ScTestDevice.h"
#include "tests/support/TempDir.h"

// What the built hub's log tells the operator about what devices do: a
// device's refused requests are INFO lines in the operator's words, never
// errors of the hub's, and a refused device's lines stand in the order
// things happened.
namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using namespace Apdu;
using Clock = std::chrono::steady_clock;

const std::string kHub = ZYR_BINARY_DIR "/hub/bacnet-sc-hub";
constexpr std::uint32_t kPropertyOutOfService = 81;
constexpr std::uint32_t kPropertyProtocolServicesSupported = 97;
constexpr std::uint16_t kObjectFile = 10;

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The index of the first line from `from` on that holds `part`; the number of lines when none does.
std::size_t Find(const std::vector<std::string>& lines, const std::string& part, std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].find(part) != std::string::npos) {
            return i;
        }
    }
    return lines.size();
}

struct OperatorLog : ::testing::Test {
    HubTestBed bed{kHub};

    void SetUp() override {
        HubProcessOptions options;
        options.discardOutput = true;
        ASSERT_TRUE(bed.Start({"--log-file", "hub.log"}, options));
        ASSERT_TRUE(WaitForLog("BACnet/SC: listening for WebSocket/TLS connections")) << Log();
    }
    std::string Log() const { return ReadWholeFile(bed.folder.File("hub.log")); }
    bool WaitForLog(const std::string& text, std::chrono::seconds within = 20s) const {
        for (const auto until = Clock::now() + within; Clock::now() < until; std::this_thread::sleep_for(20ms)) {
            if (Log().find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

// A WriteProperty of a REAL to a BOOLEAN property and one of property 97,
// a wrong DeviceCommunicationControl password and reads of every property
// (as an EPICS tool makes them): the stack's words for them are INFO lines,
// with the names of objects and properties, and nothing names the code.
TEST_F(OperatorLog, ADevicesRefusedRequestsAreInfoLinesInWords) {
    ScTestDevice device({0x02, 0, 0, 0, 0x10, 0x01}, BvlcSc::Uuid{0x01});
    ASSERT_TRUE(device.Join(bed, bed.deviceCert));
    std::uint8_t invokeId = 0;
    const auto ask = [&](const Octets& request) { return device.Ask(request); };
    const auto wrongType = ask(WriteProperty(++invokeId, kObjectAnalogInput, 1, kPropertyOutOfService, Real(1.0f)));
    ASSERT_TRUE(wrongType);
    EXPECT_NE(wrongType->pduType, kSimpleAckPdu);
    const auto property97 =
        ask(WriteProperty(++invokeId, kObjectAnalogInput, 1, kPropertyProtocolServicesSupported, Real(1.0f)));
    ASSERT_TRUE(property97);
    EXPECT_NE(property97->pduType, kSimpleAckPdu);
    ASSERT_TRUE(ask(DeviceCommunicationControl(++invokeId, 0, std::nullopt, std::string("wrong"))));
    for (const auto& [type, instance] : std::vector<std::pair<std::uint16_t, std::uint32_t>>{
             {kObjectDevice, HubTestBed::kDevice}, {kObjectNetworkPort, 2}, {kObjectFile, 1}, {kObjectFile, 2}}) {
        ASSERT_TRUE(ask(ReadPropertyMultiple(++invokeId, type, instance, {kPropertyAll})));
        ASSERT_TRUE(ask(ReadProperty(++invokeId, type, instance, kPropertyObjectList)));
    }
    ASSERT_TRUE(WaitForLog("[INFO] stack: unknown datatype=[255]")) << Log();

    const std::string log = Log();
    for (const std::string line : {"[INFO] stack: Invalid tag number fo application boolean",
                                   "[INFO] stack: Unable to decode the BACnet Confirmed Service Request",
                                   "[INFO] stack: Proprietary Properties not yet implemented",
                                   "propertyIdentifier=[Protocol_Services_Supported]"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
    const std::regex developerWords(
        R"(\[ERROR\]|::|\(\)|Callback[A-Z]|BACnetStack_|\|client=|\] lws: |objectType=?\[[0-9]+\]|)"
        R"(propertyIdentifier=\[(?:[0-9]|[1-9][0-9]|[1-4][0-9]{2})\])");
    for (const std::string& line : LinesOf(log)) {
        EXPECT_FALSE(std::regex_search(line, developerWords)) << line;
    }
}

// A device of the 2020 revision, refused for the Hello option it does not
// send: its lines come as things happened (accepted, refused, gone), and
// its connection ends right after the refusal.
TEST_F(OperatorLog, ARefusedDeviceIsToldInOrderAndClosedRightAfterItsRefusal) {
    ScTestDevice old({0x02, 0, 0, 0, 0x10, 0x03}, BvlcSc::Uuid{0x03});
    EXPECT_FALSE(old.Join(bed, bed.device2Cert, false)) << "refused";
    EXPECT_TRUE(old.Peer().WaitForEnd(3s)) << "closed after its NAK, not left open";
    ASSERT_TRUE(WaitForLog("disconnected (closed by the hub")) << Log();
    const std::vector<std::string> lines = LinesOf(Log());
    const std::size_t accepted = Find(lines, "accepted WebSocket connection from peer 127.0.0.1:");
    const std::size_t refused = Find(lines, "Connect-Request refused by the hub");
    const std::size_t gone = Find(lines, "disconnected (closed by the hub");
    EXPECT_LT(accepted, refused) << Log();
    EXPECT_LT(refused, gone) << Log();
    EXPECT_LT(gone, lines.size());
}

}  // namespace
}  // namespace ZyrTest
