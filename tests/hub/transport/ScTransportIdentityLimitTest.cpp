// The most connections one certificate identity may hold, over real TLS on
// loopback: a connection beyond it is closed once its WebSocket opens, as a
// full hub closes one, while other certificates still connect; the refusal is
// told once a minute for each certificate.
#include "tests/support/ScTransportTestBed.h"
#include "tests/support/TextCount.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;

class IdentityLimit : public ::testing::TestWithParam<std::uint32_t> {
protected:
    IdentityLimit() : bed(GetParam()), otherCert(bed.pki.MakeLeaf("other-device", bed.ca)) {}

    // A peer of `certificate` through TLS and the upgrade; kept (open at the
    // transport) or closed by it.
    std::unique_ptr<ScTestPeer> Dial(const TestCertificate& certificate) {
        auto peer = bed.Peer(bed.PeerOptions(certificate));
        EXPECT_TRUE(peer->Connect()) << peer->Error();
        return peer;
    }
    bool Kept(const std::unique_ptr<ScTestPeer>& peer, std::size_t openAfter) {
        return bed.ServiceUntil([&] { return bed.OpenConnections() == openAfter; }) && !peer->Closed();
    }
    void ExpectRefused(const std::unique_ptr<ScTestPeer>& peer, std::size_t open) {
        ASSERT_TRUE(peer->WaitForClose()) << bed.log.Text();
        EXPECT_EQ(peer->CloseCode(), 1008);
        EXPECT_EQ(peer->CloseReason(), "too many connections with this certificate");
        bed.ServiceFor(20ms);
        EXPECT_EQ(bed.OpenConnections(), open) << "a refused connection holds no place";
    }

    ScTransportTestBed bed;
    const TestCertificate& otherCert;
};

TEST_P(IdentityLimit, AThirdConnectionOfOneCertificateIsRefusedWhileAnotherStillConnects) {
    bed.transport.SetMaxConnectionsPerIdentity(2);
    bed.transport.SetConnectWaitTimeout(0);  // the peers send no Connect-Request
    ASSERT_TRUE(bed.Listen());
    std::vector<std::unique_ptr<ScTestPeer>> kept;
    for (std::size_t i = 1; i <= 2; ++i) {
        kept.push_back(Dial(bed.deviceCert));
        ASSERT_TRUE(Kept(kept.back(), i)) << i;
    }
    const auto third = Dial(bed.deviceCert);
    ExpectRefused(third, 2);
    kept.push_back(Dial(otherCert));
    ASSERT_TRUE(Kept(kept.back(), 3)) << "another certificate";
    const auto fourth = Dial(bed.deviceCert);
    ExpectRefused(fourth, 3);

    const std::string refusal =
        " - certificate \"CN=device,O=Zyr Test\" (issuer \"CN=ca,O=Zyr Test\") already has 2 open, the most one "
        "certificate may (sc-max-connections-per-certificate); further refusals of it are left out for 60 s";
    const std::string warnings = bed.log.Lines(ZyrSc::kLogWarning);
    EXPECT_EQ(CountOf(warnings, refusal), 1u) << warnings;
    EXPECT_EQ(CountOf(warnings, "BACnet/SC: refusing a connection from 127.0.0.1:"), 1u) << warnings;

    // A close gives the place back.
    ASSERT_TRUE(kept.front()->SendClose(1000));
    ASSERT_TRUE(bed.ServiceUntil([&] { return bed.OpenConnections() == 2; }));
    kept.push_back(Dial(bed.deviceCert));
    ASSERT_TRUE(Kept(kept.back(), 3)) << "after a close";

    // A minute on, the next refusal is told again.
    bed.Advance(60s);
    ExpectRefused(Dial(bed.deviceCert), 3);
    EXPECT_EQ(CountOf(bed.log.Lines(ZyrSc::kLogWarning), refusal), 2u);
}

TEST_P(IdentityLimit, NoLimitByDefault) {
    ASSERT_TRUE(bed.Listen());
    std::vector<std::unique_ptr<ScTestPeer>> kept;
    for (std::size_t i = 1; i <= 4; ++i) {
        kept.push_back(Dial(bed.deviceCert));
        ASSERT_TRUE(Kept(kept.back(), i)) << i;
    }
    EXPECT_EQ(CountOf(bed.log.Text(), "refusing a connection"), 0u);
}

// One I/O thread, and two, whose listeners share the count.
INSTANTIATE_TEST_SUITE_P(IoThreads, IdentityLimit, ::testing::Values(1u, 2u));

}  // namespace
}  // namespace ZyrTest
