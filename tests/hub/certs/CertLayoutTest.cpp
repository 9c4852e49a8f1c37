#include "hub/certs/CertLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/FakeLogSink.h"
#include "tests/support/TempDir.h"

namespace ZyrSc::CertLayout {
namespace {

namespace fs = std::filesystem;

// A folder made of the given entries: a name ending in "/" is a folder, any
// other a file.
struct Folder {
    ZyrTest::TempDir dir;
    explicit Folder(const std::vector<std::string>& entries) {
        for (const std::string& entry : entries) {
            const fs::path path = dir.Path() / entry;
            if (entry.back() == '/') {
                fs::create_directories(path);
            } else {
                fs::create_directories(path.parent_path());
                std::ofstream(path) << "x";
            }
        }
    }
    std::string Text() const { return dir.Path().string(); }
    HubCertPaths Resolve(std::uint32_t device = 7) const { return ResolveHubCertPaths(Text(), device); }
};

TEST(CertLayoutTest, EmptyOrMissingFolderIsANewCariFolderForTheDevice) {
    Folder empty({});
    for (const std::string& folder : {empty.Text(), empty.Text() + "/missing"}) {
        SCOPED_TRACE(folder);
        const HubCertPaths paths = ResolveHubCertPaths(folder, 7);
        EXPECT_EQ(paths.layout, LayoutKind::Cari);
        EXPECT_EQ(paths.hubPortFolder, "cert1/device-7/port-2");
        EXPECT_EQ(paths.portDeviceInstance, 7u);
        EXPECT_EQ(paths.privateKey, folder + "/cert1/device-7/port-2/key-hub.pem");
        EXPECT_EQ(paths.operationalCertificate, folder + "/cert1/device-7/port-2/opr-hub.pem");
        EXPECT_EQ(paths.signingRequest, folder + "/cert1/device-7/port-2/csr-hub.pem");
        EXPECT_EQ(paths.pendingPrivateKey, folder + "/key-hub-pending.pem");
        EXPECT_EQ(paths.issuerCertificate1, folder + "/cert1/issuer/iss-1.pem");
        EXPECT_EQ(paths.issuerCertificate2, folder + "/cert1/issuer/iss-2.pem");
        EXPECT_EQ(paths.caCertificate, folder + "/ca/ca-cert.pem");
        EXPECT_EQ(paths.trustedIssuers, folder + "/trusted-issuers.pem");
        EXPECT_EQ(paths.clientsFolder, folder + "/clients");
        EXPECT_EQ(paths.warnings, "");
    }
}

TEST(CertLayoutTest, CariFolderChoiceAndWarnings) {
    struct Case {
        const char* name;
        std::vector<std::string> entries;
        const char* portFolder;
        std::uint32_t instance;
        std::string warnings;
    } cases[] = {
        {"cert1 wins over flat names", {"cert1/device-7/port-2/hub/", "private-key.pem"}, "cert1/device-7/port-2", 7,
         ""},
        {"a port folder without hub/ is none", {"cert1/device-7/port-2/"}, "cert1/device-7/port-2", 7, ""},
        {"an empty cert1", {"cert1/"}, "cert1/device-7/port-2", 7, ""},
        {"another device's folder",
         {"cert1/device-5/port-2/hub/"},
         "cert1/device-5/port-2",
         5,
         "the certificate folder cert1/device-5/port-2 is for device instance 5, but this device is 7; using it "
         "anyway (rename the folder to device-7 to match)"},
        {"two port folders of the device: the last by name",
         {"cert1/device-7/port-3/hub/", "cert1/device-7/port-2/hub/"},
         "cert1/device-7/port-3",
         7,
         "2 hub port folders found under cert1/, using cert1/device-7/port-3"},
        {"the device's folder among others",
         {"cert1/device-9/port-2/hub/", "cert1/device-7/port-2/hub/", "cert1/device-10/port-2/hub/"},
         "cert1/device-7/port-2",
         7,
         "3 hub port folders found under cert1/, using cert1/device-7/port-2"},
        {"none of the device: the first by name, both warnings",
         {"cert1/device-9/port-2/hub/", "cert1/device-10/port-2/hub/"},
         "cert1/device-10/port-2",
         10,
         "the certificate folder cert1/device-10/port-2 is for device instance 10, but this device is 7; using it "
         "anyway (rename the folder to device-7 to match); 2 hub port folders found under cert1/, using "
         "cert1/device-10/port-2"},
        {"leading zeros name the device", {"cert1/device-0000007/port-2/hub/"}, "cert1/device-0000007/port-2", 7, ""},
        {"\"port-\" alone is a port folder", {"cert1/device-7/port-/hub/"}, "cert1/device-7/port-", 7, ""},
        {"files named like folders count for nothing",
         {"cert1/device-7/port-2/hub", "cert1/device-8"},
         "cert1/device-7/port-2",
         7,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Folder folder(c.entries);
        const HubCertPaths paths = folder.Resolve();
        EXPECT_EQ(paths.layout, LayoutKind::Cari);
        EXPECT_EQ(paths.hubPortFolder, c.portFolder);
        EXPECT_EQ(paths.portDeviceInstance, c.instance);
        EXPECT_EQ(paths.warnings, c.warnings);
        EXPECT_EQ(paths.privateKey, folder.Text() + "/" + c.portFolder + "/key-hub.pem");
    }
}

TEST(CertLayoutTest, DeviceFolderNames) {
    struct Case {
        const char* name;
        bool valid;
        std::uint32_t instance;
    } cases[] = {{"device-7", true, 7},         {"device-0000007", true, 7},   {"device-4194302", true, 4194302},
                 {"device-4194303", false, 0},  {"device-12345678", false, 0}, {"device-", false, 0},
                 {"device-7a", false, 0},       {"Device-7", false, 0},        {"device--7", false, 0}};
    for (const auto& c : cases) {
        std::uint32_t instance = 0;
        EXPECT_EQ(ParseDeviceFolder(c.name, instance), c.valid) << c.name;
        EXPECT_EQ(instance, c.instance) << c.name;
    }
}

TEST(CertLayoutTest, FlatAndOlderNamesArePickedPerFile) {
    struct Case {
        const char* name;
        std::vector<std::string> entries;
        LayoutKind layout;
        const char* privateKey;
        const char* operational;
        const char* issuer1;
    } cases[] = {
        {"only hub.key", {"hub.key"}, LayoutKind::Older, "hub.key", "operational-certificate.pem",
         "issuer-certificate.pem"},
        {"older names", {"hub.crt", "hub.key", "ca.crt"}, LayoutKind::Older, "hub.key", "hub.crt", "ca.crt"},
        {"flat wins, mixed with an older certificate",
         {"private-key.pem", "hub.key", "hub.crt"},
         LayoutKind::Flat,
         "private-key.pem",
         "hub.crt",
         "issuer-certificate.pem"},
        {"only a flat issuer", {"issuer-certificate.pem"}, LayoutKind::Flat, "private-key.pem",
         "operational-certificate.pem", "issuer-certificate.pem"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Folder folder(c.entries);
        const HubCertPaths paths = folder.Resolve();
        const std::string base = folder.Text() + "/";
        EXPECT_EQ(paths.layout, c.layout);
        EXPECT_EQ(paths.privateKey, base + c.privateKey);
        EXPECT_EQ(paths.operationalCertificate, base + c.operational);
        EXPECT_EQ(paths.issuerCertificate1, base + c.issuer1);
        EXPECT_EQ(paths.caCertificate, paths.issuerCertificate1);
        EXPECT_EQ(paths.issuerCertificate2, base + "issuer-certificate-2.pem");
        EXPECT_EQ(paths.pendingPrivateKey, base + "private-key-pending.pem");
        EXPECT_EQ(paths.hubPortFolder, "");
        EXPECT_EQ(paths.portDeviceInstance, 0u);
        EXPECT_EQ(paths.warnings, "");
    }
}

TEST(CertLayoutTest, PathsAreInForwardSlashForm) {
    const HubCertPaths paths = ResolveHubCertPaths("C:\\hub\\certs\\", 7);
    EXPECT_EQ(paths.certDir, "C:/hub/certs/");
    EXPECT_EQ(paths.privateKey, "C:/hub/certs/cert1/device-7/port-2/key-hub.pem");
    EXPECT_EQ(JoinPath("certs", "cert1\\issuer\\iss-1.pem"), "certs/cert1/issuer/iss-1.pem");
}

TEST(CertLayoutTest, NamesAndDisplayPaths) {
    HubCertPaths paths;
    EXPECT_STREQ(LayoutName(paths), "CARI (cert1/)");
    paths.layout = LayoutKind::Older;
    EXPECT_STREQ(LayoutName(paths), "older names (hub.crt, hub.key, ca.crt)");
    paths.layout = static_cast<LayoutKind>(3);
    EXPECT_STREQ(LayoutName(paths), "?");

    const Folder folder({"cert1/device-7/port-2/hub/"});
    EXPECT_EQ(DisplayPath(folder.Text(), folder.Text() + "/cert1/device-7/port-2/opr-hub.pem"),
              "cert1/device-7/port-2/opr-hub.pem");
    EXPECT_EQ(DisplayPath(folder.Text() + "/", folder.Text() + "/./cert1/issuer/iss-2.pem"), "cert1/issuer/iss-2.pem")
        << "a file that does not exist is placed by its text";
    EXPECT_EQ(DisplayPath(folder.Text(), "/elsewhere/hub.pem"), "/elsewhere/hub.pem");
    EXPECT_EQ(DisplayPath(folder.Text() + "/cert1", folder.Text() + "/readme.txt"), folder.Text() + "/readme.txt");
}

TEST(CertLayoutTest, StartUpLines) {
    const Folder cari({"cert1/device-5/port-2/hub/"});
    ZyrTest::FakeLogSink log;
    LogLayout(log, cari.Resolve(), "./certs");
    EXPECT_EQ(log.Text(),
              "[INFO] certificates: CARI (cert1/) layout in \"./certs\", hub port folder cert1/device-5/port-2\n"
              "[WARNING] certificates: the certificate folder cert1/device-5/port-2 is for device instance 5, but "
              "this device is 7; using it anyway (rename the folder to device-7 to match)\n");

    const Folder older({"hub.key"});
    log.Clear();
    LogLayout(log, older.Resolve(), "old");
    EXPECT_EQ(log.Text(),
              "[INFO] certificates: older names (hub.crt, hub.key, ca.crt) layout in \"old\"\n"
              "[INFO] certificates: this folder uses an older layout; it keeps working. --migrate-certs copies it "
              "into the CARI layout (ANSI/ASHRAE 135-2024 Annex AA.2) without changing the old files.\n");

    const ZyrTest::TempDir dir;
    const std::string file = dir.Write("certs", "not a folder");
    log.Clear();
    LogLayout(log, ResolveHubCertPaths(dir.File("missing"), 7), "missing");
    LogLayout(log, ResolveHubCertPaths(file, 7), "certs");
    EXPECT_EQ(log.Text(),
              "[INFO] certificates: no folder \"missing\" yet; it is made, with the CARI (cert1/) layout\n"
              "[WARNING] certificates: \"certs\" is not a folder; no certificate can be read from it or kept in it\n");
}

}  // namespace
}  // namespace ZyrSc::CertLayout
