/*
 * Checks how certificates, keys and signing requests are turned into inspection items, that is,
 * lists of named fields and of checks with a status. The tests build real OpenSSL objects, either
 * through TestPki or with the small generators below, pass them to the describing functions and
 * compare the resulting text exactly. Several tests also look at OpenSSL's error queue afterwards,
 * because an entry left there could be taken for the failure of a later, unrelated call on the
 * same thread.
 */
#include "hub/certs/CertDescription.h"

#include <openssl/err.h>
#include <openssl/x509v3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TestPki.h"

namespace ZyrSc::CertInspect {
namespace {

using namespace std::chrono_literals;
using ZyrTest::TestCertificate;
using ZyrTest::TestPki;

std::vector<std::string> FieldNames(const InspectionItem& item) {
    std::vector<std::string> names;
    for (const auto& field : item.fields) {
        names.push_back(field.name);
    }
    return names;
}

std::string Value(const InspectionItem& item, const std::string& name) {
    for (const auto& field : item.fields) {
        if (field.name == name) {
            return field.value;
        }
    }
    return "<none>";
}

// Joins the checks as name=status in their stored order, so one string comparison pins which
// checks ran, their order and their results.
std::string Checks(const InspectionItem& item) {
    std::string text;
    for (const auto& check : item.checks) {
        text += (text.empty() ? "" : " ") + check.name + "=" + check.status;
    }
    return text;
}

// EVP_PKEY_Q_keygen is variadic and reads its last argument by key type: a curve name for EC, a
// size_t for RSA, nothing for ED25519. That is why bits is a std::size_t and why there are three
// separate calls. A curve takes precedence over bits, and a failed generation returns null.
OpenSslPtr<EVP_PKEY> Generate(const char* type, const char* curve = nullptr, std::size_t bits = 0) {
    if (curve != nullptr) {
        return OpenSslPtr<EVP_PKEY>(EVP_PKEY_Q_keygen(nullptr, nullptr, type, curve));
    }
    if (bits != 0) {
        return OpenSslPtr<EVP_PKEY>(EVP_PKEY_Q_keygen(nullptr, nullptr, type, bits));
    }
    return OpenSslPtr<EVP_PKEY>(EVP_PKEY_Q_keygen(nullptr, nullptr, type));
}

// The public key and the signing key are separate parameters so that a request can carry a
// signature that does not verify. A null commonName leaves the subject empty, and a null altName
// leaves out the extension request.
OpenSslPtr<X509_REQ> MakeCsr(EVP_PKEY* key, const char* commonName, const char* altName, EVP_PKEY* signer) {
    OpenSslPtr<X509_REQ> request(X509_REQ_new());
    X509_REQ_set_pubkey(request.get(), key);
    if (commonName != nullptr) {
        X509_NAME_add_entry_by_txt(X509_REQ_get_subject_name(request.get()), "CN", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    }
    if (altName != nullptr) {
        STACK_OF(X509_EXTENSION)* extensions = sk_X509_EXTENSION_new_null();
        sk_X509_EXTENSION_push(extensions, X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, altName));
        X509_REQ_add_extensions(request.get(), extensions);
        // X509_REQ_add_extensions encodes the stack into the request and does not take it over, so
        // the stack and its extension are freed here.
        sk_X509_EXTENSION_pop_free(extensions, X509_EXTENSION_free);
    }
    X509_REQ_sign(request.get(), signer, EVP_sha256());
    return request;
}

// Both times are offsets from the present, so a negative notAfter makes a certificate that has
// already expired.
ZyrTest::TestCertificateOptions Options(std::chrono::seconds notBefore, std::chrono::seconds notAfter,
                                        std::vector<std::string> altNames = {}) {
    ZyrTest::TestCertificateOptions options;
    options.notBefore = notBefore;
    options.notAfter = notAfter;
    options.subjectAltNames = std::move(altNames);
    return options;
}

// The fixed fields come first in this order, followed by one field for each extension.
TEST(CertDescriptionTest, CertificateFieldsComeInDisplayOrder) {
    TestPki pki;
    const TestCertificate& root = pki.MakeRoot("root");
    const TestCertificate& leaf = pki.MakeLeaf("hub", root, Options(-1h, 24h * 365, {"DNS:hub.local", "IP:127.0.0.1"}));
    InspectionItem item;
    DescribeCertificate(item, leaf.cert.get());
    const std::vector<std::string> names = FieldNames(item);
    const std::vector<std::string> fixed = {"Subject",
                                            "Issuer",
                                            "Serial number",
                                            "Version",
                                            "Valid from",
                                            "Valid until",
                                            "Public key",
                                            "Signature algorithm",
                                            "SHA-256 fingerprint",
                                            "SHA-1 fingerprint"};
    // This must be an ASSERT: the next statement takes the first ten names and would run past the
    // end of a shorter list.
    ASSERT_EQ(names.size(), fixed.size() + static_cast<std::size_t>(X509_get_ext_count(leaf.cert.get())));
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 10), fixed);
    EXPECT_EQ(Value(item, "Subject"), "CN=hub,O=Zyr Test");
    EXPECT_EQ(Value(item, "Issuer"), "CN=root,O=Zyr Test");
    EXPECT_EQ(Value(item, "Serial number"), "02");
    EXPECT_EQ(Value(item, "Version"), "v3");
    EXPECT_EQ(Value(item, "Public key"), "ECDSA P-256 (prime256v1, 256-bit)");
    EXPECT_EQ(Value(item, "Signature algorithm"), "ecdsa-with-SHA256");
    // Each byte takes two hex digits, with a colon between bytes: 32 bytes give 32 * 3 - 1 = 95
    // characters, and 20 bytes give 59.
    EXPECT_EQ(Value(item, "SHA-256 fingerprint").size(), 32u * 3 - 1);
    EXPECT_EQ(Value(item, "SHA-1 fingerprint").size(), 20u * 3 - 1);
    EXPECT_EQ(Value(item, "SHA-256 fingerprint").find_first_not_of("0123456789ABCDEF:"), std::string::npos);
    EXPECT_EQ(Value(item, "X509v3 Key Usage (2.5.29.15), critical"), "Digital Signature");
    EXPECT_EQ(Value(item, "X509v3 Subject Alternative Name (2.5.29.17)"), "DNS:hub.local, IP Address:127.0.0.1");
    // Describing a certificate adds fields only; judging it is left to other functions.
    EXPECT_TRUE(item.checks.empty());
    EXPECT_EQ(ERR_peek_error(), 0u);
}

TEST(CertDescriptionTest, ValidUntilCountsWholeDays) {
    TestPki pki;
    const TestCertificate& root = pki.MakeRoot("root");
    // Part days are cut off towards zero in both directions: 73 hours ago counts as 3 days, and 3
    // hours either way as 0. The extra hour on the future case keeps the count at 10 while the
    // test runs; exactly 240 hours would drop to 9 at once.
    struct Case {
        std::chrono::seconds notAfter;
        const char* ending;
    } cases[] = {
        {-3h, " (expired 0 days ago)"},
        {3h, " (0 days left)"},
        {-(24h * 3 + 1h), " (expired 3 days ago)"},
        {24h * 10 + 1h, " (10 days left)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        // The start lies five days back, before the earliest end used here, so each certificate
        // has a proper validity period.
        const TestCertificate& leaf = pki.MakeLeaf("leaf", root, Options(-24h * 5, c.notAfter));
        InspectionItem item;
        DescribeCertificate(item, leaf.cert.get());
        const std::string value = Value(item, "Valid until");
        EXPECT_TRUE(value.ends_with(c.ending)) << value;
        // The time itself, such as "2030-01-02 03:04:05 UTC", takes 23 characters; the day count
        // follows it.
        EXPECT_TRUE(value.substr(0, 23).ends_with(" UTC")) << value;
    }
}

// An extension OpenSSL cannot name is shown as raw hex under its OID, and one it prints on several
// lines is folded into a single line.
TEST(CertDescriptionTest, ExtensionsShowAsOneLineOrRaw) {
    TestPki pki;
    const TestCertificate& root = pki.MakeRoot("root");
    // The extensions are added to a copy, since the root certificate belongs to pki.
    OpenSslPtr<X509> certificate(X509_dup(root.cert.get()));
    const std::unique_ptr<ASN1_OBJECT, decltype(&ASN1_OBJECT_free)> oid(OBJ_txt2obj("1.3.6.1.4.1.99999.1", 1),
                                                                        ASN1_OBJECT_free);
    OpenSslPtr<ASN1_STRING> content(ASN1_OCTET_STRING_new());
    // The length is passed explicitly because the content is binary. All four bytes reappear in
    // the raw value below, as eight hex digits.
    ASN1_OCTET_STRING_set(content.get(), reinterpret_cast<const unsigned char*>("\x04\x02\xAB\x0F"), 4);
    OpenSslPtr<X509_EXTENSION> unknown(X509_EXTENSION_create_by_OBJ(nullptr, oid.get(), 1, content.get()));
    // X509_add_ext stores a copy, so the extension stays owned here and can be examined by itself
    // further down; -1 appends it at the end.
    X509_add_ext(certificate.get(), unknown.get(), -1);
    // Two policies, 1.2.3.4 and 1.2.3.5, which OpenSSL prints on two lines.
    OpenSslPtr<ASN1_STRING> policyContent(ASN1_OCTET_STRING_new());
    ASN1_OCTET_STRING_set(
        policyContent.get(),
        reinterpret_cast<const unsigned char*>("\x30\x0E\x30\x05\x06\x03\x2A\x03\x04\x30\x05\x06\x03\x2A\x03\x05"), 16);
    OpenSslPtr<X509_EXTENSION> policies(
        X509_EXTENSION_create_by_NID(nullptr, NID_certificate_policies, 0, policyContent.get()));
    X509_add_ext(certificate.get(), policies.get(), -1);

    EXPECT_EQ(ExtensionLabel(unknown.get()), "Extension (1.3.6.1.4.1.99999.1), critical");
    EXPECT_EQ(ExtensionValue(unknown.get()), "(raw) 0402AB0F");
    EXPECT_EQ(ExtensionLabel(policies.get()), "X509v3 Certificate Policies (2.5.29.32)");
    EXPECT_EQ(ExtensionValue(policies.get()), "Policy: 1.2.3.4 Policy: 1.2.3.5");
    InspectionItem item;
    DescribeCertificate(item, certificate.get());
    EXPECT_EQ(Value(item, "Extension (1.3.6.1.4.1.99999.1), critical"), "(raw) 0402AB0F");
    EXPECT_EQ(ERR_peek_error(), 0u);
}

// P-256, P-384 and RSA 2048 pass. P-224, RSA 1024 and Ed25519 fail, the last because its type is
// not accepted, although its key is as long as that of P-256.
TEST(CertDescriptionTest, KeysAreDescribedAndJudged) {
    struct Case {
        const char* name;
        OpenSslPtr<EVP_PKEY> key;
        std::string description;
        const char* strength;
    } cases[] = {
        {"P-256", Generate("EC", "P-256"), "ECDSA P-256 (prime256v1, 256-bit)", "pass"},
        {"P-384", Generate("EC", "P-384"), "ECDSA P-384 (secp384r1, 384-bit)", "pass"},
        {"P-224", Generate("EC", "P-224"), "ECDSA secp224r1 (secp224r1, 224-bit)", "fail"},
        {"RSA 2048", Generate("RSA", nullptr, 2048), "RSA 2048-bit", "pass"},
        {"RSA 1024", Generate("RSA", nullptr, 1024), "RSA 1024-bit", "fail"},
        {"Ed25519", Generate("ED25519"), "ED25519 256-bit", "fail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.key);
        EXPECT_EQ(KeyDescription(c.key.get()), c.description);
        InspectionItems items;
        InspectPrivateKey(items, c.key.get(), "k");
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].kind, "private-key");
        EXPECT_EQ(items[0].label, "k");
        EXPECT_EQ(FieldNames(items[0]), std::vector<std::string>{"Key"});
        // The Private warning appears for every key, whatever its strength; only the second status
        // varies.
        EXPECT_EQ(Checks(items[0]), std::string("Private=warn Key strength=") + c.strength);
        // The item refers to the same key object and not to a duplicate.
        EXPECT_EQ(items[0].key.get(), c.key.get());
        if (std::string(c.strength) == "fail") {
            // The index 1 is the Key strength check, as the order compared above shows.
            EXPECT_EQ(items[0].checks[1].detail, c.description + " is too weak or not supported for BACnet/SC");
        }
    }
    EXPECT_EQ(KeyDescription(nullptr), "?");
}

TEST(CertDescriptionTest, RequestsShowTheirFieldsAndChecks) {
    const OpenSslPtr<EVP_PKEY> key = Generate("EC", "P-256");
    const OpenSslPtr<EVP_PKEY> other = Generate("EC", "P-256");
    const OpenSslPtr<EVP_PKEY> weak = Generate("RSA", nullptr, 1024);
    // The cases change one thing at a time, except the last, which combines an empty subject with
    // a weak key. A request for extensions adds both a field and an info check, and a bad
    // signature does not stop the remaining checks.
    struct Case {
        const char* name;
        OpenSslPtr<X509_REQ> request;
        std::vector<std::string> fields;
        std::string checks;
    } cases[] = {
        {"plain",
         MakeCsr(key.get(), "device", nullptr, key.get()),
         {"Subject", "Public key", "Signature algorithm", "Signature"},
         "Signature=pass Key strength=pass Subject=pass"},
        {"with a subjectAltName",
         MakeCsr(key.get(), "device", "DNS:device.local", key.get()),
         {"Subject", "Public key", "Signature algorithm", "Requested: X509v3 Subject Alternative Name (2.5.29.17)",
          "Signature"},
         "Signature=pass Key strength=pass Subject=pass Requested extensions=info"},
        {"signed by another key",
         MakeCsr(key.get(), "device", nullptr, other.get()),
         {"Subject", "Public key", "Signature algorithm", "Signature"},
         "Signature=fail Key strength=pass Subject=pass"},
        {"empty subject and weak key",
         MakeCsr(weak.get(), nullptr, nullptr, weak.get()),
         {"Subject", "Public key", "Signature algorithm", "Signature"},
         "Signature=pass Key strength=fail Subject=fail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InspectionItem item;
        DescribeCsr(item, c.request.get());
        EXPECT_EQ(FieldNames(item), c.fields);
        EXPECT_EQ(Checks(item), c.checks);
        EXPECT_EQ(ERR_peek_error(), 0u);
    }
    InspectionItem item;
    // The cases are picked by position: 2 is the one signed by another key, 1 the one with a
    // subjectAltName. Reordering the array breaks these lookups.
    DescribeCsr(item, cases[2].request.get());
    EXPECT_EQ(Value(item, "Signature"), "INVALID");
    EXPECT_EQ(Value(item, "Subject"), "CN=device");
    InspectionItem withName;
    DescribeCsr(withName, cases[1].request.get());
    EXPECT_EQ(Value(withName, "Requested: X509v3 Subject Alternative Name (2.5.29.17)"), "DNS:device.local");
}

TEST(CertDescriptionTest, TextHelpers) {
    // The length is given because the first byte is zero and would otherwise end the string at
    // once.
    EXPECT_EQ(HexBytes(std::string("\x00\x0A\xFF", 3), ":"), "00:0A:FF");
    EXPECT_EQ(HexBytes("", ":"), "");
    // A null time yields a placeholder, as a null key does in KeyDescription.
    EXPECT_EQ(FormatAsn1Time(nullptr), "?");
    OpenSslPtr<ASN1_TIME> time(ASN1_TIME_new());
    ASSERT_EQ(ASN1_TIME_set_string(time.get(), "20300102030405Z"), 1);
    EXPECT_EQ(FormatAsn1Time(time.get()), "2030-01-02 03:04:05 UTC");
    EXPECT_FALSE(HasPassed(time.get()));
    ASSERT_EQ(ASN1_TIME_set_string(time.get(), "20000102030405Z"), 1);
    EXPECT_TRUE(HasPassed(time.get()));
    // For a time that lies days in the past the count is negative, not zero or an absolute value.
    EXPECT_LT(DaysUntil(time.get()), 0);
}

}  // namespace
}  // namespace ZyrSc::CertInspect
