/*
 * Checks the stack's and the Windows version, the one-shot commands, and who may write into the
 * certificate folder, with fakes for the state of the machine. A command runs in two stages that
 * share a OneShotInput: PrepareOneShotCommand may already end it with an exit code, and otherwise
 * RunOneShotCommand gets the same arguments, services and input. An exit code of nullopt means
 * that the program goes on. The ownership tests stop after the first stage or call the refusal
 * check directly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "hub/runtime/OneShotCommands.h"
#include "hub/runtime/StackApiVersion.h"
#include "hub/runtime/WindowsVersionWarning.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeConsole.h"
#include "platform/fake/FakeFileOwnership.h"
#include "platform/fake/FakeNetworkAdapters.h"
#include "platform/fake/FakeWindowsVersion.h"
#include "tests/support/CaptureOutput.h"
#include "tests/support/FakeLogSink.h"
#include "tests/support/FakeStackApi.h"
#include "tests/support/TempDir.h"

namespace ZyrTest {
namespace {

// One fake stack is changed step by step, so each part builds on the one before; it starts at 6.4,
// the version the adapter expects.
TEST(StartUpChecksTest, StackApiVersion) {
    FakeStackApi stack;
    ZyrSc::StackApiCheck check;
    CapturedOutput output = CaptureOutput([&] { check = ZyrSc::CheckStackApiVersion(stack); });
    EXPECT_TRUE(check.passed);
    EXPECT_EQ(output.err, "");
    EXPECT_EQ(ZyrSc::FormatStackVersion(stack), "6.4.0.0");

    // A differing minor version only warns, and the check still passes.
    stack.minor = 5;
    output = CaptureOutput([&] { check = ZyrSc::CheckStackApiVersion(stack); });
    EXPECT_TRUE(check.passed);
    EXPECT_EQ(output.err, "Warning: Zyr BACnet Stack API minor version 5 != adapter expected 4\n");

    // The minor version is still 5 here, yet only the major mismatch is reported: it fails the
    // check, and the warning is not added.
    stack.major = 5;
    output = CaptureOutput([&] { check = ZyrSc::CheckStackApiVersion(stack); });
    EXPECT_FALSE(check.passed);
    EXPECT_EQ(check.error, "stack API major version 5 != adapter expected 6");
    EXPECT_EQ(output.err, "Error: Zyr BACnet Stack stack API major version 5 != adapter expected 6\n");

    // The form without an argument checks the stack linked into this process; after a pass its
    // error text is empty.
    EXPECT_TRUE(ZyrSc::CheckStackApiVersion()) << "this process's stack";
    EXPECT_EQ(ZyrSc::GetStackApiVersionError(), "");
}

TEST(StartUpChecksTest, WindowsVersionsWithoutTls13Clients) {
    using Record = ZyrPlatform::WindowsVersionRecord;
    struct Case {
        std::optional<Record> version;
        const char* named;  // null: no warning
    };
    // The last number of a record picks the wording: 1 gives the Windows 10 text, 2 and 3 the
    // Windows Server one. Each has its own first build without a warning here, 22000 and 20348. An
    // unknown version and 6.3 stay silent.
    const Case cases[] = {
        {std::nullopt, nullptr},
        {Record{10, 0, 19045, 1}, "This computer runs Windows 10 (build 19045)."},
        {Record{10, 0, 22000, 1}, nullptr},
        {Record{10, 0, 17763, 3}, "This computer runs a Windows Server version older than 2022 (build 17763)."},
        {Record{10, 0, 17763, 2}, "This computer runs a Windows Server version older than 2022 (build 17763)."},
        {Record{10, 0, 20348, 3}, nullptr},
        {Record{6, 3, 9600, 1}, nullptr},
    };
    for (const Case& c : cases) {
        ZyrPlatform::FakeWindowsVersion source(c.version);
        FakeLogSink log;
        ZyrSc::WarnAboutWindowsVersion(source, log);
        const std::string warning = log.Lines(ZyrSc::kLogWarning);
        if (c.named == nullptr) {
            EXPECT_EQ(log.Text(), "");
        } else {
            // The warning must begin with the computer's version; the reason may stand anywhere
            // after it.
            EXPECT_EQ(warning.rfind(c.named, 0), 0u) << warning;
            EXPECT_NE(warning.find("BACnet/SC requires TLS 1.3"), std::string::npos);
        }
    }
}

// What the one-shot commands work with in a test: the real disk, the rest fakes.
struct OneShotBed {
    FakeLogSink out;
    ZyrPlatform::FakeConsole console;
    ZyrPlatform::FakeClock clock;
    ZyrPlatform::FakeNetworkAdapters adapters;
    ZyrPlatform::FakeFileOwnership ownership;
    // Stays the last member: members are initialised in the order they are declared, and this one
    // is built from those above.
    const ZyrSc::OneShotServices services{out,   console,  ZyrPlatform::ProcessDurableFiles(), clock, adapters, "hubpc",
                                          false, ownership};
};

// The command line picks at most one command and hands it the settings' folder.
TEST(StartUpChecksTest, OneShotCommandsAreChosenFromTheCommandLine) {
    // Empty at first and shared by all the cases, so that the check at the end covers every one of
    // them.
    TempDir folder;
    ZyrSc::HubSettings settings;
    settings.certDir = folder.Path().string();
    struct Case {
        std::vector<std::string> arguments;
        std::optional<int> exitCode;
        std::string err;
    };
    // The first row names no command, so neither stage gives an exit code. --inspect wins over
    // --generate-csr without a complaint, while two of the writing commands together are refused.
    // The migration fails because the folder is empty.
    const Case cases[] = {
        {{"--sc-port", "4443"}, std::nullopt, ""},
        {{"--inspect", "missing.pem", "--generate-csr"}, 1, "Error: could not read \"missing.pem\": no such file.\n"},
        {{"--generate-csr", "--migrate-certs"},
         1,
         "Error: use only one of --generate-csr, --import-cari and --migrate-certs.\n"},
        {{"--import-cari", "/nonexist.zip"}, 1, "Error: could not read \"/nonexist.zip\": no such file.\n"},
        {{"--import-cari", folder.Path().string()},
         1,
         "Error: could not read \"" + folder.Path().string() + "\": is a directory.\n"},
        {{"--migrate-certs"},
         1,
         "Error: \"" + settings.certDir + "\" already uses the CARI layout or has no certificates.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        const Argv argv(c.arguments);
        // A new bed for each case, so that bed.out holds this case's text alone.
        OneShotBed bed;
        ZyrSc::OneShotInput input;
        std::optional<int> exitCode =
            ZyrSc::PrepareOneShotCommand(argv.argc(), argv.argv(), settings.certDir, bed.services, input);
        // The second stage runs only if the first gave no exit code; a command that has already
        // failed must not go on to its work.
        if (!exitCode) {
            exitCode = ZyrSc::RunOneShotCommand(argv.argc(), argv.argv(), settings, "", bed.services, input);
        }
        EXPECT_EQ(exitCode, c.exitCode);
        EXPECT_EQ(bed.out.Plain(ZyrSc::LogStream::Error), c.err);
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "no command wrote anything";
}

// The commands that write into the certificate folder write as its owner:
// they take the owner's account, or end when they may not, before they
// open anything there.
TEST(StartUpChecksTest, TheWritingCommandsWriteAsTheFolderOwner) {
    using Outcome = ZyrPlatform::OwnerSwitch::Outcome;
    // outcome is what the fake reports for the attempt to become the folder's owner.
    struct Case {
        std::vector<std::string> arguments;
        Outcome outcome;
        std::optional<int> exitCode;
        std::string out;
        std::string err;
    };
    const std::string folder = "/var/lib/bacnet-sc-hub/certs";
    // Kept goes on silently and Switched goes on after saying so; Failed and Foreign end with 1.
    // The --inspect row is set to Switched to show that its silence comes from never asking, not
    // from the outcome.
    const Case cases[] = {
        {{"--inspect", "x.pem"}, Outcome::Switched, std::nullopt, "", ""},
        {{"--generate-csr"}, Outcome::Kept, std::nullopt, "", ""},
        {{"--generate-csr"},
         Outcome::Switched,
         std::nullopt,
         "The certificate folder \"" + folder + "\" is bacnet-sc-hub's: writing as bacnet-sc-hub.\n",
         ""},
        {{"--migrate-certs"},
         Outcome::Failed,
         1,
         "",
         "Error: the certificate folder \"" + folder +
             "\" is bacnet-sc-hub's, and this program could not write as bacnet-sc-hub (operation not permitted): "
             "run it as bacnet-sc-hub.\n"},
        {{"--generate-csr"},
         Outcome::Foreign,
         1,
         "",
         "Error: the certificate folder \"" + folder +
             "\" is bacnet-sc-hub's: run this as bacnet-sc-hub, or as root (which then writes as bacnet-sc-hub), so "
             "that what it writes there stays bacnet-sc-hub's.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        const Argv argv(c.arguments);
        OneShotBed bed;
        bed.ownership.outcome = {c.outcome, "bacnet-sc-hub", "operation not permitted"};
        ZyrSc::OneShotInput input;
        EXPECT_EQ(ZyrSc::PrepareOneShotCommand(argv.argc(), argv.argv(), folder, bed.services, input), c.exitCode);
        // Counts how often the owner was asked for: once for a writing command, never for
        // --inspect. front() needs at least one argument in every row.
        EXPECT_EQ(bed.ownership.folders.size(), c.arguments.front() == "--inspect" ? 0u : 1u);
        EXPECT_EQ(bed.out.Plain(ZyrSc::LogStream::Output), c.out);
        EXPECT_EQ(bed.out.Plain(ZyrSc::LogStream::Error), c.err);
    }
}

// The hub's run by root on a folder of another account is refused, saying
// as whom to run it; the commands (which write as the owner) and a folder of
// root's own are not.
TEST(StartUpChecksTest, TheRunAsRootOnAFolderOfAnotherAccountIsRefused) {
    const std::string folder = "/var/lib/bacnet-sc-hub/certs";
    struct Case {
        std::vector<std::string> arguments;
        std::string account;  // whose the folder is, to root; empty: root's own, or not run by root
        std::optional<int> exitCode;
        std::string error;
    };
    // The same folder with two accounts: for bacnet-sc-hub the advice includes starting the
    // service, for alice only sudo. Empty arguments are an ordinary run of the hub and are refused
    // like one with options.
    const Case cases[] = {
        {{"--sc-port", "4443"}, "", std::nullopt, ""},
        {{"--generate-csr"}, "bacnet-sc-hub", std::nullopt, ""},
        {{"--inspect", "x.pem"}, "bacnet-sc-hub", std::nullopt, ""},
        {{"--sc-port", "4443"},
         "bacnet-sc-hub",
         1,
         "the certificate folder \"" + folder +
             "\" is bacnet-sc-hub's, and the hub run as root would leave files there that bacnet-sc-hub cannot open: "
             "start the service (systemctl start BACnetSCHub) or run the hub as bacnet-sc-hub (sudo -u bacnet-sc-hub "
             "before this command).\n"},
        {{},
         "alice",
         1,
         "the certificate folder \"" + folder +
             "\" is alice's, and the hub run as root would leave files there that alice cannot open: run the hub as "
             "alice (sudo -u alice before this command).\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const Argv argv(c.arguments);
        OneShotBed bed;
        // An empty account leaves nothing to refuse, as in the first row.
        bed.ownership.accountToBecome = c.account;
        EXPECT_EQ(ZyrSc::RefuseRunAsAdministrator(argv.argc(), argv.argv(), folder, bed.ownership, bed.out),
                  c.exitCode);
        EXPECT_EQ(bed.out.Lines(ZyrSc::kLogError), c.error);
    }
}

}  // namespace
}  // namespace ZyrTest
