#include <gtest/gtest.h>

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "hub/certs/CertActivation.h"
#include "hub/certs/CertBacnetValues.h"
#include "hub/certs/CertLayout.h"
#include "hub/certs/CertSetValidator.h"
#include "tests/support/CertServicesBed.h"
#include "tests/support/HubTestBed.h"
#include "tests/support/ScTestDevice.h"

namespace ZyrTest {
namespace {

using Fault = ZyrPlatform::FaultyDurableFiles::Fault;

const std::string kHub = ZYR_BINARY_DIR "/hub/bacnet-sc-hub";

// A change of the hub's certificate set in its folder, made as the running
// hub makes it, on a file system a test can stop at a step as a power loss
// would: a certificate for the pending key and a second root beside the
// first.
struct FolderCommit : CertServicesBed {
    explicit FolderCommit(HubTestBed& hubBed)
        : bed(hubBed),
          renewed(bed.pki.MakeLeaf("renewed", bed.ca)),
          other(bed.pki.MakeRoot("other")),
          otherDevice(bed.pki.MakeLeaf("other-device", other)),
          paths(ZyrSc::CertLayout::ResolveHubCertPaths(bed.certDir, HubTestBed::kDevice)) {
        Use(paths);
        std::string message;
        EXPECT_TRUE(writer.WriteFileAtomically(paths.pendingPrivateKey, renewed.KeyPem(),
                                               ZyrPlatform::FileAccess::OwnerOnly, message));
    }

    // Stages, validates and commits the set; the commit's steps are in files.calls.
    bool Commit() {
        std::uint32_t code = 0;
        std::string message;
        EXPECT_TRUE(staging.StageFileContents(ZyrSc::CertBacnet::kFileOperational, renewed.CertPem(), code));
        EXPECT_TRUE(
            staging.StageFileContents(ZyrSc::CertBacnet::kFileIssuer1, bed.ca.CertPem() + other.CertPem(), code));
        EXPECT_TRUE(ZyrSc::CertSetValidator(staging, services).Validate(message)) << message;
        files.calls.clear();
        return ZyrSc::CertActivation(staging, services).ApplyStagedWrites(message);
    }

    HubTestBed& bed;
    const TestCertificate& renewed;
    const TestCertificate& other;
    const TestCertificate& otherDevice;  // trusted by the new set only
    ZyrSc::CertLayout::HubCertPaths paths;
};

// A crash at each step of a commit: the hub program started on the folder it
// left finishes or undoes the commit, leaving no temporary, and a device connecting over TLS is
// admitted and sees the old certificate while the record was not yet in
// force, the new one after; a device of the new root is admitted with the
// new set only.
TEST(HubCertCommitTest, AfterACrashAtAnyStepOfACommitTheHubStartsOnTheOldSetOrTheNewOne) {
    std::vector<std::string> steps;
    {
        HubTestBed dry(kHub);
        FolderCommit commit(dry);
        ASSERT_TRUE(commit.Commit());
        steps = commit.files.calls;
    }
    const std::string record = "certificate-commit.txt";
    const auto inForce = std::find_if(steps.begin(), steps.end(), [&](const std::string& step) {
        return step.rfind("move ", 0) == 0 && step.size() > record.size() &&
               step.compare(step.size() - record.size(), record.size(), record) == 0;
    });
    ASSERT_NE(inForce, steps.end());
    const std::size_t inForceAt = static_cast<std::size_t>(inForce - steps.begin());

    for (std::size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE("stopped at " + steps[k]);
        HubTestBed bed(kHub);
        FolderCommit commit(bed);
        commit.files.fault = Fault::StoppedHere;
        commit.files.faultAt = k;
        commit.Commit();
        ASSERT_TRUE(commit.files.Stopped());

        ASSERT_TRUE(bed.StartListening()) << bed.process.Output() << bed.process.Error();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(bed.certDir)) {
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path() << ": the start leaves no temporary";
        }
        ScTestDevice device{{0x02, 0, 0, 0, 0, 0x0C}, BvlcSc::Uuid{0xC1}};
        ASSERT_TRUE(device.Join(bed, bed.deviceCert)) << bed.process.Output();
        const ZyrSc::OpenSslPtr<X509> presented(SSL_get1_peer_certificate(device.Peer().Stream()->Ssl()));
        ASSERT_TRUE(presented);
        const bool renewed = k > inForceAt;
        EXPECT_EQ(X509_cmp(presented.get(), (renewed ? commit.renewed : bed.hubCert).cert.get()), 0)
            << "expected the " << (renewed ? "new" : "old") << " certificate";
        EXPECT_EQ(
            (bed.process.Output() + bed.process.Error()).find("certificates: a certificate commit was cut short") !=
                std::string::npos,
            renewed && k + 1 < steps.size())
            << bed.process.Output();
        ScTestDevice newcomer{{0x02, 0, 0, 0, 0, 0x0D}, BvlcSc::Uuid{0xD1}};
        EXPECT_EQ(newcomer.Join(bed, commit.otherDevice), renewed);
        EXPECT_EQ(bed.Quit(), 0);
    }
}

}  // namespace
}  // namespace ZyrTest
