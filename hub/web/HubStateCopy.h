#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hub/transport/ScTransportTypes.h"

namespace ZyrSc {

// What the web pages show of the state the main thread keeps (the BACnet/SC
// transport and the certificate changes made over BACnet), copied there in
// one go.
struct HubStateCopy {
    bool listening = false;
    std::string listeningUri;
    // While it does not listen: its private key was not unlocked, which only
    // a restart mends; or its last start failed for something else than the
    // certificate files (a port in use), which its retries may mend.
    bool keyLocked = false;
    bool failedOtherwise = false;
    ScTransportCounters counters;
    std::vector<ScPeerInfo> peers;  // in the order they connected
    // A certificate change made over BACnet waits for its activation.
    bool stagedCertChanges = false;
    // The hub connector: its hub connection status (a BACnetSCHubConnectorState
    // value) and why its last dial failed (empty before any failed).
    std::uint32_t hubConnectionStatus = 0;
    std::string connectorFailure;
    bool taken = false;        // false: no copy yet, an empty state
    std::int64_t takenNs = 0;  // steady time of the copy
};

}  // namespace ZyrSc
