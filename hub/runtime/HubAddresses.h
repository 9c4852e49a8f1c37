#pragma once

#include <string>
#include <string_view>

#include "hub/runtime/HubSettings.h"
#include "platform/NetworkAdapters.h"

namespace ZyrSc {

// The URI devices dial, "wss://<address>:<scPort>/": the chosen adapter's
// address, else the first usable local one, else 127.0.0.1.
std::string FormatHubUri(const HubSettings& settings, ZyrPlatform::NetworkAdapters& adapters);
std::string FormatHubUri(const HubSettings& settings);

// The host of the status page's URL for a browser on this computer: the bind
// address, 127.0.0.1 for every address ("", "0.0.0.0", "::"), an IPv6
// address in square brackets.
std::string StatusPageHost(std::string_view httpBind);

// "http://<host>:<httpPort>/", or https with httpTls.
std::string StatusPageUrl(const HubSettings& settings);

}  // namespace ZyrSc
