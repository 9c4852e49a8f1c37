#pragma once

#include <string>
#include <vector>

#include "hub/certs/HubCertPaths.h"
#include "hub/certs/InspectionItem.h"
#include "hub/certs/PemText.h"

// Judging inspected certificates the way the hub's TLS code judges them,
// against the hub's issuer and CRL files (read afresh on every check; nothing
// is written), and matching inspected private keys with the certificates and
// requests beside them. Every finding becomes a check; each function leaves
// OpenSSL's error queue empty.
namespace ZyrSc::CertInspect {

struct VerifyResult {
    int code = 0;      // OpenSSL's verification error; 0 when it verifies
    std::string text;  // OpenSSL's text for the code ("ok" for 0)
};

// All cross checks over one inspection, run once after every item is made.
// `hubMode`: judge certificates as the hub's own rather than as a device's.
void CheckKeyMatch(InspectionItems& items, const CertLayout::HubCertPaths& paths, bool hubMode);

// The checks of one certificate; `otherCertificates` are the untrusted chain.
void CheckCertificate(InspectionItem& item, X509* certificate, const std::vector<X509*>& otherCertificates,
                      bool hubMode, const CertLayout::HubCertPaths& paths);

VerifyResult VerifyAgainstHub(X509* certificate, const std::vector<X509*>& otherCertificates, bool hubMode,
                              const CertLayout::HubCertPaths& paths, bool withCrl);

// The distinct certificates of the hub's two issuer files.
CertificateList LoadHubIssuers(const CertLayout::HubCertPaths& paths);

// What to do about a verification error.
std::string VerifyErrorAdvice(int code);

}  // namespace ZyrSc::CertInspect
