#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hub/certs/HubCertPaths.h"

namespace ZyrSc {

// The facts the health checks judge, gathered in one pass.
struct HubStatusSnapshot {
    CertLayout::HubCertPaths paths;
    bool listening = false;
    std::string listenUri;
    // Why it does not listen, as HubStateCopy tells it.
    bool keyLocked = false;
    bool failedOtherwise = false;
    // The URIs devices dial: the one devices are told first, then the
    // loopback one for this computer when it differs.
    std::vector<std::string> hubUris;
    std::uint64_t connections = 0;
    std::uint32_t maxConnections = 0;
    bool keyLogEnabled = false;
    std::string keyLogPath;
    std::uint32_t updateState = 0;  // 1 up to date, 2 a newer version, 0 anything else
    std::string version;
    std::string latestVersion;
    std::string downloadUrl;
    std::string checkedAt;
};

}  // namespace ZyrSc
