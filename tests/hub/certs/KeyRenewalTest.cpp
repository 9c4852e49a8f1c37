#include "hub/certs/KeyRenewal.h"

#include <openssl/pem.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hub/certs/CertBacnetValues.h"
#include "hub/certs/PemText.h"
#include "hub/certs/PrivateKeyUnlock.h"
#include "hub/certs/RenewedKeyPassword.h"
#include "tests/support/CertFolderBed.h"

namespace ZyrTest {
namespace {

using namespace ZyrSc::CertBacnet;

constexpr std::uint32_t kDevice = CertFolderBed::kDevice;

bool Command(CertFolderBed& bed, std::uint32_t command, std::uint32_t& code, std::uint32_t port = kScNetworkPort,
             std::uint32_t device = kDevice) {
    code = kErrorNone;
    return bed.callbacks.OnNetworkPortCommand(device, port, command, &bed.admin, &code);
}

std::string ReadFileObject(CertFolderBed& bed, std::uint32_t instance) {
    std::string contents;
    for (std::int32_t start = 0;;) {
        std::vector<std::uint8_t> buffer(2048);
        std::uint32_t count = 0;
        bool eof = false;
        std::uint32_t code = kErrorNone;
        if (!bed.callbacks.OnAtomicReadFile(kDevice, instance, start, 2048, buffer.data(), &count, 2048, &eof,
                                            &bed.admin, &code)) {
            return contents;
        }
        contents.append(buffer.begin(), buffer.begin() + count);
        start += static_cast<std::int32_t>(count);
        if (eof) {
            return contents;
        }
    }
}

mode_t ModeOf(const std::string& path) {
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mode & 0777;
}

TEST(KeyRenewalTest, GenerateCsrFileMakesAPendingKeyAndARequestWithFileOnesSubject) {
    for (const std::string password : {"", "n3w"}) {
        SCOPED_TRACE("new-key password \"" + password + "\"");
        CertFolderBed bed;
        bed.newKeyPassword.text = password;
        std::uint32_t code = kErrorNone;
        ASSERT_TRUE(Command(bed, kCommandGenerateCsrFile, code)) << bed.log.Text();
        EXPECT_EQ(bed.log.Lines(ZyrSc::kLogInfo),
                  "Network Port 2 Command GENERATE_CSR_FILE by the test writer: new key pair and certificate signing "
                  "request (File 2) - the hub keeps its current key until a certificate for the new one is "
                  "activated\n");

        const std::string pem = ReadFileObject(bed, kFileSigningRequest);
        ASSERT_EQ(pem.rfind("-----BEGIN CERTIFICATE REQUEST-----", 0), 0u) << pem;
        ZyrSc::OpenSslPtr<BIO> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
        ZyrSc::OpenSslPtr<X509_REQ> request(PEM_read_bio_X509_REQ(bio.get(), nullptr, nullptr, nullptr));
        ASSERT_TRUE(request);
        EXPECT_EQ(X509_NAME_cmp(X509_REQ_get_subject_name(request.get()), X509_get_subject_name(bed.hub.cert.get())),
                  0);
        EVP_PKEY* publicKey = X509_REQ_get0_pubkey(request.get());
        char group[64] = {};
        ASSERT_EQ(EVP_PKEY_get_group_name(publicKey, group, sizeof group, nullptr), 1);
        EXPECT_STREQ(group, "prime256v1");
        EXPECT_EQ(X509_REQ_verify(request.get(), publicKey), 1);
        EXPECT_EQ(X509_REQ_get_version(request.get()), 0);
        EXPECT_EQ(X509_REQ_get_attr_count(request.get()), 0) << "no attributes, no requested extensions";

        const std::string pendingText = CertFolderBed::Read(bed.paths.pendingPrivateKey);
        EXPECT_EQ(pendingText.find("BEGIN ENCRYPTED PRIVATE KEY") != std::string::npos, !password.empty());
        EXPECT_EQ(ModeOf(bed.paths.pendingPrivateKey), 0600u);
        const auto pending = ZyrSc::LoadPrivateKeyFile(bed.paths.pendingPrivateKey, bed.newKeyPassword);
        ASSERT_TRUE(pending);
        EXPECT_EQ(EVP_PKEY_eq(pending.get(), publicKey), 1);
        EXPECT_EQ(CertFolderBed::Read(bed.paths.operationalCertificate), bed.hub.CertPem());
        EXPECT_EQ(CertFolderBed::Read(bed.paths.privateKey), bed.hub.KeyPem());
        EXPECT_FALSE(bed.Staged().HasStagedChanges());

        // Each command makes a new key.
        ASSERT_TRUE(Command(bed, kCommandGenerateCsrFile, code));
        EXPECT_NE(ReadFileObject(bed, kFileSigningRequest), pem);
    }
}

// A key typed at the console protects the key made to replace it as well;
// without one the configured password does, and without both the new key is
// as unprotected as the one it replaces.
TEST(KeyRenewalTest, ARenewedKeyKeepsTheProtectionOfTheKeyItReplaces) {
    const struct {
        const char* currentKey;
        const char* configured;
        const char* expected;
    } cases[] = {
        {"typed", "", "typed"},
        {"typed", "n3w", "typed"},
        {"", "n3w", "n3w"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("current \"") + c.currentKey + "\", configured \"" + c.configured + "\"");
        CertFolderBed bed;
        bed.keyPassword.text = c.currentKey;
        bed.newKeyPassword.text = c.configured;
        const ZyrSc::RenewedKeyPassword renewed(bed.keyPassword, bed.newKeyPassword);
        const ZyrSc::CertServices& services = bed.services;
        const ZyrSc::CertServices withRenewed{services.log, services.writer,          services.keyPassword,
                                              renewed,      services.holdKeyPassword, services.requestReload};
        std::string message;
        ASSERT_TRUE(ZyrSc::KeyRenewal(bed.staging, withRenewed).GenerateCsrFile(message)) << message;
        const std::string pending = CertFolderBed::Read(bed.paths.pendingPrivateKey);
        EXPECT_EQ(ZyrSc::IsEncryptedKeyText(pending), *c.expected != '\0');
        EXPECT_TRUE(*c.expected == '\0' || ZyrSc::PasswordUnlocksKey(pending, c.expected));
    }
}

TEST(KeyRenewalTest, RefusalsAndFailures) {
    CertFolderBed bed;
    std::uint32_t code = kErrorNone;
    ASSERT_TRUE(bed.Stage(kFileOperational, bed.hub.CertPem()));
    bed.log.Clear();
    EXPECT_FALSE(Command(bed, kCommandGenerateCsrFile, code));
    EXPECT_EQ(code, kErrorInvalidConfigurationData);
    EXPECT_EQ(bed.log.Lines(ZyrSc::kLogWarning),
              "Network Port 2 Command GENERATE_CSR_FILE: FAILED: certificate writes are staged - activate or discard "
              "them first\n");
    EXPECT_TRUE(Command(bed, kCommandDiscardChanges, code));
    EXPECT_TRUE(Command(bed, kCommandGenerateCsrFile, code));

    EXPECT_FALSE(Command(bed, kCommandGenerateCsrFile, code, 3));
    EXPECT_EQ(code, kErrorOptionalFunctionalityNotSupported);
    EXPECT_TRUE(Command(bed, kCommandRestartPort, code)) << "the stack restarts the port";
    EXPECT_FALSE(Command(bed, kCommandGenerateCsrFile, code, kScNetworkPort, kDevice + 1));
    EXPECT_EQ(code, kErrorOptionalFunctionalityNotSupported);

    // The request cannot be written: the new key's temporary goes too, and
    // the key made before stays.
    const std::string pendingBefore = CertFolderBed::Read(bed.paths.pendingPrivateKey);
    bed.files.failWritesTo = {bed.paths.signingRequest + ".tmp"};
    std::string message;
    ZyrSc::KeyRenewal renewal(bed.staging, bed.services);
    EXPECT_FALSE(renewal.GenerateCsrFile(message));
    EXPECT_EQ(message, "could not write \"" + bed.paths.signingRequest + ".tmp\": injected write failure");
    EXPECT_FALSE(CertFolderBed::Exists(bed.paths.pendingPrivateKey + ".tmp"));
    EXPECT_EQ(CertFolderBed::Read(bed.paths.pendingPrivateKey), pendingBefore);

    bed.files.failWritesTo.clear();
    bed.Put(bed.paths.operationalCertificate, "");
    EXPECT_FALSE(renewal.GenerateCsrFile(message));
    EXPECT_EQ(message, "could not read the current operational certificate for its subject");
    bed.Put(bed.paths.operationalCertificate, "junk");
    EXPECT_FALSE(renewal.GenerateCsrFile(message));
    EXPECT_EQ(message,
              "could not read the current operational certificate for its subject: has text outside a PEM "
              "block");
}

}  // namespace
}  // namespace ZyrTest
