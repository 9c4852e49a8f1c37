#include "hub/runtime/CertInspection.h"

#include <openssl/pem.h>
#include <openssl/pkcs12.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "hub/certs/CertHubChecks.h"
#include "hub/certs/CertInspector.h"
#include "hub/certs/ZipWriter.h"
#include "hub/runtime/InspectionOutput.h"
#include "platform/fake/FakeClock.h"
#include "tests/support/TestPki.h"

namespace ZyrSc::CertInspect {
namespace {

using ZyrTest::TestCertificate;

constexpr const char* kPort = "cert1/device-7/port-2";

// Makes a certificate request for `key` with the subject CN=hub, as PEM text. The key and the
// subject must be set before signing, because the signature covers both.
std::string RequestPem(EVP_PKEY* key) {
    OpenSslPtr<X509_REQ> request(X509_REQ_new());
    X509_REQ_set_pubkey(request.get(), key);
    X509_NAME_add_entry_by_txt(X509_REQ_get_subject_name(request.get()), "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>("hub"), -1, -1, 0);
    X509_REQ_sign(request.get(), key, EVP_sha256());
    OpenSslPtr<BIO> bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509_REQ(bio.get(), request.get());
    char* data = nullptr;
    // The pointer refers to the BIO's own memory, so the text is copied into a string before `bio`
    // is released on return.
    const long length = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(length));
}

// A .pfx of the leaf's certificate and key under `password`.
std::string Pkcs12Der(const char* password, const TestCertificate& leaf) {
    // There are no extra CA certificates, and zero for the two algorithms takes OpenSSL's
    // defaults. Both 2048s are iteration counts, for the encryption and for the MAC.
    OpenSslPtr<PKCS12> pkcs12(
        PKCS12_create(password, "device", leaf.key.get(), leaf.cert.get(), nullptr, 0, 0, 2048, 2048, 0));
    unsigned char* der = nullptr;
    // Given a null pointer, i2d_PKCS12 allocates the buffer itself, so it has to be freed with
    // OPENSSL_free once copied. If either step fails, the length is not positive and the result is
    // an empty string.
    const int length = pkcs12 ? i2d_PKCS12(pkcs12.get(), &der) : 0;
    std::string bytes(reinterpret_cast<const char*>(der), length > 0 ? static_cast<std::size_t>(length) : 0u);
    OPENSSL_free(der);
    return bytes;
}

// One line per item, in order, so a single comparison checks the number of items, their order,
// kinds and labels.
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

// The result points into `item`, so it is valid only as long as the item is; null if there is no
// such check.
const InspectionCheck* FindCheck(const InspectionItem& item, std::string_view name) {
    for (const auto& check : item.checks) {
        if (check.name == name) {
            return &check;
        }
    }
    return nullptr;
}

std::string Status(const InspectionItem& item, const std::string& name) {
    const InspectionCheck* check = FindCheck(item, name);
    return check != nullptr ? check->status : "<none>";
}

// Counts passed and failed checks alike, whichever key or certificate they name.
std::size_t MatchCount(const InspectionItem& item) {
    return static_cast<std::size_t>(std::count_if(item.checks.begin(), item.checks.end(),
                                                  [](const auto& check) { return check.name.starts_with("Matches"); }));
}

// A steady clock that moves on by a step each time it is read.
class SteppingClock final : public ZyrPlatform::Clock {
public:
    explicit SteppingClock(std::chrono::nanoseconds step) : step_(step) {}
    // The first reading is one step, the second two steps, and so on: time depends only on how
    // often the inspection looks at the clock.
    std::int64_t SteadyNanoseconds() const override { return now_ += step_.count(); }
    std::int64_t UnixTime100ns() const override { return 0; }

private:
    std::chrono::nanoseconds step_;
    // Mutable because reading the clock is a const operation, yet each reading must move it on.
    mutable std::int64_t now_ = 0;
};

class CertInspectionTest : public ::testing::Test {
protected:
    // The request holds one CSR for the port, a "hub" folder beside it and a text note. The root
    // doubles as the hub's issuer, which is why certificates signed by it pass the hub's CA
    // checks.
    CertInspectionTest() {
        paths.issuerCertificate1 = root.certPath.string();
        paths.issuerCrl = pki.PathOf("issuer-crl.pem").string();
        ZipAddFile(request, std::string(kPort) + "/csr-hub.pem", RequestPem(hub.key.get()));
        ZipAddFolder(request, std::string(kPort) + "/hub");
        ZipAddFile(request, "cert1/request-notes.txt", "made by the hub");
    }

    InspectionItems Inspect(std::string_view data, std::string_view label = "z") {
        return InspectWith(clock, data, label);
    }

    // Each call starts with a new budget, so one inspection's use does not count against the next.
    // `detected` and `cariJson` are members that hold the latest call's results; check them before
    // inspecting again.
    InspectionItems InspectWith(const ZyrPlatform::Clock& steady, std::string_view data, std::string_view label = "z") {
        InspectionItems items;
        InspectionBudget budget(steady);
        InspectCariZip(data, label, paths, budget, items, detected, cariJson);
        return items;
    }

    // It is never advanced, so the time limit cannot run out and only the limits on counts apply.
    const ZyrPlatform::FakeClock clock;

    ZyrTest::TestPki pki;
    // Members are initialised in the order they are declared: `pki` must come before `root`, and
    // `root` before `hub`, which it signs.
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
    // Only the archive itself and the CSR become items; the folders and the text note do not.
    EXPECT_EQ(KindsAndLabels(items), (std::vector<std::string>{"cari | z", "csr | cert1/device-7/port-2/csr-hub.pem"}));
    EXPECT_EQ(Value(items[0], "Devices / CSRs"), "1 CSR(s)");
    EXPECT_EQ(Value(items[0], "device-7/port-2"), "csr-hub.pem (hub port)");
    EXPECT_EQ(Value(items[0], "request-notes.txt"), "made by the hub");
    EXPECT_EQ(Status(items[0], "CARI layout"), "pass");
    // This check is added only when it fails, so a request that has a CSR shows nothing here.
    EXPECT_EQ(Status(items[0], "Has CSRs"), "<none>");
    // Folders come first, then files with their sizes. The CSR's size is taken from the archive
    // because it depends on the generated key, while the note "made by the hub" is always 15
    // bytes.
    EXPECT_EQ(cariJson,
              "{\"valid\":true,\"response\":false,\"csrCount\":1,\"files\":[\"cert1/\",\"cert1/device-7/\","
              "\"cert1/device-7/port-2/\",\"cert1/device-7/port-2/hub/\",\"cert1/device-7/port-2/csr-hub.pem (" +
                  std::to_string(request.files.at(std::string(kPort) + "/csr-hub.pem").size()) +
                  " bytes)\",\"cert1/request-notes.txt (15 bytes)\"],\"problems\":[]}");
}

TEST_F(CertInspectionTest, ResponseArchive) {
    // Works on a copy of the request, adding the port's certificate and its issuer; with these the
    // same layout is detected as a response.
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
    // Item 3 is the issuer's certificate: its role is information only, and it passes by being one
    // of the hub's own issuers.
    EXPECT_EQ(Status(items[3], "Role"), "info");
    EXPECT_EQ(Status(items[3], "One of this hub's issuers"), "pass");
    EXPECT_NE(cariJson.find("\"response\":true"), std::string::npos);
}

TEST_F(CertInspectionTest, BrokenArchivesAndSingleFiles) {
    ZipArchive empty;
    // A readable zip with the right folders but no CSR: it is still treated as CARI, but fails the
    // check.
    ZipAddFolder(empty, "cert1/device-7/port-2");
    InspectionItems items = Inspect(ZipWriter(empty, {}));
    EXPECT_EQ(Status(items[0], "Has CSRs"), "fail");
    EXPECT_NE(cariJson.find("\"csrCount\":0"), std::string::npos);

    // These four bytes are the signature that begins a zip entry, so the data counts as a zip that
    // cannot be read. The text "PKZIP notes" below shares only the first two and is not taken for
    // a zip.
    items = Inspect(std::string("PK\x03\x04", 4) + "damaged");
    EXPECT_EQ(KindsAndLabels(items), std::vector<std::string>{"cari | z"});
    EXPECT_EQ(Status(items[0], "Readable zip"), "fail");
    EXPECT_EQ(detected, "a zip file that can't be read as CARI");
    // An unreadable zip gives an empty JSON object, whereas files that are no zip give an empty
    // string.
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
        {"password-protected .pfx", Pkcs12Der("secret", hub), "a password-protected .pfx (PKCS#12) file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        items = Inspect(c.data, "");
        EXPECT_EQ(detected, c.detected);
        EXPECT_EQ(cariJson, "");
        // Without a label the items are called "the file", and even empty data yields an item to
        // carry the result.
        EXPECT_TRUE(items[0].label.starts_with("the file"));
    }
}

TEST_F(CertInspectionTest, PemEntriesInspectedAreCapped) {
    ZipArchive many = request;
    // The loop adds one certificate more than the limit, and the CSR is a further PEM file, so two
    // entries are left out and the archive's item carries a warning.
    for (std::size_t i = 0; i <= kMaxZipEntriesInspected; ++i) {
        ZipAddFile(many, "cert1/issuer/iss-" + std::to_string(i + 10) + ".pem", root.CertPem());
    }
    const InspectionItems items = Inspect(ZipWriter(many, {}));
    EXPECT_EQ(items.size(), 1 + kMaxZipEntriesInspected);
    EXPECT_EQ(Status(items[0], "Files inspected"), "warn");
}

// A zip of 64 entries, each as many keys and certificates as one file may
// hold, of a few devices over and over; the first entry begins with a key
// whose certificate is not in the upload.
TEST_F(CertInspectionTest, ACrowdedUploadIsReadWithinItsBudget) {
    constexpr int kDevices = 12;
    std::vector<std::string> pairs;
    for (int device = 0; device < kDevices; ++device) {
        ZyrTest::TestCertificateOptions options;
        options.extendedKeyUsage = "clientAuth";
        const TestCertificate& leaf = pki.MakeLeaf("device-" + std::to_string(device), root, options);
        // The key goes before its certificate, which fixes the block numbers expected below.
        pairs.push_back(leaf.KeyPem() + leaf.CertPem());
    }
    ZipArchive crowded;
    for (std::size_t entry = 0; entry < kMaxZipEntriesInspected; ++entry) {
        std::string pem = entry == 0 ? pki.MakeLeaf("orphan", root).KeyPem() : std::string();
        // In the first entry the orphan key takes the place of the first pair, so the pairs start
        // at 1 and the subtraction makes them begin with device 0. Entry 1 begins with device 1,
        // and after device 11 the sequence wraps round to 0.
        for (std::size_t pair = entry == 0 ? 1 : 0; pair < kMaxObjectsPerFile / 2; ++pair) {
            pem += pairs[(entry + pair - (entry == 0 ? 1 : 0)) % kDevices];
        }
        ZipAddFile(crowded, "cert1/device-" + std::to_string(entry) + "/port-2/opr-d.pem", pem);
    }
    const std::string zip = ZipWriter(crowded, {});

    // Each reading uses up a tenth of the time limit, so the inspection stops after a few objects;
    // the table expects nine.
    const SteppingClock slow(std::chrono::milliseconds(kInspectionTimeLimit) / 10);
    struct Case {
        const char* name;
        const ZyrPlatform::Clock& clock;
        std::string notice;
        std::size_t objects;
    } cases[] = {
        {"bounded by objects", clock, "Objects", kMaxObjectsPerInspection},
        {"bounded by time", slow, "Time", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InspectionItems items = InspectWith(c.clock, zip);
        // The test stops here if the count is wrong, because fixed positions in the list are read
        // below.
        ASSERT_EQ(items.size(), 1 + c.objects + 1) << "the CARI item, the objects read, the notice";
        EXPECT_EQ(items.front().kind, "cari");
        EXPECT_EQ(items.back().label, "z");
        EXPECT_EQ(Status(items.back(), c.notice), "warn");
        EXPECT_NE(FindCheck(items.back(), c.notice)
                      ->detail.find("only the first " + std::to_string(c.objects) + " objects were inspected"),
                  std::string::npos);

        // Counted over all items. A check reported for a pair that does not match would raise
        // `matchChecks` but not `passes`; the orphan's single failure is the only difference
        // allowed.
        std::size_t passes = 0;
        std::size_t matchChecks = 0;
        for (const auto& item : items) {
            for (const auto& check : item.checks) {
                if (check.name.starts_with("Matches")) {
                    ++matchChecks;
                    if (check.status == "pass") {
                        ++passes;
                    }
                }
            }
        }
        // After the archive come the orphan key (block 1), device 0's key (block 2) and its
        // certificate (block 3). All three are within the first nine objects, so they are there in
        // the time-bounded case too.
        const InspectionItem& orphan = items[1];
        ASSERT_EQ(orphan.label, "cert1/device-0/port-2/opr-d.pem (block 1: PRIVATE KEY)");
        EXPECT_EQ(MatchCount(orphan), 1u);
        EXPECT_EQ(Status(orphan, "Matches a certificate"), "fail");
        EXPECT_EQ(Status(items[2], "Matches cert1/device-0/port-2/opr-d.pem (block 3: CERTIFICATE)"), "pass");
        EXPECT_EQ(Status(items[3], "Matches the private key cert1/device-0/port-2/opr-d.pem (block 2: PRIVATE KEY)"),
                  "pass");
        EXPECT_EQ(matchChecks, passes + 1) << "no check for a pair that does not match";
        EXPECT_EQ(Status(items[3], "Signed by this hub's CA"), "pass");
    }

    // The same zip through the whole upload call: the clock stands still, so the object limit
    // applies, and the finished answer must stay below the output limit and still include the
    // notice.
    const std::string answer = InspectUpload(zip, "crowded.zip", paths, clock);
    EXPECT_LT(answer.size(), kMaxInspectionOutput);
    EXPECT_NE(answer.find("only the first 128 objects were inspected"), std::string::npos);
}

}  // namespace
}  // namespace ZyrSc::CertInspect
