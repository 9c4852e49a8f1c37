#include "hub/certs/CertUpload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "hub/certs/CertBacnetValues.h"
#include "hub/certs/SigningRequest.h"
#include "tests/support/CertFolderBed.h"

namespace ZyrTest {
namespace {

using namespace ZyrSc::CertBacnet;

std::string RequestPem(const TestCertificate& forKey) {
    const auto request =
        ZyrSc::CertTool::MakeSigningRequest(forKey.key.get(), X509_get_subject_name(forKey.cert.get()));
    return ZyrSc::CertTool::SigningRequestPem(request.get());
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

struct Upload : ::testing::Test {
    CertFolderBed bed;
    ZyrSc::CertUpload upload{bed.staging, bed.services, [this] { return bed.callbacks.HasStagedChanges(); }};
    std::string message;
};

TEST_F(Upload, CertificatesGoThroughTheSameValidationAndCommit) {
    const auto& renewed = bed.pki.MakeLeaf("renewed", bed.ca);
    bed.Put(bed.paths.pendingPrivateKey, renewed.KeyPem());
    EXPECT_EQ(upload.InstallUploadedCertificate("operational", renewed.CertPem(), message), 200);
    EXPECT_EQ(message, "validated and saved; reloading BACnet/SC TLS");
    EXPECT_EQ(CertFolderBed::Read(bed.paths.operationalCertificate), renewed.CertPem());
    EXPECT_FALSE(CertFolderBed::Exists(bed.paths.pendingPrivateKey)) << "the pending key took over";
    EXPECT_EQ(CertFolderBed::Read(bed.paths.trustedIssuers), bed.ca.CertPem());
    EXPECT_EQ(bed.reloads, 1);

    EXPECT_EQ(upload.InstallUploadedCertificate("operational", bed.pki.MakeLeaf("x", bed.ca).CertPem(), message), 400);
    EXPECT_EQ(message,
              "the operational certificate does not match this hub's private key (sign the Certificate "
              "Signing Request File instead)");
    EXPECT_EQ(upload.InstallUploadedCertificate("issuer1", std::string(70000, 'x'), message), 400);
    EXPECT_EQ(message, "could not stage the file (BACnet error code 128)");
    EXPECT_FALSE(bed.staging.HasStagedChanges());

    bed.files.failMovesTo = {bed.paths.issuerCertificate1};
    EXPECT_EQ(
        upload.InstallUploadedCertificate("issuer1", bed.ca.CertPem() + bed.pki.MakeRoot("r2").CertPem(), message),
        500);
    EXPECT_EQ(message,
              "could not save it: could not replace \"" + bed.paths.issuerCertificate1 + "\": injected move failure");
    EXPECT_EQ(CertFolderBed::Read(bed.paths.issuerCertificate1), bed.ca.CertPem());
    EXPECT_FALSE(bed.staging.HasStagedChanges());
    EXPECT_EQ(bed.reloads, 1);

    ASSERT_TRUE(bed.Stage(kFileIssuer2, bed.ca.CertPem()));
    EXPECT_EQ(upload.InstallUploadedCertificate("operational", renewed.CertPem(), message), 409);
    EXPECT_EQ(message,
              "a certificate change made over BACnet is waiting for ReinitializeDevice ACTIVATE_CHANGES; "
              "activate it (or restart the hub to drop it) first");
    EXPECT_TRUE(bed.Staged().HasStagedChanges()) << "the BACnet change stays staged";
}

TEST_F(Upload, ASigningRequestMustBeForOneOfTheHubsKeys) {
    const std::string request = RequestPem(bed.hub);
    ASSERT_TRUE(bed.Stage(kFileIssuer2, bed.ca.CertPem()));
    EXPECT_EQ(upload.InstallUploadedCertificate("csr", request, message), 200) << message;
    EXPECT_EQ(message, "certificate signing request replaced");
    EXPECT_EQ(CertFolderBed::Read(bed.paths.signingRequest), request);
    EXPECT_TRUE(bed.Staged().HasStagedChanges()) << "a staged BACnet change does not block the request";

    const std::string oldLabel = Replaced(request, "CERTIFICATE REQUEST", "NEW CERTIFICATE REQUEST");
    EXPECT_EQ(upload.InstallUploadedCertificate("csr", oldLabel, message), 200) << message;

    const auto& stranger = bed.pki.MakeLeaf("stranger", bed.ca);
    struct Case {
        const char* name;
        std::string body;
        std::string message;
    } refused[] = {
        {"another key", RequestPem(stranger), "the certificate signing request is not for this hub's private key"},
        {"two requests", request + request, "expected exactly one PEM certificate signing request"},
        {"a certificate", bed.hub.CertPem(),
         "the certificate signing request holds a \"CERTIFICATE\" PEM block (only CERTIFICATE REQUEST is allowed "
         "here)"},
        {"a damaged request", Replaced(request, "\nM", "\n*"), "not a PEM certificate signing request"},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(upload.InstallUploadedCertificate("csr", c.body, message), 400) << c.name;
        EXPECT_EQ(message, c.message) << c.name;
    }
    EXPECT_EQ(CertFolderBed::Read(bed.paths.signingRequest), oldLabel);

    bed.Put(bed.paths.pendingPrivateKey, stranger.KeyPem());
    EXPECT_EQ(upload.InstallUploadedCertificate("csr", RequestPem(stranger), message), 200)
        << "a request for the pending key";
}

TEST_F(Upload, CariResponsesInstallTheCertificateAndIssuersAsOneChange) {
    const auto& renewed = bed.pki.MakeLeaf("renewed", bed.ca);
    bed.Put(bed.paths.pendingPrivateKey, renewed.KeyPem());
    // As after --generate-csr in an empty folder: no issuer folder yet.
    std::filesystem::remove_all(std::filesystem::path(bed.paths.issuerCertificate1).parent_path());
    ZyrSc::CertTool::ResponseFiles files;
    files.certificatePem = renewed.CertPem();
    files.issuerPems = {bed.ca.CertPem()};
    EXPECT_EQ(upload.InstallCariResponse(files, message), 200) << message;
    EXPECT_EQ(message, "installed; reloading BACnet/SC TLS");
    EXPECT_EQ(CertFolderBed::Read(bed.paths.operationalCertificate), renewed.CertPem());
    EXPECT_EQ(CertFolderBed::Read(bed.paths.issuerCertificate1), bed.ca.CertPem());
    EXPECT_EQ(CertFolderBed::Read(bed.paths.issuerCertificate2), bed.ca.CertPem()) << "one issuer fills both slots";
    EXPECT_EQ(bed.reloads, 1);

    files.certificatePem = bed.pki.MakeLeaf("stranger", bed.ca).CertPem();
    EXPECT_EQ(upload.InstallCariResponse(files, message), 400);
    EXPECT_EQ(message,
              "the operational certificate does not match this hub's private key (sign the Certificate "
              "Signing Request File instead)");
    EXPECT_FALSE(bed.staging.HasStagedChanges());

    files.certificatePem = renewed.CertPem();
    files.issuerPems = {bed.ca.CertPem(), std::string(70000, 'x')};
    EXPECT_EQ(upload.InstallCariResponse(files, message), 400);
    EXPECT_EQ(message, "could not stage File 4 (BACnet error code 128)");
    EXPECT_FALSE(bed.staging.HasStagedChanges());

    bed.files.failMovesTo = {bed.paths.operationalCertificate};
    files.issuerPems = {bed.ca.CertPem()};
    EXPECT_EQ(upload.InstallCariResponse(files, message), 500);
    EXPECT_EQ(message.rfind("could not save it: ", 0), 0U) << message;
    EXPECT_FALSE(bed.staging.HasStagedChanges());
    bed.files.failMovesTo.clear();

    ASSERT_TRUE(bed.Stage(kFileIssuer2, bed.ca.CertPem()));
    EXPECT_EQ(upload.InstallCariResponse(files, message), 409);
    EXPECT_TRUE(bed.Staged().HasStagedChanges()) << "the BACnet change stays staged";
    EXPECT_EQ(bed.reloads, 1);
}

}  // namespace
}  // namespace ZyrTest
