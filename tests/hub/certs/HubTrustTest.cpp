#include "hub/certs/HubTrust.h"

#include <openssl/err.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "hub/certs/CertHubChecks.h"
#include "tests/support/TestPki.h"

namespace ZyrSc::CertInspect {
namespace {

TEST(HubTrustTest, TheHubsFilesAreReadOnceWhenItIsMade) {
    ZyrTest::TestPki pki;
    const ZyrTest::TestCertificate& root = pki.MakeRoot("root");
    const ZyrTest::TestCertificate& other = pki.MakeRoot("other");
    const ZyrTest::TestCertificate& device = pki.MakeLeaf("device", root);
    CertLayout::HubCertPaths paths;
    paths.issuerCertificate1 = pki.WriteFile("iss-1.pem", root.CertPem() + other.CertPem()).string();
    paths.issuerCertificate2 = pki.WriteFile("iss-2.pem", root.CertPem()).string();
    paths.issuerCrl = pki.WriteCrl("issuer-crl.pem", root, {&device}).string();

    const HubTrust trust(paths);
    for (const std::string* path : {&paths.issuerCertificate1, &paths.issuerCertificate2, &paths.issuerCrl}) {
        std::filesystem::remove(*path);
    }
    EXPECT_EQ(trust.Issuers().size(), 2u) << "each issuer once";
    EXPECT_TRUE(trust.IsIssuer(other.cert.get()));
    EXPECT_FALSE(trust.IsIssuer(device.cert.get()));
    EXPECT_TRUE(trust.HasCrlFile());
    EXPECT_EQ(VerifyAgainstHub(device.cert.get(), {}, false, trust, false).code, X509_V_OK);
    EXPECT_EQ(VerifyAgainstHub(device.cert.get(), {}, false, trust, true).code, X509_V_ERR_CERT_REVOKED);
    EXPECT_EQ(VerifyAgainstHub(device.cert.get(), {}, false, trust, false).code, X509_V_OK) << "stores are reused";

    const HubTrust gone(paths);
    EXPECT_TRUE(gone.Issuers().empty());
    EXPECT_FALSE(gone.HasCrlFile());
    EXPECT_EQ(ERR_peek_error(), 0u);
}

}  // namespace
}  // namespace ZyrSc::CertInspect
