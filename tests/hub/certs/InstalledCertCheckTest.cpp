#include "hub/certs/InstalledCertCheck.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "hub/certs/CertBacnetValues.h"
#include "hub/certs/CertSetValidator.h"
#include "hub/certs/CertStaging.h"
#include "hub/certs/CertStagingConfig.h"
#include "tests/support/CertFolderBed.h"

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using namespace ZyrSc::CertBacnet;

// What a reader that takes no lock finds in the folder now.
bool UsableOnDisk(CertFolderBed& bed) {
    ZyrSc::CertStaging installed(bed.clock);
    installed.Configure(ZyrSc::MakeCertStagingConfig(bed.paths));
    std::string message;
    return ZyrSc::CertSetValidator(installed, bed.services).Validate(message);
}

// The check asked on a thread of its own, as the web server asks it, while
// this thread may hold the change lock; none when it did not answer at once.
std::optional<std::pair<bool, std::string>> AskedElsewhere(ZyrSc::InstalledCertCheck& check) {
    auto answer = std::async(std::launch::async, [&check] {
        std::string message;
        const bool usable = check.Validate(message);
        return std::make_pair(usable, message);
    });
    if (answer.wait_for(10s) != std::future_status::ready) {
        return std::nullopt;
    }
    return answer.get();
}

// A commit of a new root with a certificate of it moves the files one at a
// time: between the moves the folder holds a certificate its issuer does not
// sign. The check, asked at every step, answers at once with the set before
// the commit; once the commit is over it judges the folder afresh.
TEST(InstalledCertCheckTest, ACommitInProgressNeverShowsTheSetUnusable) {
    CertFolderBed bed;
    ZyrSc::InstalledCertCheck check(bed.paths, bed.services, bed.clock, bed.callbacks.ChangeLock());
    std::string message;
    ASSERT_TRUE(check.Validate(message)) << message;

    const TestCertificate& root = bed.pki.MakeRoot("new-root");
    const TestCertificate& renewed = bed.pki.MakeLeaf("renewed", root);
    bed.Put(bed.paths.pendingPrivateKey, renewed.KeyPem());
    ASSERT_TRUE(bed.Stage(kFileIssuer1, root.CertPem()));
    ASSERT_TRUE(bed.Stage(kFileOperational, renewed.CertPem()));

    std::size_t steps = 0;
    std::size_t unusableSteps = 0;
    bed.files.beforeStep = [&](const std::string& step) {
        ++steps;
        unusableSteps += UsableOnDisk(bed) ? 0U : 1U;
        const auto answer = AskedElsewhere(check);
        ASSERT_TRUE(answer) << "the check waited for the commit at " << step;
        EXPECT_TRUE(answer->first) << step << ": " << answer->second;
    };
    ASSERT_TRUE(bed.Activate());  // holds the change lock while it commits
    bed.files.beforeStep = nullptr;
    EXPECT_GT(steps, 0u);
    EXPECT_GT(unusableSteps, 0u) << "no step left the folder unusable to a reader without the lock";

    EXPECT_TRUE(check.Validate(message)) << message;
    bed.Put(bed.paths.issuerCertificate1, bed.ca.CertPem());
    EXPECT_FALSE(check.Validate(message)) << "judged afresh outside a change";
}

// Before any judgement a check asked during a change waits for it to end.
TEST(InstalledCertCheckTest, TheFirstJudgementWaitsForAChange) {
    CertFolderBed bed;
    ZyrSc::InstalledCertCheck check(bed.paths, bed.services, bed.clock, bed.callbacks.ChangeLock());
    std::unique_lock<ZyrSc::CertChangeLock> change(bed.callbacks.ChangeLock());
    auto answer = std::async(std::launch::async, [&check] {
        std::string message;
        return check.Validate(message);
    });
    EXPECT_EQ(answer.wait_for(50ms), std::future_status::timeout);
    change.unlock();
    EXPECT_TRUE(answer.get());
}

}  // namespace
}  // namespace ZyrTest
