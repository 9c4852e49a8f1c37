#include "bench/load/ScLoadPki.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace ZyrBench {
namespace {

constexpr long kValiditySeconds = 30L * 24 * 3600;

void Extend(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    ZyrSc::OpenSslPtr<X509_EXTENSION> extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    if (!extension || X509_add_ext(cert, extension.get(), -1) != 1) {
        throw std::runtime_error("load PKI: cannot add a certificate extension");
    }
}

// A certificate of `key` named `commonName`, signed by `issuer` (itself when null).
ScLoadCredential Make(const std::string& commonName, std::uint64_t serial, const ScLoadCredential* issuer,
                      bool authority) {
    ScLoadCredential made;
    made.key.reset(EVP_EC_gen("P-256"));
    made.cert.reset(X509_new());
    if (!made.key || !made.cert) {
        throw std::runtime_error("load PKI: no key");
    }
    X509* cert = made.cert.get();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set_uint64(X509_get_serialNumber(cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), kValiditySeconds);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    X509* signer = issuer != nullptr ? issuer->cert.get() : cert;
    X509_set_issuer_name(cert, X509_get_subject_name(signer));
    X509_set_pubkey(cert, made.key.get());
    Extend(cert, signer, NID_basic_constraints, authority ? "critical,CA:TRUE" : "critical,CA:FALSE");
    Extend(cert, signer, NID_key_usage, authority ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature");
    if (!authority) {
        Extend(cert, signer, NID_ext_key_usage, "serverAuth,clientAuth");
    }
    if (X509_sign(cert, issuer != nullptr ? issuer->key.get() : made.key.get(), EVP_sha256()) == 0) {
        throw std::runtime_error("load PKI: cannot sign");
    }
    return made;
}

}  // namespace

bool ScLoadPki::LoadIssuer(const std::string& certFile, const std::string& keyFile, std::string& error) {
    FILE* certIn = std::fopen(certFile.c_str(), "r");
    FILE* keyIn = std::fopen(keyFile.c_str(), "r");
    if (certIn != nullptr) {
        issuer_.cert.reset(PEM_read_X509(certIn, nullptr, nullptr, nullptr));
        std::fclose(certIn);
    }
    if (keyIn != nullptr) {
        issuer_.key.reset(PEM_read_PrivateKey(keyIn, nullptr, nullptr, nullptr));
        std::fclose(keyIn);
    }
    if (!issuer_.cert || !issuer_.key) {
        error = "cannot read the issuer from " + certFile + " and " + keyFile;
        return false;
    }
    return true;
}

void ScLoadPki::MakeRoot() { issuer_ = Make("load-ca", 1, nullptr, true); }

ScLoadCredential ScLoadPki::MakeLeaf(const std::string& commonName, std::uint64_t serial) const {
    return Make(commonName, serial, &issuer_, false);
}

bool ScLoadPki::WriteIssuer(const std::string& certFile, const std::string& keyFile) const {
    return Write(issuer_, certFile, keyFile);
}

bool ScLoadPki::Write(const ScLoadCredential& credential, const std::string& certFile, const std::string& keyFile) {
    FILE* certOut = std::fopen(certFile.c_str(), "w");
    FILE* keyOut = std::fopen(keyFile.c_str(), "w");
    bool ok = certOut != nullptr && keyOut != nullptr && PEM_write_X509(certOut, credential.cert.get()) == 1 &&
              PEM_write_PrivateKey(keyOut, credential.key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    ok = (certOut == nullptr || std::fclose(certOut) == 0) && ok;
    ok = (keyOut == nullptr || std::fclose(keyOut) == 0) && ok;
    return ok;
}

}  // namespace ZyrBench
