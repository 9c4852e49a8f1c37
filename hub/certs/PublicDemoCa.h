#pragma once

#include <openssl/x509.h>

#include <span>
#include <string>
#include <string_view>

// The certificate authorities whose keys are published, refused as issuers
// wherever an issuer certificate can enter.
namespace ZyrSc::CertTool {

// Fingerprints as 64 upper-case hexadecimal digits.
using FingerprintList = std::span<const std::string_view>;

// The built-in list (hub/certs/PublicDemoCas.def).
FingerprintList PublicDemoCaFingerprints();

// Appended by every refusal of a demo CA and by the start-up line.
inline constexpr const char* kPublicDemoCaSentence =
    "it is the PUBLIC demo certificate authority of the B-SCHUB profile example - its private key is published, so "
    "anyone could make a certificate it signs. Use your own Certificate Authority (the Brenvik BACnet SC Certificate "
    "Authority, BACCARI, or your PKI)";

// The SHA-256 digest of the certificate's DER encoding as upper-case
// hexadecimal digits; empty for no certificate or when it cannot be taken.
std::string CertificateFingerprint(X509* certificate);

// True when the certificate's fingerprint is one of the list's (exact,
// case-sensitive); never for no certificate.
bool IsPublicDemoCa(X509* certificate, FingerprintList list = PublicDemoCaFingerprints());

}  // namespace ZyrSc::CertTool
