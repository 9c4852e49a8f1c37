/*
 * Builds keys, certificates and revocation lists in memory with OpenSSL and writes them as PEM
 * files to a temporary folder. The public makers all lead to Make, where a null issuer means
 * self-signed and a request replaces the generated key and subject. Make keeps each finished
 * certificate in the object and hands out a reference, which later calls take as issuer or as an
 * entry to revoke. Failures that are checked go through Fail, which throws with OpenSSL's own
 * error text.
 */
#include "tests/support/TestPki.h"

#include <openssl/err.h>
#include <openssl/pem.h>

#include <stdexcept>

namespace ZyrTest {
namespace {

using ZyrSc::OpenSslPtr;

// Reports the oldest error in OpenSSL's queue and then empties the queue, so leftovers do not show
// up in the text of a later failure.
[[noreturn]] void Fail(const std::string& what) {
    char text[256] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    ERR_clear_error();
    throw std::runtime_error("test PKI: " + what + ": " + text);
}

OpenSslPtr<EVP_PKEY> NewKey(TestKeyType type) {
    EVP_PKEY* key = type == TestKeyType::P256 ? EVP_EC_gen("P-256") : EVP_RSA_gen(2048);
    if (key == nullptr) {
        Fail("key generation");
    }
    return OpenSslPtr<EVP_PKEY>(key);
}

// Must run after the certificate's public key and names are set, and before it is signed. An empty
// value adds nothing, which is how an option leaves its extension out.
void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    if (value.empty()) {
        return;
    }
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The context lets value texts refer to the certificates: "hash" is worked out from the
    // subject's public key, and "keyid:always" copies the key identifier of the issuer.
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    OpenSslPtr<X509_EXTENSION> extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str()));
    // X509_add_ext stores a copy, so the smart pointer still frees its own extension; -1 appends
    // it after the others.
    if (!extension || X509_add_ext(cert, extension.get(), -1) != 1) {
        Fail("extension " + std::string(OBJ_nid2sn(nid)) + "=" + value);
    }
}

std::string BioText(BIO* bio) {
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer, which has no terminating zero and goes with the
    // BIO, hence the copy by length.
    const long length = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(length));
}

void SetTime(ASN1_TIME* time, std::chrono::seconds offset) {
    // Sets the time to now plus the offset in seconds: the default notBefore of minus one hour
    // becomes -3600.
    if (X509_gmtime_adj(time, static_cast<long>(offset.count())) == nullptr) {
        Fail("time");
    }
}

}  // namespace

TestCertificateOptions TestCertificateOptions::Authority() {
    TestCertificateOptions options;
    options.notAfter = std::chrono::hours(24 * 3650);
    // These usages allow the key to sign certificates in Make and revocation lists in CrlPem.
    options.keyUsage = "critical,keyCertSign,cRLSign";
    // Cleared so that no extended usage extension is written and the authority is not limited to
    // TLS purposes.
    options.extendedKeyUsage.clear();
    return options;
}

std::string TestCertificate::CertPem() const {
    OpenSslPtr<BIO> bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(bio.get(), cert.get());
    return BioText(bio.get());
}

std::string TestCertificate::KeyPem(std::string_view password) const {
    OpenSslPtr<BIO> bio(BIO_new(BIO_s_mem()));
    const std::string secret(password);
    // An empty password writes the key in the clear. Otherwise the password goes in by pointer and
    // length, so OpenSSL needs no callback and does not prompt.
    const bool ok = password.empty()
                        ? PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1
                        : PEM_write_bio_PKCS8PrivateKey(bio.get(), key.get(), EVP_aes_256_cbc(), secret.data(),
                                                        static_cast<int>(secret.size()), nullptr, nullptr) == 1;
    if (!ok) {
        Fail("writing the key of " + name);
    }
    return BioText(bio.get());
}

TestPki::TestPki() = default;

const TestCertificate& TestPki::MakeRoot(std::string_view name, const TestCertificateOptions& options) {
    return Make(name, nullptr, options, true);
}

const TestCertificate& TestPki::MakeIntermediate(std::string_view name, const TestCertificate& issuer,
                                                 const TestCertificateOptions& options) {
    return Make(name, &issuer, options, true);
}

const TestCertificate& TestPki::MakeLeaf(std::string_view name, const TestCertificate& issuer,
                                         const TestCertificateOptions& options) {
    return Make(name, &issuer, options, false);
}

const TestCertificate& TestPki::SignRequest(std::string_view name, X509_REQ* request, const TestCertificate& issuer,
                                            const TestCertificateOptions& options) {
    return Make(name, &issuer, options, false, request);
}

// The steps depend on each other: subject and public key first, then the extensions that read
// them, then the signature over it all, and last the files.
const TestCertificate& TestPki::Make(std::string_view name, const TestCertificate* issuer,
                                     const TestCertificateOptions& options, bool authority, X509_REQ* request) {
    TestCertificate made;
    made.name = std::string(name);
    if (request != nullptr) {
        // The call returns a reference of its own, which made.key then owns. A request carries
        // only the public half, so this certificate cannot act as an issuer later.
        made.key.reset(X509_REQ_get_pubkey(request));
    } else {
        made.key = NewKey(options.keyType);
    }
    made.cert.reset(X509_new());
    X509* cert = made.cert.get();
    // The field counts from zero: 2 stands for X.509 version 3, the one that has extensions.
    X509_set_version(cert, 2);
    // Serials run 1, 2, 3 across all issuers of this object, so a revocation entry, which holds
    // just a serial, points to one certificate.
    ASN1_INTEGER_set(X509_get_serialNumber(cert), nextSerial_++);
    SetTime(X509_getm_notBefore(cert), options.notBefore);
    SetTime(X509_getm_notAfter(cert), options.notAfter);
    // With a request, the key type, key password and common name of the options have no effect.
    if (request != nullptr) {
        X509_set_subject_name(cert, X509_REQ_get_subject_name(request));
    } else {
        X509_NAME* subject = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Zyr Test"),
                                   -1, -1, 0);
        const std::string& commonName = options.commonName.empty() ? made.name : options.commonName;
        X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    }
    // A root is its own signer, so its subject must be filled in before the issuer name is copied
    // from it.
    X509* signer = issuer != nullptr ? issuer->cert.get() : cert;
    X509_set_issuer_name(cert, X509_get_subject_name(signer));
    X509_set_pubkey(cert, made.key.get());

    AddExtension(cert, signer, NID_basic_constraints, authority ? "critical,CA:TRUE" : "critical,CA:FALSE");
    AddExtension(cert, signer, NID_key_usage, options.keyUsage);
    AddExtension(cert, signer, NID_ext_key_usage, options.extendedKeyUsage);
    AddExtension(cert, signer, NID_subject_key_identifier, "hash");
    if (issuer != nullptr) {
        AddExtension(cert, signer, NID_authority_key_identifier, "keyid:always");
    }
    std::string alternativeNames;
    for (const auto& san : options.subjectAltNames) {
        alternativeNames += (alternativeNames.empty() ? "" : ",") + san;
    }
    AddExtension(cert, signer, NID_subject_alt_name, alternativeNames);

    EVP_PKEY* signingKey = issuer != nullptr ? issuer->key.get() : made.key.get();
    if (X509_sign(cert, signingKey, EVP_sha256()) == 0) {
        Fail("signing " + made.name);
    }
    made.certPath = WriteFile(made.name + ".pem", made.CertPem());
    if (request == nullptr) {
        made.keyPath = WriteFile(made.name + "-key.pem", made.KeyPem(options.keyPassword));
    }
    // Growing a deque at its end does not move its elements, so references returned earlier still
    // hold.
    certificates_.push_back(std::move(made));
    return certificates_.back();
}

// An empty `revoked` gives a signed list without entries.
std::string TestPki::CrlPem(const TestCertificate& issuer, const std::vector<const TestCertificate*>& revoked,
                            std::chrono::seconds nextUpdate, std::chrono::seconds lastUpdate) const {
    OpenSslPtr<X509_CRL> crl(X509_CRL_new());
    // Counted from zero as well: 1 means a version 2 list.
    X509_CRL_set_version(crl.get(), 1);
    X509_CRL_set_issuer_name(crl.get(), X509_get_subject_name(issuer.cert.get()));
    OpenSslPtr<ASN1_TIME> last(ASN1_TIME_new());
    OpenSslPtr<ASN1_TIME> next(ASN1_TIME_new());
    SetTime(last.get(), lastUpdate);
    SetTime(next.get(), nextUpdate);
    // The set1 calls copy the time, which leaves `last` usable as the revocation date below.
    X509_CRL_set1_lastUpdate(crl.get(), last.get());
    X509_CRL_set1_nextUpdate(crl.get(), next.get());
    for (const TestCertificate* certificate : revoked) {
        X509_REVOKED* entry = X509_REVOKED_new();
        X509_REVOKED_set_serialNumber(entry, X509_get_serialNumber(certificate->cert.get()));
        X509_REVOKED_set_revocationDate(entry, last.get());
        // The list takes ownership of the entry here, so it is not freed separately.
        X509_CRL_add0_revoked(crl.get(), entry);
    }
    // Sorting by serial changes the encoded list, so it has to come before the signature.
    X509_CRL_sort(crl.get());
    if (X509_CRL_sign(crl.get(), issuer.key.get(), EVP_sha256()) == 0) {
        Fail("signing the CRL of " + issuer.name);
    }
    OpenSslPtr<BIO> bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509_CRL(bio.get(), crl.get());
    return BioText(bio.get());
}

std::filesystem::path TestPki::WriteCrl(std::string_view fileName, const TestCertificate& issuer,
                                        const std::vector<const TestCertificate*>& revoked,
                                        std::chrono::seconds nextUpdate) const {
    return WriteFile(fileName, CrlPem(issuer, revoked, nextUpdate));
}

std::filesystem::path TestPki::WriteEncryptedKey(std::string_view fileName, const TestCertificate& certificate,
                                                 std::string_view password) const {
    return WriteFile(fileName, certificate.KeyPem(password));
}

}  // namespace ZyrTest
