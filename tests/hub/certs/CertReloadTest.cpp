#include <openssl/pem.h>

#include <gtest/gtest.h>

#include <string>

#include "hub/certs/CertActivation.h"
#include "hub/certs/CertBacnetValues.h"
#include "hub/certs/PemText.h"
#include "tests/support/CertFolderBed.h"
#include "tests/support/ScTransportTestBed.h"

namespace ZyrTest {
namespace {

using namespace ZyrSc::CertBacnet;

// The certificates a peer was shown in its TLS handshake.
std::vector<std::string> PresentedChain(ScTestPeer& peer) {
    std::vector<std::string> chain;
    STACK_OF(X509)* presented = SSL_get_peer_cert_chain(peer.Stream()->Ssl());
    for (int i = 0; i < sk_X509_num(presented); ++i) {
        chain.push_back(ZyrSc::CertificatePem(sk_X509_value(presented, i)));
    }
    return chain;
}

ZyrSc::OpenSslPtr<X509_REQ> ReadRequest(const std::string& path) {
    const std::string pem = CertFolderBed::Read(path);
    ZyrSc::OpenSslPtr<BIO> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    return ZyrSc::OpenSslPtr<X509_REQ>(PEM_read_bio_X509_REQ(bio.get(), nullptr, nullptr, nullptr));
}

// The whole renewal over BACnet against a transport that serves the folder's
// files: a new key and request, a certificate from an intermediate CA for
// it, activation, and the reload the main loop makes.
TEST(CertReloadTest, APeerThatDialsAfterAnActivationSeesTheNewChain) {
    CertFolderBed certs;
    ScTransportTestBed transportBed;
    certs.newKeyPassword.text = "n3w";
    certs.services.holdKeyPassword = [&](const std::string& password) {
        certs.keyPassword.text = password;
        transportBed.keyPassword.text = password;
    };
    std::string message;
    ASSERT_TRUE(ZyrSc::CertActivation(certs.staging, certs.services).WriteTrustedIssuers(certs.paths.trustedIssuers,
                                                                                         message));
    transportBed.transport.Configure({certs.paths.trustedIssuers, certs.paths.operationalCertificate,
                                      certs.paths.privateKey, ""},
                                     "hub.bsc.bacnet.org");
    ASSERT_TRUE(transportBed.Listen());

    const auto& device = certs.pki.MakeLeaf("device", certs.ca);
    auto options = transportBed.PeerOptions(device);
    options.tls.caFile = certs.ca.certPath.string();
    auto before = transportBed.Peer(options);
    ASSERT_TRUE(before->Connect()) << before->Error();
    ASSERT_FALSE(PresentedChain(*before).empty());
    EXPECT_EQ(PresentedChain(*before).front(), certs.hub.CertPem());

    std::uint32_t code = kErrorNone;
    ASSERT_TRUE(certs.callbacks.OnNetworkPortCommand(CertFolderBed::kDevice, kScNetworkPort, kCommandGenerateCsrFile,
                                                     &certs.admin, &code))
        << certs.log.Text();
    const auto request = ReadRequest(certs.paths.signingRequest);
    ASSERT_TRUE(request);
    const auto& sub = certs.pki.MakeIntermediate("sub-ca", certs.ca);
    const auto& renewed = certs.pki.SignRequest("renewed", request.get(), sub);
    ASSERT_TRUE(certs.Stage(kFileOperational, renewed.CertPem() + sub.CertPem()));
    ASSERT_TRUE(certs.Activate(&code)) << certs.log.Text();
    ASSERT_EQ(certs.reloads, 1);
    transportBed.transport.ReloadCertificates();  // what the main loop does on its next pass

    EXPECT_TRUE(before->WaitForClose()) << "connections of the old set are closed";
    auto after = transportBed.Peer(options);
    ASSERT_TRUE(after->Connect()) << after->Error();
    const std::vector<std::string> chain = PresentedChain(*after);
    ASSERT_GE(chain.size(), 2u) << "the hub's certificate and the intermediate of File 1 (the root may follow)";
    EXPECT_EQ(chain[0], renewed.CertPem());
    EXPECT_EQ(chain[1], sub.CertPem());
    EXPECT_TRUE(transportBed.ServiceUntil([&] { return transportBed.OpenConnections() == 1; }));
}

}  // namespace
}  // namespace ZyrTest
