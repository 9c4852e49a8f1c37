#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/HubTestBed.h"
#include "tests/support/ScTestDevice.h"
#include "tests/support/TempDir.h"

// What one peer's storm of requests leaves in the built hub's log: the
// stack's lines about a peer's requests are counted by the place they come
// from and the peer's address and certificate, so a storm writes a few of
// them and a summary in the stack's words, while the same line about
// another peer is still written.
namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using namespace Apdu;
using Clock = std::chrono::steady_clock;

const std::string kHub = ZYR_BINARY_DIR "/hub/bacnet-sc-hub";
constexpr std::uint8_t kYouAre = 14;
constexpr int kStorm = 10'000;
// The lines of one place about one peer the hub writes before it summarises them.
constexpr std::size_t kBurst = 5;
// More lines than the hub writes about two devices that join and read.
constexpr std::size_t kMostOtherLines = 40;
// What the stack says of a You-Are, a service the hub's device leaves out.
constexpr const char* kYouAreLine = "Unconfirmed Service=[youAre] is not supported by this device";
// Another loopback address, for a peer the hub tells apart from the first.
const std::string kOtherAddress = "127.0.0.2";

// A You-Are with the hub's vendor and model, for device 77: a serial number
// the hub does not have.
Octets YouAre(const std::string& serialNumber) {
    return Npdu(UnconfirmedRequest(kYouAre, Join({Unsigned(1313), CharacterString("Brenvik BACnet SC Hub"),
                                                  CharacterString(serialNumber), ObjectId(kObjectDevice, 77)})),
                false);
}

std::size_t LinesWith(const std::string& log, const std::string& part) {
    std::istringstream lines(log);
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line);) {
        count += line.find(part) != std::string::npos ? 1u : 0u;
    }
    return count;
}

struct PeerLogLines : ::testing::Test {
    HubTestBed bed{kHub};

    void SetUp() override {
        HubProcessOptions options;
        options.discardOutput = true;
        ASSERT_TRUE(bed.Start({"--log-file", "hub.log"}, options));
        ASSERT_TRUE(WaitForLog(HubTestBed::kReadyLine) &&
                    WaitForLog("BACnet/SC: listening for WebSocket/TLS connections"))
            << Log();
    }
    std::string Log() const { return ReadWholeFile(bed.folder.File("hub.log")); }
    bool WaitForLog(const std::string& text, std::chrono::seconds within = 20s) const {
        return WaitForLines(text, 1, within);
    }
    // Waits until the log has `count` lines with `part`.
    bool WaitForLines(const std::string& part, std::size_t count, std::chrono::seconds within = 20s) const {
        for (const auto until = Clock::now() + within; Clock::now() < until; std::this_thread::sleep_for(20ms)) {
            if (LinesWith(Log(), part) >= count) {
                return true;
            }
        }
        return false;
    }
    // The hub has taken everything `device` sent before: it answers a read.
    static bool Answered(ScTestDevice& device, std::uint8_t invokeId) {
        const auto answer = device.Ask(ReadProperty(invokeId, kObjectDevice, HubTestBed::kDevice, kPropertyObjectName));
        return answer && answer->pduType == kComplexAckPdu;
    }
};

TEST_F(PeerLogLines, AYouAreStormOfOnePeerWritesAFewLinesAndASummaryWhileAnotherPeersLineIsWritten) {
    ScTestDevice storm({0x02, 0, 0, 0, 0x10, 0x01}, BvlcSc::Uuid{0x01});
    ScTestDevice other({0x02, 0, 0, 0, 0x10, 0x02}, BvlcSc::Uuid{0x02});
    ASSERT_TRUE(storm.Join(bed, bed.deviceCert));
    ASSERT_TRUE(other.Join(bed, bed.device2Cert, true, kOtherAddress)) << "from " << kOtherAddress;
    ASSERT_TRUE(Answered(other, 1));
    const std::string beforeStorm = Log();
    const std::size_t linesBefore = LinesWith(beforeStorm, "");

    for (int i = 0; i < kStorm; ++i) {
        ASSERT_TRUE(storm.SendNpdu(YouAre("storm"))) << i;
    }
    ASSERT_TRUE(Answered(storm, 2));
    // The log is written behind: what the hub wrote shows once a count is reached.
    EXPECT_TRUE(WaitForLines(kYouAreLine, kBurst)) << Log();
    const std::string afterStorm = Log();
    EXPECT_EQ(LinesWith(afterStorm, kYouAreLine), kBurst) << afterStorm;
    EXPECT_LT(LinesWith(afterStorm, ""), linesBefore + kMostOtherLines) << afterStorm;
    EXPECT_EQ(LinesWith(afterStorm, "ERROR"), LinesWith(beforeStorm, "ERROR"))
        << "no line of the storm is an error of the hub's:\n"
        << afterStorm;

    // The other peer's line is written; the storm's next one is not.
    ASSERT_TRUE(other.SendNpdu(YouAre("other")));
    ASSERT_TRUE(Answered(other, 3));
    EXPECT_TRUE(WaitForLines(kYouAreLine, kBurst + 1)) << Log();
    ASSERT_TRUE(storm.SendNpdu(YouAre("storm")));
    ASSERT_TRUE(Answered(storm, 4));
    EXPECT_FALSE(WaitForLines(kYouAreLine, kBurst + 2, 1s)) << Log();

    // What was left out is summarised once its interval is over.
    EXPECT_TRUE(
        WaitForLog("more \"stack\" line(s) like \"" + std::string(kYouAreLine) + "\" from 127.0.0.1 left out", 30s))
        << Log();
    const std::string log = Log();
    EXPECT_EQ(LinesWith(log, " from 127.0.0.1 left out in the last "), 1u) << log;
    EXPECT_EQ(LinesWith(log, " from " + kOtherAddress + " left out"), 0u) << log;
}

}  // namespace
}  // namespace ZyrTest
