#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "hub/certs/CariResponse.h"
#include "hub/certs/CertActivation.h"
#include "hub/certs/CertServices.h"
#include "hub/certs/CertSetValidator.h"
#include "hub/certs/CertStaging.h"

namespace ZyrSc {

// Certificate files uploaded over HTTP: a certificate goes through the same
// staging, validation and commit as one written over BACnet; a certificate
// signing request for the hub's key (or its pending key) replaces File 2.
class CertUpload {
public:
    // `bacnetChangeWaits` tells whether a change made over BACnet waits for
    // its activation (none: only what `staging` holds counts).
    CertUpload(CertStaging& staging, const CertServices& services, std::function<bool()> bacnetChangeWaits = {})
        : staging_(staging),
          services_(services),
          bacnetChangeWaits_(std::move(bacnetChangeWaits)),
          validator_(staging, services),
          activation_(staging, services) {}

    // The HTTP status of the upload to `slot`: 200 saved, 400 not staged or
    // not valid, 409 a BACnet change waits for activation, 500 the commit
    // failed. The message says why.
    int InstallUploadedCertificate(const std::string& slot, std::string_view body, std::string& message);

    // Installs a CARI response that passed its check: the certificate into
    // File 1, the issuers into Files 3 and 4 (the one issuer into both), as
    // one staged change validated and committed like an upload; the same
    // statuses.
    int InstallCariResponse(const CertTool::ResponseFiles& files, std::string& message);

    // Replaces the CSR file with an uploaded request for one of the hub's keys.
    bool SaveUploadedCsr(std::uint32_t fileInstance, std::string_view contents, std::string& message);

private:
    // True, with the message, while a change made over BACnet waits for activation.
    bool ChangeWaits(std::string& message) const;
    // Validates and applies the staging, refreshes the trusted issuers and asks for the reload.
    int CommitStaged(std::string& message, const char* success);

    CertStaging& staging_;
    const CertServices& services_;
    std::function<bool()> bacnetChangeWaits_;
    CertSetValidator validator_;
    CertActivation activation_;
};

}  // namespace ZyrSc
