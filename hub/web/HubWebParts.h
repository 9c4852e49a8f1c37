#pragma once

#include <functional>
#include <string>

#include "hub/certs/HubCertPaths.h"
#include "hub/certs/KeyPasswordSource.h"
#include "hub/transport/ScEventLoop.h"
#include "hub/web/ScStatusView.h"

namespace ZyrSc {

// What the web interface takes from the running hub. Each must outlive the
// web interface's Stop.
struct HubWebParts {
    const ScStatusView& transport;
    ScEventLoop& eventLoop;  // the BACnet/SC listener's, which the HTTP server joins
    const CertLayout::HubCertPaths& paths;
    const KeyPasswordSource& keyPassword;  // of the hub's private key
    std::function<bool()> stagedCertChanges;
    std::function<bool(std::string& message)> validateCertificates;
    // An uploaded file for a certificate slot, through the staging and the
    // commit a change of the password holder takes: the HTTP status and a message.
    std::function<int(const std::string& slot, const std::string& body, std::string& message)> installUpload;
};

}  // namespace ZyrSc
