#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "tests/support/HubTestBed.h"
#include "tests/support/ScMessageShape.h"
#include "tests/support/ScTestDevice.h"
#include "tests/support/ScTestHub.h"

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
    ASSERT_TRUE(restarted.Start(kHub,
                                {"--sc-cert-dir", primary.certDir, "--sc-port", std::to_string(primary.port),
                                 "--no-update-check", "--http-port", std::to_string(primary.httpPort)},
                                options));
    ASSERT_TRUE(restarted.WaitForOutput("BACnet/SC: listening for WebSocket/TLS connections"));
    // The primary is tried again 10 s after it failed, and 75 s after a
    // second failure when it was not back in time.
    ASSERT_TRUE(StatusWent(2, 1, mark, 100s)) << connector.process.Output().substr(mark);
    EXPECT_EQ(ConnectorNameThrough(primary, 0x13), kConnectorName);
    restarted.Type("q");
    EXPECT_EQ(restarted.WaitForExit(), 0);
}

// The connector hub against remote hubs built here from the standard's
// octets, of the revision before the Hello option and of the one that
// requires it.
struct HubConnectorToTestHubs : ::testing::Test {
    HubTestBed connector{kHub};
    const TestCertificate& remoteCert = connector.pki.MakeLeaf("remote-hub", connector.ca);
    std::uint8_t invokeId = 0;

    void TearDown() override { EXPECT_EQ(connector.Quit(), 0); }

    std::unique_ptr<ScTestHub> TestHub(ScTestHubKind kind) {
        ScTestHubServerOptions options;
        options.tls = {connector.ca.certPath.string(), remoteCert.certPath.string(), remoteCert.keyPath.string(), {}};
        options.tls.requirePeerCert = true;
        // Long enough for the connector's reconnect delay after a refusal.
        options.timeout = 40s;
        return std::make_unique<ScTestHub>(kind, options);
    }
    bool StartConnector(const std::string& primaryUri, const std::string& failoverUri, bool acceptHubWithoutHello) {
        std::vector<std::string> arguments = {"--sc-hub-uri",
                                              primaryUri,
                                              "--device-name",
                                              kConnectorName,
                                              "--sc-accept-hub-without-hello",
                                              acceptHubWithoutHello ? "on" : "off"};
        if (!failoverUri.empty()) {
            arguments.insert(arguments.end(), {"--sc-failover-uri", failoverUri});
        }
        // Dials come and go: each frees its TLS context, which the stop checks.
        return connector.StartListening(arguments, HubTestBed::WithoutLeakSuppressions());
    }

    // The connector hub's device name, read by a device behind `hub`: the
    // request comes from the hub with the device's VMAC as Originating
    // Virtual Address, and the answer goes back to that VMAC.
    std::optional<std::string> ConnectorNameThrough(ScTestHub& hub) {
        const Vmac asker = {0x02, 0x00, 0x00, 0x00, 0x00, 0x77};
        BvlcSc::Addressing from;
        from.originating = asker;
        const std::uint8_t id = ++invokeId;
        if (!hub.Send(BvlcSc::EncapsulatedNpdu(
                Npdu(ReadProperty(id, kObjectDevice, kDevice, kPropertyObjectName), true), id, from))) {
            return std::nullopt;
        }
        while (const auto octets = hub.Receive()) {
            const auto message = BvlcSc::Parse(*octets);
            if (!message || message->function != BvlcSc::kEncapsulatedNpdu || message->destination != asker) {
                continue;
            }
            const auto answer = ParseNpdu(message->payload);
            if (answer && answer->pduType == kComplexAckPdu && answer->invokeId == id) {
                return TextOf(ParseReadPropertyAck(answer->body).value_or(Octets{}));
            }
        }
        return std::nullopt;
    }

    // Whether a Connect-Request to the hub carried Hello, attempt by attempt.
    static std::vector<bool> HellosSent(const ScTestHub& hub) {
        std::vector<bool> hellos;
        for (const auto& request : hub.ConnectRequests()) {
            hellos.push_back(request.hello);
        }
        return hellos;
    }
    // Every message the connector hub sent to the hub has the addressing of
    // a node towards its hub.
    static void ExpectShapes(const ScTestHub& hub) {
        for (const auto& octets : hub.Received()) {
            EXPECT_EQ(BvlcSc::MessageShapeFault(octets, BvlcSc::SendPath::kToRemoteHub), std::nullopt);
        }
    }
    // The next message of `function` the hub takes; nothing when the
    // connection ends first.
    static std::optional<BvlcSc::Parsed> NextOfFunction(ScTestHub& hub, std::uint8_t function) {
        while (const auto octets = hub.Receive()) {
            const auto message = BvlcSc::Parse(*octets);
            if (message && message->function == function) {
                return message;
            }
        }
        return std::nullopt;
    }
    std::size_t Count(const std::string& fragment) {
        const std::string& output = connector.process.Output();
        std::size_t count = 0;
        for (std::size_t at = output.find(fragment); at != std::string::npos; at = output.find(fragment, at + 1)) {
            ++count;
        }
        return count;
    }
};

struct HelloCase {
    const char* name;
    ScTestHubKind kind;
    bool acceptHubWithoutHello;
    std::vector<bool> hellos;  // the Hello option of each Connect-Request, up to the one admitted
};

void PrintTo(const HelloCase& c, std::ostream* out) {
    *out << c.name;
}

struct HubConnectorHello : HubConnectorToTestHubs, ::testing::WithParamInterface<HelloCase> {};

TEST_P(HubConnectorHello, TheConnectorHubJoinsTheHubAndAnswersThroughIt) {
    const HelloCase& c = GetParam();
    auto hub = TestHub(c.kind);
    ASSERT_TRUE(StartConnector(hub->Uri(), "", c.acceptHubWithoutHello)) << connector.process.Output();
    ASSERT_TRUE(hub->Admit()) << hub->Error() << connector.process.Output();
    EXPECT_EQ(HellosSent(*hub), c.hellos);
    EXPECT_EQ(ConnectorNameThrough(*hub), kConnectorName);
    ExpectShapes(*hub);
    // The choice is logged once for the URI, and once more when the hub asks
    // for Hello.
    // The hub's console is written by a thread of its own: a line may come a
    // moment after what it tells of.
    const bool flexible = c.acceptHubWithoutHello;
    const std::string noHello = "Connect-Requests to " + hub->Uri() + " carry no Hello option";
    const std::string asked = "the hub at " + hub->Uri() + " asks for the Hello option";
    const bool askedForHello = flexible && c.hellos.size() > 1;
    EXPECT_TRUE(!flexible || connector.process.WaitForOutput(noHello));
    EXPECT_TRUE(!askedForHello || connector.process.WaitForOutput(asked));
    EXPECT_EQ(Count(noHello), flexible ? 1u : 0u);
    EXPECT_EQ(Count(asked), askedForHello ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    , HubConnectorHello,
    ::testing::Values(HelloCase{"StrictHubWithoutHelloAllowed", ScTestHubKind::kStrict, true, {false}},
                      HelloCase{
                          "HubThatAsksForHelloWithoutHelloAllowed", ScTestHubKind::kRequiresHello, true, {false, true}},
                      HelloCase{"HubThatAsksForHello", ScTestHubKind::kRequiresHello, false, {true}}),
    [](const ::testing::TestParamInfo<HelloCase>& param) { return std::string(param.param.name); });

TEST_F(HubConnectorToTestHubs, APrimaryAndAFailoverOfTheTwoRevisionsBothServe) {
    auto primary = TestHub(ScTestHubKind::kRequiresHello);
    auto failover = TestHub(ScTestHubKind::kStrict);
    ASSERT_TRUE(StartConnector(primary->Uri(), failover->Uri(), true));
    // The primary refuses the Connect-Request without Hello: the failover
    // takes the next one, without Hello.
    ASSERT_EQ(primary->TakeConnection(), std::optional<bool>(false)) << primary->Error();
    ASSERT_TRUE(failover->Admit()) << failover->Error();
    EXPECT_EQ(ConnectorNameThrough(*failover), kConnectorName);
    // The primary is tried again after the reconnect delay, with Hello; the
    // connector hub then leaves the failover.
    ASSERT_TRUE(primary->Admit()) << primary->Error();
    EXPECT_TRUE(failover->WaitForClose());
    EXPECT_EQ(ConnectorNameThrough(*primary), kConnectorName);
    EXPECT_EQ(HellosSent(*primary), (std::vector<bool>{false, true}));
    EXPECT_EQ(HellosSent(*failover), std::vector<bool>{false});
    ExpectShapes(*primary);
    ExpectShapes(*failover);
}

// When the connector hub stops, the remote hub is asked to disconnect, so
// that it does not take the end for a failure, and the connection is closed
// once the hub answered.
TEST_F(HubConnectorToTestHubs, AtShutdownTheRemoteHubIsAskedToDisconnect) {
    auto hub = TestHub(ScTestHubKind::kStrict);
    ASSERT_TRUE(StartConnector(hub->Uri(), "", true));
    ASSERT_TRUE(hub->Admit()) << hub->Error();
    ASSERT_EQ(ConnectorNameThrough(*hub), kConnectorName) << "the connection serves";
    ASSERT_TRUE(connector.process.Type("q"));
    const auto request = NextOfFunction(*hub, BvlcSc::kDisconnectRequest);
    ASSERT_TRUE(request) << "the connection ended without a Disconnect-Request";
    ASSERT_TRUE(hub->Send(BvlcSc::Message(BvlcSc::kDisconnectAck, request->messageId, {})));
    EXPECT_TRUE(hub->WaitForClose()) << "the connector hub closes the connection";
    ExpectShapes(*hub);
}

// A hub that refuses the connector hub's VMAC, then speaks before its
// Connect-Accept and probes its node with Heartbeat-Requests: the next
// Connect-Request carries a new Random-48 VMAC, nothing sent early is acted
// on, and a probe is answered once connected.
TEST_F(HubConnectorToTestHubs, AHubThatRefusesTheVmacSpeaksEarlyAndProbesServes) {
    constexpr std::uint16_t kEarlyRead = 0xE051;
    constexpr std::uint16_t kEarlyProbe = 0xE052;
    constexpr std::uint16_t kProbe = 0xE053;
    auto hub = TestHub(ScTestHubKind::kStrict);
    ASSERT_TRUE(StartConnector(hub->Uri(), "", true));
    hub->RefuseNextVmac();
    ASSERT_EQ(hub->TakeConnection(), std::optional<bool>(false)) << hub->Error();

    BvlcSc::Addressing from;
    from.originating = Vmac{0x02, 0x00, 0x00, 0x00, 0x00, 0x78};
    hub->SendBeforeAccept(
        {BvlcSc::EncapsulatedNpdu(Npdu(ReadProperty(0x51, kObjectDevice, kDevice, kPropertyObjectName), true),
                                  kEarlyRead, from),
         BvlcSc::Message(BvlcSc::kHeartbeatRequest, kEarlyProbe, {})});
    ASSERT_TRUE(hub->Admit()) << hub->Error();
    ASSERT_EQ(hub->ConnectRequests().size(), 2u);
    const Vmac refused = hub->ConnectRequests()[0].vmac;
    const Vmac taken = hub->ConnectRequests()[1].vmac;
    EXPECT_NE(taken, refused);
    EXPECT_EQ(taken[0] & 0x0F, 0x02) << "a Random-48 VMAC";

    ASSERT_TRUE(hub->Send(BvlcSc::Message(BvlcSc::kHeartbeatRequest, kProbe, {})));
    const auto ack = NextOfFunction(*hub, BvlcSc::kHeartbeatAck);
    ASSERT_TRUE(ack) << "the probe was not answered";
    EXPECT_EQ(ack->messageId, kProbe);
    EXPECT_EQ(ConnectorNameThrough(*hub), kConnectorName);
    for (const auto& octets : hub->Received()) {
        const auto message = BvlcSc::Parse(octets);
        ASSERT_TRUE(message);
        EXPECT_NE(message->messageId, kEarlyRead) << "the early request was answered";
        EXPECT_NE(message->messageId, kEarlyProbe) << "the early probe was answered";
    }
    ExpectShapes(*hub);
}

// A hub that answers the Connect-Request only once the connector hub has
// given the connection up for want of an answer (10 s): its Connect-Accept, a
// Heartbeat-Request and a ReadProperty cross the close. None of them is
// acted on; the connector hub dials again after its reconnect delay (10 s),
// and that connection serves.
TEST_F(HubConnectorToTestHubs, AConnectionGivenUpForALateAcceptServesNothing) {
    constexpr std::uint16_t kLateProbe = 0xE061;
    constexpr std::uint16_t kLateRead = 0xE062;
    auto hub = TestHub(ScTestHubKind::kStrict);
    ASSERT_TRUE(StartConnector(hub->Uri(), "", true));
    BvlcSc::Addressing from;
    from.originating = Vmac{0x02, 0x00, 0x00, 0x00, 0x00, 0x79};
    hub->AcceptLate({BvlcSc::Message(BvlcSc::kHeartbeatRequest, kLateProbe, {}),
                     BvlcSc::EncapsulatedNpdu(Npdu(ReadProperty(0x61, kObjectDevice, kDevice, kPropertyObjectName), true),
                                              kLateRead, from)});
    ASSERT_EQ(hub->TakeConnection(), std::optional<bool>(false)) << hub->Error();
    const std::size_t givenUp = connector.process.Output().size();
    ASSERT_TRUE(hub->Admit()) << hub->Error();
    EXPECT_EQ(ConnectorNameThrough(*hub), kConnectorName);
    ASSERT_EQ(hub->ConnectRequests().size(), 2u);
    for (const auto& octets : hub->Received()) {
        const auto message = BvlcSc::Parse(octets);
        ASSERT_TRUE(message);
        EXPECT_NE(message->messageId, kLateProbe) << "the late probe was answered";
        EXPECT_NE(message->messageId, kLateRead) << "the late request was answered";
    }
    // The hub connection came up once: on the second connection. (The
    // console is written by a thread of its own.)
    const std::string up = "BACnet/SC: state machine 1: 0 -> 1\n";
    EXPECT_TRUE(connector.process.WaitForOutput(up, 10s, givenUp));
    EXPECT_EQ(Count(up), 1u);
    ExpectShapes(*hub);
}

}  // namespace
}  // namespace ZyrTest
