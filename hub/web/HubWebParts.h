#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hub/certs/CariResponse.h"
#include "hub/certs/CertChangeLock.h"
#include "hub/certs/HubCertPaths.h"
#include "hub/certs/KeyPasswordSource.h"
#include "hub/log/ScEventRing.h"
#include "hub/web/HubStateCopy.h"
#include "hub/web/SetupKey.h"

namespace ZyrSc {

// What the web interface takes from the running hub. Each must outlive the
// web interface's Stop. The web interface runs on threads of its own:
// copyState is called on the main thread only; everything else may be
// called on any thread.
struct HubWebParts {
    // The main thread's state the pages show, copied.
    std::function<HubStateCopy()> copyState;
    const CertLayout::HubCertPaths& paths;
    const KeyPasswordSource& keyPassword;  // of the hub's private key
    const SetupKey& setupKey;              // the operator's, for the web calls that change something
    // The installed certificate set is usable; false with the reason.
    std::function<bool(std::string& message)> validateCertificates;
    // An uploaded file for a certificate slot, through the staging and the
    // commit a change of the password holder takes: the HTTP status and a message.
    std::function<int(const std::string& slot, const std::string& body, std::string& message)> installUpload;
    // A checked CARI response of the set-up guide, through the same staging
    // and commit: the HTTP status and a message.
    std::function<int(const CertTool::ResponseFiles& files, std::string& message)> installCariResponse;
    // The recorded BACnet/SC connection events after the cursor, oldest first.
    std::function<std::vector<ScEvent>(std::uint64_t cursor)> eventsAfter;
    // Held by every change of the certificate files; the pages read them
    // under it. Null: read without it.
    CertChangeLock* certificateChangeLock = nullptr;
};

}  // namespace ZyrSc
