#pragma once

#include <string>
#include <vector>

#include "hub/runtime/HubSettings.h"
#include "hub/transport/ScTransportTypes.h"

namespace ZyrSc {

// The URIs a device may dial: FormatHubUri first, then
// "wss://127.0.0.1:<sc-port>/" when that differs from it.
std::vector<std::string> ListHubUris(const HubSettings& settings);

// The open BACnet/SC connections as a JSON array of objects with address,
// subject, vmac, uuid (strings) and accepted (boolean).
std::string ConnectedDevicesJson(const std::vector<ScPeerInfo>& peers);

}  // namespace ZyrSc
