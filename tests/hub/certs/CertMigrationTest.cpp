#include "hub/certs/CertMigration.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hub/certs/CertLayout.h"
#include "hub/certs/CertToolTexts.h"
#include "hub/certs/PrivateKeyUnlock.h"
#include "tests/support/CertToolBed.h"

namespace ZyrTest {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

mode_t ModeOf(const std::string& path) {
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mode & 0777;
}

bool Migrate(CertToolBed& bed) {
    return ZyrSc::CertTool::MigrateCerts(bed.services, bed.certDir, CertToolBed::kDevice);
}

// The old files stay; the copies form a CARI folder the layout resolves to.
TEST(CertMigrationTest, FlatAndOlderFoldersAreCopiedIntoTheCariLayout) {
    struct Case {
        const char* layout;
        Files files;
        std::vector<std::string> lines;
        std::string remove;  // what the way back deletes
    };
    const Case cases[] = {
        {"flat names from 1.4 (operational-certificate.pem, ...)",
         {{"operational-certificate.pem", "opr"},
          {"private-key.pem", "key"},
          {"issuer-certificate.pem", "iss"},
          {"certificate-signing-request.pem", "csr"},
          {"private-key-pending.pem", "pending"}},
         {"operational-certificate.pem -> cert1/device-7/port-2/opr-hub.pem",
          "private-key.pem -> cert1/device-7/port-2/key-hub.pem",
          "certificate-signing-request.pem -> cert1/device-7/port-2/csr-hub.pem",
          "issuer-certificate.pem -> cert1/issuer/iss-1.pem", "private-key-pending.pem -> key-hub-pending.pem"},
         "cert1/, key-hub-pending.pem and readme.txt"},
        {"older names (hub.crt, hub.key, ca.crt)",
         {{"hub.crt", "opr"}, {"hub.key", "key"}, {"ca.crt", "iss"}, {"ca.key", "ca key"}},
         {"hub.crt -> cert1/device-7/port-2/opr-hub.pem", "hub.key -> cert1/device-7/port-2/key-hub.pem",
          "ca.crt -> cert1/issuer/iss-1.pem"},
         "cert1/ and readme.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        CertToolBed bed;
        for (const auto& [name, contents] : c.files) {
            bed.Put(name, contents);
        }
        ASSERT_TRUE(Migrate(bed)) << bed.Errors();
        std::string expected = "Copying the " + std::string(c.layout) + " certificate files in \"" + bed.certDir +
                               "\" into the CARI layout (the old files are left as they are):\n";
        for (const std::string& line : c.lines) {
            expected += "  " + line + "\n";
        }
        expected += "Done. The hub now uses cert1/ (restart it). To go back, delete " + c.remove + ".\n";
        EXPECT_EQ(bed.Output(), expected);
        EXPECT_EQ(bed.Errors(), "");
        for (const auto& [name, contents] : c.files) {
            EXPECT_EQ(bed.Read(name), contents) << name;
        }
        const ZyrSc::CertLayout::HubCertPaths paths = bed.Paths();
        EXPECT_EQ(paths.layout, ZyrSc::CertLayout::LayoutKind::Cari);
        EXPECT_EQ(paths.hubPortFolder, "cert1/device-7/port-2");
        EXPECT_EQ(ReadWholeFile(paths.operationalCertificate), "opr");
        EXPECT_EQ(ReadWholeFile(paths.privateKey), "key");
        EXPECT_EQ(ReadWholeFile(paths.issuerCertificate1), "iss");
        EXPECT_EQ(ModeOf(paths.privateKey), 0600u);
        EXPECT_FALSE(bed.Exists("ca/ca-key.pem")) << "the local CA's files stay where they are";
        EXPECT_FALSE(bed.Exists("cert1.tmp"));
        EXPECT_EQ(bed.Read("readme.txt"), ZyrSc::CertTool::kCertFolderReadme);

        bed.out.Clear();
        EXPECT_FALSE(Migrate(bed));
        EXPECT_EQ(bed.Errors(), "Error: \"" + bed.certDir + "\" already uses the CARI layout (cert1/ exists).\n");
    }
}

// A file the migration writes outside cert1/ that is already there with
// other contents is kept, said, and part of the way back.
TEST(CertMigrationTest, WhatItReplacesOutsideTheTreeIsKeptAndSaid) {
    CertToolBed bed;
    for (const auto& [name, contents] : Files{{"operational-certificate.pem", "opr"},
                                              {"private-key.pem", "key"},
                                              {"issuer-certificate.pem", "iss"},
                                              {"private-key-pending.pem", "new pending"},
                                              {"key-hub-pending.pem", "old pending"},
                                              {"readme.txt", "my own notes"}}) {
        bed.Put(name, contents);
    }
    ASSERT_TRUE(Migrate(bed)) << bed.Errors();
    EXPECT_EQ(bed.Read("key-hub-pending.pem"), "new pending");
    EXPECT_EQ(bed.Read("key-hub-pending.pem.before-cari"), "old pending");
    EXPECT_EQ(ModeOf(bed.certDir + "/key-hub-pending.pem.before-cari"), 0600u);
    EXPECT_EQ(bed.Read("readme.txt"), ZyrSc::CertTool::kCertFolderReadme);
    EXPECT_EQ(bed.Read("readme.txt.before-cari"), "my own notes");
    const std::string output = bed.Output();
    EXPECT_NE(
        output.find("  key-hub-pending.pem was replaced; the old one is kept as key-hub-pending.pem.before-cari\n"),
        std::string::npos)
        << output;
    EXPECT_NE(output.find("  readme.txt was replaced; the old one is kept as readme.txt.before-cari\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("To go back, delete cert1/, then rename key-hub-pending.pem.before-cari and "
                          "readme.txt.before-cari back without \".before-cari\".\n"),
              std::string::npos)
        << output;
}

TEST(CertMigrationTest, NothingIsWrittenWithoutTheFilesItNeeds) {
    CertToolBed empty;
    EXPECT_FALSE(Migrate(empty));
    EXPECT_EQ(empty.Errors(),
              "Error: \"" + empty.certDir + "\" already uses the CARI layout or has no certificates.\n");

    CertToolBed bed;
    bed.Put("operational-certificate.pem", "opr");
    bed.Put("issuer-certificate.pem", "iss");
    const auto before = bed.Snapshot();
    EXPECT_FALSE(Migrate(bed));
    EXPECT_EQ(bed.Errors(), "Error: \"" + bed.PathOf("private-key.pem") + "\" is missing - nothing to migrate.\n");
    EXPECT_EQ(bed.Snapshot(), before) << "not even cert1/";
}

// The tree appears whole or not at all.
TEST(CertMigrationTest, AFailedCopyLeavesTheFolderAsItWas) {
    CertToolBed bed;
    bed.Put("operational-certificate.pem", "opr");
    bed.Put("private-key.pem", "key");
    bed.Put("issuer-certificate.pem", "iss");
    bed.Put("private-key-pending.pem", "pending");
    const auto before = bed.Snapshot();
    const std::string tree = bed.PathOf("cert1");
    struct Case {
        const char* what;
        std::set<std::string> writes;
        std::set<std::string> moves;
        std::string failed;
    };
    const Case cases[] = {
        {"the key", {bed.PathOf("cert1.tmp/device-7/port-2/key-hub.pem")}, {}, "cert1/device-7/port-2/key-hub.pem"},
        {"the tree", {}, {tree}, "cert1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bed.files.Reset();
        bed.files.failWritesTo = c.writes;
        bed.files.failMovesTo = c.moves;
        bed.out.Clear();
        EXPECT_FALSE(Migrate(bed));
        EXPECT_EQ(bed.Errors().rfind("Error: could not create \"" + bed.PathOf(c.failed) + "\" (injected ", 0), 0u)
            << bed.Errors() << ": with why";
        EXPECT_EQ(bed.Snapshot(), before);
    }
}

// With sc-key-password the keys are encrypted with it; the old key is
// unlocked first when it is encrypted.
TEST(CertMigrationTest, WithAKeyPasswordTheKeysAreEncrypted) {
    CertToolBed bed;
    const TestCertificate& hub = bed.pki.MakeLeaf("hub", bed.ca);
    const TestCertificate& renewed = bed.pki.MakeLeaf("renewed", bed.ca);
    bed.Put("operational-certificate.pem", hub.CertPem());
    bed.Put("private-key.pem", hub.KeyPem("old"));
    bed.Put("issuer-certificate.pem", bed.ca.CertPem());
    bed.Put("private-key-pending.pem", renewed.KeyPem());
    bed.password = ZyrSc::KeyPasswordText("new");

    const auto before = bed.Snapshot();
    EXPECT_FALSE(Migrate(bed)) << "the old key's password is not the configured one";
    EXPECT_EQ(bed.Errors(), "Error: sc-key-password in the config file does not unlock the private key \"" +
                                bed.PathOf("private-key.pem") + "\". BACnet/SC can't start until it is corrected.\n");
    EXPECT_EQ(bed.Snapshot(), before);

    bed.services.mayAsk = true;
    bed.console.lines = {"old"};
    bed.out.Clear();
    ASSERT_TRUE(Migrate(bed)) << bed.Errors();
    for (const std::string& key :
         {std::string("cert1/device-7/port-2/key-hub.pem"), std::string("key-hub-pending.pem")}) {
        SCOPED_TRACE(key);
        const std::string text = bed.Read(key);
        EXPECT_EQ(text.rfind("-----BEGIN ENCRYPTED PRIVATE KEY-----", 0), 0u);
        EXPECT_TRUE(ZyrSc::PasswordUnlocksKey(text, "new"));
        EXPECT_EQ(ModeOf(bed.PathOf(key)), 0600u);
    }
    EXPECT_EQ(bed.Read("private-key.pem"), before.at("private-key.pem")) << "the old key stays as it was";
}

}  // namespace
}  // namespace ZyrTest
