#pragma once

#include <string>

#include "hub/certs/CertServices.h"
#include "hub/certs/CertStaging.h"

namespace ZyrSc {

// A new key for the hub without touching its current files: a P-256 key is
// made and kept beside the current one as the pending key, and File 2 gets a
// certificate signing request for it with the subject of File 1's
// certificate. The hub keeps its key until a certificate for the new one is
// activated. The pending key is owner-only, and encrypted with the new-key
// password when there is one.
class KeyRenewal {
public:
    KeyRenewal(CertStaging& staging, const CertServices& services) : staging_(staging), services_(services) {}

    bool GenerateCsrFile(std::string& message);

private:
    CertStaging& staging_;
    const CertServices& services_;
};

}  // namespace ZyrSc
