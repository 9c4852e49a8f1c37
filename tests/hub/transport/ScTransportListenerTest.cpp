#include "hub/runtime/ScEventRing.h"
#include "tests/support/BvlcScTestMessages.h"
#include "tests/support/ScTransportTestBed.h"

#include <gtest/gtest.h>

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using ZyrSc::ScTransportCounters;

std::uint64_t LastEventSequence() {
    const auto events = ZyrSc::ScEventsAfter(0);
    return events.empty() ? 0 : events.back().sequence;
}

std::vector<std::string> EventKindsAfter(std::uint64_t cursor) {
    std::vector<std::string> kinds;
    for (const auto& event : ZyrSc::ScEventsAfter(cursor)) {
        kinds.push_back(event.kind);
    }
    return kinds;
}

struct Listener : ::testing::Test {
    ScTransportTestBed bed;
    void SetUp() override { ASSERT_TRUE(bed.Listen()); }
};

TEST_F(Listener, AcceptsMutuallyAuthenticatedPeerAndCarriesFramesBothWays) {
    const std::uint64_t cursor = LastEventSequence();
    auto peer = bed.ConnectedPeer();
    ASSERT_TRUE(peer) << "peer could not connect";
    EXPECT_EQ(peer->ResponseHeader("Sec-WebSocket-Protocol"), "hub.bsc.bacnet.org");
    const std::string connection = bed.uri + "|client=1";
    const auto peers = bed.transport.GetPeers();
    ASSERT_EQ(peers.size(), 1u);
    EXPECT_EQ(peers[0].connection, connection);
    EXPECT_NE(peers[0].certificateSubject.find("CN = device"), std::string::npos) << peers[0].certificateSubject;
    EXPECT_NE(peers[0].address.find("127.0.0.1:"), std::string::npos) << peers[0].address;

    const std::vector<std::uint8_t> message{0x01, 0x00, 0x00, 0x07, 0xAA};
    ASSERT_TRUE(peer->SendBinary(message));
    ASSERT_TRUE(bed.ServiceUntil([&] {
        ScTransportCounters counters;
        bed.transport.GetCounters(counters);
        return counters.rxMessages == 1;
    }));
    const auto frames = bed.TakeFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].connection, connection);
    EXPECT_EQ(frames[0].localUri, bed.uri);
    EXPECT_EQ(frames[0].payload, message);

    ASSERT_TRUE(bed.transport.SendFrame(connection, message.data(), static_cast<std::uint16_t>(message.size())));
    const auto echoed = peer->Receive();
    ASSERT_TRUE(echoed);
    EXPECT_EQ(echoed->payload, message);
    EXPECT_EQ(EventKindsAfter(cursor), (std::vector<std::string>{"tcp", "connected"}));
}

TEST_F(Listener, RefusesClientsWithoutAValidCertificate) {
    const auto& strangerCa = bed.pki.MakeRoot("stranger-ca");
    const auto& stranger = bed.pki.MakeLeaf("stranger", strangerCa);
    TestCertificateOptions expiredOptions;
    expiredOptions.notBefore = -48h;
    expiredOptions.notAfter = -24h;
    const auto& expired = bed.pki.MakeLeaf("expired", bed.ca, expiredOptions);

    struct Case {
        const char* name;
        const TestCertificate* cert;
    } cases[] = {{"no certificate", nullptr}, {"another CA", &stranger}, {"expired", &expired}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t cursor = LastEventSequence();
        auto options = bed.PeerOptions(bed.deviceCert);
        if (c.cert == nullptr) {
            options.tls.certFile.clear();
            options.tls.keyFile.clear();
        } else {
            options.tls.certFile = c.cert->certPath.string();
            options.tls.keyFile = c.cert->keyPath.string();
        }
        auto peer = bed.Peer(options);
        EXPECT_FALSE(peer->Connect());
        bed.ServiceFor(20ms);
        EXPECT_EQ(bed.OpenConnections(), 0u);
        if (c.cert != nullptr) {
            const auto kinds = EventKindsAfter(cursor);
            EXPECT_NE(std::find(kinds.begin(), kinds.end(), "tls-refused"), kinds.end());
        }
    }
    ScTransportCounters counters;
    bed.transport.GetCounters(counters);
    EXPECT_EQ(counters.totalConnects, 0u);
}

}  // namespace
}  // namespace ZyrTest
