// The certificate identity the other end of a connection presented, as the
// transport records it: for an accepted peer and for a hub connection, from
// the TLS handshake until the connection closes.
#include "stack/api/BACnetStackConstants.h"
#include "tests/support/ScTestHubServer.h"
#include "tests/support/ScTransportTestBed.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <array>
#include <vector>

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;

// SHA-256 over the certificate's DER subject followed by its DER issuer.
std::array<std::uint8_t, 32> NamesDigest(const TestCertificate& certificate) {
    std::vector<unsigned char> names;
    for (X509_NAME* name :
         {X509_get_subject_name(certificate.cert.get()), X509_get_issuer_name(certificate.cert.get())}) {
        // With a null output pointer i2d_X509_NAME allocates the buffer, which is why it is freed
        // here; the X509_NAME pointers still belong to the certificate and are not. Subject comes
        // before issuer, and swapping them would give another digest.
        unsigned char* der = nullptr;
        const int length = i2d_X509_NAME(name, &der);
        EXPECT_GT(length, 0);
        names.insert(names.end(), der, der + length);
        OPENSSL_free(der);
    }
    std::array<std::uint8_t, 32> digest{};
    unsigned int length = 0;
    EXPECT_EQ(EVP_Digest(names.data(), names.size(), digest.data(), &length, EVP_sha256(), nullptr), 1);
    EXPECT_EQ(length, 32u);
    return digest;
}

TEST(ScTransportPeerIdentity, AnAcceptedPeerHasItsCertificateIdentityUntilItCloses) {
    ScTransportTestBed bed;
    ASSERT_TRUE(bed.Listen());
    const std::string connection = bed.uri + "|client=1";
    EXPECT_FALSE(bed.transport.PeerIdentity(connection)) << "before the peer connected";

    auto peer = bed.ConnectedPeer();
    ASSERT_TRUE(peer);
    const std::vector<std::uint8_t> message{0x01, 0x00, 0x00, 0x07, 0xAA};
    ASSERT_TRUE(peer->SendBinary(message));
    ZyrSc::ScReceivedFrame frame;
    ASSERT_TRUE(bed.ServiceUntil([&] { return bed.transport.PopReceivedFrame(&frame); }));
    ASSERT_EQ(frame.connection, connection);

    const auto identity = bed.transport.PeerIdentity(frame.connection);
    ASSERT_TRUE(identity);
    // This text form has no blanks around "=", unlike the subject in the peer list, which reads
    // "CN = device"; the two cannot be compared as strings.
    EXPECT_EQ(identity->subject, "CN=device,O=Zyr Test");
    EXPECT_EQ(identity->issuer, "CN=ca,O=Zyr Test");
    EXPECT_EQ(identity->digest, NamesDigest(bed.deviceCert));
    // Guards against recording the hub's own certificate instead of the one the peer presented.
    EXPECT_NE(identity->digest, NamesDigest(bed.hubCert));
    // The lookup needs the whole connection string: an unused number, the bare listening URI and a
    // number in use under another URI all find nothing.
    for (const std::string& other : {bed.uri + "|client=2", bed.uri, std::string("wss://elsewhere/|client=1")}) {
        EXPECT_FALSE(bed.transport.PeerIdentity(other)) << other;
    }

    ASSERT_TRUE(peer->SendClose(1000));
    ASSERT_TRUE(bed.ServiceUntil([&] { return bed.OpenConnections() == 0; }));
    EXPECT_FALSE(bed.transport.PeerIdentity(connection)) << "after the close";
}

TEST(ScTransportPeerIdentity, AHubConnectionHasTheRemoteHubsIdentityUntilItCloses) {
    ScTransportTestBed bed;
    const TestCertificate& remoteCert = bed.pki.MakeLeaf("remote-hub", bed.ca);
    ScTestHubServerOptions options;
    options.tls = {bed.ca.certPath.string(), remoteCert.certPath.string(), remoteCert.keyPath.string(), {}};
    options.tls.requirePeerCert = true;
    // Accept and the dial depend on each other, and the pump handed over here is what lets the
    // transport advance while the remote hub waits.
    ScTestHubServer remote(options, bed.Pump());
    // A dialled connection is named by its URI alone, with no client number.
    const std::string uri = remote.Uri();
    ASSERT_TRUE(bed.transport.Connect(uri));
    EXPECT_FALSE(bed.transport.PeerIdentity(uri)) << "while the dial is under way";
    ASSERT_TRUE(remote.Accept()) << remote.Error();
    // Declared outside the wait because TakeStatuses empties the list: the statuses of the
    // successful pass must survive the lambda.
    std::vector<ZyrSc::ScWebSocketStatus> statuses;
    ASSERT_TRUE(bed.ServiceUntil([&] {
        statuses = bed.TakeStatuses();
        return !statuses.empty();
    }));
    ASSERT_EQ(statuses[0].status, ZyrBACnetStack::BACnetStackConstants::kWebSocketConnected);

    const auto identity = bed.transport.PeerIdentity(uri);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->subject, "CN=remote-hub,O=Zyr Test");
    EXPECT_EQ(identity->issuer, "CN=ca,O=Zyr Test");
    EXPECT_EQ(identity->digest, NamesDigest(remoteCert));

    ASSERT_TRUE(remote.SendClose(1000));
    // The connected status was taken above, so the next one to appear is that of the close.
    ASSERT_TRUE(bed.ServiceUntil([&] { return !bed.TakeStatuses().empty(); }));
    EXPECT_FALSE(bed.transport.PeerIdentity(uri)) << "after the close";
}

}  // namespace
}  // namespace ZyrTest
