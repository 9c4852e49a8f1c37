#include <gtest/gtest.h>

#include <filesystem>

#include "hub/runtime/OneShotCommands.h"
#include "hub/runtime/StackApiVersion.h"
#include "hub/runtime/WindowsVersionWarning.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeConsole.h"
#include "platform/fake/FakeNetworkAdapters.h"
#include "platform/fake/FakeWindowsVersion.h"
#include "tests/support/CaptureOutput.h"
#include "tests/support/FakeLogSink.h"
#include "tests/support/FakeStackApi.h"
#include "tests/support/TempDir.h"

namespace ZyrTest {
namespace {

TEST(StartUpChecksTest, StackApiVersion) {
    FakeStackApi stack;
    ZyrSc::StackApiCheck check;
    CapturedOutput output = CaptureOutput([&] { check = ZyrSc::CheckStackApiVersion(stack); });
    EXPECT_TRUE(check.passed);
    EXPECT_EQ(output.err, "");
    EXPECT_EQ(ZyrSc::FormatStackVersion(stack), "6.3.0.0");

    stack.minor = 4;
    output = CaptureOutput([&] { check = ZyrSc::CheckStackApiVersion(stack); });
    EXPECT_TRUE(check.passed);
    EXPECT_EQ(output.err, "Warning: Zyr BACnet Stack API minor version 4 != adapter expected 3\n");

    stack.major = 5;
    output = CaptureOutput([&] { check = ZyrSc::CheckStackApiVersion(stack); });
    EXPECT_FALSE(check.passed);
    EXPECT_EQ(check.error, "stack API major version 5 != adapter expected 6");
    EXPECT_EQ(output.err, "Error: Zyr BACnet Stack stack API major version 5 != adapter expected 6\n");

    EXPECT_TRUE(ZyrSc::CheckStackApiVersion()) << "this process's stack";
    EXPECT_EQ(ZyrSc::GetStackApiVersionError(), "");
}

TEST(StartUpChecksTest, WindowsVersionsWithoutTls13Clients) {
    using Record = ZyrPlatform::WindowsVersionRecord;
    struct Case {
        std::optional<Record> version;
        const char* named;  // null: no warning
    };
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
            EXPECT_EQ(warning.rfind(c.named, 0), 0u) << warning;
            EXPECT_NE(warning.find("BACnet/SC requires TLS 1.3"), std::string::npos);
        }
    }
}

// The command line picks at most one command and hands it the settings' folder.
TEST(StartUpChecksTest, OneShotCommandsAreChosenFromTheCommandLine) {
    TempDir folder;
    ZyrSc::HubSettings settings;
    settings.certDir = folder.Path().string();
    struct Case {
        std::vector<std::string> arguments;
        std::optional<int> exitCode;
        std::string err;
    };
    const Case cases[] = {
        {{"--sc-port", "4443"}, std::nullopt, ""},
        {{"--inspect", "missing.pem", "--generate-csr"}, 1, "Error: could not read \"missing.pem\".\n"},
        {{"--generate-csr", "--migrate-certs"},
         1,
         "Error: use only one of --generate-csr, --import-cari and --migrate-certs.\n"},
        {{"--import-cari", "missing.zip"}, 1, "Error: could not read \"missing.zip\".\n"},
        {{"--migrate-certs"},
         1,
         "Error: \"" + settings.certDir + "\" already uses the CARI layout or has no certificates.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        const Argv argv(c.arguments);
        FakeLogSink out;
        ZyrPlatform::FakeConsole console;
        ZyrPlatform::FakeClock clock;
        ZyrPlatform::FakeNetworkAdapters adapters;
        const ZyrSc::OneShotServices services{out,     console, ZyrPlatform::ProcessDurableFiles(), clock, adapters,
                                              "hubpc", false};
        EXPECT_EQ(ZyrSc::RunOneShotCommand(argv.argc(), argv.argv(), settings, "", services), c.exitCode);
        EXPECT_EQ(out.Plain(ZyrSc::LogStream::Error), c.err);
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "no command wrote anything";
}

}  // namespace
}  // namespace ZyrTest
