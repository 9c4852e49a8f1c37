// The lines a device's refused requests cause, over real TLS on loopback:
// one certificate connected from 200 addresses, each making one refused
// request a second for a minute (of the transport's clock, which the test
// moves), writes no more than 20 lines of each cause, and its summaries
// come from one count for the certificate, not one for each address.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "hub/host/CountedStackLogLines.h"
#include "hub/host/ScPortBinding.h"
#include "hub/host/StackApi.h"
#include "hub/host/StackRequestSource.h"
#include "stack/api/BACnetStackAPI.h"
#include "tests/support/ApduTestMessages.h"
#include "tests/support/BvlcScTestMessages.h"
#include "tests/support/ProcessStackHub.h"
#include "tests/support/ScTransportTestBed.h"

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kDevice = 260001;
constexpr std::uint32_t kPort = 2;
constexpr int kAddresses = 200;
constexpr int kSeconds = 60;
constexpr std::size_t kMostLinesOfACause = 20;

struct PeerLineLimits : ::testing::Test {
    ScTransportTestBed bed;
    ZyrSc::StackApi& stack = ZyrSc::ProcessStackApi();
    ZyrSc::ScPortBinding binding{kPort, bed.transport, stack, bed.log, bed.transport.RepeatedLines()};
    ZyrSc::StackRequestSource requests{stack, bed.transport};
    ZyrSc::CountedStackLogLines stackLines{stack, bed.log, bed.transport.RepeatedLines(), requests};
    std::vector<std::unique_ptr<ScTestPeer>> devices;

    void Pump() {
        bed.transport.ServiceListener();
        binding.Tick();
        while (BACnetStack_ProcessReceived()) {
        }
        BACnetStack_Tick();
    }

    void SetUp() override {
        bed.transport.SetRateLimits(0, 0);
        bed.transport.SetMaxConnectionsPerIdentity(0);
        bed.transport.SetConnectWaitTimeout(0);
        ASSERT_TRUE(bed.Listen());
        binding.RegisterCallbacks();
        ASSERT_TRUE(StartProcessStackHub(kDevice, kPort, bed.uri, kAddresses + 10));
        ASSERT_TRUE(BACnetStack_AddObject(kDevice, Apdu::kObjectAnalogInput, 1));
        for (int i = 1; i <= kAddresses; ++i) {
            ScTestPeerOptions options = bed.PeerOptions(bed.deviceCert);
            options.from = "127.0.0." + std::to_string(i);
            auto device = std::make_unique<ScTestPeer>(options, [this] { Pump(); });
            ASSERT_TRUE(device->Connect()) << options.from;
            const auto n = static_cast<std::uint8_t>(i);
            const BvlcSc::Vmac vmac = {0x02, 0x00, 0x00, 0x00, 0x01, n};
            BvlcSc::Uuid uuid{};
            uuid.fill(0x10);
            uuid[15] = n;
            ASSERT_TRUE(device->SendBinary(BvlcSc::ConnectRequest(vmac, uuid, 1, BvlcSc::WithHello())));
            const auto accept = device->Receive(10s);
            ASSERT_TRUE(accept && BvlcSc::Parse(accept->payload) &&
                        BvlcSc::Parse(accept->payload)->function == BvlcSc::kConnectAccept)
                << options.from;
            devices.push_back(std::move(device));
        }
    }
};

TEST_F(PeerLineLimits, OneCertificateFromManyAddressesWritesAFewLinesOfEachCause) {
    bed.log.Clear();
    // WriteProperty of a REAL to Analog Input 1's Out_Of_Service, a BOOLEAN:
    // the stack refuses it with lines of several causes.
    const Apdu::Octets refused =
        Apdu::Npdu(Apdu::WriteProperty(1, Apdu::kObjectAnalogInput, 1, 81, Apdu::Real(1.0f)), true);
    std::uint16_t messageId = 2;
    for (int second = 0; second < kSeconds; ++second) {
        const std::uint64_t before = binding.FramesPassedUp();
        for (auto& device : devices) {
            ASSERT_TRUE(device->SendBinary(BvlcSc::EncapsulatedNpdu(refused, messageId)));
        }
        ++messageId;
        ASSERT_TRUE(bed.ServiceUntil(
            [&] {
                Pump();
                return binding.FramesPassedUp() == before + kAddresses;
            },
            30s))
            << second;
        bed.Advance(1s);
    }
    bed.Advance(10s);
    Pump();

    std::map<std::string, std::size_t> lines;  // by text, the address and port taken out
    std::size_t summaries = 0;
    std::istringstream text(bed.log.Text());
    for (std::string line; std::getline(text, line);) {
        if (line.find("] log: ") != std::string::npos) {
            if (line.find(" more \"stack\" line(s) ") != std::string::npos) {
                ++summaries;
                EXPECT_TRUE(line.find(" from certificate \"") != std::string::npos ||
                            line.find(" caused by peers ") != std::string::npos)
                    << line;
            }
            continue;
        }
        ++lines[line.substr(0, line.find("127.0.0."))];
    }
    ASSERT_FALSE(lines.empty());
    for (const auto& [line, count] : lines) {
        EXPECT_LE(count, kMostLinesOfACause) << line;
    }
    EXPECT_GE(lines.size(), 3u) << "the refusal's causes";
    // A summary an interval for each cause, whatever the number of addresses.
    EXPECT_LE(summaries, lines.size() * (kSeconds / 10 + 2)) << bed.log.Text();
}

}  // namespace
}  // namespace ZyrTest
