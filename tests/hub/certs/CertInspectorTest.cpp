#include "hub/certs/CertInspector.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509v3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/fake/FakeClock.h"
#include "tests/support/ManySafePkcs12.h"
#include "tests/support/TestPki.h"

namespace ZyrSc::CertInspect {
namespace {

using namespace std::chrono_literals;
using ZyrTest::TestCertificate;
using ZyrTest::TestPki;

std::string BioText(BIO* bio) {
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(length));
}

template <class T, int (*Encode)(const T*, unsigned char**)>
std::string Der(const T* object) {
    unsigned char* der = nullptr;
    const int length = Encode(object, &der);
    std::string bytes(reinterpret_cast<const char*>(der), static_cast<std::size_t>(length > 0 ? length : 0));
    OPENSSL_free(der);
    return bytes;
}

// A request for `key` named CN=<commonName>, signed by `signer` (its own key
// when null), asking for a subjectAltName when `altName` is not empty.
OpenSslPtr<X509_REQ> MakeCsr(EVP_PKEY* key, const std::string& commonName, const std::string& altName = {},
                             EVP_PKEY* signer = nullptr) {
    OpenSslPtr<X509_REQ> request(X509_REQ_new());
    X509_REQ_set_version(request.get(), 0);
    X509_REQ_set_pubkey(request.get(), key);
    if (!commonName.empty()) {
        X509_NAME_add_entry_by_txt(X509_REQ_get_subject_name(request.get()), "CN", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    }
    if (!altName.empty()) {
        STACK_OF(X509_EXTENSION)* extensions = sk_X509_EXTENSION_new_null();
        sk_X509_EXTENSION_push(extensions,
                               X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, altName.c_str()));
        X509_REQ_add_extensions(request.get(), extensions);
        sk_X509_EXTENSION_pop_free(extensions, X509_EXTENSION_free);
    }
    X509_REQ_sign(request.get(), signer != nullptr ? signer : key, EVP_sha256());
    return request;
}

std::string RequestPem(X509_REQ* request) {
    OpenSslPtr<BIO> bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509_REQ(bio.get(), request);
    return BioText(bio.get());
}

std::string Pkcs12Der(const char* password, const TestCertificate& leaf,
                      const std::vector<const TestCertificate*>& chain, int iterations = 2048,
                      int macIterations = 2048) {
    STACK_OF(X509)* certificates = sk_X509_new_null();
    for (const TestCertificate* c : chain) {
        sk_X509_push(certificates, c->cert.get());
    }
    OpenSslPtr<PKCS12> pkcs12(PKCS12_create(password, "device", leaf.key.get(), leaf.cert.get(), certificates, 0, 0,
                                            iterations, macIterations, 0));
    sk_X509_free(certificates);
    EXPECT_TRUE(pkcs12) << "PKCS12_create";
    return pkcs12 ? Der<PKCS12, i2d_PKCS12>(pkcs12.get()) : std::string();
}

// A CRL of `issuer` revoking nothing, with no next-update time.
std::string CrlWithoutNextUpdate(const TestCertificate& issuer) {
    OpenSslPtr<X509_CRL> crl(X509_CRL_new());
    X509_CRL_set_version(crl.get(), 1);
    X509_CRL_set_issuer_name(crl.get(), X509_get_subject_name(issuer.cert.get()));
    OpenSslPtr<ASN1_TIME> last(X509_gmtime_adj(nullptr, -3600));
    X509_CRL_set1_lastUpdate(crl.get(), last.get());
    X509_CRL_sign(crl.get(), issuer.key.get(), EVP_sha256());
    OpenSslPtr<BIO> bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509_CRL(bio.get(), crl.get());
    return BioText(bio.get());
}

ZyrTest::TestCertificateOptions RsaOptions() {
    ZyrTest::TestCertificateOptions options;
    options.keyType = ZyrTest::TestKeyType::Rsa2048;
    return options;
}

const InspectionCheck* FindCheck(const InspectionItem& item, const std::string& name) {
    for (const auto& check : item.checks) {
        if (check.name == name) {
            return &check;
        }
    }
    return nullptr;
}

const InspectionField* FindField(const InspectionItem& item, const std::string& name) {
    for (const auto& field : item.fields) {
        if (field.name == name) {
            return &field;
        }
    }
    return nullptr;
}

// "kind | label | check=status ..." per item, so a table row reads as what a user is shown.
std::vector<std::string> Summary(const InspectionItems& items) {
    std::vector<std::string> lines;
    for (const auto& item : items) {
        std::string line = item.kind + " | " + item.label + " |";
        for (const auto& check : item.checks) {
            line += " " + check.name + "=" + check.status;
        }
        lines.push_back(line);
    }
    return lines;
}

// One file inspected on its own, with a whole upload's budget.
void InspectAlone(InspectionItems& items, std::string_view data, std::string_view label) {
    const ZyrPlatform::FakeClock clock;
    InspectionBudget budget(clock);
    InspectFile(items, data, label, budget);
}

// A file and the items a user is shown for it.
struct FileCase {
    const char* name;
    std::string data;
    std::vector<std::string> items;
};

template <std::size_t N>
void ExpectItems(const FileCase (&cases)[N], const char* label) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InspectionItems items;
        InspectAlone(items, c.data, label);
        EXPECT_EQ(Summary(items), c.items);
        EXPECT_EQ(ERR_peek_error(), 0u);
    }
}

class CertInspectorTest : public ::testing::Test {
protected:
    TestPki pki;
    const TestCertificate& root = pki.MakeRoot("root");
    const TestCertificate& intermediate = pki.MakeIntermediate("intermediate", root);
    const TestCertificate& leaf = pki.MakeLeaf("device", intermediate);
};

TEST_F(CertInspectorTest, EachKindOfFileIsDetected) {
    const OpenSslPtr<X509_REQ> csr = MakeCsr(leaf.key.get(), "device");
    const std::string csrDer = Der<X509_REQ, i2d_X509_REQ>(csr.get());
    const std::string certDer = Der<X509, i2d_X509>(leaf.cert.get());
    const std::string rsaPem = pki.MakeLeaf("rsa", root, RsaOptions()).KeyPem();
    const std::string cert = leaf.CertPem();
    const std::string key = leaf.KeyPem();
    const std::string encrypted = leaf.KeyPem("secret");

    // A traditional encrypted RSA key: Proc-Type and DEK-Info headers.
    OpenSslPtr<BIO> bio(BIO_new(BIO_s_mem()));
    std::string traditional;
    {
        const TestCertificate& rsaLeaf = pki.MakeLeaf("rsa2", root, RsaOptions());
        char password[] = "secret";
        PEM_write_bio_PrivateKey_traditional(bio.get(), rsaLeaf.key.get(), EVP_aes_128_cbc(),
                                             reinterpret_cast<unsigned char*>(password), 6, nullptr, nullptr);
        traditional = BioText(bio.get());
    }
    // Certificate and key in one file, damaged after a BEGIN line.
    const std::string damaged = "-----BEGIN CERTIFICATE-----\n!!!!\n-----END CERTIFICATE-----\n";
    const std::string utf16 = std::string("\xFF\xFE-\0-\0", 6);
    const std::string publicKey = "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n";
    const std::string badKeyBody = "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n";
    const std::string badCertBody = "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n";

    const FileCase cases[] = {
        {"PEM certificate", cert, {"certificate | f |"}},
        {"DER certificate", certDer, {"certificate | f (DER) |"}},
        {"DER certificate with bytes after it", certDer + "trailing", {"certificate | f (DER) |"}},
        {"chain of two",
         cert + intermediate.CertPem(),
         {"certificate | f (block 1: CERTIFICATE) |", "certificate | f (block 2: CERTIFICATE) |"}},
        {"certificate and key",
         cert + key,
         {"certificate | f (block 1: CERTIFICATE) |",
          "private-key | f (block 2: PRIVATE KEY) | Private=warn Key strength=pass"}},
        {"PEM CSR", RequestPem(csr.get()), {"csr | f | Signature=pass Key strength=pass Subject=pass"}},
        {"DER CSR", csrDer, {"csr | f (DER) | Signature=pass Key strength=pass Subject=pass"}},
        {"PKCS#8 EC key", key, {"private-key | f | Private=warn Key strength=pass"}},
        {"RSA key", rsaPem, {"private-key | f | Private=warn Key strength=pass"}},
        {"DER key",
         Der<EVP_PKEY, i2d_PrivateKey>(leaf.key.get()),
         {"private-key | f (DER) | Private=warn Key strength=pass"}},
        {"encrypted PKCS#8 key", encrypted, {"encrypted-private-key | f | Readable=info"}},
        {"traditional encrypted key", traditional, {"encrypted-private-key | f | Readable=info"}},
        {"CRL", pki.CrlPem(intermediate, {&leaf}), {"crl | f | Current=pass"}},
        {"stale CRL", pki.CrlPem(intermediate, {}, -1h, -48h), {"crl | f | Current=fail"}},
        {"CRL without next update", CrlWithoutNextUpdate(intermediate), {"crl | f | Current=pass"}},
        {"CRL block that does not parse", "-----BEGIN X509 CRL-----\nAAAA\n-----END X509 CRL-----\n", {"crl | f |"}},
        {"public key block", publicKey, {"unknown | f | Recognised=info"}},
        {"damaged PEM body", damaged, {"unknown | f | Parses=fail"}},
        {"certificate block that does not parse", badCertBody, {"unknown | f | Parses=fail"}},
        {"key block that does not parse", badKeyBody, {"unknown | f | Parses=fail"}},
        {"empty", "", {"unknown | f | Recognised=fail"}},
        {"UTF-16 text", utf16, {"unknown | f | Recognised=fail"}},
        {"text", "hello", {"unknown | f | Recognised=fail"}},
    };
    ExpectItems(cases, "f");
}

TEST_F(CertInspectorTest, FailureTextsNameWhatWasFound) {
    struct Case {
        const char* name;
        std::string data;
        std::string detail;
    } cases[] = {
        {"empty", "", "not a certificate, CSR, private key, .pfx or CARI zip (0 bytes)"},
        {"UTF-16", std::string("\xFF\xFE-\0", 4),
         "not a certificate, CSR, private key, .pfx or CARI zip (it looks like UTF-16 text - save it as UTF-8 or "
         "ANSI) (4 bytes)"},
        {"damaged", "x\n-----BEGIN CERTIFICATE-----\n!!\n-----END CERTIFICATE-----\n",
         "it has a -----BEGIN line but no PEM block OpenSSL can read"},
        {"public key", "-----BEGIN EC PARAMETERS-----\nBggqhkjOPQMBBw==\n-----END EC PARAMETERS-----\n",
         "a \"EC PARAMETERS\" block - not a certificate, CSR, key or CRL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InspectionItems items;
        InspectAlone(items, c.data, "f");
        ASSERT_EQ(items.size(), 1u);
        ASSERT_EQ(items[0].checks.size(), 1u);
        EXPECT_EQ(items[0].checks[0].detail, c.detail);
    }
    InspectionItems items;
    InspectAlone(items, "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n", "f");
    ASSERT_EQ(items.size(), 1u);
    const InspectionField* block = FindField(items[0], "PEM block");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->value, "PUBLIC KEY");
}

TEST_F(CertInspectorTest, ItemsOwnWhatTheyDescribe) {
    InspectionItems items;
    InspectAlone(items, leaf.CertPem() + leaf.KeyPem() + RequestPem(MakeCsr(leaf.key.get(), "d").get()), "f");
    ASSERT_EQ(items.size(), 3u);
    ASSERT_TRUE(items[0].certificate);
    EXPECT_EQ(X509_cmp(items[0].certificate.get(), leaf.cert.get()), 0);
    ASSERT_TRUE(items[1].key);
    EXPECT_EQ(EVP_PKEY_eq(items[1].key.get(), leaf.key.get()), 1);
    EXPECT_TRUE(items[2].request);
    InspectionItems moved = std::move(items);
    EXPECT_TRUE(moved[0].certificate);
}

TEST_F(CertInspectorTest, TraditionalEncryptedBlockTypeIsMarked) {
    OpenSslPtr<BIO> bio(BIO_new(BIO_s_mem()));
    const TestCertificate& rsa = pki.MakeLeaf("rsa", root, RsaOptions());
    char password[] = "secret";
    PEM_write_bio_PrivateKey_traditional(bio.get(), rsa.key.get(), EVP_aes_128_cbc(),
                                         reinterpret_cast<unsigned char*>(password), 6, nullptr, nullptr);
    const std::vector<PemBlock> blocks = SplitPemBlocks(BioText(bio.get()) + leaf.CertPem());
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].type, "RSA PRIVATE KEY (ENCRYPTED)");
    EXPECT_EQ(blocks[1].type, "CERTIFICATE");
    InspectionItems items;
    InspectAlone(items, BioText(bio.get()) + leaf.CertPem(), "f");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].label, "f (block 1: RSA PRIVATE KEY (ENCRYPTED))");
    EXPECT_EQ(items[0].kind, "encrypted-private-key");
}

TEST_F(CertInspectorTest, Pkcs12FilesOpenOnlyWithAnEmptyPassword) {
    const std::string chained = Pkcs12Der("", leaf, {&intermediate, &root});
    const FileCase cases[] = {
        {"empty password with chain",
         chained,
         {"pkcs12 | p (PKCS#12 / .pfx) | Opens with an empty password=pass", "certificate | p: certificate |",
          "certificate | p: chain certificate 1 |", "certificate | p: chain certificate 2 |",
          "private-key | p: private key | Private=warn Key strength=pass"}},
        {"no password",
         Pkcs12Der(nullptr, leaf, {}),
         {"pkcs12 | p (PKCS#12 / .pfx) | Opens with an empty password=pass", "certificate | p: certificate |",
          "private-key | p: private key | Private=warn Key strength=pass"}},
        {"real password",
         Pkcs12Der("secret", leaf, {&root}),
         {"pkcs12 | p (PKCS#12 / .pfx) | Opens with an empty password=fail"}},
        {"too many MAC rounds",
         Pkcs12Der("", leaf, {}, 2048, kMaxPkcs12Iterations + 1),
         {"pkcs12 | p (PKCS#12 / .pfx) | Opens with an empty password=fail"}},
        {"too many bag rounds",
         Pkcs12Der("", leaf, {}, kMaxPkcs12Iterations + 1, 1),
         {"pkcs12 | p (PKCS#12 / .pfx) | Opens with an empty password=fail"}},
    };
    ExpectItems(cases, "p");
    InspectionItems items;
    InspectAlone(items, chained, "p");
    ASSERT_EQ(items.size(), 5u);
    EXPECT_TRUE(items[0].fields.empty());
    EXPECT_EQ(X509_cmp(items[1].certificate.get(), leaf.cert.get()), 0);
    EXPECT_TRUE(items[4].key);
}

// Each key derivation of a .pfx file (a try of its MAC, an encrypted safe,
// the key's shrouded bag) is charged to the budget before it runs, and a
// file whose MAC and safes alone need more rounds than the budget holds is
// refused before the first: the 62 safes at 100,000 rounds under another
// password that once took seconds cost nothing, and are told as cut short.
TEST_F(CertInspectorTest, Pkcs12KeyDerivationsAreChargedBeforeEachRuns) {
    const std::string opened = "pkcs12 | p (PKCS#12 / .pfx) | Opens with an empty password=pass";
    const std::string refused = "pkcs12 | p (PKCS#12 / .pfx) | Opens with an empty password=warn";
    const std::string notice = "unknown | p | Key derivations=warn";
    const struct {
        const char* name;
        std::string data;
        std::uint64_t uploadRounds;  // the budget's
        std::size_t derivations;
        std::vector<std::string> items;  // the notice last, when cut short
    } cases[] = {
        {"the empty password: the MAC once, the safe, the key",
         Pkcs12Der("", leaf, {}, 1000, 1000),
         kMaxDerivationRoundsPerInspection,
         3,
         {opened, "certificate | p: certificate |", "private-key | p: private key | Private=warn Key strength=pass"}},
        {"no password: the MAC twice",
         Pkcs12Der(nullptr, leaf, {}, 1000, 1000),
         kMaxDerivationRoundsPerInspection,
         4,
         {opened, "certificate | p: certificate |", "private-key | p: private key | Private=warn Key strength=pass"}},
        {"another password: the MAC alone, twice",
         Pkcs12Der("secret", leaf, {&root}, 1000, 1000),
         kMaxDerivationRoundsPerInspection,
         2,
         {"pkcs12 | p (PKCS#12 / .pfx) | Opens with an empty password=fail"}},
        {"62 safes at the largest count, another password",
         ZyrTest::MakeManySafePkcs12(leaf, 62, static_cast<int>(kMaxPkcs12Iterations), "secret"),
         kMaxDerivationRoundsPerInspection,
         0,
         {refused, notice}},
        {"24 safes at the largest count, another password",
         ZyrTest::MakeManySafePkcs12(leaf, 24, static_cast<int>(kMaxPkcs12Iterations), "secret"),
         kMaxDerivationRoundsPerInspection,
         0,
         {refused, notice}},
        {"more than the upload has left, known in advance",
         Pkcs12Der("", leaf, {}, 1000, 1000),
         2999,
         0,
         {refused, notice}},
        // Known in advance: two tries of the MAC and the safe (3000 rounds);
        // the key's bag is found only once the MAC took its second try.
        {"more than the upload has left, found on the way",
         Pkcs12Der(nullptr, leaf, {}, 1000, 1000),
         3500,
         3,
         {refused, notice}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.data.empty());
        const ZyrPlatform::FakeClock clock;
        InspectionBudget budget(clock, kInspectionTimeLimit, kMaxObjectsPerInspection, c.uploadRounds);
        InspectionItems items;
        InspectFile(items, c.data, "p", budget);
        budget.AppendNotice(items, "p");
        EXPECT_EQ(Summary(items), c.items);
        EXPECT_EQ(budget.Derivations(), c.derivations);
        EXPECT_LE(budget.DerivationRounds(), c.uploadRounds);
        EXPECT_EQ(ERR_peek_error(), 0u);
    }
}

// A .pfx as older Windows and OpenSSL 1.x export it: the certificate bag
// under RC2-40 and the key under 3DES, made with a library context of its
// own that has the legacy algorithms.
std::string LegacyPkcs12Der(const char* password, const TestCertificate& leaf) {
    OSSL_LIB_CTX* context = OSSL_LIB_CTX_new();
    OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(context, "legacy");
    OSSL_PROVIDER* standard = OSSL_PROVIDER_load(context, "default");
    EXPECT_NE(legacy, nullptr) << "OpenSSL's legacy provider";
    OpenSslPtr<PKCS12> pkcs12(PKCS12_create_ex(password, "device", leaf.key.get(), leaf.cert.get(), nullptr,
                                               NID_pbe_WithSHA1And3_Key_TripleDES_CBC, NID_pbe_WithSHA1And40BitRC2_CBC,
                                               2048, 2048, 0, context, nullptr));
    EXPECT_TRUE(pkcs12) << "PKCS12_create_ex";
    const std::string der = pkcs12 ? Der<PKCS12, i2d_PKCS12>(pkcs12.get()) : std::string();
    pkcs12.reset();
    OSSL_PROVIDER_unload(standard);
    OSSL_PROVIDER_unload(legacy);
    OSSL_LIB_CTX_free(context);
    ERR_clear_error();
    return der;
}

TEST_F(CertInspectorTest, LegacyPkcs12FilesOpenAndAWrongPasswordIsToldApart) {
    const FileCase cases[] = {
        {"legacy, empty password",
         LegacyPkcs12Der("", leaf),
         {"pkcs12 | p (PKCS#12 / .pfx) | Opens with an empty password=pass", "certificate | p: certificate |",
          "private-key | p: private key | Private=warn Key strength=pass"}},
        {"legacy, real password",
         LegacyPkcs12Der("secret", leaf),
         {"pkcs12 | p (PKCS#12 / .pfx) | Opens with an empty password=fail"}},
    };
    ExpectItems(cases, "p");
    InspectionItems items;
    InspectAlone(items, LegacyPkcs12Der("secret", leaf), "p");
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].checks.size(), 1u);
    EXPECT_EQ(items[0].checks[0].detail, "it needs a password");
}

TEST_F(CertInspectorTest, ObjectsPerFileAreCapped) {
    std::string bundle;
    for (std::size_t i = 0; i < kMaxObjectsPerFile + 5; ++i) {
        bundle += root.CertPem();
    }
    InspectionItems items;
    InspectAlone(items, bundle, "b");
    ASSERT_EQ(items.size(), kMaxObjectsPerFile + 1);
    EXPECT_EQ(items.back().kind, "unknown");
    ASSERT_EQ(items.back().checks.size(), 1u);
    EXPECT_EQ(items.back().checks[0].status, "warn");
}

TEST_F(CertInspectorTest, TheBudgetStopsReadingAcrossFiles) {
    const ZyrPlatform::FakeClock clock;
    const std::string pem = leaf.CertPem() + leaf.KeyPem() + root.CertPem();
    const std::string pfx = Pkcs12Der("", leaf, {&intermediate, &root});
    struct Case {
        const char* name;
        std::size_t objects;
        std::vector<std::string> files;
        std::vector<std::string> labels;
        bool cut;
    } cases[] = {
        {"all fit",
         3,
         {pem},
         {"a (block 1: CERTIFICATE)", "a (block 2: PRIVATE KEY)", "a (block 3: CERTIFICATE)"},
         false},
        {"cut inside a PEM file", 2, {pem, pem}, {"a (block 1: CERTIFICATE)", "a (block 2: PRIVATE KEY)"}, true},
        {"cut between files",
         3,
         {pem, pem},
         {"a (block 1: CERTIFICATE)", "a (block 2: PRIVATE KEY)", "a (block 3: CERTIFICATE)"},
         true},
        {"cut among PKCS#12 parts", 3, {pfx}, {"a (PKCS#12 / .pfx)", "a: certificate", "a: chain certificate 1"}, true},
        {"nothing left for a DER file", 1, {pem, pfx}, {"a (block 1: CERTIFICATE)"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InspectionBudget budget(clock, kInspectionTimeLimit, c.objects);
        InspectionItems items;
        for (const std::string& file : c.files) {
            InspectFile(items, file, "a", budget);
        }
        std::vector<std::string> labels;
        for (const auto& item : items) {
            labels.push_back(item.label);
        }
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(budget.CutShort(), c.cut);
        EXPECT_EQ(ERR_peek_error(), 0u);
    }
}

TEST_F(CertInspectorTest, CrlFieldsDescribeTheList) {
    InspectionItems items;
    InspectAlone(items, pki.CrlPem(intermediate, {&leaf}), "c");
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].fields.size(), 4u);
    EXPECT_EQ(items[0].fields[0].name, "Issuer");
    EXPECT_EQ(items[0].fields[0].value, "CN=intermediate,O=Zyr Test");
    EXPECT_EQ(items[0].fields[3].value, "1");
    InspectionItems unbounded;
    InspectAlone(unbounded, CrlWithoutNextUpdate(intermediate), "c");
    ASSERT_EQ(unbounded.size(), 1u);
    const InspectionField* nextUpdate = FindField(unbounded[0], "Next update");
    const InspectionField* revoked = FindField(unbounded[0], "Revoked certificates");
    const InspectionCheck* current = FindCheck(unbounded[0], "Current");
    ASSERT_NE(nextUpdate, nullptr);
    ASSERT_NE(revoked, nullptr);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(nextUpdate->value, "?");
    EXPECT_EQ(revoked->value, "0");
    EXPECT_EQ(current->status, "pass");
}

}  // namespace
}  // namespace ZyrSc::CertInspect
