#include "hub/certs/CertSetValidator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "hub/certs/CertBacnetValues.h"
#include "tests/support/CertFolderBed.h"

namespace ZyrTest {
namespace {

// Stages the whole contents of a File object where the validator looks.
void StageDirect(CertFolderBed& bed, std::uint32_t fileInstance, const std::string& contents) {
    std::uint32_t code = 0;
    EXPECT_TRUE(bed.staging.StageFileContents(fileInstance, contents, code));
}

using namespace ZyrSc::CertBacnet;
using namespace std::chrono_literals;

TEST(CertSetValidatorTest, CertificateSets) {
    struct Case {
        const char* name;
        std::function<void(CertFolderBed&)> setUp;
        std::string message;  // empty: valid; else the start of the message
        bool usePendingKey = false;
    };
    const Case cases[] = {
        {"the installed set", [](CertFolderBed&) {}, ""},
        {"a certificate of the pending key",
         [](CertFolderBed& bed) {
             const auto& renewed = bed.pki.MakeLeaf("renewed", bed.ca);
             StageDirect(bed, kFileOperational, renewed.CertPem());
             bed.Put(bed.paths.pendingPrivateKey, renewed.KeyPem());
         },
         "", true},
        {"an encrypted pending key with the new-key password",
         [](CertFolderBed& bed) {
             const auto& renewed = bed.pki.MakeLeaf("renewed", bed.ca);
             StageDirect(bed, kFileOperational, renewed.CertPem());
             bed.Put(bed.paths.pendingPrivateKey, renewed.KeyPem("n3w"));
             bed.newKeyPassword.text = "n3w";
         },
         "", true},
        {"an encrypted current key with its password",
         [](CertFolderBed& bed) {
             bed.Put(bed.paths.privateKey, bed.hub.KeyPem("0ld"));
             bed.keyPassword.text = "0ld";
         },
         ""},
        {"a certificate of another key",
         [](CertFolderBed& bed) { StageDirect(bed, kFileOperational, bed.pki.MakeLeaf("stranger", bed.ca).CertPem()); },
         "the operational certificate does not match this hub's private key (sign the Certificate Signing Request "
         "File instead)"},
        {"no readable key", [](CertFolderBed& bed) { bed.Put(bed.paths.privateKey, "gone"); },
         "could not read this hub's private key \""},
        {"a CA as the hub's certificate",
         [](CertFolderBed& bed) {
             const auto& ca2 = bed.pki.MakeIntermediate("sub-ca", bed.ca);
             StageDirect(bed, kFileOperational, ca2.CertPem());
             bed.Put(bed.paths.privateKey, ca2.KeyPem());
         },
         "the operational certificate is a CA certificate (basicConstraints CA:TRUE or keyCertSign), not the hub's "
         "own"},
        {"an expired certificate",
         [](CertFolderBed& bed) {
             TestCertificateOptions expired;
             expired.notBefore = -48h;
             expired.notAfter = -1h;
             const auto& old = bed.pki.MakeLeaf("expired", bed.ca, expired);
             StageDirect(bed, kFileOperational, old.CertPem());
             bed.Put(bed.paths.privateKey, old.KeyPem());
         },
         "the operational certificate does not verify as a TLS server certificate against the issuer certificates "
         "(certificate has expired)"},
        {"a server-only certificate",
         [](CertFolderBed& bed) {
             TestCertificateOptions serverOnly;
             serverOnly.extendedKeyUsage = "serverAuth";
             const auto& leaf = bed.pki.MakeLeaf("server-only", bed.ca, serverOnly);
             StageDirect(bed, kFileOperational, leaf.CertPem());
             bed.Put(bed.paths.privateKey, leaf.KeyPem());
         },
         "the operational certificate does not verify as a TLS client certificate against the issuer certificates "
         "(unsuitable certificate purpose)"},
        {"an intermediate in slot 2 under the root of slot 1",
         [](CertFolderBed& bed) {
             const auto& sub = bed.pki.MakeIntermediate("sub", bed.ca);
             const auto& leaf = bed.pki.MakeLeaf("under-sub", sub);
             StageDirect(bed, kFileIssuer2, sub.CertPem());
             StageDirect(bed, kFileOperational, leaf.CertPem());
             bed.Put(bed.paths.privateKey, leaf.KeyPem());
         },
         ""},
        {"the intermediate alone",
         [](CertFolderBed& bed) {
             const auto& sub = bed.pki.MakeIntermediate("sub", bed.ca);
             const auto& leaf = bed.pki.MakeLeaf("under-sub", sub);
             StageDirect(bed, kFileIssuer1, sub.CertPem());
             StageDirect(bed, kFileOperational, leaf.CertPem());
             bed.Put(bed.paths.privateKey, leaf.KeyPem());
         },
         "the operational certificate does not verify as a TLS server certificate against the issuer certificates "
         "(unable to get issuer certificate)"},
        {"the root alone, the intermediate in File 1",
         [](CertFolderBed& bed) {
             const auto& sub = bed.pki.MakeIntermediate("sub", bed.ca);
             const auto& leaf = bed.pki.MakeLeaf("under-sub", sub);
             StageDirect(bed, kFileOperational, leaf.CertPem() + sub.CertPem());
             bed.Put(bed.paths.privateKey, leaf.KeyPem());
         },
         ""},
        {"the root alone, no intermediate",
         [](CertFolderBed& bed) {
             const auto& sub = bed.pki.MakeIntermediate("sub", bed.ca);
             const auto& leaf = bed.pki.MakeLeaf("under-sub", sub);
             StageDirect(bed, kFileOperational, leaf.CertPem());
             bed.Put(bed.paths.privateKey, leaf.KeyPem());
         },
         "the operational certificate does not verify as a TLS server certificate against the issuer certificates "
         "(unable to get local issuer certificate)"},
        {"a demo CA in slot 2",
         [](CertFolderBed& bed) {
             const auto& demo = bed.pki.MakeRoot("demo");
             StageDirect(bed, kFileIssuer2, demo.CertPem());
             static std::string fingerprint;
             static std::string_view list[1];
             fingerprint = ZyrSc::CertTool::CertificateFingerprint(demo.cert.get());
             list[0] = fingerprint;
             bed.services.demoCas = list;
         },
         std::string("refused an issuer certificate: ") + ZyrSc::CertTool::kPublicDemoCaSentence},
        {"a key block in File 1", [](CertFolderBed& bed) { StageDirect(bed, kFileOperational, bed.hub.KeyPem()); },
         "File 1 (operational certificate): holds a \"PRIVATE KEY\" PEM block (only CERTIFICATE is allowed here)"},
        {"an empty File 1", [](CertFolderBed& bed) { StageDirect(bed, kFileOperational, "\r\n"); },
         "File 1 (operational certificate): empty"},
        {"no issuers", [](CertFolderBed& bed) { bed.Put(bed.paths.issuerCertificate1, ""); },
         "no issuer certificate - both Issuer_Certificate_Files would be empty"},
        {"a damaged issuer", [](CertFolderBed& bed) { StageDirect(bed, kFileIssuer2, "junk"); },
         "File 4 (issuer certificate): has text outside a PEM block"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CertFolderBed bed;
        c.setUp(bed);
        if (c.message.empty()) {
            bed.staging.SetUsePendingKey(!c.usePendingKey);  // the validation sets it either way
        }
        ZyrSc::CertSetValidator validator(bed.staging, bed.services);
        std::string message;
        const bool valid = validator.Validate(message);
        EXPECT_EQ(valid, c.message.empty()) << message;
        if (!c.message.empty()) {
            EXPECT_EQ(message.substr(0, c.message.size()), c.message);
        }
        if (valid) {
            EXPECT_EQ(bed.staging.UsePendingKey(), c.usePendingKey);
        }
    }
}

}  // namespace
}  // namespace ZyrTest
