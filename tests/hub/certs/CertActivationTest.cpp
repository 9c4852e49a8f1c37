/*
 * Runs certificate activation on a real folder: files are staged as a BACnet peer would,
 * ReinitializeDevice puts them in force, and the folder, the log, the error code and the number of
 * reloads are compared with the expected outcome. The crash tests first run one activation to
 * record its file calls, then repeat it in a fresh folder with a fault at one call after another.
 * After a fault the start-up steps run, and the folder must then hold one whole set of files, old
 * or new. CertFolderBed carries the shared state: paths, staging, services, callbacks, log and the
 * file layer that injects the faults.
 */
#include "hub/certs/CertActivation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "hub/certs/CertBacnetValues.h"
#include "hub/certs/CertCommitRecord.h"
#include "hub/certs/CertStagingConfig.h"
#include "hub/certs/PemText.h"
#include "tests/support/CertFolderBed.h"

namespace ZyrTest {
namespace {

using namespace ZyrSc::CertBacnet;

constexpr std::uint32_t kDevice = CertFolderBed::kDevice;
using Fault = ZyrPlatform::FaultyDurableFiles::Fault;

// Gives the folder in the form in which the file layer records its flushes, so the result can be
// compared with a recorded "flush" call.
std::string FolderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

// The position of `call` in `calls` at or after `from`; calls.size() when it is not there.
std::size_t IndexOf(const std::vector<std::string>& calls, const std::string& call, std::size_t from = 0) {
    // `from` must not be greater than calls.size(), or the search would start beyond the end of
    // the vector.
    return static_cast<std::size_t>(std::find(calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end(), call) -
                                    calls.begin());
}

// Must match the text the file layer records for a move, letter for letter: the tests look up
// steps by this string.
std::string MoveCall(const std::string& from, const std::string& to) {
    return "move " + from + " -> " + to;
}

// The temporaries left anywhere in the folder.
std::vector<std::string> Temporaries(const std::filesystem::path& folder) {
    // extension() is the last suffix alone, so "x.pem.tmp" counts. The directory iterator promises
    // no order, which does no harm as the callers compare with an empty list.
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == ".tmp") {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

// `code` is reset first, so a value seen afterwards comes from this call and not from an earlier
// one. A null password is passed on as null with length 0, which lets a test tell a request
// without a password from one with a wrong password.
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
    // A request for another device is refused even with the right password. It adds no warning,
    // which is why four refusals here give three lines in the log below.
    EXPECT_FALSE(Reinitialize(bed, kReinitializeActivateChanges, CertFolderBed::kPassword, code, kDevice + 1));
    EXPECT_EQ(code, kErrorOptionalFunctionalityNotSupported);
    EXPECT_FALSE(Reinitialize(bed, kReinitializeActivateChanges, "wrong", code));
    EXPECT_EQ(code, kErrorPasswordFailure);
    EXPECT_FALSE(Reinitialize(bed, kReinitializeActivateChanges, nullptr, code));
    EXPECT_EQ(code, kErrorPasswordFailure);
    // The password is right this time, so the refusal is about the state alone.
    EXPECT_FALSE(Reinitialize(bed, BACnetReinitializedStateOfDevice::kColdstart, CertFolderBed::kPassword, code));
    EXPECT_EQ(code, kErrorOptionalFunctionalityNotSupported);
    EXPECT_EQ(bed.log.Lines(ZyrSc::kLogWarning),
              "ReinitializeDevice: REJECTED (password failure)\n"
              "ReinitializeDevice: REJECTED (password failure)\n"
              "ReinitializeDevice: state 0 not supported (only WARMSTART and ACTIVATE_CHANGES)\n");

    // A staged set that is not valid stays staged until DISCARD_CHANGES.
    ASSERT_TRUE(bed.Stage(kFileOperational, bed.hub.KeyPem()));
    // Staging took a private key for a certificate file without complaint: the content is judged
    // at activation. The log is cleared so that the comparison below sees that verdict and nothing
    // from before.
    bed.log.Clear();
    EXPECT_FALSE(bed.Activate(&code));
    EXPECT_EQ(code, kErrorInvalidConfigurationData);
    EXPECT_EQ(bed.log.Lines(ZyrSc::kLogWarning),
              "ReinitializeDevice: staged certificates REJECTED, nothing changed: File 1 (operational certificate): "
              "holds a \"PRIVATE KEY\" PEM block (only CERTIFICATE is allowed here)\n");
    EXPECT_TRUE(bed.Staged().HasStagedChanges());
    EXPECT_EQ(CertFolderBed::Read(bed.paths.operationalCertificate), bed.hub.CertPem());
    // The command for port 3 succeeds, but the staged certificates belong to the SC port, so they
    // must survive it.
    EXPECT_TRUE(bed.callbacks.OnNetworkPortCommand(kDevice, 3, kCommandDiscardChanges, &bed.admin, &code));
    EXPECT_TRUE(bed.Staged().HasStagedChanges()) << "another port's DISCARD_CHANGES keeps the certificates staged";
    EXPECT_TRUE(bed.callbacks.OnNetworkPortCommand(kDevice, kScNetworkPort, kCommandDiscardChanges, &bed.admin, &code));
    EXPECT_FALSE(bed.Staged().HasStagedChanges());
    // Discarding again with nothing staged is still a success; the log line then lacks the part
    // about discarded writes.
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
    // A second set of callbacks over the same staging and services, with `none` in place of the
    // bed's password. Sharing the rest lets the end of the test activate the same certificate
    // through bed.callbacks, so that the password is what makes the difference.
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
    // This differs from callbacks that do have a password: those refuse a null one even when
    // nothing is staged.
    EXPECT_TRUE(callbacks.OnReinitializeDevice(kDevice, kReinitializeActivateChanges, nullptr, 0, &bed.admin, &code))
        << "with nothing staged there is nothing to refuse";
    const auto& renewed = bed.pki.MakeLeaf("renewed", bed.ca);
    ASSERT_TRUE(bed.Stage(kFileOperational, renewed.CertPem(), &callbacks));
    // The matching key is put in place directly, so the staged certificate fits the key and the
    // set is valid. The refusals that follow can then come from the password alone.
    bed.Put(bed.paths.privateKey, renewed.KeyPem());
    EXPECT_FALSE(callbacks.OnReinitializeDevice(kDevice, kReinitializeActivateChanges, nullptr, 0, &bed.admin, &code));
    EXPECT_EQ(code, kErrorPasswordFailure);
    // WARMSTART activates staged changes as well, so it needs the same refusal.
    EXPECT_FALSE(callbacks.OnReinitializeDevice(kDevice, kReinitializeWarmstart, "", 0, &bed.admin, &code));
    EXPECT_EQ(code, kErrorPasswordFailure);
    EXPECT_TRUE(callbacks.ViewOf(&bed.admin).HasStagedChanges());
    EXPECT_EQ(CertFolderBed::Read(bed.paths.operationalCertificate), bed.hub.CertPem());
    EXPECT_TRUE(callbacks.OnNetworkPortCommand(kDevice, kScNetworkPort, kCommandDiscardChanges, &bed.admin, &code));
    // This call goes straight to the callbacks and not through Reinitialize(), so the old error
    // has to be cleared by hand.
    code = kErrorNone;
    EXPECT_FALSE(callbacks.OnNetworkPortCommand(kDevice, kScNetworkPort, kCommandGenerateCsrFile, &bed.admin, &code));
    EXPECT_EQ(code, kErrorPasswordFailure);
    // The refusal has to come before a key is generated: a pending key left behind would be taken
    // up by later activations and by the next start.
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
struct StagedSet {
    // `bed` has to stay the first member: the others are initialized from it, in the order of
    // declaration. oldIssuers and oldKey are copies taken before an activation can change the
    // files.
    CertFolderBed bed;
    const TestCertificate& renewed = bed.pki.MakeLeaf("renewed", bed.ca);
    const TestCertificate& other = bed.pki.MakeRoot("other");
    const std::string oldIssuers = bed.ca.CertPem();
    const std::string oldKey = bed.hub.KeyPem();
    const std::string pendingKey = renewed.KeyPem("n3w");

    StagedSet() {
        // The pending key is encrypted, so activation needs this password to open it and match it
        // with the certificate.
        bed.newKeyPassword.text = "n3w";
        bed.Put(bed.paths.pendingPrivateKey, pendingKey);
        bed.Put(bed.paths.trustedIssuers, oldIssuers);  // as the hub's start writes it
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions return from the function
        // and cannot be used in a constructor.
        EXPECT_TRUE(bed.Stage(kFileOperational, renewed.CertPem()));
        EXPECT_TRUE(bed.Stage(kFileIssuer1, bed.ca.CertPem() + other.CertPem()));
        EXPECT_TRUE(bed.Stage(kFileIssuer2, other.CertPem()));
        bed.log.Clear();
    }
    // The old set includes what must not be there: File 4 had no file, so undoing its replacement
    // means removing it again. The pending key has to remain, as the staged certificate is of no
    // use without it.
    void ExpectOldSetOnDisk() const {
        EXPECT_EQ(CertFolderBed::Read(bed.paths.operationalCertificate), bed.hub.CertPem());
        EXPECT_EQ(CertFolderBed::Read(bed.paths.issuerCertificate1), oldIssuers);
        EXPECT_FALSE(CertFolderBed::Exists(bed.paths.issuerCertificate2));
        EXPECT_EQ(CertFolderBed::Read(bed.paths.privateKey), oldKey);
        EXPECT_TRUE(CertFolderBed::Exists(bed.paths.pendingPrivateKey));
        EXPECT_EQ(CertFolderBed::Read(bed.paths.trustedIssuers), oldIssuers);
        EXPECT_EQ(Temporaries(bed.folder.Path()), std::vector<std::string>{});
    }
    // "old" or "new" for a whole set, else what each file holds.
    std::string SetOnDisk() const {
        // A file that does not exist reads as "(none)", so absence can be an expected state too:
        // it is the old state of File 4 and the new state of the pending key.
        const auto state = [](const std::string& path, const std::string& before, const std::string& after) {
            const std::string now = CertFolderBed::Exists(path) ? CertFolderBed::Read(path) : "(none)";
            return now == before ? "old" : now == after ? "new" : "other";
        };
        const std::string files[] = {
            state(bed.paths.operationalCertificate, bed.hub.CertPem(), renewed.CertPem()),
            state(bed.paths.issuerCertificate1, oldIssuers, bed.ca.CertPem() + other.CertPem()),
            state(bed.paths.issuerCertificate2, "(none)", other.CertPem()),
            state(bed.paths.privateKey, oldKey, pendingKey),
            state(bed.paths.pendingPrivateKey, pendingKey, "(none)"),
            state(bed.paths.trustedIssuers, oldIssuers, bed.ca.CertPem() + other.CertPem()),
        };
        std::string all;
        for (const std::string& file : files) {
            all += (all.empty() ? "" : " ") + file;
        }
        // A mixed folder is returned file by file, which shows in a failed test how far the commit
        // got. With everything replaced but the key, for example, the result is "new new new old
        // old new".
        return all == "old old old old old old" ? "old" : all == "new new new new new new" ? "new" : all;
    }
    // What the hub's start-up runs on the folder after a crash, with nothing
    // failing, before it rewrites the trusted issuers.
    void StartAgain() {
        // A new CertStaging stands for the restarted process: staged writes held in memory are
        // gone, and the folder is what is left to go by. The interrupted commit is finished first
        // because that settles which operational certificate is in place, and AdoptPendingKey then
        // decides by that certificate whether the pending key belongs to it.
        bed.files.Reset();
        ZyrSc::CertStaging staging(bed.clock);
        staging.Configure(ZyrSc::MakeCertStagingConfig(bed.paths));
        ZyrSc::CertActivation activation(staging, bed.services);
        std::string message;
        EXPECT_TRUE(activation.FinishInterruptedCommit(message)) << message;
        EXPECT_TRUE(activation.AdoptPendingKey(message)) << message;
    }
    // Nothing of a commit is left: no record, no temporaries.
    void ExpectTidy() const {
        EXPECT_FALSE(CertFolderBed::Exists(bed.paths.commitRecord));
        EXPECT_EQ(Temporaries(bed.folder.Path()), std::vector<std::string>{});
    }
};

// GoogleTest builds a new fixture for each test, so each gets its own folder. StagedSet is kept
// apart from ::testing::Test so that the fault loops can also create fresh scenes inside a single
// test.
struct Commit : ::testing::Test, StagedSet {};

TEST_F(Commit, TheWholeSetWithThePendingKeyTakesEffect) {
    std::uint32_t code = kErrorNone;
    ASSERT_TRUE(bed.Activate(&code)) << bed.log.Text();
    EXPECT_EQ(CertFolderBed::Read(bed.paths.operationalCertificate), renewed.CertPem());
    EXPECT_EQ(CertFolderBed::Read(bed.paths.issuerCertificate1), bed.ca.CertPem() + other.CertPem());
    EXPECT_EQ(CertFolderBed::Read(bed.paths.issuerCertificate2), other.CertPem());
    EXPECT_NE(CertFolderBed::Read(bed.paths.privateKey).find("BEGIN ENCRYPTED PRIVATE KEY"), std::string::npos);
    EXPECT_FALSE(CertFolderBed::Exists(bed.paths.pendingPrivateKey)) << "the pending key took the key's place";
    EXPECT_EQ(bed.heldPasswords, std::vector<std::string>{"n3w"}) << "the new key is loaded with its password";
    // Loading goes through bed.keyPassword, so this also shows that the hub's own password now
    // opens the new, encrypted key.
    const auto key = ZyrSc::LoadPrivateKeyFile(bed.paths.privateKey, bed.keyPassword);
    ASSERT_TRUE(key);
    // EVP_PKEY_eq returns 1 for equal keys, 0 for different ones and a negative number when it
    // cannot compare them, so the result is compared with 1 and not used as a truth value.
    EXPECT_EQ(EVP_PKEY_eq(key.get(), renewed.key.get()), 1);
    // File 3 holds two roots and File 4 repeats the second: three certificates go in and two come
    // out, in the order of their first appearance.
    EXPECT_EQ(CertFolderBed::Read(bed.paths.trustedIssuers), bed.ca.CertPem() + other.CertPem()) << "each issuer once";
    EXPECT_FALSE(bed.Staged().HasStagedChanges());
    EXPECT_FALSE(bed.Staged().UsePendingKey());
    EXPECT_EQ(bed.reloads, 1);
    EXPECT_EQ(bed.log.Lines(ZyrSc::kLogInfo),
              "ReinitializeDevice ACTIVATE_CHANGES: new certificates staged by the "
              "test writer saved; reloading BACnet/SC TLS\n");
    EXPECT_EQ(Temporaries(bed.folder.Path()), std::vector<std::string>{});
}

// The cases share one folder and one staged set. A failed activation therefore has to put back
// everything, or the next case would start from a damaged scene. In the last case four files have
// already been replaced when the move of the key fails.
TEST_F(Commit, AFailureAtAnyStepLeavesTheOldSet) {
    const std::string opr = bed.paths.operationalCertificate;
    const std::string iss1 = bed.paths.issuerCertificate1;
    const std::string iss2 = bed.paths.issuerCertificate2;
    const std::string trusted = bed.paths.trustedIssuers;
    const std::string injected = "\": injected write failure";
    const std::string moved = "\": injected move failure";
    struct Case {
        const char* name;
        std::string failWrite;
        std::string failMove;
        std::string message;
    } cases[] = {
        {"writing the first temporary", opr + ".tmp", "", "could not write \"" + opr + ".tmp" + injected},
        {"writing the last certificate", iss2 + ".tmp", "", "could not write \"" + iss2 + ".tmp" + injected},
        {"writing the trusted issuers", trusted + ".tmp", "", "could not write \"" + trusted + ".tmp" + injected},
        {"replacing the first file", "", opr, "could not replace \"" + opr + moved},
        {"replacing a later file", "", iss1, "could not replace \"" + iss1 + moved},
        {"replacing the last certificate, which is new", "", iss2, "could not replace \"" + iss2 + moved},
        {"replacing the trusted issuers", "", trusted, "could not replace \"" + trusted + moved},
        {"switching to the pending key", "", bed.paths.privateKey,
         "could not replace \"" + bed.paths.privateKey + "\" with the pending key \"" + bed.paths.pendingPrivateKey +
             moved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists are set anew each time, so the fault of one case does not carry over into the
        // next.
        bed.files.failWritesTo = {c.failWrite};
        bed.files.failMovesTo = {c.failMove};
        bed.log.Clear();
        std::uint32_t code = kErrorNone;
        EXPECT_FALSE(bed.Activate(&code));
        // A failure to write is answered with the same error code as an invalid set; the cause is
        // told in the log.
        EXPECT_EQ(code, kErrorInvalidConfigurationData);
        EXPECT_EQ(bed.log.Lines(ZyrSc::kLogError),
                  "ReinitializeDevice: could not save the new certificates: " + c.message + "\n");
        ExpectOldSetOnDisk();
        EXPECT_TRUE(bed.Staged().HasStagedChanges()) << "a later activation can try again";
        EXPECT_EQ(bed.reloads, 0);
        // The new password must not be handed over before the new key is in place, since the hub
        // still runs with the old one.
        EXPECT_TRUE(bed.heldPasswords.empty());
    }
    bed.files.failWritesTo.clear();
    bed.files.failMovesTo.clear();
    EXPECT_TRUE(bed.Activate());
    EXPECT_EQ(CertFolderBed::Read(opr), renewed.CertPem());
}

// The temporaries and their folders are flushed, then the record is put in
// force, then the files are replaced, the trusted issuers with them and the
// key last; the record goes last.
TEST_F(Commit, TheTemporariesAndTheRecordReachTheDiskBeforeAnyFileIsReplaced) {
    ASSERT_TRUE(bed.Activate());
    const auto& p = bed.paths;
    const std::string record = p.commitRecord;
    // The comparison is exact, so setting up the scene and staging must not record calls of their
    // own; the fault tests count their steps from the first write here too. The pending key has no
    // "write" of its own because its file is moved as it is. The two issuer files get one folder
    // flush between them.
    EXPECT_EQ(bed.files.calls, (std::vector<std::string>{
                                   "write " + p.operationalCertificate + ".tmp",
                                   "write " + p.issuerCertificate1 + ".tmp",
                                   "write " + p.issuerCertificate2 + ".tmp",
                                   "write " + p.trustedIssuers + ".tmp",
                                   "flush " + FolderOf(p.operationalCertificate),
                                   "flush " + FolderOf(p.issuerCertificate1),
                                   "flush " + FolderOf(p.trustedIssuers),
                                   "write " + record + ".tmp",
                                   MoveCall(record + ".tmp", record),
                                   MoveCall(p.operationalCertificate + ".tmp", p.operationalCertificate),
                                   MoveCall(p.issuerCertificate1 + ".tmp", p.issuerCertificate1),
                                   MoveCall(p.issuerCertificate2 + ".tmp", p.issuerCertificate2),
                                   MoveCall(p.trustedIssuers + ".tmp", p.trustedIssuers),
                                   MoveCall(p.pendingPrivateKey, p.privateKey),
                                   "remove " + record,
                                   "flush " + FolderOf(record),
                               }));
}

// Each step failing in each way: a step that took effect and then failed
// leaves the old set while the record was not yet in force and the new one
// after, tidy and answered to match; a crash at a step leaves a folder from
// which the next start has the same sets, the trusted issuers among them,
// and no temporary.
TEST_F(Commit, EachStepFailingEitherWayLeavesTheOldSetOrTheNewOne) {
    // This run succeeds and serves to record the steps. The scenes below have folders of their
    // own, so a step is picked by its index; its text is used for the trace alone.
    ASSERT_TRUE(bed.Activate());
    const std::vector<std::string> steps = bed.files.calls;
    // The calls come to 16, and putting the record in force is number 8, counted from 0: four
    // writes, three flushes and the write of the record's temporary go before it.
    const std::size_t inForce = IndexOf(steps, MoveCall(bed.paths.commitRecord + ".tmp", bed.paths.commitRecord));
    ASSERT_LT(inForce, steps.size());
    for (const Fault fault : {Fault::MovedThenFailed, Fault::StoppedHere}) {
        for (std::size_t k = 0; k < steps.size(); ++k) {
            SCOPED_TRACE((fault == Fault::StoppedHere ? "stopped at " : "done, then failed: ") + steps[k]);
            StagedSet scene;
            scene.bed.files.fault = fault;
            scene.bed.files.faultAt = k;
            const bool activated = scene.bed.Activate();
            // At index 8 itself the old set is expected for both faults. A stop there means the
            // move did not happen; a move that happened but reported failure is undone by the
            // running hub. From index 9 on, the record is in force and the new set has to win,
            // even though a step reported an error.
            const std::string expected = k > inForce ? "new" : "old";
            // After a stop, neither the answer nor the folder is checked at this point: a process
            // that has crashed gives no answer, and what counts is the folder after the next
            // start.
            if (fault == Fault::MovedThenFailed) {
                EXPECT_EQ(activated, k > inForce);
                EXPECT_EQ(scene.SetOnDisk(), expected);
                EXPECT_EQ(scene.bed.Staged().HasStagedChanges(), !activated);
                EXPECT_EQ(scene.bed.reloads, activated ? 1 : 0);
                scene.ExpectTidy();
            }
            // This runs for both faults, so it also shows that a start after a failure that was
            // already handled changes nothing.
            scene.StartAgain();
            EXPECT_EQ(scene.SetOnDisk(), expected);
            scene.ExpectTidy();
        }
    }
}

// A move that fails outright is put back by a commit of the old contents
// whose record replaces the first one; that put-back failing or cut short
// at any step still leaves the next start a whole set.
TEST_F(Commit, APutBackThatFailsOrIsCutShortStillLeavesAWholeSet) {
    const std::string issuer = bed.paths.issuerCertificate1;
    const std::string recordMove = MoveCall(bed.paths.commitRecord + ".tmp", bed.paths.commitRecord);
    bed.files.failMovesTo = {issuer};
    EXPECT_FALSE(bed.Activate());
    ExpectOldSetOnDisk();
    ExpectTidy();
    // These steps cover the failed commit and the put-back after it, one behind the other.
    const std::vector<std::string> steps = bed.files.calls;
    const std::size_t failed = IndexOf(steps, MoveCall(issuer + ".tmp", issuer));
    // The record is put in force twice: first for the new set, then for the old contents. The
    // search for the second time begins one past the first. If there were no second time, IndexOf
    // would give steps.size() and the assertion below would stop the test.
    const std::size_t backInForce = IndexOf(steps, recordMove, IndexOf(steps, recordMove) + 1);
    ASSERT_LT(backInForce, steps.size());
    for (const Fault fault : {Fault::MovedThenFailed, Fault::StoppedHere}) {
        // Starts at the first step of the put-back; faults before that belong to the test above.
        for (std::size_t k = failed + 1; k < steps.size(); ++k) {
            SCOPED_TRACE((fault == Fault::StoppedHere ? "stopped at " : "done, then failed: ") + steps[k]);
            StagedSet scene;
            // The path has to come from the scene: `issuer` names a file in the fixture's folder,
            // and the scene would not fail there.
            scene.bed.files.failMovesTo = {scene.bed.paths.issuerCertificate1};
            scene.bed.files.fault = fault;
            scene.bed.files.faultAt = k;
            EXPECT_FALSE(scene.bed.Activate());
            EXPECT_TRUE(scene.bed.Staged().HasStagedChanges());
            EXPECT_EQ(scene.bed.reloads, 0);
            scene.StartAgain();
            // Until the put-back's record is in force, the first record still stands, and the next
            // start, with moves working again, completes the new set although the activation was
            // answered with a failure. At that very step the two faults differ: a move that took
            // effect leaves the second record and so the old set, while a stop leaves the first
            // record and so the new set.
            const bool putBack = k > backInForce || (k == backInForce && fault == Fault::MovedThenFailed);
            EXPECT_EQ(scene.SetOnDisk(), putBack ? "old" : "new");
            scene.ExpectTidy();
        }
    }
}

// Only a whole record that names the hub's own files and temporaries is
// acted on; a record whose temporaries are not complete is undone, keeping
// the pending key for a later activation.
TEST(CertActivationTest, StartUpActsOnlyOnAWholeRecordOfTheHubsOwnFiles) {
    struct Case {
        const char* name;
        bool temporaryComplete;  // the operational certificate's temporary holds the whole new certificate
        // %d, %e: the digests of the new certificate and key; %o, %t: the
        // record's names of the operational certificate and its temporary;
        // %k, %p: of the private key and the pending key.
        std::string record;
        bool undone;  // else refused as not the hub's
    };
    // A whole record has a heading, one line per file with digest, name and temporary separated by
    // tabs, and a closing "end"; without that last line it counts as cut short. The refused cases
    // come with a complete temporary, so an unfinished file cannot be the reason for the refusal.
    const Case cases[] = {
        {"a temporary cut short", false, "certificate commit\n%d\t%o\t%t\n%e\t%k\t%p\nend\n", true},
        {"a file outside the hub's set", true, "certificate commit\n%d\t../outside.pem\t../outside.pem.tmp\nend\n",
         false},
        {"a record cut short", true, "certificate commit\n%d\t%o\t%t\n", false},
        {"the private key to be removed", true, "certificate commit\nabsent\t%k\t%p\nend\n", false},
        {"a temporary that is not the file's own", true, "certificate commit\n%d\t%o\t%p\nend\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CertFolderBed bed;
        const auto& renewed = bed.pki.MakeLeaf("renewed", bed.ca);
        const std::string operational = bed.paths.operationalCertificate;
        const std::string outside = bed.folder.File("outside.pem");
        // The first 100 characters do not give the digest in the record, which is how a temporary
        // cut short is recognized.
        bed.Put(operational + ".tmp", c.temporaryComplete ? renewed.CertPem() : renewed.CertPem().substr(0, 100));
        // This temporary exists and matches its digest, so following the record would create
        // outside.pem. Its absence at the end shows that the name was enough to refuse it.
        bed.Put(outside + ".tmp", renewed.CertPem());
        bed.Put(bed.paths.pendingPrivateKey, renewed.KeyPem());
        // The record names files relative to certDir; the + 1 drops the separator after it.
        const auto name = [&](const std::string& path) { return path.substr(bed.paths.certDir.size() + 1); };
        const std::pair<std::string, std::string> fields[] = {
            {"%d", ZyrSc::CertCommitRecord::Digest(renewed.CertPem())},
            {"%e", ZyrSc::CertCommitRecord::Digest(renewed.KeyPem())},
            {"%o", name(operational)},
            {"%t", name(operational + ".tmp")},
            {"%k", name(bed.paths.privateKey)},
            {"%p", name(bed.paths.pendingPrivateKey)},
        };
        std::string record = c.record;
        for (const auto& [field, value] : fields) {
            // The search starts from the beginning after each replacement, so a value must not
            // contain its own placeholder, or the loop would not end.
            for (std::size_t at = record.find(field); at != std::string::npos; at = record.find(field)) {
                record.replace(at, field.size(), value);
            }
        }
        bed.Put(bed.paths.commitRecord, record);

        ZyrSc::CertActivation activation(bed.staging, bed.services);
        std::string message;
        // Undoing a commit counts as success, since the old files are whole. A refused record
        // gives false.
        EXPECT_EQ(activation.FinishInterruptedCommit(message), c.undone);
        EXPECT_EQ(message, c.undone ? "a certificate commit was cut short before its temporaries were complete (\"" +
                                          operational + ".tmp\" was not): it is undone, and the files in place are kept"
                                    : "\"" + bed.paths.commitRecord +
                                          "\" is not a certificate commit record of this hub's files: it was "
                                          "removed, and no certificate file was changed");
        EXPECT_EQ(CertFolderBed::Read(operational), bed.hub.CertPem()) << "no file changed";
        EXPECT_EQ(CertFolderBed::Read(bed.paths.privateKey), bed.hub.KeyPem());
        EXPECT_TRUE(CertFolderBed::Exists(bed.paths.pendingPrivateKey));
        EXPECT_FALSE(CertFolderBed::Exists(outside));
        EXPECT_FALSE(CertFolderBed::Exists(bed.paths.commitRecord));
        EXPECT_EQ(CertFolderBed::Exists(operational + ".tmp"), !c.undone) << "an undone commit's temporaries go";
    }

    // What cannot be read is left as it stands: neither the record nor a
    // temporary that might be the one to make the set whole.
    CertFolderBed bed;
    const std::string operational = bed.paths.operationalCertificate;
    // A directory in the record's place makes reading fail in a way that differs from there being
    // no record, which would mean there is nothing to finish.
    std::filesystem::create_directory(bed.paths.commitRecord);
    ZyrSc::CertActivation activation(bed.staging, bed.services);
    std::string message;
    EXPECT_FALSE(activation.FinishInterruptedCommit(message));
    EXPECT_EQ(message, "could not read \"" + bed.paths.commitRecord +
                           "\" (is a directory): a certificate commit that was cut short may have left old and new "
                           "files mixed");
    std::filesystem::remove(bed.paths.commitRecord);
    std::filesystem::create_directory(operational + ".tmp");
    ZyrSc::CertCommitRecord record;
    // The digest fits neither the installed certificate nor anything readable, so the outcome
    // hangs on the temporary, and that is now a directory.
    record.files = {{operational.substr(bed.paths.certDir.size() + 1),
                     operational.substr(bed.paths.certDir.size() + 1) + ".tmp",
                     ZyrSc::CertCommitRecord::Digest("new")}};
    bed.Put(bed.paths.commitRecord, record.Text());
    EXPECT_FALSE(activation.FinishInterruptedCommit(message));
    EXPECT_EQ(message, "could not read \"" + operational + "\" or \"" + operational +
                           ".tmp\": a certificate commit that was cut short is left as it stands for the next start");
    // The record has to stay: without it a later start could not tell that a commit is unfinished.
    EXPECT_TRUE(CertFolderBed::Exists(bed.paths.commitRecord));
    EXPECT_TRUE(CertFolderBed::Exists(operational + ".tmp"));
    EXPECT_EQ(CertFolderBed::Read(operational), bed.hub.CertPem());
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
    // A string_view does not own its text, so `fingerprint` has to live as long as the list is in
    // use.
    const std::string_view list[] = {fingerprint};
    bed.services.demoCas = list;
    EXPECT_FALSE(activation.HasUnsafeIssuerCertificate());
    ASSERT_TRUE(bed.Stage(kFileIssuer2, demo.CertPem()));
    EXPECT_FALSE(activation.HasUnsafeIssuerCertificate())
        << "a staged write, which any peer can make, does not stop the hub";
    // With the staged copy gone, the next answer rests on the installed file alone.
    bed.staging.Discard();
    bed.Put(bed.paths.issuerCertificate2, demo.CertPem());
    EXPECT_TRUE(activation.HasUnsafeIssuerCertificate()) << "an installed demo CA stops it";
    std::filesystem::remove(bed.paths.issuerCertificate2);

    // Slot 2 has no file again and falls back to slot 1, which is now empty, so no certificate is
    // left. The list written earlier must then stay as it was and not be replaced by an empty one.
    bed.Put(bed.paths.issuerCertificate1, "");
    const std::string before = CertFolderBed::Read(bed.paths.trustedIssuers);
    EXPECT_FALSE(activation.WriteTrustedIssuers(bed.paths.trustedIssuers, message));
    EXPECT_EQ(message, "no issuer certificate to trust");
    EXPECT_EQ(CertFolderBed::Read(bed.paths.trustedIssuers), before);
}

TEST(CertActivationTest, StartUpFinishesAnActivationThatWasCutShort) {
    // This is about a pending key without a commit record: the operational certificate alone
    // decides. If it belongs to the pending key, that key has to take the place of the current
    // one. If it belongs to the current key, the pending one is still waiting for its certificate
    // and is kept, which is a success and not an error.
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
        // The old text shows that the message is reset even when there is nothing to report.
        std::string message = "old";
        EXPECT_EQ(activation.AdoptPendingKey(message), c.result);
        EXPECT_EQ(CertFolderBed::Exists(bed.paths.pendingPrivateKey), c.pendingRemains);
        if (!c.certificateForPending) {
            EXPECT_EQ(message, "");
        } else if (c.moveFails) {
            EXPECT_EQ(message, "could not replace \"" + bed.paths.privateKey + "\" with the pending key \"" +
                                   bed.paths.pendingPrivateKey + "\": injected move failure");
            // After a failed move both keys are still there, so a later start can try again.
            EXPECT_EQ(CertFolderBed::Read(bed.paths.privateKey), bed.hub.KeyPem());
        } else {
            EXPECT_EQ(message,
                      "the operational certificate is for the pending key from GENERATE_CSR_FILE (an "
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
