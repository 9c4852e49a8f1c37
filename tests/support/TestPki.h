#pragma once

#include "hub/certs/OpenSslHandles.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ZyrTest {

enum class TestKeyType { P256, Rsa2048 };

// What a certificate made by TestPki looks like. Times are offsets from now.
// An empty usage text leaves that extension out; the texts use OpenSSL's
// extension syntax ("critical,digitalSignature", "serverAuth,clientAuth").
struct TestCertificateOptions {
    TestKeyType keyType = TestKeyType::P256;
    std::chrono::seconds notBefore = -std::chrono::hours(1);
    std::chrono::seconds notAfter = std::chrono::hours(24 * 365);
    std::string keyUsage = "critical,digitalSignature";
    std::string extendedKeyUsage = "serverAuth,clientAuth";
    std::vector<std::string> subjectAltNames;  // "DNS:hub.local", "IP:127.0.0.1", "URI:urn:uuid:..."
    std::string keyPassword;                     // not empty: the key file is written encrypted (AES-256-CBC)
    std::string commonName;                      // empty: the certificate's name

    // Options of a certificate authority (root or intermediate).
    static TestCertificateOptions Authority();
};

// One certificate with its key, both in memory and as PEM files in the PKI's folder.
struct TestCertificate {
    std::string name;
    std::filesystem::path certPath;  // <name>.pem
    std::filesystem::path keyPath;   // <name>-key.pem
    ZyrSc::OpenSslPtr<X509> cert;
    ZyrSc::OpenSslPtr<EVP_PKEY> key;

    std::string CertPem() const;
    std::string KeyPem(std::string_view password = {}) const;
};

// Makes certificate authorities, leaf certificates and CRLs at test time in a
// temporary folder that goes with the object. Certificates stay valid (and at
// the same address) as long as the TestPki lives.
class TestPki {
public:
    TestPki();

    const std::filesystem::path& Folder() const { return folder_.Path(); }
    std::filesystem::path PathOf(std::string_view fileName) const { return folder_.Path() / fileName; }

    // A self-signed root.
    const TestCertificate& MakeRoot(std::string_view name,
                                    const TestCertificateOptions& options = TestCertificateOptions::Authority());
    // A certificate authority signed by `issuer`.
    const TestCertificate& MakeIntermediate(std::string_view name, const TestCertificate& issuer,
                                            const TestCertificateOptions& options = TestCertificateOptions::Authority());
    // An end-entity certificate signed by `issuer`.
    const TestCertificate& MakeLeaf(std::string_view name, const TestCertificate& issuer,
                                    const TestCertificateOptions& options = {});

    // The certificate `issuer` signs for a certificate signing request: the
    // request's subject and public key. It has no key file (keyPath is empty).
    const TestCertificate& SignRequest(std::string_view name, X509_REQ* request, const TestCertificate& issuer,
                                       const TestCertificateOptions& options = {});

    // A CRL of `issuer` that revokes `revoked`, as PEM text.
    std::string CrlPem(const TestCertificate& issuer, const std::vector<const TestCertificate*>& revoked,
                       std::chrono::seconds nextUpdate = std::chrono::hours(24 * 7),
                       std::chrono::seconds lastUpdate = -std::chrono::hours(1)) const;
    std::filesystem::path WriteCrl(std::string_view fileName, const TestCertificate& issuer,
                                   const std::vector<const TestCertificate*>& revoked,
                                   std::chrono::seconds nextUpdate = std::chrono::hours(24 * 7)) const;

    // Any file in the PKI's folder (a chain, two CRLs in one file, garbage).
    std::filesystem::path WriteFile(std::string_view fileName, std::string_view contents) const {
        return folder_.Write(std::string(fileName), std::string(contents));
    }
    // The key of `certificate` written again, encrypted with `password`.
    std::filesystem::path WriteEncryptedKey(std::string_view fileName, const TestCertificate& certificate,
                                            std::string_view password) const;

private:
    const TestCertificate& Make(std::string_view name, const TestCertificate* issuer,
                                const TestCertificateOptions& options, bool authority, X509_REQ* request = nullptr);

    TempDir folder_;
    std::deque<TestCertificate> certificates_;
    long nextSerial_ = 1;
};

}  // namespace ZyrTest
