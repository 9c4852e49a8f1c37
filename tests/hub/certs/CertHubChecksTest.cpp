/*
 * Checks the verdicts given on an uploaded file as seen by one hub: whether a certificate chains
 * to its issuers, is revoked, valid and fit for its role, and whether keys belong to the
 * certificates and requests beside them. The fixture holds a root that serves as the hub's issuer
 * and the paths that name its files. Tests concatenate PEM blocks into an upload, run it through
 * Inspect and look up checks by name. The paths are read anew on each Inspect, so a test can
 * change them or write a CRL between two calls.
 */
#include "hub/certs/CertHubChecks.h"

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/pem.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "hub/certs/CertInspector.h"
#include "platform/fake/FakeClock.h"
#include "tests/support/TestPki.h"

namespace ZyrSc::CertInspect {
namespace {

using namespace std::chrono_literals;
using ZyrTest::TestCertificate;
using ZyrTest::TestCertificateOptions;

std::string Checks(const InspectionItem& item) {
    std::string text;
    for (const auto& check : item.checks) {
        text += (text.empty() ? "" : "; ") + check.name + "=" + check.status;
    }
    return text;
}

// Returns a reference into the item, so the item must outlive its use. When there is no such check
// the result is a static entry with empty status and detail, which lets a test expect the absence
// of a check by comparing with "".
const InspectionCheck& Check(const InspectionItem& item, const std::string& name) {
    for (const auto& check : item.checks) {
        if (check.name == name) {
            return check;
        }
    }
    static const InspectionCheck none{"<none>", "", "", ""};
    return none;
}

// A certificate fit for a device by default. The hour beyond 400 days keeps the whole-day count at
// 400 while the test runs.
TestCertificateOptions Device(std::chrono::seconds notAfter = 24h * 400 + 1h) {
    TestCertificateOptions options;
    options.notAfter = notAfter;
    options.extendedKeyUsage = "clientAuth";
    return options;
}

class CertHubChecksTest : public ::testing::Test {
protected:
    // The first issuer exists, while the second and the CRL name files that are not there, so the
    // tests start from a hub with one issuer and no revocation list.
    CertHubChecksTest() {
        paths.issuerCertificate1 = root.certPath.string();
        paths.issuerCertificate2 = pki.PathOf("iss-2.pem").string();  // absent
        paths.issuerCrl = pki.PathOf("issuer-crl.pem").string();      // absent until written
    }

    // Runs both stages on one upload. InspectFile splits it into items labelled "u"; it is given
    // no trust, so the verdicts that depend on the hub come from CheckKeyMatch, which needs the
    // finished list. With hubMode set, a certificate is judged as one for a hub and not for a
    // device.
    InspectionItems Inspect(const std::string& data, bool hubMode = false) {
        InspectionItems items;
        InspectionBudget budget(clock);
        InspectFile(items, data, "u", budget);
        CheckKeyMatch(items, HubTrust(paths), hubMode);
        // No OpenSSL error may remain queued, whatever the upload held; every test that uses
        // Inspect checks this in passing.
        EXPECT_EQ(ERR_peek_error(), 0u);
        return items;
    }

    const ZyrPlatform::FakeClock clock;
    ZyrTest::TestPki pki;
    // Made by pki, which must therefore be declared first: members are initialised in order of
    // declaration, and the constructor body reads root afterwards.
    const TestCertificate& root = pki.MakeRoot("root");
    CertLayout::HubCertPaths paths;
};

// The same certificate is judged twice. With only clientAuth it passes as a device and fails as a
// hub, both in the chain check and in the usage check.
TEST_F(CertHubChecksTest, DeviceCertificateIsJudgedAsTheHubWould) {
    const TestCertificate& device = pki.MakeLeaf("device", root, Device());
    InspectionItems items = Inspect(device.CertPem());
    // ASSERT stops the test here, since indexing an empty list below would be undefined.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(Checks(items[0]),
              "Signed by this hub's CA=pass; Not revoked=info; Not a CA certificate=pass; Valid now=pass; "
              "Extended Key Usage=pass; Key Usage=pass; Key strength=pass");
    EXPECT_EQ(Check(items[0], "Signed by this hub's CA").detail,
              "chains to the hub's issuer, with the usage a device needs - the hub's TLS check will accept it");
    EXPECT_EQ(Check(items[0], "Valid now").detail, "400 days left");
    EXPECT_EQ(Check(items[0], "Extended Key Usage").detail, "clientAuth yes");

    // The chain check now fails too, because the purpose is part of the verification: the issuer
    // is still the right one, but serverAuth is missing.
    items = Inspect(device.CertPem(), true);
    EXPECT_EQ(Check(items[0], "Signed by this hub's CA").status, "fail");
    EXPECT_EQ(Check(items[0], "Signed by this hub's CA").detail,
              "OpenSSL: \"unsuitable certificate purpose\" (verify error 26)");
    EXPECT_EQ(Check(items[0], "Signed by this hub's CA").fix, VerifyErrorAdvice(X509_V_ERR_INVALID_PURPOSE));
    EXPECT_EQ(Check(items[0], "Extended Key Usage").status, "fail");
    EXPECT_EQ(Check(items[0], "Extended Key Usage").detail, "serverAuth NO, clientAuth yes");
}

TEST_F(CertHubChecksTest, ValidityAndUsages) {
    // Without any usage extension a certificate is not restricted, so both extended usages count
    // as present and no Key Usage check is made.
    TestCertificateOptions bare = Device();
    bare.extendedKeyUsage.clear();
    bare.keyUsage.clear();
    TestCertificateOptions signOnly = Device();
    signOnly.keyUsage = "keyEncipherment";
    TestCertificateOptions agreement = Device();
    agreement.keyUsage = "critical,keyAgreement";
    // In the details, the usage the role needs comes first: clientAuth for a device, serverAuth
    // for a hub. The case without key usage expects an empty status, which is what Check returns
    // when the check does not exist.
    struct Case {
        const char* name;
        // A reference to a certificate kept by pki; the cases rely on it staying valid while
        // further certificates are made.
        const TestCertificate& certificate;
        bool hubMode;
        std::string check;
        std::string status;
        std::string detailStart;
    } cases[] = {
        {"ten days left", pki.MakeLeaf("soon", root, Device(24h * 10 + 1h)), false, "Valid now", "warn",
         "expires in 10 days"},
        {"ended two hours ago", pki.MakeLeaf("old", root, Device(-2h)), false, "Valid now", "fail", "expired 20"},
        {"no EKU as a device", pki.MakeLeaf("bare", root, bare), false, "Extended Key Usage", "pass",
         "clientAuth yes, serverAuth yes"},
        {"no EKU as a hub", pki.MakeLeaf("bare2", root, bare), true, "Extended Key Usage", "pass",
         "serverAuth yes, clientAuth yes"},
        {"no key usage", pki.MakeLeaf("bare3", root, bare), false, "Key Usage", "", ""},
        {"no digitalSignature", pki.MakeLeaf("enc", root, signOnly), false, "Key Usage", "fail", "no digitalSignature"},
        // The hub's TLS check takes keyAgreement in place of digitalSignature.
        {"keyAgreement as a device", pki.MakeLeaf("agree", root, agreement), false, "Key Usage", "warn",
         "keyAgreement, no digitalSignature - this hub accepts it"},
        {"keyAgreement, signed as the hub checks", pki.MakeLeaf("agree2", root, agreement), false,
         "Signed by this hub's CA", "pass", "chains to the hub's issuer"},
        {"keyEncipherment, refused by the hub", pki.MakeLeaf("enc2", root, signOnly), false, "Signed by this hub's CA",
         "fail", "OpenSSL: \"unsuitable certificate purpose\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InspectionItems items = Inspect(c.certificate.CertPem(), c.hubMode);
        EXPECT_EQ(Check(items[0], c.check).status, c.status);
        EXPECT_TRUE(Check(items[0], c.check).detail.starts_with(c.detailStart)) << Check(items[0], c.check).detail;
    }
}

// An intermediate in the upload can complete the chain from device to root. Without it,
// verification stops at the missing issuer.
TEST_F(CertHubChecksTest, ChainThroughAnUploadedIntermediate) {
    const TestCertificate& intermediate = pki.MakeIntermediate("intermediate", root);
    const TestCertificate& device = pki.MakeLeaf("device", intermediate, Device());
    InspectionItems items = Inspect(device.CertPem() + intermediate.CertPem());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(Check(items[0], "Signed by this hub's CA").status, "pass");
    // The intermediate is no issuer of this hub, which is merely reported as info; the root
    // uploaded further down gets a pass for the same check.
    EXPECT_EQ(Checks(items[1]), "Role=info; One of this hub's issuers=info; Valid now=pass; Key strength=pass");

    items = Inspect(device.CertPem());
    EXPECT_EQ(Check(items[0], "Signed by this hub's CA").detail,
              "OpenSSL: \"unable to get local issuer certificate\" (verify error 20)");

    // The chain offered is the upload's CA certificates, each once, up to a bound.
    std::string repeated = device.CertPem();
    // Two uploads probe the bound. The first repeats one intermediate eight times more than the
    // limit allows, yet yields one candidate, because duplicates do not count. The second fills
    // every place with unrelated roots and puts the needed intermediate last, so it is left out
    // and the chain fails.
    std::string crowded = device.CertPem();
    for (std::size_t i = 0; i < kMaxChainCertificates + 8; ++i) {
        repeated += intermediate.CertPem();
    }
    for (std::size_t i = 0; i < kMaxChainCertificates; ++i) {
        crowded += pki.MakeRoot("other-" + std::to_string(i)).CertPem();
    }
    crowded += intermediate.CertPem();
    items = Inspect(repeated);
    EXPECT_EQ(ChainCandidates(items).size(), 1u);
    EXPECT_EQ(Check(items[0], "Signed by this hub's CA").status, "pass");
    items = Inspect(crowded);
    EXPECT_EQ(ChainCandidates(items).size(), kMaxChainCertificates);
    EXPECT_EQ(Check(items[0], "Signed by this hub's CA").detail,
              "OpenSSL: \"unable to get local issuer certificate\" (verify error 20)");
    items = Inspect(root.CertPem());
    EXPECT_EQ(Check(items[0], "One of this hub's issuers").status, "pass");

    // With no issuer file at all the signature cannot be judged, which gives a warning and not a
    // failure.
    paths.issuerCertificate1 = pki.PathOf("none.pem").string();
    items = Inspect(device.CertPem());
    EXPECT_EQ(Check(items[0], "Signed by this hub's CA").status, "warn");
    EXPECT_EQ(Check(items[0], "Not revoked").status, "info");
}

// Once the CRL file exists, the name of the check includes the file name. A CRL from another
// issuer counts as a failure, not as "not listed", because it says nothing about this certificate.
TEST_F(CertHubChecksTest, RevocationIsCheckedAgainstTheHubsCrl) {
    const TestCertificate& device = pki.MakeLeaf("device", root, Device());
    const TestCertificate& other = pki.MakeRoot("other");
    struct Case {
        const char* name;
        std::string crl;
        std::string status;
        std::string detail;
        std::string fix;
    } cases[] = {
        {"not listed", pki.CrlPem(root, {}), "pass", "not on the revocation list", ""},
        {"listed", pki.CrlPem(root, {&device}), "fail", "OpenSSL: \"certificate revoked\"",
         VerifyErrorAdvice(X509_V_ERR_CERT_REVOKED)},
        {"another issuer's CRL", pki.CrlPem(other, {}), "fail", "OpenSSL: \"unable to get certificate CRL\"",
         VerifyErrorAdvice(X509_V_ERR_UNABLE_TO_GET_CRL)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file, and the Inspect call that follows picks up the new
        // content.
        pki.WriteFile("issuer-crl.pem", c.crl);
        const InspectionItems items = Inspect(device.CertPem());
        const InspectionCheck& check = Check(items[0], "Not revoked (issuer-crl.pem)");
        EXPECT_EQ(check.status, c.status);
        EXPECT_EQ(check.detail, c.detail);
        EXPECT_EQ(check.fix, c.fix);
    }
}

// The key as PKCS#8 PEM whose public part is a compressed EC point.
std::string CompressedKeyPem(EVP_PKEY* key) {
    // The format is set on a duplicate, so the caller's key keeps its own encoding.
    const OpenSslPtr<EVP_PKEY> copy(EVP_PKEY_dup(key));
    EVP_PKEY_set_utf8_string_param(copy.get(), OSSL_PKEY_PARAM_EC_POINT_CONVERSION_FORMAT,
                                   OSSL_PKEY_EC_POINT_CONVERSION_FORMAT_COMPRESSED);
    OpenSslPtr<BIO> bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_PrivateKey(bio.get(), copy.get(), nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    // The memory belongs to the BIO and is not null-terminated, so it is copied by length before
    // the BIO is freed.
    return std::string(data, static_cast<std::size_t>(length));
}

// The names and statuses of the item's checks whose names begin "Matches".
std::string MatchChecks(const InspectionItem& item) {
    std::string text;
    for (const auto& check : item.checks) {
        // The prefix covers all three wordings: "Matches u (...)" on a key, "Matches the private
        // key u (...)" on its partner, and "Matches a certificate" on a key without one.
        if (check.name.starts_with("Matches")) {
            text += (text.empty() ? "" : "; ") + check.name + "=" + check.status;
        }
    }
    return text;
}

TEST_F(CertHubChecksTest, KeysAreMatchedWithCertificatesAndRequests) {
    const TestCertificate& device = pki.MakeLeaf("device", root, Device());
    const TestCertificate& stranger = pki.MakeLeaf("stranger", root, Device());
    OpenSslPtr<X509_REQ> request(X509_REQ_new());
    // The request has no subject; only its public key matters for the matching.
    X509_REQ_set_pubkey(request.get(), stranger.key.get());
    X509_REQ_sign(request.get(), stranger.key.get(), EVP_sha256());
    OpenSslPtr<BIO> bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509_REQ(bio.get(), request.get());
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    const std::string csrText(data, static_cast<std::size_t>(length));
    // Makes sure the two encodings really differ; otherwise the compressed case below would only
    // repeat the plain one.
    ASSERT_NE(CompressedKeyPem(device.key.get()), device.KeyPem());

    // Blocks are numbered from 1 in upload order. In the second case the key in block 1 pairs with
    // the certificate in block 4, and the key in block 3 with the request in block 2. A key that
    // fits nothing fails if a device certificate is present, but is only info beside a lone CA
    // certificate.
    struct Case {
        const char* name;
        std::string upload;
        std::vector<std::string> matches;  // MatchChecks of each item
    } cases[] = {
        {"a key with its certificate and another's request",
         device.KeyPem() + device.CertPem() + csrText,
         {"Matches u (block 2: CERTIFICATE)=pass", "Matches the private key u (block 1: PRIVATE KEY)=pass", ""}},
        {"two keys, each with its own",
         device.KeyPem() + csrText + stranger.KeyPem() + device.CertPem(),
         {"Matches u (block 4: CERTIFICATE)=pass", "Matches the private key u (block 3: PRIVATE KEY)=pass",
          "Matches u (block 2: CERTIFICATE REQUEST)=pass", "Matches the private key u (block 1: PRIVATE KEY)=pass"}},
        {"a key stored with a compressed point",
         CompressedKeyPem(device.key.get()) + device.CertPem(),
         {"Matches u (block 2: CERTIFICATE)=pass", "Matches the private key u (block 1: PRIVATE KEY)=pass"}},
        {"a key that belongs to nothing beside it",
         stranger.KeyPem() + device.CertPem() + root.CertPem(),
         {"Matches a certificate=fail", "", ""}},
        {"a key beside only a CA certificate", device.KeyPem() + root.CertPem(), {"Matches a certificate=info", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InspectionItems items = Inspect(c.upload);
        std::vector<std::string> matches;
        for (const auto& item : items) {
            matches.push_back(MatchChecks(item));
        }
        EXPECT_EQ(matches, c.matches);
    }

    InspectionItems items = Inspect(stranger.KeyPem() + device.CertPem());
    EXPECT_EQ(Check(items[0], "Matches a certificate").detail,
              "this key is NOT the one in it: u (block 2: CERTIFICATE)");
    EXPECT_EQ(Check(items[0], "Matches a certificate").fix,
              "The key and the certificate/CSR are from different sets. Find the key that was made with this CSR.");
    // The message lists a limited number of labels and counts the rest. Here kMaxComparedLabels +
    // 2 certificates make 10, of which blocks 2 to 9 are named, and "2 more" covers the others.
    std::string many = stranger.KeyPem();
    for (std::size_t i = 0; i < kMaxComparedLabels + 2; ++i) {
        many += device.CertPem();
    }
    items = Inspect(many);
    EXPECT_EQ(Check(items[0], "Matches a certificate").detail,
              "this key is NOT the one in any of the 10: u (block 2: CERTIFICATE), u (block 3: CERTIFICATE), "
              "u (block 4: CERTIFICATE), u (block 5: CERTIFICATE), u (block 6: CERTIFICATE), "
              "u (block 7: CERTIFICATE), u (block 8: CERTIFICATE), u (block 9: CERTIFICATE) and 2 more");
    // The failure is reported on the key alone; a certificate without its key gets no Matches
    // check.
    EXPECT_EQ(MatchChecks(items[1]), "");
}

}  // namespace
}  // namespace ZyrSc::CertInspect
