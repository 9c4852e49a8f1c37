#pragma once

#include <cstdint>
#include <string>

#include "hub/certs/OpenSslHandles.h"

namespace ZyrBench {

// A certificate and its key.
struct ScLoadCredential {
    ZyrSc::OpenSslPtr<X509> cert;
    ZyrSc::OpenSslPtr<EVP_PKEY> key;
};

// The issuer that signs a certificate of each peer's own: read from PEM
// files, or made as a fresh root that also signs the hub's certificate.
class ScLoadPki {
public:
    // False with `error` set when the files cannot be read.
    bool LoadIssuer(const std::string& certFile, const std::string& keyFile, std::string& error);
    // A new root "load-ca" with P-256 keys.
    void MakeRoot();
    // An end-entity certificate for client and server use named `commonName`,
    // with a fresh P-256 key; thread-safe once the issuer is set.
    ScLoadCredential MakeLeaf(const std::string& commonName, std::uint64_t serial) const;
    // The issuer's certificate and key as PEM files.
    bool WriteIssuer(const std::string& certFile, const std::string& keyFile) const;
    // `credential` as PEM files.
    static bool Write(const ScLoadCredential& credential, const std::string& certFile, const std::string& keyFile);

private:
    ScLoadCredential issuer_;
};

}  // namespace ZyrBench
