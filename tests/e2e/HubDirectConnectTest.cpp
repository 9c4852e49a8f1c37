#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "stack/sc/BACnetDataLinkSC.h"
#include "stack/sc/BACnetSCWebsocket.h"
#include "tests/support/HubTestBed.h"
#include "tests/support/ScStackNode.h"

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;

const std::string kHub = ZYR_BINARY_DIR "/hub/bacnet-sc-hub";
constexpr std::uint32_t kInitiatorDevice = 3001;
constexpr std::uint32_t kAcceptorDevice = 3002;
constexpr std::uint32_t kReadProperty = 12;

BvlcSc::Uuid UuidEndingIn(std::uint8_t last) {
    return {0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0x4D, 0xD7, 0x8D, 0xD9, 0x02, 0x00, 0x00, 0x00, 0xDC, last};
}

ZyrBACnetStack::BACnetDataLinkSC& DataLinkOf(ScStackNode& node) {
    return *node.Stack().GetDataLinkLayer()->GetSCDataLink(0);
}

// Two stack instances on the built hub, each with a certificate of the
// hub's test PKI: one initiates direct connections, the other accepts them.
// The initiator finds the acceptor's URI through the hub.
struct HubDirectConnect : ::testing::Test {
    HubTestBed hub{kHub};
    std::unique_ptr<ScStackNode> initiator;
    std::unique_ptr<ScStackNode> acceptor;

    void SetUp() override {
        ASSERT_TRUE(hub.StartListening());
        const std::string uri = "wss://127.0.0.1:" + std::to_string(hub.port) + "/";
        ScStackNodeOptions options;
        options.hubUri = uri;
        options.tls.caFile = hub.ca.certPath.string();

        options.device = kAcceptorDevice;
        options.uuid = UuidEndingIn(0x02);
        options.tls.certFile = hub.device2Cert.certPath.string();
        options.tls.keyFile = hub.device2Cert.keyPath.string();
        options.accept = true;
        acceptor = std::make_unique<ScStackNode>(options);

        options.device = kInitiatorDevice;
        options.uuid = UuidEndingIn(0x01);
        options.tls.certFile = hub.deviceCert.certPath.string();
        options.tls.keyFile = hub.deviceCert.keyPath.string();
        options.accept = false;
        options.initiate = true;
        initiator = std::make_unique<ScStackNode>(options);
    }
    void TearDown() override {
        initiator.reset();
        acceptor.reset();
        EXPECT_EQ(hub.Quit(), 0);
    }

    void Service() {
        initiator->Service();
        acceptor->Service();
    }
    // Services both nodes until `done`, at most `timeout`.
    template <typename Done>
    bool ServiceUntil(Done done, std::chrono::seconds timeout = 30s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            Service();
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }
};

TEST_F(HubDirectConnect, TwoNodesResolveEachOtherThroughTheHubAndTalkDirectly) {
    using Link = ZyrBACnetStack::BACnetSCWebsocket;
    const auto onHub = [](ScStackNode& node) {
        return DataLinkOf(node).GetHubConnector().GetHubConnectionStatus() != 0;
    };
    ASSERT_TRUE(ServiceUntil([&] { return onHub(*initiator) && onHub(*acceptor); })) << hub.process.Output();

    // The first requests find no direct connection: each is dropped while
    // the hub resolves the acceptor's URI and the initiator dials it.
    std::uint8_t invokeId = 0;
    int dropped = 0;
    ASSERT_TRUE(ServiceUntil([&] {
        if (initiator->ReadPeerDeviceIdentifier(acceptor->Vmac(), kAcceptorDevice, invokeId)) {
            return true;
        }
        ++dropped;
        for (int i = 0; i < 50; ++i) {
            Service();
        }
        return false;
    }));
    EXPECT_GT(dropped, 0);
    EXPECT_EQ(initiator->Dialled().back(), acceptor->AcceptUri());
    EXPECT_EQ(DataLinkOf(*initiator).GetDirectConnectLink().GetInitiatingPeerConnectionState(), Link::kConnected);
    EXPECT_EQ(DataLinkOf(*acceptor).GetAcceptedDirectConnection().GetConnectionState(), 1u);

    // The answer comes back on the direct connection, not through the hub.
    ASSERT_TRUE(ServiceUntil([&] { return !initiator->ComplexAcks().empty(); })) << hub.process.Output();
    const ScStackNode::ComplexAck& ack = initiator->ComplexAcks().back();
    EXPECT_EQ(ack.invokeId, invokeId);
    EXPECT_EQ(ack.serviceChoice, kReadProperty);
    EXPECT_EQ(ack.connection, acceptor->AcceptUri());
}

}  // namespace
}  // namespace ZyrTest
