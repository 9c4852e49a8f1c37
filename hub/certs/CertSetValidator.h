#pragma once

#include <string>

#include "hub/certs/CertServices.h"
#include "hub/certs/CertStaging.h"

namespace ZyrSc {

// Decides whether the certificate set that the staged writes would give is
// usable: one or two issuers (no public demo CA), an operational certificate
// that belongs to the hub's key or to the pending key, is not a CA, and
// verifies as a TLS server and a TLS client certificate against the issuers
// (each alone, then both together), with any further certificates of File 1
// as intermediates. Every reader's view counts: staged contents first.
class CertSetValidator {
public:
    CertSetValidator(CertStaging& staging, const CertServices& services) : staging_(staging), services_(services) {}

    // True when the set is usable; sets the staging's UsePendingKey when the
    // certificate belongs to the pending key. False with the reason in `message`.
    bool Validate(std::string& message);

private:
    CertStaging& staging_;
    const CertServices& services_;
};

}  // namespace ZyrSc
