#pragma once

// Enumerations of the Network Port object, of BACnet/SC connections and of the
// device-management services.
// Each class encodes the production of the same name of ANSI/ASHRAE 135
// clause 21; a value without a name renders as an unknown value.

#include <cstdint>

#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEnumeration.h"

namespace ZyrBACnetStack {

#define BACNET_ENUMERATION_TABLE "stack/enums/BACnetNetworkEnumerations.def"
#include "stack/enums/BACnetEnumerationConstants.h"

// The protocol level of a Network Port (Protocol_Level).
class BACnetProtocolLevel final : public BACnetEnumeration<BACnetProtocolLevel> {
    BACNET_LOG_CLASS(BACnetProtocolLevel)
    BACNET_ENUMERATION_MEMBERS(BACnetProtocolLevel)

    // Whether a protocol level given to the stack's function interface is one
    // of the four defined (0 to 3); logs the refusal of any other.
    static bool IsEnumValid(std::uint8_t protocolLevel);
};

// The kind of network behind a Network Port (Network_Type).
BACNET_DECLARE_ENUMERATION(BACnetNetworkType);

// How a Network Port learned its network number (Network_Number_Quality).
BACNET_DECLARE_ENUMERATION(BACnetNetworkNumberQuality);

// A command written to a Network Port (Command).
BACNET_DECLARE_ENUMERATION(BACnetNetworkPortCommand);

// The BACnet/IP or BACnet/IPv6 mode of a Network Port (BACnet_IP_Mode, BACnet_IPv6_Mode).
BACNET_DECLARE_ENUMERATION(BACnetIPMode);

// The state of a BACnet/SC hub connector (SC_Hub_Connector_State).
BACNET_DECLARE_ENUMERATION(BACnetSCHubConnectorState);

// The state a ReinitializeDevice request asks for.
BACNET_DECLARE_ENUMERATION(BACnetReinitializedStateOfDevice);

// The choice of a DeviceCommunicationControl request.
BACNET_DECLARE_ENUMERATION(BACnetEnableDisable);

// The priority of a text message request.
BACNET_DECLARE_ENUMERATION(BACnetMessagePriority);

// The state of one BACnet/SC connection in the connection-status records.
BACNET_DECLARE_ENUMERATION(BACnetSCConnectionState);

}  // namespace ZyrBACnetStack
