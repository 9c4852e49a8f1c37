#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "hub/certs/HubCertPaths.h"

namespace ZyrSc {

// Which File objects hold the hub's certificates and where their files are.
struct CertStagingConfig {
    std::map<std::uint32_t, std::string> files;        // File instance -> file path
    std::map<std::uint32_t, std::uint32_t> fallbacks;  // read in its place while its own file does not exist
    std::uint32_t operationalInstance = 0;
    std::vector<std::uint32_t> issuerInstances;
    std::string privateKeyPath;
    std::string pendingKeyPath;  // the key made for a request not yet answered
    std::uint32_t csrInstance = 0;
    std::string commitRecordPath;  // names what a commit changes while it runs
    // The issuers the transport trusts, gathered from the issuer slots: a
    // commit of the slots rewrites it in the same step.
    std::string trustedIssuersPath;
};

// The path of certificate File object 1 to 4 in the folder; empty for any other instance.
std::string CertFilePath(const CertLayout::HubCertPaths& paths, std::uint32_t fileInstance);

// The hub's File objects 1 to 4 over the folder: File 4 shows File 3 until
// it has a file of its own.
CertStagingConfig MakeCertStagingConfig(const CertLayout::HubCertPaths& paths);

}  // namespace ZyrSc
