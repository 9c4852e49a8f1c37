#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hub/certs/KeyPasswordSource.h"
#include "hub/certs/OpenSslHandles.h"

// Strict reading of PEM texts that hold certificates and keys.
namespace ZyrSc {

using CertificateList = std::vector<OpenSslPtr<X509>>;

// Splits `text` into PEM blocks, each from its BEGIN line through its END
// marker, all of label `label`. Only whitespace (space, tab, CR, LF) may
// stand outside the blocks. False with a message fragment ("has text outside
// a PEM block", ...) that the caller prefixes with what was read.
bool ReadPemBlocks(std::string_view text, std::string_view label, std::vector<std::string>& blocks,
                   std::string& message);

// Appends every CERTIFICATE block of `text`; an empty or all-whitespace text
// adds nothing and succeeds. On failure the list is emptied.
bool ParsePemCertificates(std::string_view text, CertificateList& certificates, std::string& message);

// The private key of a PEM file, an encrypted one unlocked with the
// source's password; null when the file cannot be read or parsed.
OpenSslPtr<EVP_PKEY> LoadPrivateKeyFile(const std::string& path, const KeyPasswordSource& password);

// True when `key` is the private key of the certificate's public key.
bool CertificateBelongsToKey(X509* certificate, EVP_PKEY* key);

// The certificate as PEM text; empty when it cannot be written.
std::string CertificatePem(X509* certificate);

}  // namespace ZyrSc
