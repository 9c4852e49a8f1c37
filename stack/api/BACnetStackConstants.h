#pragma once

#include <cstdint>

// The values the function API and the callback table give a meaning to. The
// BACnet enumerations a host passes (object types, property identifiers,
// network types, protocol levels, error codes and the rest) are the stack's
// enumeration tables, stack/enums/*.def.
namespace ZyrBACnetStack::BACnetStackConstants {

// The version of the function API: a new function or callback slot raises
// the minor version; a change that existing hosts must follow, the major.
inline constexpr std::uint32_t kApiMajorVersion = 6;
inline constexpr std::uint32_t kApiMinorVersion = 4;
inline constexpr std::uint32_t kApiPatchVersion = 0;

// The levels of the stack's log lines, as a log-line gate is given them.
inline constexpr std::uint8_t kLogLineError = 0;
inline constexpr std::uint8_t kLogLineFyi = 1;
inline constexpr std::uint8_t kLogLineDebug = 2;

// Device and object instances run from 0 to kMaxInstance; kNoInstance, the
// reserved instance above it, names none (no Network Port, no reference
// port). Object types run from 0 to kMaxObjectType.
inline constexpr std::uint32_t kMaxInstance = 4194302;
inline constexpr std::uint32_t kNoInstance = 4194303;
inline constexpr std::uint16_t kMaxObjectType = 1023;

// BACNET_SC_MAX_URI_LENGTH: the longest accept, hub or WebSocket URI, in
// octets.
inline constexpr std::uint32_t kMaxUriLength = 255;

// What a tick offers the receive callback: the capacity of the message
// buffer (the largest message one tick takes) and the longest connection or
// match string.
inline constexpr std::uint16_t kReceiveBufferLength = 1600;
inline constexpr std::uint8_t kMaxStringLength = 255;

// The most COV references a device's SubscribeCOVPropertyMultiple
// subscriptions hold together until the host sets another limit
// (BACnetStack_SetCOVMultipleReferenceLimit).
inline constexpr std::uint32_t kDefaultCOVMultipleReferenceLimit = 1000;

// The error code a callback's error-code argument is preset to: no error.
inline constexpr std::uint32_t kErrorCodeSuccess = 84;

// What one AtomicReadFile or AtomicWriteFile exchanges with the file
// callbacks at most: the octets of the buffer (the capacity the read
// callbacks are given) and the records.
inline constexpr std::uint32_t kMaxFileIoBufferSize = 2048;
inline constexpr std::uint32_t kMaxFileIoRecordCount = 128;

// fileAccessMethod of BACnetStack_AddFileObject.
inline constexpr std::uint8_t kRecordAccess = 0;
inline constexpr std::uint8_t kStreamAccess = 1;

// connectionRole of BACnetStack_AddBACnetSCAcceptUri: the role the accept
// URI serves.
inline constexpr std::uint8_t kRoleHubFunction = 0;
inline constexpr std::uint8_t kRoleDirectConnect = 1;

// The bits of BACnetStack_SetBACnetSCCompatibilityFlags: accept a hub's
// Connect-Accept without the Hello option; accept a Connect-Request without
// it.
inline constexpr std::uint8_t kAcceptHubWithoutHello = 0x01;
inline constexpr std::uint8_t kAcceptDeviceWithoutHello = 0x02;

// The status of a WebSocket, as the host reports it with
// BACnetStack_SetBACnetSCWebSocketStatus and as the state-change callback
// shows it for kStateMachineWebSocket. The stack sets idle and connecting;
// the host reports connected, disconnected (closed normally: close code 1000
// or none) and error (not opened, or closed abnormally; the error code is the
// WebSocket close code, 0 for none).
inline constexpr std::uint8_t kWebSocketIdle = 0;
inline constexpr std::uint8_t kWebSocketConnecting = 1;
inline constexpr std::uint8_t kWebSocketConnected = 2;
inline constexpr std::uint8_t kWebSocketDisconnected = 3;
inline constexpr std::uint8_t kWebSocketError = 4;

// The BACnet/SC state machine whose state the state-change callback reports:
// the hub connector, the hub connection status (BACnetSCHubConnectorState),
// the initiating peer connection, and the WebSocket status (above).
inline constexpr std::uint8_t kStateMachineHubConnector = 0;
inline constexpr std::uint8_t kStateMachineHubConnectionStatus = 1;
inline constexpr std::uint8_t kStateMachineInitiatingPeerConnection = 2;
inline constexpr std::uint8_t kStateMachineWebSocket = 3;

// The most octets of the opaque certificate identity the peer-identity
// callback gives a hub-function peer.
inline constexpr std::uint8_t kMaxPeerIdentityLength = 32;

// The route of the received message that BACnetStack_GetRequestOrigin
// reports: straight from an accepted hub-function peer on its own connection
// (the NPDU has no SNET); forwarded by a router for another device (the NPDU
// carries an SNET, whatever the connection); through the hub connector from
// a remote hub; any other data link or role.
inline constexpr std::uint8_t kRequestFromPeer = 0;
inline constexpr std::uint8_t kRequestRouted = 1;
inline constexpr std::uint8_t kRequestFromRemoteHub = 2;
inline constexpr std::uint8_t kRequestOther = 3;

}  // namespace ZyrBACnetStack::BACnetStackConstants
