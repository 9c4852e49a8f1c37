/*
 * Checks how inspection results become console text, JSON and an exit code. The first tests pass
 * hand-built items and strings straight to the summary, JSON and escaping functions; the later
 * ones send PEM text and files from a test PKI through the print, upload, installed-file and
 * command entry points. Those tests share a fixture that holds the certificates, the hub's paths
 * and a fake clock. Many expected strings are exact, so new wording or member order in the output
 * needs a matching change here.
 */
#include "hub/runtime/InspectionOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hub/runtime/OneShotCommands.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeConsole.h"
#include "platform/fake/FakeFileOwnership.h"
#include "platform/fake/FakeNetworkAdapters.h"
#include "tests/support/Argv.h"
#include "tests/support/FakeLogSink.h"
#include "tests/support/TestPki.h"

namespace ZyrSc::CertInspect {
namespace {

using namespace std::chrono_literals;
using ZyrTest::TestCertificate;

InspectionItem Item(const char* kind, std::vector<InspectionCheck> checks) {
    InspectionItem item;
    item.kind = kind;
    item.label = "x";
    item.checks = std::move(checks);
    return item;
}

// Failures outrank warnings: one fail and one warn in the same item read as 1 problem, and the
// warning goes unmentioned. Counts run across items, so a certificate and a csr with one fail each
// give 2 problems.
TEST(InspectionOutputTest, SummaryCountsFailuresThenWarnings) {
    const InspectionCheck fail{"a", "fail", "", ""};
    const InspectionCheck warn{"b", "warn", "", ""};
    const InspectionCheck pass{"c", "pass", "", ""};
    struct Case {
        std::vector<InspectionItem> items;
        std::string summary;
    };
    std::vector<Case> cases;
    cases.push_back({{}, "All checks passed."});
    cases.push_back({{}, "1 problem found - see the red checks below, each says what to do."});
    cases.back().items.push_back(Item("certificate", {fail, warn}));
    cases.push_back({{}, "2 problems found - see the red checks below, each says what to do."});
    cases.back().items.push_back(Item("certificate", {fail}));
    cases.back().items.push_back(Item("csr", {fail, pass}));
    // A warn inside a private-key item is not counted: the certificate and the key carry one each,
    // yet the total is 1. The next case has only the key's warning and reads as all passed.
    cases.push_back({{}, "Looks usable, with 1 warning."});
    cases.back().items.push_back(Item("certificate", {warn, pass}));
    cases.back().items.push_back(Item("private-key", {warn}));
    cases.push_back({{}, "All checks passed."});
    cases.back().items.push_back(Item("private-key", {warn, pass}));
    cases.push_back({{}, "Looks usable, with 2 warnings."});
    cases.back().items.push_back(Item("crl", {warn, warn}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.summary);
        EXPECT_EQ(InspectionSummary(c.items), c.summary);
    }
}

// Items past the output's bound are left out, and a member of their own says
// so; every element of "items" stays an item.
TEST(InspectionOutputTest, ItemsPastTheOutputBoundAreNamedBesideTheItems) {
    InspectionItems items;
    // Each detail is kMaxInspectionText bytes long, so the details alone come to about twice
    // kMaxInspectionOutput and the list has to be cut.
    const std::size_t made = 2 * kMaxInspectionOutput / kMaxInspectionText;
    for (std::size_t i = 0; i < made; ++i) {
        items.push_back(Item("certificate", {{"a", "pass", std::string(kMaxInspectionText, 'x'), ""}}));
    }
    const auto count = [](const std::string& members, const std::string& part) {
        std::size_t found = 0;
        for (std::size_t at = members.find(part); at != std::string::npos; at = members.find(part, at + 1)) {
            ++found;
        }
        return found;
    };
    const auto itemsOf = [&](const std::string& members) { return count(members, "{\"kind\":"); };
    std::string members;
    AppendInspectionJson(members, items);
    const std::string cutShort = "],\"cutShort\":\"the rest of the inspection is left out: its output is too long\"";
    ASSERT_TRUE(members.ends_with(cutShort)) << members.substr(members.size() - 200);
    const std::size_t written = itemsOf(members);
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, made);
    // Every item made here has exactly one check, so equal counts mean that no item lost its check
    // at the cut.
    EXPECT_EQ(count(members, "{\"name\":"), written) << "a check only inside its item";
    EXPECT_LT(members.size(), kMaxInspectionOutput + 2 * kMaxInspectionText);

    // The same items that were written before the cut must now fit without the notice. The string
    // is cleared first, since the old cutShort member would otherwise still be found in it.
    items.resize(written);
    members.clear();
    AppendInspectionJson(members, items);
    EXPECT_EQ(members.find("cutShort"), std::string::npos) << "what fits is written whole";
    EXPECT_EQ(itemsOf(members), written);
}

// On the console, control characters turn into visible escapes, line ends included, so file
// contents can't move the cursor or start a line of their own. C2 9B is the UTF-8 form of the
// control character U+009B and is escaped as one character, while the printable C3 A9 passes
// unchanged. Invalid UTF-8 is handled byte by byte: FF C3 gives two hex escapes on the console and
// two replacement characters in JSON.
TEST(InspectionOutputTest, TextFromFilesIsMadeSafe) {
    struct Case {
        std::string text;
        std::string console;
        std::string json;
    } cases[] = {
        {"CN=hub,O=Ex", "CN=hub,O=Ex", "\"CN=hub,O=Ex\""},
        {"a\x1B[2Jb", "a\\x1B[2Jb", "\"a\\u001b[2Jb\""},
        {"line\nnext\r", "line\\x0Anext\\x0D", "\"line\\nnext\\r\""},
        {"\x7F", "\\x7F", "\"\\u007f\""},
        {"\xC2\x9B"
         "31m",
         "\\u009B31m", "\"\\u009b31m\""},
        {"caf\xC3\xA9", "caf\xC3\xA9", "\"caf\xC3\xA9\""},
        {"bad\xFF\xC3", "bad\\xFF\\xC3", "\"bad\\ufffd\\ufffd\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.console);
        EXPECT_EQ(ConsoleSafe(c.text), c.console);
        EXPECT_EQ(JsonSafeString(c.text), c.json);
    }
    // The limit applies to the kept text alone: the three dots, and the quotes in JSON, come on
    // top of it.
    const std::string longText(kMaxInspectionText + 10, 'a');
    EXPECT_EQ(ConsoleSafe(longText), std::string(kMaxInspectionText, 'a') + "...");
    EXPECT_EQ(JsonSafeString(longText), "\"" + std::string(kMaxInspectionText, 'a') + "...\"");
}

// Members are initialised in declaration order, so pki has to stay ahead of root, which is made
// from it. The constructor body runs after both and can use root's path.
class InspectionOutputFilesTest : public ::testing::Test {
protected:
    InspectionOutputFilesTest() {
        paths.issuerCertificate1 = root.certPath.string();
        paths.issuerCrl = pki.PathOf("issuer-crl.pem").string();
    }
    const ZyrPlatform::FakeClock clock;
    ZyrTest::TestPki pki;
    const TestCertificate& root = pki.MakeRoot("root");
    CertLayout::HubCertPaths paths;
};

TEST_F(InspectionOutputFilesTest, ConsoleText) {
    const TestCertificate& device = pki.MakeLeaf("device", root);
    // PrintInspection is given no password, so the key is reported as encrypted without being
    // opened. An INFO check is neither failure nor warning, which leaves the summary at all
    // passed.
    const PrintedInspection printed = PrintInspection(device.KeyPem("pw"), "key.pem", paths, clock);
    EXPECT_EQ(printed.text,
              "key.pem is a password-protected private key. All checks passed.\n"
              "\n"
              "== key.pem (encrypted-private-key)\n"
              "  [INFO] Readable: a password-protected private key\n"
              "         -> The hub can use one: it asks for the password at start-up on the console (3 tries), "
              "or reads sc-key-password from its config file.\n"
              "    Key: encrypted (password-protected) - its contents can't be shown without the password\n");
    EXPECT_FALSE(printed.failed);

    // The input is a terminal sequence that sets the window title; its raw escape byte must not
    // reach the output. The empty name makes the headline fall back to "The file".
    const PrintedInspection unknown = PrintInspection("\x1B]0;owned\x07", "", paths, clock);
    EXPECT_TRUE(unknown.failed);
    EXPECT_TRUE(unknown.text.starts_with("The file is an unrecognised file. 1 problem found")) << unknown.text;
    EXPECT_EQ(unknown.text.find('\x1B'), std::string::npos);

    // The search is case-sensitive: the check name "Private" may appear, but the upper-case word
    // of the PEM header would mean that key text was copied out.
    const PrintedInspection key = PrintInspection(device.KeyPem(), "k", paths, clock);
    EXPECT_EQ(key.text.find("PRIVATE"), std::string::npos) << "no key contents";
    EXPECT_NE(key.text.find("  [WARN] Private: this is a private key: anyone who has it can pose as its device\n"
                            "         -> Keep it on its device."),
              std::string::npos);
}

TEST_F(InspectionOutputFilesTest, JsonAnswers) {
    EXPECT_EQ(InspectUpload("", "x", paths, clock),
              "{\"detected\":\"nothing\",\"summary\":\"the upload was empty - choose a file or paste its "
              "text\",\"items\":[]}");
    EXPECT_EQ(InspectUpload("hi", "", paths, clock),
              "{\"detected\":\"an unrecognised file\",\"summary\":\"1 problem found - see the red checks below, each "
              "says what to do.\",\"items\":[{\"kind\":\"unknown\",\"label\":\"the file\",\"fields\":[],\"checks\":[{"
              "\"name\":\"Recognised\",\"status\":\"fail\",\"detail\":\"not a certificate, CSR, private key, .pfx or "
              "CARI zip (2 bytes)\",\"fix\":\"Certificates and CSRs are PEM (text starting with -----BEGIN) or DER "
              "(binary). A CARI file is a .zip with a cert1/ folder.\"}]}]}");
    // These four bytes are the signature of a zip entry header, and they are enough to bring in
    // the cari member, empty for this input.
    EXPECT_TRUE(
        InspectUpload(std::string("PK\x03\x04", 4), "z", paths, clock).starts_with("{\"cari\":{},\"detected\":"));

    const std::string missing = pki.PathOf("iss-2.pem").string();
    const auto installedFile = [&](const std::string& path, const char* label) {
        std::string members;
        // Bare members are added to the string, without outer braces, so the expected texts begin
        // at "items".
        CheckInstalledFiles(members, path, label, false, paths, clock);
        return members;
    };
    EXPECT_EQ(
        installedFile(missing, "Issuer slot 2 (iss-2.pem)"),
        "\"items\":[{\"kind\":\"missing\",\"label\":\"Issuer slot 2 (iss-2.pem)\",\"fields\":[],\"checks\":[{\"name\":"
        "\"Present\",\"status\":\"fail\",\"detail\":\"\\\"" +
            missing +
            "\\\" is missing or empty\",\"fix\":\"Run the hub once with --generate-csr (the set-up guide "
            "shows the whole command for this hub), have your Certificate Authority sign the request, then "
            "install its response with --import-cari.\"}]}]");
    // This is the file that paths.issuerCertificate1 names, hence the pass for being one of the
    // hub's issuers.
    const std::string installed = installedFile(root.certPath.string(), "Issuer slot 1 (iss-1.pem)");
    EXPECT_TRUE(installed.starts_with("\"items\":[{\"kind\":\"certificate\",\"label\":\"Issuer slot 1 (iss-1.pem)\""));
    EXPECT_NE(installed.find("\"One of this hub's issuers\",\"status\":\"pass\""), std::string::npos);
}

TEST_F(InspectionOutputFilesTest, InspectCommandExitsWithTheVerdict) {
    ZyrSc::HubSettings settings;
    settings.certDir = pki.Folder().string();
    // The lambda is called on the spot to build the options. 24h * 20 is 480 hours, or 20 days,
    // and such a leaf is expected to be usable with a warning.
    const TestCertificate& soon = pki.MakeLeaf("soon", root, [] {
        ZyrTest::TestCertificateOptions options;
        options.notAfter = 24h * 20;
        return options;
    }());
    struct Case {
        std::string file;
        int exitCode;
        std::string firstLine;
    } cases[] = {
        {pki.WriteFile("garbage.bin", "garbage").string(), 1, " is an unrecognised file. 1 problem found"},
        {soon.certPath.string(), 0, " is a certificate. Looks usable, with "},
    };
    // A failed check gives exit code 1, while warnings alone still give 0. Each case gets its own
    // log sink, so the headline compared is its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ZyrTest::Argv argv({"--inspect", c.file});
        ZyrTest::FakeLogSink out;
        ZyrPlatform::FakeConsole console;
        ZyrPlatform::FakeNetworkAdapters adapters;
        ZyrPlatform::FakeFileOwnership ownership;
        const OneShotServices services{out,   console,  ZyrPlatform::ProcessDurableFiles(), clock, adapters, "pc",
                                       false, ownership};
        EXPECT_EQ(RunOneShotCommand(argv.argc(), argv.argv(), settings, "", services, {}), c.exitCode);
        EXPECT_TRUE(out.Plain(LogStream::Output).starts_with(c.file + c.firstLine)) << out.Plain(LogStream::Output);
    }
}

}  // namespace
}  // namespace ZyrSc::CertInspect
