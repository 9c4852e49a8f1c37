#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/sc/BACnetSCDirectConnection.h"

#include <cstdint>
#include <vector>

namespace ZyrBACnetStack {

class BACnetDataLinkSC;
class BACnetNetworkParameters;

// Direct connections of a BACnet/SC data link: the initiating link to a
// peer's URI and the connections accepted on the direct-connect accept
// URIs. Stateless: every operation works on the data link it is given.
//
// The data link reaches direct connect through these operations only. There
// is no initiating link: the initiator dials nothing, knows no URI and
// reports no status, and a message on a direct-connect connection is
// dropped.
class BACnetSCDirectConnectManager {
    BACNET_LOG_CLASS(BACnetSCDirectConnectManager)
public:
    // A message from a direct-connect connection (initiated or accepted).
    static bool ProcessIncomingPacket(BACnetDataLinkSC& dataLink, const std::uint8_t* message, std::uint16_t length,
                                      const std::uint8_t* connectionString, std::uint8_t connectionStringLength);
    // Before every send: whether the packet can go now (`ready`); false on
    // a failure.
    static bool PrepareInitiator(BACnetDataLinkSC& dataLink, BACnetNetworkParameters* networkParameters,
                                 bool* ready);
    // Periodic work of the initiator while initiate is enabled.
    static void LoopInitiator(BACnetDataLinkSC& /*dataLink*/, std::uint64_t /*now*/) {}
    // Ends the initiating connection; `clearWholeLink` forgets its URI too.
    static void ResetInitiator(BACnetDataLinkSC& /*dataLink*/, bool /*clearWholeLink*/) {}
    static void CloseInitiator(BACnetDataLinkSC& /*dataLink*/) {}
    // Whether the initiating link has that URI.
    static bool IsInitiatorUri(const BACnetDataLinkSC& /*dataLink*/, const std::uint8_t* /*uri*/,
                               std::uint8_t /*length*/) {
        return false;
    }
    // The host's report on the initiating link; false when it is not that link.
    static bool ReportWebSocketStatus(BACnetDataLinkSC& /*dataLink*/, const std::uint8_t* /*uri*/,
                                      std::uint16_t /*length*/, std::uint8_t /*status*/, std::uint32_t /*errorCode*/) {
        return false;
    }
    // The status value of the initiating link, when it has one.
    static std::vector<BACnetSCDirectConnection> GetInitiatorStatuses(const BACnetDataLinkSC& /*dataLink*/) {
        return {};
    }
};

}  // namespace ZyrBACnetStack
