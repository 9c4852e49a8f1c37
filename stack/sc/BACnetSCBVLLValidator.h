#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetDataLinkSC;
class BACnetNPDU;
class BACnetSCBVLL;

// What is wrong with a received BVLC-SC message, and the BVLC-Result NAK
// (error class communication) that answers it on the connection it came
// from. No NAK answers a BVLC-Result, Address-Resolution-ACK,
// Connect-Accept, Disconnect-ACK or Heartbeat-ACK, nor a message to the
// broadcast VMAC. The receivers choose the order of the checks and what
// they drop silently.
class BACnetSCBVLLValidator {
    BACNET_LOG_CLASS(BACnetSCBVLLValidator)
public:
    // For a message that could not be decoded: 143 for a function above 12,
    // 149 for 4 octets of a function that needs a payload, else 147. A
    // message too short for its header, addressed to the broadcast VMAC or
    // of a response function is dropped. True when dropped by rule or the
    // NAK was sent.
    static bool ClassifyAndSendDecodeFailureNAK(BACnetDataLinkSC* dataLink, const std::uint8_t* octets,
                                                std::uint16_t length, const std::uint8_t* connectionString,
                                                std::uint8_t connectionStringLength);
    // A NAK for `function` and `messageId` with marker 0; the send result.
    static bool SendBvlcResultNakByHeader(BACnetDataLinkSC* dataLink, std::uint8_t function, std::uint16_t messageId,
                                          std::uint16_t errorCode, const char* details,
                                          const std::uint8_t* connectionString, std::uint8_t connectionStringLength);
    // A NAK for the message's function and id with the offending option's
    // marker; the send result.
    static bool SendIncomingOptionNAK(BACnetDataLinkSC* dataLink, const BACnetSCBVLL* message,
                                      const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                                      std::uint8_t errorHeaderMarker, std::uint16_t errorCode, const char* details);

    static bool IsNakSuppressed(const BACnetSCBVLL* message);
    // The functions no NAK answers, whatever the destination.
    static bool IsUnansweredFunction(std::uint8_t function);
    // Destination VMAC present and X'FFFFFFFFFFFF'.
    static bool IsBroadcastDestination(const BACnetSCBVLL* message);
    static bool IsBroadcastVmac(const std::uint8_t* vmac);
    // Any of control bits 7 to 4.
    static bool HasReservedControlBits(const BACnetSCBVLL* message);
    // A function other than Encapsulated-NPDU with data options.
    static bool HasDataOptionsOnNonNpdu(const BACnetSCBVLL* message);
    // True when the header options are acceptable; else the marker, code and
    // details of the NAK. `acceptRequestWithoutHello` lets a Connect-Request
    // without Hello option pass.
    static bool ValidateHeaderOptions(const BACnetSCBVLL* message, std::uint8_t& errorHeaderMarker,
                                      std::uint16_t& errorCode, const char*& details, bool acceptRequestWithoutHello);
    // Removes data options of type 3 from a message that reached this node
    // through a hub or a router, unless the connection's peer announced
    // bit 0 of the Hello capabilities; whether any were removed.
    static bool StripRelayedDataOptions(BACnetSCBVLL* message, const BACnetNPDU& npdu, std::uint8_t peerCapabilities);
};

}  // namespace ZyrBACnetStack
