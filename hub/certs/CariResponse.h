#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hub/certs/CertToolServices.h"
#include "hub/certs/HubCertPaths.h"
#include "hub/certs/PublicDemoCa.h"
#include "platform/Clock.h"

namespace ZyrSc::CertTool {

// What a CARI response that passed the check installs, and what is shown about it.
struct ResponseFiles {
    std::string certificatePem;           // the hub's certificate, written anew as PEM
    std::vector<std::string> issuerPems;  // one or two; the one that signed the certificate first
    std::string certificateEntry;         // the archive entry that held it
    std::string subject;                  // NameText of the certificate's subject
    std::string issuer;                   // NameText of its issuer
    std::string expires;                  // NotAfterDate
    std::string sha256;                   // ColonFingerprint
};

// Checks a CARI response against the hub's folder, in this order: it reads
// as a ZIP; the hub has a certificate signing request; one of the
// certificates (any entry whose base name begins "opr-", the hub port
// folder's opr-hub.pem first) is for the request's key; it has not expired
// by the clock; there are issuer certificates (cert1/issuer/iss-*), each a
// certificate, none a public demo CA of `demoCas`, one of which signed the
// hub's certificate; at most two. True with `files` filled; false with the
// reason in `error` (`files` is then not to be used).
bool CheckCariResponse(const CertLayout::HubCertPaths& paths, std::string_view zip, ResponseFiles& files,
                       std::string& error, const ZyrPlatform::Clock& clock,
                       FingerprintList demoCas = PublicDemoCaFingerprints());

// --import-cari: checks the response ZIP `zip`, read from `zipPath`, and writes the hub's
// certificate and its issuers (the signer into issuer slot 1, the other or
// the signer again into slot 2) into the folder's layout, as one set: after
// any failure or crash the folder holds the old files or the new ones. The
// certificate must also be for the hub's private key (unlocked as at
// start-up) or for its pending key. Nothing is written unless every check
// passes. Prints what it installed; false after its "Error: " line.
bool ImportCari(const CertToolServices& services, const std::string& folder, std::uint32_t deviceInstance,
                const std::string& zipPath, std::string_view zip);

}  // namespace ZyrSc::CertTool
