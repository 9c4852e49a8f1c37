#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "hub/certs/HubTrust.h"
#include "hub/certs/InspectionItem.h"

// Judging inspected certificates the way the hub's TLS code judges them,
// against what the hub trusts (its issuer and CRL files, read once per
// inspection; nothing is written), and matching inspected private keys with
// the certificates and requests beside them. The work grows with the items
// about linearly: each certificate is verified against a bounded chain, and
// keys find their certificates and requests through an index of public keys.
// Every finding becomes a check; each function leaves OpenSSL's error queue
// empty.
namespace ZyrSc::CertInspect {

// At most this many distinct CA certificates of an inspection are offered to
// the verification of each certificate as its untrusted chain.
inline constexpr std::size_t kMaxChainCertificates = 32;

// A key that matches none of the certificates and requests beside it names
// at most this many of them in its check.
inline constexpr std::size_t kMaxComparedLabels = 8;

struct VerifyResult {
    int code = 0;      // OpenSSL's verification error; 0 when it verifies
    std::string text;  // OpenSSL's text for the code ("ok" for 0)
};

// All cross checks over one inspection, run once after every item is made.
// `hubMode`: judge certificates as the hub's own rather than as a device's.
// Each certificate gets its checks; each private key gets a passing check
// for every certificate or request it belongs to (and they one for it), or,
// when it belongs to none of them, one failing check naming what it was
// compared with, or an "info" check when there was nothing to compare with.
void CheckKeyMatch(InspectionItems& items, const HubTrust& hub, bool hubMode);

// The CA certificates of the items, in item order, each once (by OpenSSL's
// certificate comparison), at most kMaxChainCertificates of them.
std::vector<X509*> ChainCandidates(const InspectionItems& items);

// The checks of one certificate; `chain` is offered as the untrusted chain.
void CheckCertificate(InspectionItem& item, X509* certificate, const std::vector<X509*>& chain, bool hubMode,
                      const HubTrust& hub);

VerifyResult VerifyAgainstHub(X509* certificate, const std::vector<X509*>& chain, bool hubMode, const HubTrust& hub,
                              bool withCrl);

// What to do about a verification error.
std::string VerifyErrorAdvice(int code);

}  // namespace ZyrSc::CertInspect
