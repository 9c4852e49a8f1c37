#include "hub/runtime/CertInspection.h"

#include <openssl/pem.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hub/certs/ZipWriter.h"
#include "tests/support/TestPki.h"

namespace ZyrSc::CertInspect {
namespace {

using ZyrTest::TestCertificate;

constexpr const char* kPort = "cert1/device-7/port-2";

std::string RequestPem(EVP_PKEY* key) {
    OpenSslPtr<X509_REQ> request(X509_REQ_new());
    X509_REQ_set_pubkey(request.get(), key);
    X509_NAME_add_entry_by_txt(X509_REQ_get_subject_name(request.get()), "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>("hub"), -1, -1, 0);
    X509_REQ_sign(request.get(), key, EVP_sha256());
    OpenSslPtr<BIO> bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509_REQ(bio.get(), request.get());
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(length));
}

std::vector<std::string> KindsAndLabels(const InspectionItems& items) {
    std::vector<std::string> lines;
    for (const auto& item : items) {
        lines.push_back(item.kind + " | " + item.label);
    }
    return lines;
}

std::string Value(const InspectionItem& item, const std::string& name) {
    for (const auto& field : item.fields) {
        if (field.name == name) {
            return field.value;
        }
    }
    return "<none>";
}

std::string Status(const InspectionItem& item, const std::string& name) {
    for (const auto& check : item.checks) {
        if (check.name == name) {
            return check.status;
        }
    }
    return "<none>";
}

class CertInspectionTest : public ::testing::Test {
protected:
    CertInspectionTest() {
        paths.issuerCertificate1 = root.certPath.string();
        paths.issuerCrl = pki.PathOf("issuer-crl.pem").string();
        ZipAddFile(request, std::string(kPort) + "/csr-hub.pem", RequestPem(hub.key.get()));
        ZipAddFolder(request, std::string(kPort) + "/hub");
        ZipAddFile(request, "cert1/request-notes.txt", "made by the hub");
    }

    InspectionItems Inspect(std::string_view data, std::string_view label = "z") {
        InspectionItems items;
        InspectCariZip(data, label, paths, items, detected, cariJson);
        return items;
    }

    ZyrTest::TestPki pki;
    const TestCertificate& root = pki.MakeRoot("root");
    const TestCertificate& hub = pki.MakeLeaf("hub", root);
    CertLayout::HubCertPaths paths;
    ZipArchive request;
    std::string detected;
    std::string cariJson;
};

TEST_F(CertInspectionTest, RequestArchive) {
    const InspectionItems items = Inspect(ZipWriter(request, {}));
    EXPECT_EQ(detected, "a CARI request (ANSI/ASHRAE 135-2024 Annex AA.2)");
    EXPECT_EQ(KindsAndLabels(items), (std::vector<std::string>{"cari | z", "csr | cert1/device-7/port-2/csr-hub.pem"}));
    EXPECT_EQ(Value(items[0], "Devices / CSRs"), "1 CSR(s)");
    EXPECT_EQ(Value(items[0], "device-7/port-2"), "csr-hub.pem (hub port)");
    EXPECT_EQ(Value(items[0], "request-notes.txt"), "made by the hub");
    EXPECT_EQ(Status(items[0], "CARI layout"), "pass");
    EXPECT_EQ(Status(items[0], "Has CSRs"), "<none>");
    EXPECT_EQ(cariJson,
              "{\"valid\":true,\"response\":false,\"csrCount\":1,\"files\":[\"cert1/\",\"cert1/device-7/\","
              "\"cert1/device-7/port-2/\",\"cert1/device-7/port-2/hub/\",\"cert1/device-7/port-2/csr-hub.pem (" +
                  std::to_string(request.files.at(std::string(kPort) + "/csr-hub.pem").size()) +
                  " bytes)\",\"cert1/request-notes.txt (15 bytes)\"],\"problems\":[]}");
}

TEST_F(CertInspectionTest, ResponseArchive) {
    ZipArchive response = request;
    ZipAddFile(response, std::string(kPort) + "/opr-hub.pem", hub.CertPem());
    ZipAddFile(response, "cert1/issuer/iss-1.pem", root.CertPem());
    const InspectionItems items = Inspect(ZipWriter(response, {}));
    EXPECT_EQ(detected, "a CARI response (ANSI/ASHRAE 135-2024 Annex AA.2)");
    EXPECT_EQ(KindsAndLabels(items), (std::vector<std::string>{"cari | z", "csr | cert1/device-7/port-2/csr-hub.pem",
                                                               "certificate | cert1/device-7/port-2/opr-hub.pem",
                                                               "certificate | cert1/issuer/iss-1.pem"}));
    EXPECT_EQ(Value(items[0], "device-7/port-2"), "csr-hub.pem + opr-hub.pem (hub port)");
    EXPECT_EQ(Status(items[2], "Signed by this hub's CA"), "pass");
    EXPECT_EQ(Status(items[3], "Role"), "info");
    EXPECT_EQ(Status(items[3], "One of this hub's issuers"), "pass");
    EXPECT_NE(cariJson.find("\"response\":true"), std::string::npos);
}

TEST_F(CertInspectionTest, BrokenArchivesAndSingleFiles) {
    ZipArchive empty;
    ZipAddFolder(empty, "cert1/device-7/port-2");
    InspectionItems items = Inspect(ZipWriter(empty, {}));
    EXPECT_EQ(Status(items[0], "Has CSRs"), "fail");
    EXPECT_NE(cariJson.find("\"csrCount\":0"), std::string::npos);

    items = Inspect(std::string("PK\x03\x04", 4) + "damaged");
    EXPECT_EQ(KindsAndLabels(items), std::vector<std::string>{"cari | z"});
    EXPECT_EQ(Status(items[0], "Readable zip"), "fail");
    EXPECT_EQ(detected, "a zip file that can't be read as CARI");
    EXPECT_EQ(cariJson, "{}");

    struct Case {
        const char* name;
        std::string data;
        std::string detected;
    } cases[] = {
        {"empty", "", "an unrecognised file"},
        {"text starting with PK", "PKZIP notes", "an unrecognised file"},
        {"certificate", hub.CertPem(), "a certificate"},
        {"CA certificate", root.CertPem(), "a CA (issuer) certificate"},
        {"request", RequestPem(hub.key.get()), "a certificate signing request (CSR)"},
        {"key", hub.KeyPem(), "a private key"},
        {"encrypted key", hub.KeyPem("pw"), "a password-protected private key"},
        {"CRL", pki.CrlPem(root, {}), "a certificate revocation list"},
        {"certificate and key", hub.CertPem() + hub.KeyPem(), "2 items"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        items = Inspect(c.data, "");
        EXPECT_EQ(detected, c.detected);
        EXPECT_EQ(cariJson, "");
        EXPECT_TRUE(items[0].label.starts_with("the file"));
    }
}

TEST_F(CertInspectionTest, PemEntriesInspectedAreCapped) {
    ZipArchive many = request;
    for (std::size_t i = 0; i <= kMaxZipEntriesInspected; ++i) {
        ZipAddFile(many, "cert1/issuer/iss-" + std::to_string(i + 10) + ".pem", root.CertPem());
    }
    const InspectionItems items = Inspect(ZipWriter(many, {}));
    EXPECT_EQ(items.size(), 1 + kMaxZipEntriesInspected);
    EXPECT_EQ(Status(items[0], "Files inspected"), "warn");
}

}  // namespace
}  // namespace ZyrSc::CertInspect
