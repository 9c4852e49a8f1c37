#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hub/certs/CariResponse.h"
#include "hub/certs/CertChangeLock.h"
#include "hub/certs/HubCertPaths.h"
#include "hub/log/LogSink.h"
#include "hub/log/ScEventRing.h"
#include "hub/web/HubKeyGuard.h"
#include "hub/web/PageChrome.h"
#include "platform/Clock.h"

namespace ZyrSc {

// What the set-up guide works with from the running hub and shows of it.
// The references must outlive the guide; the hooks marked optional may be
// empty (the guide then shows no connections or events, or refuses to
// install).
struct SetupGuideParts {
    LogSink& log;
    const ZyrPlatform::Clock& clock;
    HubKeyGuard& guard;
    const PageChrome& chrome;
    const CertLayout::HubCertPaths& paths;
    // The URIs devices dial, this computer's address on the network first.
    std::function<std::vector<std::string>()> listHubUris;
    // Optional: a JSON array of the open BACnet/SC connections.
    std::function<std::string()> connectedDevicesJson;
    // Optional: the recorded connection events after the cursor, oldest first.
    std::function<std::vector<ScEvent>(std::uint64_t cursor)> eventsAfter;
    // Optional: installs a checked CARI response; the HTTP status and a message.
    std::function<int(const CertTool::ResponseFiles& files, std::string& message)> installCariResponse;
    std::string productName;
    std::string version;
    std::string stackVersion;
    std::string deviceName;
    std::uint32_t deviceInstance = 0;
    std::uint32_t scPort = 0;
    // The start of a one-shot certificate command for this hub (the
    // program and the options naming its folder and device).
    std::string certificateCommand;
    // Optional: held by every change of the certificate files. The guide
    // reads them under it, waiting at most certificateChangeWait for a
    // change under way to end (on the web server's thread, which serves
    // every page meanwhile).
    CertChangeLock* certificateChangeLock = nullptr;
    std::chrono::milliseconds certificateChangeWait{2000};
};

}  // namespace ZyrSc
