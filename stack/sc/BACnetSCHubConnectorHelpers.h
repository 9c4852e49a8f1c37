#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetSCHeaderOption.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ZyrBACnetStack {

class BACnetHostNPort;
class BACnetSCBVLL;
class BACnetSCHubConnector;
class BACnetSCWebsocket;
struct BACnetStackCallbackTable;

// Small functions of the BACnet/SC data link shared by the hub connector,
// its state machines and the function API.
namespace BACnetSCHubConnectorHelpers {

BACNET_LOG_NAMESPACE(BACnetSCHubConnectorHelpers);

// Port of a WebSocket URI that names none.
inline constexpr std::uint16_t kDefaultPort = 443;

// Host and port of a WebSocket URI ("wss://hub.example:4443/path"): the host
// as a name (an IPv6 literal without its brackets), user information
// skipped, port 443 when the URI names none. False, with `hostAndPort`
// unchanged, when there is no host, the host holds an '@', or the port is
// not a number from 1 to 65535.
bool ParseHubUri(std::string_view uri, BACnetHostNPort& hostAndPort);

// The host part of a URI as written, brackets of an IPv6 literal included;
// empty for an empty URI.
std::string ExtractUriHost(std::string_view uri);

// The function's name for log lines ("ConnectRequest"), "Unknown" above 12.
const char* GetBvlcFunctionName(std::uint8_t function);

// The capabilities octet of the first Hello option of a destination-option
// list, 0 when there is none.
std::uint8_t GetHelloCapabilities(std::span<const BACnetSCHeaderOption> destinationOptions);

// Appends a Hello destination option with `capabilities` unless the message
// has one already (which keeps its capabilities). False without a message.
bool EnsureHelloOption(BACnetSCBVLL* message, std::uint8_t capabilities);

// Whether a Connect-Request, Connect-Accept, Disconnect-Request,
// Disconnect-ACK, Heartbeat-Request or Heartbeat-ACK carries an originating
// or destination VMAC, which these functions never do.
bool HasUnexpectedVirtualAddress(const BACnetSCBVLL* message);

// Whether the payload of the function has a fixed length (none, 6 or 26
// octets: Address-Resolution and Advertisement to Heartbeat-ACK), so that
// octets behind it are trailing data.
bool HasFixedLengthPayload(std::uint8_t function);

// Whether any of the octets is not zero; false for none.
bool HasNonZeroOctet(const std::uint8_t* octets, std::uint16_t length);

// The BACnet error code for a WebSocket close code (1000 to 1011 as the
// BACnet/SC annex maps them); any other value unchanged.
std::uint32_t MapWebSocketCloseCodeToErrorCode(std::uint32_t closeCode);

// Reports a BACnet/SC state change (state machine 0 hub connector, 1 hub
// connection status, 2 initiating peer connection, 3 WebSocket status) in
// one FYI line and to the host's state-change callback when it has one.
// Nothing happens without a callback table or when the state is unchanged.
void EmitBACnetSCStateChange(const BACnetStackCallbackTable* callbacks, std::uint8_t stateMachine,
                             std::uint8_t previousState, std::uint8_t newState, const char* uri,
                             std::uint32_t uriLength);

// One step of the initiating peer connection state machine of `link`, one
// of the connector's hub links, at `now` (seconds of the host's clock).
void RunInitiatingPeerConnection(BACnetSCHubConnector& connector, std::uint64_t now, BACnetSCWebsocket& link);

}  // namespace BACnetSCHubConnectorHelpers

}  // namespace ZyrBACnetStack
