#include "hub/certs/CertActivation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "hub/certs/CertBacnetValues.h"
#include "hub/certs/PemText.h"
#include "tests/support/CertFolderBed.h"

namespace ZyrTest {
namespace {

using namespace ZyrSc::CertBacnet;

constexpr std::uint32_t kDevice = CertFolderBed::kDevice;

// The temporaries left anywhere in the folder.
std::vector<std::string> Temporaries(const std::filesystem::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == ".tmp") {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

bool Reinitialize(CertFolderBed& bed, std::uint32_t state, const char* password, std::uint32_t& code,
                  std::uint32_t device = kDevice) {
    code = kErrorNone;
    return bed.callbacks.OnReinitializeDevice(
        device, state, password, password != nullptr ? static_cast<std::uint32_t>(std::strlen(password)) : 0,
        &bed.admin, &code);
}

TEST(CertActivationTest, ReinitializeDeviceRefusals) {
    CertFolderBed bed;
    std::uint32_t code = kErrorNone;
    for (std::uint32_t state : {kReinitializeWarmstart, kReinitializeActivateChanges}) {
        EXPECT_TRUE(Reinitialize(bed, state, CertFolderBed::kPassword, code)) << "nothing staged";
    }
    EXPECT_EQ(bed.log.Lines(ZyrSc::kLogInfo),
              "ReinitializeDevice WARMSTART: no staged certificate changes\n"
              "ReinitializeDevice ACTIVATE_CHANGES: no staged certificate changes\n");
    EXPECT_FALSE(Reinitialize(bed, kReinitializeActivateChanges, CertFolderBed::kPassword, code, kDevice + 1));
    EXPECT_EQ(code, kErrorOptionalFunctionalityNotSupported);
    EXPECT_FALSE(Reinitialize(bed, kReinitializeActivateChanges, "wrong", code));
    EXPECT_EQ(code, kErrorPasswordFailure);
    EXPECT_FALSE(Reinitialize(bed, kReinitializeActivateChanges, nullptr, code));
    EXPECT_EQ(code, kErrorPasswordFailure);
    EXPECT_FALSE(Reinitialize(bed, BACnetReinitializedStateOfDevice::kColdstart, CertFolderBed::kPassword, code));
    EXPECT_EQ(code, kErrorOptionalFunctionalityNotSupported);
    EXPECT_EQ(bed.log.Lines(ZyrSc::kLogWarning),
              "ReinitializeDevice: REJECTED (password failure)\n"
              "ReinitializeDevice: REJECTED (password failure)\n"
              "ReinitializeDevice: state 0 not supported (only WARMSTART and ACTIVATE_CHANGES)\n");

    // A staged set that is not valid stays staged until DISCARD_CHANGES.
    ASSERT_TRUE(bed.Stage(kFileOperational, bed.hub.KeyPem()));
    bed.log.Clear();
    EXPECT_FALSE(bed.Activate(&code));
    EXPECT_EQ(code, kErrorInvalidConfigurationData);
    EXPECT_EQ(bed.log.Lines(ZyrSc::kLogWarning),
              "ReinitializeDevice: staged certificates REJECTED, nothing changed: File 1 (operational certificate): "
              "holds a \"PRIVATE KEY\" PEM block (only CERTIFICATE is allowed here)\n");
    EXPECT_TRUE(bed.Staged().HasStagedChanges());
    EXPECT_EQ(CertFolderBed::Read(bed.paths.operationalCertificate), bed.hub.CertPem());
    EXPECT_TRUE(bed.callbacks.OnNetworkPortCommand(kDevice, 3, kCommandDiscardChanges, &bed.admin, &code));
    EXPECT_TRUE(bed.Staged().HasStagedChanges()) << "another port's DISCARD_CHANGES keeps the certificates staged";
    EXPECT_TRUE(bed.callbacks.OnNetworkPortCommand(kDevice, kScNetworkPort, kCommandDiscardChanges, &bed.admin, &code));
    EXPECT_FALSE(bed.Staged().HasStagedChanges());
    EXPECT_TRUE(bed.callbacks.OnNetworkPortCommand(kDevice, kScNetworkPort, kCommandDiscardChanges, &bed.admin, &code));
    EXPECT_EQ(bed.log.Lines(ZyrSc::kLogInfo),
              "Network Port 3 Command DISCARD_CHANGES\n"
              "Network Port 2 Command DISCARD_CHANGES: staged certificate writes of the test writer discarded\n"
              "Network Port 2 Command DISCARD_CHANGES\n");
    EXPECT_EQ(bed.reloads, 0);
}

TEST(CertActivationTest, WithoutADccPasswordRemoteCertificateChangesAreRefused) {
    CertFolderBed bed;
    const ZyrSc::DccPassword none("");
    ZyrSc::CertBacnetCallbacks callbacks(kDevice, bed.staging, bed.services, none);
    callbacks.WarnWhenRemoteChangesAreOff();
    EXPECT_EQ(bed.log.Lines(ZyrSc::kLogWarning),
              "certificates: remote certificate changes are off until a password is set: without a dcc-password in "
              "the config file, ReinitializeDevice ACTIVATE_CHANGES of certificates and GENERATE_CSR_FILE over "
              "BACnet are refused\n");
    bed.log.Clear();
    bed.callbacks.WarnWhenRemoteChangesAreOff();
    EXPECT_EQ(bed.log.Text(), "") << "nothing to say with a password";

    std::uint32_t code = kErrorNone;
    EXPECT_TRUE(callbacks.OnReinitializeDevice(kDevice, kReinitializeActivateChanges, nullptr, 0, &bed.admin, &code))
        << "with nothing staged there is nothing to refuse";
    const auto& renewed = bed.pki.MakeLeaf("renewed", bed.ca);
    ASSERT_TRUE(bed.Stage(kFileOperational, renewed.CertPem(), &callbacks));
    bed.Put(bed.paths.privateKey, renewed.KeyPem());
    EXPECT_FALSE(callbacks.OnReinitializeDevice(kDevice, kReinitializeActivateChanges, nullptr, 0, &bed.admin, &code));
    EXPECT_EQ(code, kErrorPasswordFailure);
    EXPECT_FALSE(callbacks.OnReinitializeDevice(kDevice, kReinitializeWarmstart, "", 0, &bed.admin, &code));
    EXPECT_EQ(code, kErrorPasswordFailure);
    EXPECT_TRUE(callbacks.ViewOf(&bed.admin).HasStagedChanges());
    EXPECT_EQ(CertFolderBed::Read(bed.paths.operationalCertificate), bed.hub.CertPem());
    EXPECT_TRUE(callbacks.OnNetworkPortCommand(kDevice, kScNetworkPort, kCommandDiscardChanges, &bed.admin, &code));
    code = kErrorNone;
    EXPECT_FALSE(callbacks.OnNetworkPortCommand(kDevice, kScNetworkPort, kCommandGenerateCsrFile, &bed.admin, &code));
    EXPECT_EQ(code, kErrorPasswordFailure);
    EXPECT_FALSE(CertFolderBed::Exists(bed.paths.pendingPrivateKey));
    EXPECT_NE(bed.log.Lines(ZyrSc::kLogWarning)
                  .find("Network Port 2 Command GENERATE_CSR_FILE: REJECTED (password failure) - remote certificate "
                        "changes are off until a dcc-password is set\n"),
              std::string::npos);

    // The same set with a password set is activated.
    ASSERT_TRUE(bed.Stage(kFileOperational, renewed.CertPem()));
    EXPECT_TRUE(bed.Activate(&code));
    EXPECT_EQ(CertFolderBed::Read(bed.paths.operationalCertificate), renewed.CertPem());
}

// A pending key's certificate in File 1, a second root beside the first in
// File 3 and that root alone in File 4, which has no file of its own yet.
struct Commit : ::testing::Test {
    CertFolderBed bed;
    const TestCertificate& renewed = bed.pki.MakeLeaf("renewed", bed.ca);
    const TestCertificate& other = bed.pki.MakeRoot("other");
    const std::string oldIssuers = bed.ca.CertPem();
    const std::string oldKey = bed.hub.KeyPem();

    void SetUp() override {
        bed.newKeyPassword.text = "n3w";
        bed.Put(bed.paths.pendingPrivateKey, renewed.KeyPem("n3w"));
        ASSERT_TRUE(bed.Stage(kFileOperational, renewed.CertPem()));
        ASSERT_TRUE(bed.Stage(kFileIssuer1, bed.ca.CertPem() + other.CertPem()));
        ASSERT_TRUE(bed.Stage(kFileIssuer2, other.CertPem()));
        bed.log.Clear();
    }
    void ExpectOldSetOnDisk() const {
        EXPECT_EQ(CertFolderBed::Read(bed.paths.operationalCertificate), bed.hub.CertPem());
        EXPECT_EQ(CertFolderBed::Read(bed.paths.issuerCertificate1), oldIssuers);
        EXPECT_FALSE(CertFolderBed::Exists(bed.paths.issuerCertificate2));
        EXPECT_EQ(CertFolderBed::Read(bed.paths.privateKey), oldKey);
        EXPECT_TRUE(CertFolderBed::Exists(bed.paths.pendingPrivateKey));
        EXPECT_EQ(Temporaries(bed.folder.Path()), std::vector<std::string>{});
    }
};

TEST_F(Commit, TheWholeSetWithThePendingKeyTakesEffect) {
    std::uint32_t code = kErrorNone;
    ASSERT_TRUE(bed.Activate(&code)) << bed.log.Text();
    EXPECT_EQ(CertFolderBed::Read(bed.paths.operationalCertificate), renewed.CertPem());
    EXPECT_EQ(CertFolderBed::Read(bed.paths.issuerCertificate1), bed.ca.CertPem() + other.CertPem());
    EXPECT_EQ(CertFolderBed::Read(bed.paths.issuerCertificate2), other.CertPem());
    EXPECT_NE(CertFolderBed::Read(bed.paths.privateKey).find("BEGIN ENCRYPTED PRIVATE KEY"), std::string::npos);
    EXPECT_FALSE(CertFolderBed::Exists(bed.paths.pendingPrivateKey)) << "the pending key took the key's place";
    EXPECT_EQ(bed.heldPasswords, std::vector<std::string>{"n3w"}) << "the new key is loaded with its password";
    const auto key = ZyrSc::LoadPrivateKeyFile(bed.paths.privateKey, bed.keyPassword);
    ASSERT_TRUE(key);
    EXPECT_EQ(EVP_PKEY_eq(key.get(), renewed.key.get()), 1);
    EXPECT_EQ(CertFolderBed::Read(bed.paths.trustedIssuers), bed.ca.CertPem() + other.CertPem())
        << "each issuer once";
    EXPECT_FALSE(bed.Staged().HasStagedChanges());
    EXPECT_FALSE(bed.Staged().UsePendingKey());
    EXPECT_EQ(bed.reloads, 1);
    EXPECT_EQ(bed.log.Lines(ZyrSc::kLogInfo),
              "ReinitializeDevice ACTIVATE_CHANGES: new certificates staged by the "
              "test writer saved; reloading BACnet/SC TLS\n");
    EXPECT_EQ(Temporaries(bed.folder.Path()), std::vector<std::string>{});
}

TEST_F(Commit, AFailureAtAnyStepLeavesTheOldSet) {
    const std::string opr = bed.paths.operationalCertificate;
    const std::string iss1 = bed.paths.issuerCertificate1;
    const std::string iss2 = bed.paths.issuerCertificate2;
    struct Case {
        const char* name;
        std::string failWrite;
        std::string failMove;
        std::string message;
    } cases[] = {
        {"writing the first temporary", opr + ".tmp", "", "could not write \"" + opr + ".tmp\""},
        {"writing the last temporary", iss2 + ".tmp", "", "could not write \"" + iss2 + ".tmp\""},
        {"replacing the first file", "", opr, "could not replace \"" + opr + "\""},
        {"replacing a later file", "", iss1, "could not replace \"" + iss1 + "\""},
        {"replacing the last file, which is new", "", iss2, "could not replace \"" + iss2 + "\""},
        {"switching to the pending key", "", bed.paths.privateKey,
         "could not replace \"" + bed.paths.privateKey + "\" with the pending key \"" + bed.paths.pendingPrivateKey +
             "\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bed.files.failWritesTo = {c.failWrite};
        bed.files.failMovesTo = {c.failMove};
        bed.log.Clear();
        std::uint32_t code = kErrorNone;
        EXPECT_FALSE(bed.Activate(&code));
        EXPECT_EQ(code, kErrorInvalidConfigurationData);
        EXPECT_EQ(bed.log.Lines(ZyrSc::kLogError),
                  "ReinitializeDevice: could not save the new certificates: " + c.message + "\n");
        ExpectOldSetOnDisk();
        EXPECT_TRUE(bed.Staged().HasStagedChanges()) << "a later activation can try again";
        EXPECT_EQ(bed.reloads, 0);
        EXPECT_TRUE(bed.heldPasswords.empty());
    }
    bed.files.failWritesTo.clear();
    bed.files.failMovesTo.clear();
    EXPECT_TRUE(bed.Activate());
    EXPECT_EQ(CertFolderBed::Read(opr), renewed.CertPem());
}

TEST_F(Commit, ATrustFileThatCannotBeWrittenDoesNotUndoTheActivation) {
    bed.files.failWritesTo = {bed.paths.trustedIssuers + ".tmp"};
    EXPECT_TRUE(bed.Activate());
    EXPECT_EQ(bed.log.Lines(ZyrSc::kLogError), "could not refresh \"" + bed.paths.trustedIssuers +
                                                   "\": could not write \"" + bed.paths.trustedIssuers + ".tmp\"\n");
    EXPECT_EQ(CertFolderBed::Read(bed.paths.operationalCertificate), renewed.CertPem());
    EXPECT_EQ(bed.reloads, 1);
}

TEST(CertActivationTest, TrustedIssuersAndUnsafeIssuers) {
    CertFolderBed bed;
    ZyrSc::CertActivation activation(bed.staging, bed.services);
    std::string message;
    ASSERT_TRUE(activation.WriteTrustedIssuers(bed.paths.trustedIssuers, message));
    EXPECT_EQ(CertFolderBed::Read(bed.paths.trustedIssuers), bed.ca.CertPem())
        << "slot 2 shows slot 1 and the CA is trusted once";

    EXPECT_FALSE(activation.HasUnsafeIssuerCertificate());
    const auto& demo = bed.pki.MakeRoot("demo");
    const std::string fingerprint = ZyrSc::CertTool::CertificateFingerprint(demo.cert.get());
    const std::string_view list[] = {fingerprint};
    bed.services.demoCas = list;
    EXPECT_FALSE(activation.HasUnsafeIssuerCertificate());
    ASSERT_TRUE(bed.Stage(kFileIssuer2, demo.CertPem()));
    EXPECT_FALSE(activation.HasUnsafeIssuerCertificate())
        << "a staged write, which any peer can make, does not stop the hub";
    bed.staging.Discard();
    bed.Put(bed.paths.issuerCertificate2, demo.CertPem());
    EXPECT_TRUE(activation.HasUnsafeIssuerCertificate()) << "an installed demo CA stops it";
    std::filesystem::remove(bed.paths.issuerCertificate2);

    bed.Put(bed.paths.issuerCertificate1, "");
    const std::string before = CertFolderBed::Read(bed.paths.trustedIssuers);
    EXPECT_FALSE(activation.WriteTrustedIssuers(bed.paths.trustedIssuers, message));
    EXPECT_EQ(message, "no issuer certificate to trust");
    EXPECT_EQ(CertFolderBed::Read(bed.paths.trustedIssuers), before);
}

TEST(CertActivationTest, StartUpFinishesAnActivationThatWasCutShort) {
    struct Case {
        const char* name;
        bool certificateForPending;
        bool moveFails;
        bool result;
        bool pendingRemains;
    } cases[] = {
        {"certificate of the pending key", true, false, true, false},
        {"the move fails", true, true, false, true},
        {"certificate of the current key", false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CertFolderBed bed;
        const auto& renewed = bed.pki.MakeLeaf("renewed", bed.ca);
        bed.Put(bed.paths.pendingPrivateKey, renewed.KeyPem());
        if (c.certificateForPending) {
            bed.Put(bed.paths.operationalCertificate, renewed.CertPem());
        }
        if (c.moveFails) {
            bed.files.failMovesTo = {bed.paths.privateKey};
        }
        ZyrSc::CertActivation activation(bed.staging, bed.services);
        std::string message = "old";
        EXPECT_EQ(activation.AdoptPendingKey(message), c.result);
        EXPECT_EQ(CertFolderBed::Exists(bed.paths.pendingPrivateKey), c.pendingRemains);
        if (!c.certificateForPending) {
            EXPECT_EQ(message, "");
        } else if (c.moveFails) {
            EXPECT_EQ(message, "could not replace \"" + bed.paths.privateKey + "\" with the pending key \"" +
                                   bed.paths.pendingPrivateKey + "\"");
            EXPECT_EQ(CertFolderBed::Read(bed.paths.privateKey), bed.hub.KeyPem());
        } else {
            EXPECT_EQ(message, "the operational certificate is for the pending key from GENERATE_CSR_FILE (an "
                               "earlier activation didn't finish): \"" +
                                   bed.paths.pendingPrivateKey + "\" now replaces \"" + bed.paths.privateKey + "\"");
            EXPECT_EQ(CertFolderBed::Read(bed.paths.privateKey), renewed.KeyPem());
        }
    }
    CertFolderBed bed;
    ZyrSc::CertActivation activation(bed.staging, bed.services);
    std::string message = "old";
    EXPECT_TRUE(activation.AdoptPendingKey(message));
    EXPECT_EQ(message, "") << "no pending key";
}

}  // namespace
}  // namespace ZyrTest
