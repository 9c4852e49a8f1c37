#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/HubTestBed.h"
#include "tests/support/ScFieldDevice.h"

// A device UUID is no secret: every peer reads them all in the hub's
// SC_Hub_Function_Connection_Status. The built hub lets a new connection
// with a connected device's UUID take that device's place at once only when
// it presents the same certificate identity (subject and issuer): the
// device's own reconnect, or its renewed certificate. With another
// certificate it must wait while the device is asked whether it is alive,
// and it gets the place only when the device does not answer.
namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using BvlcSc::Vmac;
using Kind = ScFieldDevice::Kind;

const std::string kHub = ZYR_BINARY_DIR "/hub/bacnet-sc-hub";
constexpr Vmac kVmac = {0x02, 0, 0, 0, 0x30, 0x01};
constexpr BvlcSc::Uuid kUuid = {0x31, 0x31, 0x31, 0x31, 0x31, 0x31, 0x31, 0x31,
                                0x31, 0x31, 0x31, 0x31, 0x31, 0x31, 0x31, 0x31};
constexpr std::uint16_t kNodeDuplicateVmac = 151;

// The hub with one device on it, and another connection that claims the
// device's VMAC and UUID.
struct Claim {
    HubTestBed bed{kHub};
    ScFieldDevice device{Kind::kAnnexAB, kVmac, kUuid};
    std::unique_ptr<ScTestPeer> claimant;

    bool Start() { return bed.StartListening() && device.Join(bed, bed.deviceCert); }

    // The hub's answer to the claimant's Connect-Request.
    std::optional<BvlcSc::Parsed> Make(const TestCertificate& certificate) {
        claimant = bed.ConnectedPeer(certificate);
        if (!claimant || !claimant->SendBinary(BvlcSc::ConnectRequest(kVmac, kUuid, 7, BvlcSc::WithHello()))) {
            return std::nullopt;
        }
        const auto answer = claimant->Receive(20s);
        return answer ? BvlcSc::Parse(answer->payload) : std::nullopt;
    }
};

// The error code of a BVLC-Result NAK.
std::optional<std::uint16_t> NakCode(const std::optional<BvlcSc::Parsed>& message) {
    if (!message || message->function != BvlcSc::kBvlcResult || message->payload.size() < 7) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>((message->payload[5] << 8) | message->payload[6]);
}

TEST(ClaimedUuid, OnlyTheSameCertificateIdentityTakesTheConnectedDevicesPlace) {
    struct Case {
        const char* what;
        const TestCertificate& (*certificate)(HubTestBed&);
        bool admitted;
    } cases[] = {
        {"the device's own reconnect", [](HubTestBed& bed) -> const TestCertificate& { return bed.deviceCert; }, true},
        {"its renewed certificate",
         [](HubTestBed& bed) -> const TestCertificate& {
             TestCertificateOptions renewed;
             renewed.commonName = "device";
             return bed.pki.MakeLeaf("device-renewed", bed.ca, renewed);
         },
         true},
        {"another device's certificate", [](HubTestBed& bed) -> const TestCertificate& { return bed.device2Cert; },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Claim claim;
        ASSERT_TRUE(claim.Start());
        // The device reads and answers all along.
        std::atomic<bool> stop = false;
        std::thread answering([&] {
            while (!stop) {
                claim.device.Receive(50ms);
            }
        });
        const auto answer = claim.Make(c.certificate(claim.bed));
        stop = true;
        answering.join();
        ASSERT_TRUE(answer);
        if (c.admitted) {
            EXPECT_EQ(answer->function, BvlcSc::kConnectAccept);
            EXPECT_TRUE(claim.device.Peer().WaitForEnd(20s)) << "the older connection is closed";
        } else {
            EXPECT_EQ(NakCode(answer), kNodeDuplicateVmac);
            EXPECT_TRUE(claim.claimant->WaitForEnd(20s));
            const auto read = claim.device.Ask(
                Apdu::ReadProperty(1, Apdu::kObjectDevice, HubTestBed::kDevice, Apdu::kPropertyObjectName));
            ASSERT_TRUE(read) << "the device keeps its place";
            EXPECT_EQ(read->pduType, Apdu::kComplexAckPdu);
        }
        EXPECT_EQ(claim.device.Faults(), std::vector<std::string>{});
        EXPECT_EQ(claim.bed.Quit(), 0);
    }
}

TEST(ClaimedUuid, AnotherCertificateTakesThePlaceOfADeviceThatNoLongerAnswers) {
    Claim claim;
    ASSERT_TRUE(claim.Start());
    // The device has hung: its connection is open, nobody reads it.
    const auto answer = claim.Make(claim.bed.device2Cert);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->function, BvlcSc::kConnectAccept);
    EXPECT_TRUE(claim.device.Peer().WaitForEnd(20s)) << "the hub closes the hung connection";
    EXPECT_EQ(claim.bed.Quit(), 0);
}

}  // namespace
}  // namespace ZyrTest
