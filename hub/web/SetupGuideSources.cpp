/*
 * Turns the hub's settings and its list of peers into the address list and the JSON array that the
 * set-up guide's hooks ask for. Both functions build their result afresh from their arguments and
 * keep no state.
 */
#include "hub/web/SetupGuideSources.h"

#include "hub/runtime/HubAddresses.h"
#include "hub/runtime/JsonWriter.h"

namespace ZyrSc {

std::vector<std::string> ListHubUris(const HubSettings& settings) {
    std::vector<std::string> uris{FormatHubUri(settings)};
    const std::string local = "wss://127.0.0.1:" + std::to_string(settings.scPort) + "/";
    if (uris.front() != local) {
        uris.push_back(local);
    }
    return uris;
}

std::string ConnectedDevicesJson(const std::vector<ScPeerInfo>& peers) {
    std::string items;
    for (const ScPeerInfo& peer : peers) {
        std::string members;
        JsonAppendMember(members, "address", JsonString(peer.address));
        JsonAppendMember(members, "subject", JsonString(peer.certificateSubject));
        JsonAppendMember(members, "vmac", JsonString(peer.vmac));
        JsonAppendMember(members, "uuid", JsonString(peer.uuid));
        JsonAppendMember(members, "accepted", peer.accepted ? "true" : "false");
        JsonAppendItem(items, JsonObject(members));
    }
    return JsonArray(items);
}

}  // namespace ZyrSc
