#include "hub/certs/CsrGeneration.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "hub/certs/CertReading.h"
#include "hub/certs/CertToolTexts.h"
#include "hub/certs/PemText.h"
#include "hub/certs/PrivateKeyUnlock.h"
#include "hub/certs/SigningRequest.h"
#include "hub/certs/ZipReader.h"
#include "hub/runtime/HubSettings.h"
#include "tests/support/CertToolBed.h"

namespace ZyrTest {
namespace {

using ZyrSc::OpenSslPtr;

constexpr const char* kKey = "cert1/device-7/port-2/key-hub.pem";
constexpr const char* kCsr = "cert1/device-7/port-2/csr-hub.pem";
constexpr const char* kZip = "hub-cari-request.zip";

mode_t ModeOf(const std::string& path) {
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mode & 0777;
}

// The value of each requested extension, "critical," first for a critical one.
std::vector<std::string> Extensions(X509_REQ* request) {
    std::vector<std::string> texts;
    STACK_OF(X509_EXTENSION)* extensions = X509_REQ_get_extensions(request);
    for (int i = 0; i < sk_X509_EXTENSION_num(extensions); ++i) {
        X509_EXTENSION* extension = sk_X509_EXTENSION_value(extensions, i);
        OpenSslPtr<BIO> bio(BIO_new(BIO_s_mem()));
        X509V3_EXT_print(bio.get(), extension, 0, 0);
        char* data = nullptr;
        const long length = BIO_get_mem_data(bio.get(), &data);
        texts.push_back(std::string(X509_EXTENSION_get_critical(extension) ? "critical," : "") +
                        OBJ_nid2sn(OBJ_obj2nid(X509_EXTENSION_get_object(extension))) + "=" +
                        std::string(data, static_cast<std::size_t>(length)));
    }
    sk_X509_EXTENSION_pop_free(extensions, X509_EXTENSION_free);
    return texts;
}

TEST(CsrGenerationTest, AnEmptyFolderGetsAKeyARequestAndTheArchive) {
    CertToolBed bed;
    ASSERT_TRUE(bed.GenerateCsr()) << bed.Errors();
    EXPECT_EQ(bed.Errors(), "");
    EXPECT_EQ(bed.Output(),
              "Made a new private key and certificate signing request for this hub (CN=Test Hub):\n"
              "  cert1/device-7/port-2/key-hub.pem   the private key - KEEP PRIVATE\n"
              "  cert1/device-7/port-2/csr-hub.pem   the request\n"
              "\nWrote the CARI request: " +
                  bed.PathOf(kZip) +
                  "\nNext:\n"
                  "  1. Send it to your Certificate Authority (the Brenvik BACnet SC Certificate "
                  "Authority,\n"
                  "     BACnet International's BACCARI, or any CARI-compatible CA).\n"
                  "  2. Install the CA's response:  --import-cari <response.zip>  (or on the /setup "
                  "page).\n");

    EXPECT_EQ(ModeOf(bed.PathOf(kKey)), 0600u);
    EXPECT_EQ(ModeOf(bed.PathOf("cert1/device-7/port-2")), 0700u);
    EXPECT_TRUE(bed.Exists("cert1/device-7/port-2/hub"));
    EXPECT_EQ(bed.Read("readme.txt"), ZyrSc::CertTool::kCertFolderReadme);
    const std::string keyText = bed.Read(kKey);
    EXPECT_EQ(keyText.rfind("-----BEGIN PRIVATE KEY-----", 0), 0u);
    EXPECT_FALSE(ZyrSc::IsEncryptedKeyText(keyText));
    const OpenSslPtr<EVP_PKEY> key = ZyrSc::LoadPrivateKeyFile(bed.PathOf(kKey), ZyrSc::KeyPasswordText());
    ASSERT_TRUE(key);
    char group[64] = {};
    EVP_PKEY_get_group_name(key.get(), group, sizeof group, nullptr);
    EXPECT_STREQ(group, "prime256v1");

    ASSERT_EQ(bed.Read(kCsr).rfind("-----BEGIN CERTIFICATE REQUEST-----", 0), 0u);
    const OpenSslPtr<X509_REQ> request = bed.Request();
    ASSERT_TRUE(request);
    EXPECT_EQ(X509_REQ_get_version(request.get()), 0);
    EXPECT_EQ(ZyrSc::CertTool::NameText(X509_REQ_get_subject_name(request.get())), "CN=Test Hub");
    EXPECT_EQ(EVP_PKEY_eq(X509_REQ_get0_pubkey(request.get()), key.get()), 1);
    EXPECT_EQ(X509_REQ_verify(request.get(), X509_REQ_get0_pubkey(request.get())), 1);
    EXPECT_EQ(Extensions(request.get()),
              (std::vector<std::string>{"subjectAltName=DNS:localhost, IP Address:127.0.0.1, DNS:HUBPC, IP "
                                        "Address:192.168.1.20",
                                        "extendedKeyUsage=TLS Web Server Authentication, TLS Web Client "
                                        "Authentication"}));

    ZyrSc::ZipArchive archive;
    std::string error;
    ASSERT_TRUE(ZyrSc::ZipReader(bed.Read(kZip), archive, error)) << error;
    EXPECT_EQ(archive.files.size(), 2u);
    EXPECT_EQ(archive.files[kCsr], bed.Read(kCsr));
    EXPECT_NE(archive.files["cert1/request-notes.txt"].find("Sign cert1/device-7/port-2/csr-hub.pem."),
              std::string::npos);
    EXPECT_EQ(archive.folders.count("cert1/device-7/port-2/hub"), 1u);

    // Again: the key and the request stay, the archive is written anew.
    const auto before = bed.Snapshot();
    bed.out.Clear();
    bed.Put(kZip, "old");
    ASSERT_TRUE(bed.GenerateCsr()) << bed.Errors();
    EXPECT_EQ(bed.Output().rfind("This hub already has a key and a certificate signing request; using them:\n"
                                 "  cert1/device-7/port-2/csr-hub.pem\n\nWrote the CARI request: ",
                                 0),
              0u)
        << bed.Output();
    const auto after = bed.Snapshot();
    EXPECT_EQ(after.at(kKey), before.at(kKey));
    EXPECT_EQ(after.at(kCsr), before.at(kCsr));
    ASSERT_TRUE(ZyrSc::ZipReader(after.at(kZip), archive, error)) << error;
    EXPECT_EQ(archive.files[kCsr], before.at(kCsr));
}

// What a folder already holds decides: a key without its request, or with a
// request for another key, is never touched.
TEST(CsrGenerationTest, WhatIsThereIsKeptOrRefused) {
    TestPki others;
    const TestCertificate& stranger = others.MakeLeaf("stranger", others.MakeRoot("root"));
    struct Case {
        const char* what;
        std::function<void(CertToolBed&)> prepare;
        std::function<std::string(const CertToolBed&)> error;  // empty: it succeeds
    };
    const Case cases[] = {
        {"a key without a request", [&](CertToolBed& bed) { bed.Put(kKey, stranger.KeyPem()); },
         [](const CertToolBed& bed) {
             return "Error: \"" + bed.PathOf(kKey) +
                    "\" exists but there is no certificate signing request next to it. Not overwriting the key. To "
                    "start again, move the key away and run --generate-csr again.\n";
         }},
        {"a flat folder", [](CertToolBed& bed) { bed.Put("operational-certificate.pem", "x"); },
         [](const CertToolBed& bed) {
             return "Error: \"" + bed.certDir + "\" uses an older certificate layout. Run --migrate-certs first.\n";
         }},
        {"a request for another key",
         [&](CertToolBed& bed) {
             ASSERT_TRUE(bed.GenerateCsr());
             bed.Put(kKey, stranger.KeyPem());
         },
         [](const CertToolBed& bed) {
             return "Error: the certificate signing request \"" + bed.PathOf(kCsr) +
                    "\" is not for the private key \"" + bed.PathOf(kKey) +
                    "\". Not sending it to a CA. To start again, move both away and run " + "--generate-csr again.\n";
         }},
        {"only a request", [](CertToolBed& bed) { bed.Put(kCsr, "stale"); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CertToolBed bed;
        c.prepare(bed);
        bed.out.Clear();
        const auto before = bed.Snapshot();
        EXPECT_EQ(bed.GenerateCsr(), c.error == nullptr);
        if (c.error != nullptr) {
            EXPECT_EQ(bed.Errors(), c.error(bed));
            EXPECT_EQ(bed.Snapshot(), before) << "nothing changed";
        } else {
            EXPECT_EQ(bed.Errors(), "");
            EXPECT_NE(bed.Read(kCsr), "stale");
            EXPECT_TRUE(bed.Exists(kKey));
        }
    }
}

// The renewal's request (for the pending key beside the key) is sent as it is.
TEST(CsrGenerationTest, ARequestForThePendingKeyIsKept) {
    CertToolBed bed;
    ASSERT_TRUE(bed.GenerateCsr());
    const std::string pending = bed.Read(kKey);
    bed.Put("key-hub-pending.pem", pending);
    bed.Put(kKey, bed.pki.MakeLeaf("current", bed.ca).KeyPem());
    bed.out.Clear();
    EXPECT_TRUE(bed.GenerateCsr()) << bed.Errors();
}

// With sc-key-password the key is written encrypted, and an encrypted key is
// unlocked before its request is sent again: with the password, typed at
// the console, or not at all without either.
TEST(CsrGenerationTest, WithAKeyPasswordTheKeyIsEncryptedAndUnlockedToBeKept) {
    CertToolBed bed;
    bed.password = ZyrSc::KeyPasswordText("pw");
    ASSERT_TRUE(bed.GenerateCsr()) << bed.Errors();
    const std::string keyText = bed.Read(kKey);
    EXPECT_EQ(keyText.rfind("-----BEGIN ENCRYPTED PRIVATE KEY-----", 0), 0u);
    EXPECT_TRUE(ZyrSc::PasswordUnlocksKey(keyText, "pw"));
    EXPECT_EQ(ModeOf(bed.PathOf(kKey)), 0600u);

    bed.out.Clear();
    EXPECT_TRUE(bed.GenerateCsr()) << bed.Errors();

    bed.password = ZyrSc::KeyPasswordText();
    bed.out.Clear();
    const auto before = bed.Snapshot();
    EXPECT_FALSE(bed.GenerateCsr());
    EXPECT_EQ(bed.Errors(), "Error: private key \"" + bed.PathOf(kKey) +
                                "\" is password protected and there is no console to ask on. Put its password in "
                                "the config file as sc-key-password.\n");
    EXPECT_EQ(bed.Snapshot(), before);

    bed.services.mayAsk = true;
    bed.console.lines = {"wrong", "pw"};
    bed.out.Clear();
    EXPECT_TRUE(bed.GenerateCsr()) << bed.Errors();
    EXPECT_NE(bed.Output().find("That password does not unlock the key. Try again."), std::string::npos);
}

TEST(CsrGenerationTest, ARequestOpenSslRefusesWritesNothing) {
    struct Case {
        std::string deviceName;
        std::string hubUri;
    };
    const Case cases[] = {{std::string(65, 'n'), "wss://hub/"}, {"Test Hub", "wss://999.1.2.3:4443/"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hubUri);
        CertToolBed bed;
        EXPECT_FALSE(ZyrSc::CertTool::GenerateCsr(bed.services, bed.certDir, CertToolBed::kDevice, c.deviceName,
                                                  c.hubUri, "HUBPC"));
        EXPECT_EQ(bed.Errors().rfind("Error: could not make the certificate signing request (", 0), 0u) << bed.Errors();
        EXPECT_TRUE(bed.Snapshot().empty());
    }
}

// A request that cannot be signed (a key without its private half) keeps
// OpenSSL's reason for the caller; one that is signed leaves no error behind.
TEST(CsrGenerationTest, AFailureKeepsOpenSslsReasonForTheReport) {
    using namespace ZyrSc::CertTool;
    const ZyrSc::OpenSslPtr<EVP_PKEY> key = GenerateHubKey();
    ASSERT_TRUE(key);
    EXPECT_EQ(ERR_peek_error(), 0u);
    unsigned char* der = nullptr;
    const int length = i2d_PUBKEY(key.get(), &der);
    ASSERT_GT(length, 0);
    const unsigned char* cursor = der;
    const ZyrSc::OpenSslPtr<EVP_PKEY> publicOnly(d2i_PUBKEY(nullptr, &cursor, length));
    OPENSSL_free(der);
    ASSERT_TRUE(publicOnly);
    const ZyrSc::OpenSslPtr<X509_NAME> subject(X509_NAME_new());
    X509_NAME_add_entry_by_txt(subject.get(), "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("hub"), 3, -1,
                               0);

    EXPECT_TRUE(MakeSigningRequest(key.get(), subject.get()));
    EXPECT_EQ(ERR_peek_error(), 0u);
    EXPECT_FALSE(MakeSigningRequest(publicOnly.get(), subject.get()));
    EXPECT_NE(OpenSslErrorText(), "");
    EXPECT_EQ(ERR_peek_error(), 0u) << "the report empties the queue";
}

// The request is in place before the key: a write that fails leaves no key
// without its request, and the next run starts again.
TEST(CsrGenerationTest, AFailedWriteLeavesNoKeyWithoutItsRequest) {
    CertToolBed bed;
    const ZyrSc::CertLayout::HubCertPaths paths = bed.Paths();
    bed.files.failWritesTo = {paths.signingRequest + ".tmp"};
    EXPECT_FALSE(bed.GenerateCsr());
    EXPECT_EQ(bed.Errors(), "Error: could not create \"" + paths.signingRequest + "\" (could not write \"" +
                                paths.signingRequest + ".tmp\": injected write failure).\n");
    EXPECT_FALSE(bed.Exists(kKey));
    EXPECT_FALSE(bed.Exists(std::string(kKey) + ".tmp"));

    bed.files.Reset();
    bed.files.failMovesTo = {paths.privateKey};
    bed.out.Clear();
    EXPECT_FALSE(bed.GenerateCsr());
    EXPECT_EQ(bed.Errors(), "Error: could not create \"" + paths.privateKey + "\" (could not replace \"" +
                                paths.privateKey + "\": injected move failure).\n");
    EXPECT_FALSE(bed.Exists(kKey));
    EXPECT_FALSE(bed.Exists(std::string(kKey) + ".tmp"));

    bed.files.Reset();
    bed.out.Clear();
    EXPECT_TRUE(bed.GenerateCsr()) << bed.Errors();
    EXPECT_EQ(bed.Output().rfind("Made a new private key", 0), 0u);
}

TEST(CsrGenerationTest, SubjectAltNames) {
    using ZyrSc::CertTool::SubjectAltNames;
    const std::string base = "DNS:localhost,IP:127.0.0.1,DNS:HUBPC";
    EXPECT_EQ(SubjectAltNames("wss://192.168.1.20:4443/", "HUBPC"), base + ",IP:192.168.1.20");
    EXPECT_EQ(SubjectAltNames("wss://hubhost/", "HUBPC"), base + ",DNS:hubhost");
    EXPECT_EQ(SubjectAltNames("wss://localhost:4443/", "HUBPC"), base);
    EXPECT_EQ(SubjectAltNames("wss://[fd00::1]:4443/", "HUBPC"), base);
    EXPECT_EQ(SubjectAltNames("10.0.0.5:4443", "HUBPC"), base + ",IP:10.0.0.5");
    EXPECT_EQ(SubjectAltNames("wss://127.0.0.1:4443/", ""), "DNS:localhost,IP:127.0.0.1");
}

TEST(CsrGenerationTest, TheFixedTexts) {
    const std::string_view readme = ZyrSc::CertTool::kCertFolderReadme;
    EXPECT_EQ(readme.size(), 1110u);
    EXPECT_EQ(std::count(readme.begin(), readme.end(), '\n'), 22);
    // Its steps name the program as it is installed.
    for (const std::string command : {"--generate-csr\n", "--import-cari <"}) {
        EXPECT_NE(readme.find(std::string(ZyrSc::kProgramName) + " " + command), std::string_view::npos) << command;
    }
    const std::string_view notes = ZyrSc::CertTool::kCariRequestNotes;
    EXPECT_EQ(std::count(notes.begin(), notes.end(), '\n'), 9);
    for (std::size_t start = 0, end = 0; (end = notes.find('\n', start)) != std::string_view::npos; start = end + 1) {
        EXPECT_LE(end - start, 77u) << notes.substr(start, end - start);
    }
    EXPECT_EQ(notes.find('\r'), std::string_view::npos);
}

}  // namespace
}  // namespace ZyrTest
