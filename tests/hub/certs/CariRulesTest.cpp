/*
 * Pins down the rules for a CARI certificate tree in a ZipArchive: what may stand where, how large
 * it may be, and which requests the tree holds. The archives are built in memory from paths and
 * sizes with filler content, so no result depends on what a PEM file says. The layout tests
 * compare the complete list of problems, wording and order included. The name parsers and the
 * search for requests are called directly, without a layout check before them.
 */
#include "hub/certs/CariRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZyrSc {
namespace {

using Problems = std::vector<std::string>;

constexpr const char* kPort = "cert1/device-7/port-2";

// Files get exactly `size` bytes, which the size limits are tested with. Parent folders need not
// be listed: Response() names no cert1/issuer folder, yet the check of a request reports it.
ZipArchive Archive(const std::vector<std::pair<std::string, std::size_t>>& files,
                   const std::vector<std::string>& folders = {}) {
    ZipArchive archive;
    for (const auto& [name, size] : files) {
        ZipAddFile(archive, name, std::string(size, 'x'));
    }
    for (const std::string& folder : folders) {
        ZipAddFolder(archive, folder);
    }
    return archive;
}

// The hub's response, as a CA sends it back.
ZipArchive Response() {
    return Archive({{std::string(kPort) + "/csr-hub.pem", 10},
                    {std::string(kPort) + "/opr-hub.pem", 10},
                    {"cert1/issuer/iss-1.pem", 10}},
                   {std::string(kPort) + "/hub"});
}

// The list starts with a stale entry, so a check that appends without clearing fails here. The
// returned bool must be true exactly when the list is empty.
Problems Check(const ZipArchive& archive, bool response) {
    Problems problems{"left over"};
    const bool passed = CheckCariLayout(archive, response, problems);
    EXPECT_EQ(passed, problems.empty());
    return problems;
}

TEST(CariRulesTest, AResponsePassesAndTheSameTreeAsARequestDoesNot) {
    EXPECT_EQ(Check(Response(), true), Problems{});
    // Folders are reported before files, so cert1/issuer comes ahead of a path under
    // cert1/device-7. The hub/ folder passes in a request too.
    EXPECT_EQ(Check(Response(), false),
              (Problems{"cert1/issuer: issuer/ belongs in a response, not a request",
                        "cert1/device-7/port-2/opr-hub.pem: a port folder may only hold csr-<name>.pem, "
                        "key-<name>.pem (no < > : \" / \\ | ? * in <name>)",
                        "cert1/issuer/iss-1.pem: issuer files belong in a response, not a request"}));
}

TEST(CariRulesTest, EachRuleNamesTheFolderOrFile) {
    const std::string port = kPort;
    const std::string portFile =
        ": a port folder may only hold csr-<name>.pem, key-<name>.pem, opr-<name>.pem (no < > : \" / \\ | ? * in "
        "<name>)";
    const std::string portOrRouter =
        ": a folder in a device folder must be router or port-<id> (no < > : \" / \\ | ? *)";
    struct Case {
        ZipArchive archive;
        Problems problems;
    };
    // 64 kB is 64 * 1024 = 65536 bytes, which passes; 65537 does not. Device 4194303 is one past
    // the range and does not count as a device folder, hence its second problem. Files are
    // reported by path, not in the order they were added: vendor-data goes in before notes.txt but
    // is reported after it.
    const Case cases[] = {
        {Archive({{port + "/csr-hub.pem", 65536}}), {}},
        {Archive({{port + "/csr-hub.pem", 65537}}), {port + "/csr-hub.pem: larger than 64 kB"}},
        {Archive({}, {"cert1/device-7"}),
         {"cert1/device-7: a device folder must contain at least one port-<id> folder"}},
        {Archive({}, {"cert1/device-4194303"}),
         {"cert1/device-4194303: a folder in cert1/ must be device-<instance> (0..4194302) or issuer",
          "cert1/: there is no device-<instance> folder"}},
        {Archive({{port + "/csr-hub.pem", 1}}, {"cert1/device-7/port-"}), {"cert1/device-7/port-" + portOrRouter}},
        {Archive({{port + "/csr-hub.pem", 1}}, {"cert1/device-7/port-a?b"}),
         {"cert1/device-7/port-a?b" + portOrRouter}},
        {Archive({{port + "/csr-hub.pem", 1}, {"cert1/device-7/router/x.pem", 1}}),
         {"cert1/device-7/router/x.pem: not a place a CARI file can be"}},
        {Archive({{port + "/csr-hub.pem", 1}}, {"cert1/issuer/old"}),
         {"cert1/issuer/old: a folder in cert1/ must be device-<instance> (0..4194302) or issuer"}},
        {Archive({{port + "/csr-.pem", 1}}), {port + "/csr-.pem" + portFile}},
        {Archive({{port + "/csr-hub.pem", 1}, {"cert1/errors.txt", 2000000}, {"cert1/response-notes.txt", 10241}}),
         {"cert1/response-notes.txt: larger than 10 kB"}},
        {Archive({{port + "/csr-hub.pem", 1}, {"cert1/vendor-data", 1048577}, {"cert1/notes.txt", 1}}),
         {"cert1/notes.txt: not a CARI file name (cert1/ may hold vendor-data, request-notes.txt, "
          "response-notes.txt, errors.txt)",
          "cert1/vendor-data: larger than 1 MB"}},
        {Archive({{port + "/csr-hub.pem", 1}, {"cert1/issuer/iss-3.pem", 1}, {"top.pem", 1}},
                 {"cert1/device-7/port-2/hub/x"}),
         {"cert1/device-7/port-2/hub/x: unexpected folder (a port folder may only contain hub/)",
          "cert1/issuer/iss-3.pem: the issuer folder may only hold iss-1.pem and iss-2.pem",
          "top.pem: everything must be inside the cert1/ folder"}},
        {ZipArchive(), {"cert1/: there is no device-<instance> folder"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problems.empty() ? "none" : c.problems.front());
        EXPECT_EQ(Check(c.archive, true), c.problems);
    }
}

TEST(CariRulesTest, NamesOfDeviceFoldersAndFiles) {
    std::uint32_t instance = 0;
    EXPECT_TRUE(ParseCariDeviceName("device-0000007", instance));
    EXPECT_EQ(instance, 7u);
    // Leading zeros pass above, so seven digits can still mean 7; eight digits do not. The prefix
    // is case-sensitive.
    for (const char* name : {"device-4194303", "device-12345678", "device-", "device-7a", "Device-7"}) {
        EXPECT_FALSE(ParseCariDeviceName(name, instance)) << name;
    }
    std::string middle;
    EXPECT_TRUE(SplitCariFileName("opr-caf\xC3\xA9.pem", "opr-", middle));
    EXPECT_EQ(middle, "caf\xC3\xA9");
    // key-hub.pem is well formed but has another prefix than the one asked for, and 129 letters
    // are one more than the 128 accepted below.
    for (const std::string& name : std::vector<std::string>{"csr-.pem", "csr-a*b.pem", "csr-hub.txt", "key-hub.pem",
                                                            "csr-" + std::string(129, 'n') + ".pem"}) {
        EXPECT_FALSE(SplitCariFileName(name, "csr-", middle)) << name;
    }
    EXPECT_TRUE(IsSafeCariName(std::string(128, 'n')));
    EXPECT_FALSE(IsSafeCariName("a\x7F"));
}

TEST(CariRulesTest, RequestsAreFoundWithTheirEntries) {
    ZipArchive archive = Archive({{std::string(kPort) + "/csr-hub.pem", 1},
                                  {std::string(kPort) + "/key-hub.pem", 1},
                                  {"cert1/device-9/port-1/csr-dev.pem", 1},
                                  {"cert1/device-9/csr-x.pem", 1}},
                                 {std::string(kPort) + "/hub", "cert1/device-9/router"});
    // csr-x.pem lies directly in a device folder and not in a port folder, so the three csr- files
    // give two requests.
    const std::vector<CariCsrPaths> found = CariPaths(archive);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].deviceFolder, "device-7");
    EXPECT_EQ(found[0].deviceInstance, 7u);
    EXPECT_EQ(found[0].portFolder, "port-2");
    EXPECT_EQ(found[0].name, "hub");
    EXPECT_EQ(found[0].csrPath, "cert1/device-7/port-2/csr-hub.pem");
    // oprPath is built from the request's name although the archive holds no such file; keyPath
    // stays empty unless the key is there, as the second request shows.
    EXPECT_EQ(found[0].oprPath, "cert1/device-7/port-2/opr-hub.pem");
    EXPECT_EQ(found[0].keyPath, "cert1/device-7/port-2/key-hub.pem");
    EXPECT_TRUE(found[0].hasHubFolder);
    EXPECT_FALSE(found[0].hasRouterFolder);
    EXPECT_EQ(found[1].csrPath, "cert1/device-9/port-1/csr-dev.pem");
    EXPECT_EQ(found[1].keyPath, "");
    EXPECT_FALSE(found[1].hasHubFolder);
    EXPECT_TRUE(found[1].hasRouterFolder);
}

}  // namespace
}  // namespace ZyrSc
