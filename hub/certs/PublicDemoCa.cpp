/*
 * Recognises certificates by comparing their SHA-256 fingerprint with a list, by default the one
 * built from the .def rows. IsPublicDemoCa takes the text from CertificateFingerprint and looks
 * for an identical entry.
 */
#include "hub/certs/PublicDemoCa.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>

namespace ZyrSc::CertTool {
namespace {

// The rows and an empty end mark, so that an empty table still makes an array.
constexpr std::string_view kPublicDemoCas[] = {
#define ZYR_PUBLIC_DEMO_CA(Id, Fingerprint) Fingerprint,
#include "hub/certs/PublicDemoCas.def"
    "",
};

}  // namespace

FingerprintList PublicDemoCaFingerprints() {
    // Leaves off the end mark: three rows make an array of four and a list of three.
    return FingerprintList(kPublicDemoCas, std::size(kPublicDemoCas) - 1);
}

std::string CertificateFingerprint(X509* certificate) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (certificate == nullptr || X509_digest(certificate, EVP_sha256(), digest, &length) != 1) {
        return {};
    }
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // Two digits and the terminating null; the 32 digest bytes so give 64 digits.
        char octet[3];
        std::snprintf(octet, sizeof octet, "%02X", digest[i]);
        text += octet;
    }
    return text;
}

bool IsPublicDemoCa(X509* certificate, FingerprintList list) {
    const std::string fingerprint = CertificateFingerprint(certificate);
    // No fingerprint means no match, whatever the list holds.
    return !fingerprint.empty() &&
           std::any_of(list.begin(), list.end(), [&](std::string_view entry) { return entry == fingerprint; });
}

}  // namespace ZyrSc::CertTool
