#pragma once

#include <string>

#include "hub/certs/KeyPasswordSource.h"
#include "hub/certs/OpenSslHandles.h"

// The hub's keys and certificate signing requests. Each leaves OpenSSL's
// error queue empty when it succeeds, and holding the reason when it fails,
// for the caller to report (OpenSslErrorText) and so empty.
namespace ZyrSc::CertTool {

// A new EC key on curve P-256; null when OpenSSL cannot make one.
OpenSslPtr<EVP_PKEY> GenerateHubKey();

// A version-1 request for `key` with `subject`, the given requested
// extensions (none when null), signed with the key and SHA-256; null on failure.
OpenSslPtr<X509_REQ> MakeSigningRequest(EVP_PKEY* key, const X509_NAME* subject,
                                        const STACK_OF(X509_EXTENSION) * extensions = nullptr);

// The key as a PKCS#8 PEM text, encrypted (AES-256-CBC) with the source's
// password when it has one; empty on failure.
std::string PrivateKeyPem(EVP_PKEY* key, const KeyPasswordSource& password);

// The request as a PEM "CERTIFICATE REQUEST" text; empty on failure.
std::string SigningRequestPem(X509_REQ* request);

}  // namespace ZyrSc::CertTool
