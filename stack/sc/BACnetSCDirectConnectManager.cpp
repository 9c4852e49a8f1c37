#include "stack/sc/BACnetSCDirectConnectManager.h"

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/sc/BACnetDataLinkSC.h"

namespace ZyrBACnetStack {

bool BACnetSCDirectConnectManager::ProcessIncomingPacket(BACnetDataLinkSC& /*dataLink*/,
                                                         const std::uint8_t* /*message*/, std::uint16_t length,
                                                         const std::uint8_t* connectionString,
                                                         std::uint8_t connectionStringLength) {
    BACNET_LOG_FYI("Direct connect takes no message: %u octets from %.*s dropped", static_cast<unsigned>(length),
                   static_cast<int>(connectionStringLength), reinterpret_cast<const char*>(connectionString));
    return true;
}

bool BACnetSCDirectConnectManager::PrepareInitiator(BACnetDataLinkSC& dataLink,
                                                    BACnetNetworkParameters* networkParameters, bool* ready) {
    if (ready == nullptr) {
        BACNET_LOG_ERROR("readyToSend does not exist");
        return false;
    }
    *ready = true;
    if (networkParameters == nullptr) {
        BACNET_LOG_ERROR("Network parameters do not exist");
        return false;
    }
    const std::uint8_t* connectionString = networkParameters->GetConnectionString();
    const std::uint8_t length = networkParameters->GetConnectionStringLength();
    if (!dataLink.IsDirectConnectInitiateEnabled() || length == 0 ||
        dataLink.GetHubConnector().IsConnectedToUri(connectionString, length) ||
        (dataLink.IsHubFunctionEnabled() &&
         BACnetDataLinkSC::MatchesAcceptUri(dataLink.GetHubFunctionAcceptUris(), connectionString, length)) ||
        (dataLink.IsDirectConnectAcceptEnabled() &&
         BACnetDataLinkSC::MatchesAcceptUri(dataLink.GetDirectConnectAcceptUris(), connectionString, length))) {
        return true;
    }
    // A peer's own URI: the initiating link would have to be connected to it.
    *ready = false;
    return true;
}

}  // namespace ZyrBACnetStack
