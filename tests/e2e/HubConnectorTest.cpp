#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/HubTestBed.h"
#include "tests/support/ScTestDevice.h"

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using namespace Apdu;
using BvlcSc::Vmac;

const std::string kHub = ZYR_BINARY_DIR "/hub/bacnet-sc-hub";
constexpr std::uint32_t kDevice = HubTestBed::kDevice;
const std::string kConnectorName = "Connector Hub";
// The connector hub's UUID, kept in its certificate folder before it starts:
// its VMAC is the last six octets.
const std::string kConnectorUuid = "c0c1c2c3-c4c5-4c7c-8c9c-02000000c0c0";
constexpr Vmac kConnectorVmac = {0x02, 0x00, 0x00, 0x00, 0xC0, 0xC0};

std::string UriOf(const HubTestBed& bed) {
    return "wss://127.0.0.1:" + std::to_string(bed.port) + "/";
}

// Three instances of the built hub on one test PKI: the connector hub dials
// the primary hub and, while the primary cannot be reached, the failover
// hub. Devices on those hubs reach the connector hub's own device through
// them.
struct HubConnector : ::testing::Test {
    HubTestBed primary{kHub};
    HubTestBed failover{kHub};
    HubTestBed connector{kHub};
    std::uint8_t invokeId = 0;

    void SetUp() override {
        failover.UseCertificatesOf(primary);
        connector.UseCertificatesOf(primary);
        std::ofstream(std::filesystem::path(connector.certDir) / "device-uuid.txt") << kConnectorUuid << "\n";
        ASSERT_TRUE(primary.StartListening());
        ASSERT_TRUE(failover.StartListening());
        ASSERT_TRUE(connector.StartListening(
            {"--sc-hub-uri", UriOf(primary), "--sc-failover-uri", UriOf(failover), "--device-name", kConnectorName}));
    }
    void TearDown() override {
        for (HubTestBed* bed : {&connector, &failover}) {
            EXPECT_EQ(bed->Quit(), 0);
        }
    }

    // Waits for the connector hub's report, after output `from`, that its
    // hub connection status went from `previous` to `status` (0 none, 1 the
    // primary, 2 the failover).
    bool StatusWent(int previous, int status, std::size_t from, std::chrono::seconds timeout = 40s) {
        return connector.process.WaitForOutput(
            "BACnet/SC: state machine 1: " + std::to_string(previous) + " -> " + std::to_string(status) + "\n", timeout,
            from);
    }

    // A property of the connector hub's objects, read by a device on `bed`
    // through that hub.
    std::optional<Octets> ReadFromConnector(HubTestBed& bed, std::uint8_t vmacLast, std::uint16_t type,
                                            std::uint32_t instance, std::uint32_t property) {
        ScTestDevice device{{0x02, 0, 0, 0, 0, vmacLast}, BvlcSc::Uuid{vmacLast}};
        if (!device.Join(bed, primary.deviceCert)) {
            return std::nullopt;
        }
        const std::uint8_t id = ++invokeId;
        if (!device.SendNpdu(Npdu(ReadProperty(id, type, instance, property), true), kConnectorVmac)) {
            return std::nullopt;
        }
        for (;;) {
            const auto message = device.Receive();
            if (!message) {
                return std::nullopt;
            }
            if (message->function != BvlcSc::kEncapsulatedNpdu || message->originating != kConnectorVmac) {
                continue;
            }
            const auto answer = ParseNpdu(message->payload);
            if (answer && answer->pduType == kComplexAckPdu && answer->invokeId == id) {
                return ParseReadPropertyAck(answer->body);
            }
        }
    }
    // The connector hub's device name, read by a device on `bed` through that hub.
    std::optional<std::string> ConnectorNameThrough(HubTestBed& bed, std::uint8_t vmacLast) {
        return TextOf(ReadFromConnector(bed, vmacLast, kObjectDevice, kDevice, kPropertyObjectName).value_or(Octets{}));
    }
    // SC_Hub_Connector_State of the connector hub's Network Port 2 (0 no hub
    // connection, 1 connected to the primary, 2 to the failover), read
    // through `bed`.
    std::optional<Octets> ConnectorStateThrough(HubTestBed& bed, std::uint8_t vmacLast) {
        return ReadFromConnector(bed, vmacLast, kObjectNetworkPort, 2, kPropertyScHubConnectorState);
    }
};

TEST_F(HubConnector, TheConnectorHubIsReachedThroughItsPrimaryThenItsFailoverThenItsPrimaryAgain) {
    ASSERT_TRUE(StatusWent(0, 1, 0)) << connector.process.Output();
    EXPECT_EQ(ConnectorNameThrough(primary, 0x11), kConnectorName);
    EXPECT_EQ(ConnectorStateThrough(primary, 0x14), Enumerated(1));

    std::size_t mark = connector.process.Output().size();
    ASSERT_EQ(primary.Quit(), 0);
    ASSERT_TRUE(StatusWent(0, 2, mark)) << connector.process.Output().substr(mark);
    EXPECT_EQ(ConnectorNameThrough(failover, 0x12), kConnectorName);
    EXPECT_EQ(ConnectorStateThrough(failover, 0x15), Enumerated(2));

    // The primary returns on its port; the connector hub goes back to it.
    mark = connector.process.Output().size();
    HubProcess restarted;
    HubProcessOptions options;
    options.folder = primary.folder.Path().string();
    ASSERT_TRUE(restarted.Start(
        kHub, {"--sc-cert-dir", primary.certDir, "--sc-port", std::to_string(primary.port), "--no-update-check"},
        options));
    ASSERT_TRUE(restarted.WaitForOutput("BACnet/SC: listening for WebSocket/TLS connections"));
    // The primary is tried again 10 s after it failed, and 75 s after a
    // second failure when it was not back in time.
    ASSERT_TRUE(StatusWent(2, 1, mark, 100s)) << connector.process.Output().substr(mark);
    EXPECT_EQ(ConnectorNameThrough(primary, 0x13), kConnectorName);
    restarted.Type("q");
    EXPECT_EQ(restarted.WaitForExit(), 0);
}

}  // namespace
}  // namespace ZyrTest
