#pragma once

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/api/BACnetStackConstants.h"

#include <cstdint>

// The function API of the stack: all a host calls. Each function works on
// the stack's one instance. Strings are (pointer, length) pairs without a
// terminating zero. The values named below (kRecordAccess and the rest) are
// those of ZyrBACnetStack::BACnetStackConstants.

std::uint32_t BACnetStack_GetAPIMajorVersion();
std::uint32_t BACnetStack_GetAPIMinorVersion();
std::uint32_t BACnetStack_GetAPIPatchVersion();

// Asks `gate` before each of the stack's log lines whether to write it,
// given the line's level (kLogLineError, kLogLineFyi, kLogLineDebug), the class
// (or namespace) and method it comes from and its line number in the source
// file; true writes it. `context` is handed to each call. Null writes every
// line, as at the start.
using BACnetStackLogLineGate = bool (*)(void* context, std::uint8_t level, const char* scope, const char* method,
                                        std::int32_t line);
void BACnetStack_SetLogLineGate(BACnetStackLogLineGate gate, void* context);

// Hands each of the stack's log lines that the gate lets through to `sink`
// instead of writing it to standard output: its level (as for the gate) and
// the whole line, "::<class>::<method>() in file: <file>(<line>) - <level
// text><message>", without its line end (`length` octets, zero-terminated,
// valid during the call). `context` is handed to each call. Null writes the
// lines to standard output, as at the start. Set while the stack is idle.
using BACnetStackLogLineSink = void (*)(void* context, std::uint8_t level, const char* line, std::uint32_t length);
void BACnetStack_SetLogLineSink(BACnetStackLogLineSink sink, void* context);

// One registration function for each registered slot of the callback table
// (stack/api/BACnetStackCallbackSlots.def): each stores its function in its
// slot; null empties it.
#define BACNET_CALLBACK_SLOT(slot, member, type)
#define BACNET_REGISTERED_CALLBACK_SLOT(slot, member, type, registration) \
    void registration(ZyrBACnetStack::BACnetStackCallbackTable::type f);
#include "stack/api/BACnetStackCallbackSlots.def"
#undef BACNET_CALLBACK_SLOT
#undef BACNET_REGISTERED_CALLBACK_SLOT

// The device and its objects. Instances run from 0 to 4194302, object types
// from 0 to 1023.
bool BACnetStack_AddDevice(std::uint32_t deviceInstance);
bool BACnetStack_AddObject(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance);
// fileAccessMethod: 0 record access, 1 stream access (kRecordAccess,
// kStreamAccess).
bool BACnetStack_AddFileObject(std::uint32_t deviceInstance, std::uint32_t objectInstance, bool writable,
                               bool configurationFile, std::uint8_t fileAccessMethod);
// networkType as BACnetNetworkType (2 MS/TP, 5 IPv4, 11 secure connect),
// protocolLevel as BACnetProtocolLevel (0 to 3).
bool BACnetStack_AddNetworkPortObject(std::uint32_t deviceInstance, std::uint32_t objectInstance,
                                      std::uint8_t networkType, std::uint8_t protocolLevel, std::uint16_t networkNumber,
                                      std::uint8_t networkNumberQuality, std::uint32_t referencePort);
// service: the bit of BACnetServicesSupported.
bool BACnetStack_SetServiceEnabled(std::uint32_t deviceInstance, std::uint32_t service, bool enabled);
bool BACnetStack_SetPropertyEnabled(std::uint32_t deviceInstance, std::uint16_t objectType,
                                    std::uint32_t objectInstance, std::uint32_t propertyIdentifier, bool enabled);
// The change-of-value opt-in of an enabled property of one object: peers may
// subscribe to it with SubscribeCOV (Present_Value and the other watched
// properties) or SubscribeCOVProperty. False for an object or property that
// is not there.
bool BACnetStack_SetPropertySubscribable(std::uint32_t deviceInstance, std::uint16_t objectType,
                                         std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                         bool subscribable);
// The host's report that a value it supplies changed: the subscribers of
// that property (and, for what moves Status_Flags, of the object's other
// properties) whose change test passes are notified. Called from the host's
// loop; false for a device or property that is not there.
bool BACnetStack_UpdateValue(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance,
                             std::uint32_t propertyIdentifier);
// Intrinsic reporting of one object. Enabled, the object gets its alarm and
// event record (kept as it is when it has one): event detection on, the
// fault algorithm of its type where there is one (Analog Input: out of range
// on Present_Value), and the starting values the host's get callbacks give
// when asked here: Notification_Class (unsigned) and, for the out-of-range
// algorithm, Fault_High_Limit and Fault_Low_Limit (real; a limit not given
// leaves that side of the REAL range normal). Event_Enable starts all
// FALSE. From then on the device answers the object's Event_Enable,
// Notification_Class, Acked_Transitions, Notify_Type, Event_Time_Stamps,
// Event_Detection_Enable, Event_Algorithm_Inhibit,
// Reliability_Evaluation_Inhibit, Event_State, Reliability and the limits
// itself (the limits' writes still pass the host's set-real callback, which
// may refuse them); the configurable ones are writable by peers, and a
// Notification_Class must name a Notification Class of the device. Each
// Notification Class object added has its own record: Recipient_List is
// written by peers; Priority and Ack_Required are asked of the host when the
// object is added, element by element (index 1 to-offnormal, 2 to-fault, 3
// to-normal; get-unsigned and get-boolean), and are otherwise 0 and FALSE.
// Disabled, the record and its properties go. False for a device or object
// that is not there.
bool BACnetStack_SetAlarmsAndEventsForObjectEnabled(std::uint32_t deviceInstance, std::uint16_t objectType,
                                                    std::uint32_t objectInstance, bool enabled);
// What Trend Log `trendLogInstance` of the device logs: the property of an
// object of the same device (its Log_DeviceObjectProperty, without a device
// identifier or array index). The host sets it up; it is not writable by
// peers unless the host makes it so. The log decides anew when it is next
// due. False for a device or Trend Log that is not there, or an object type
// or instance out of range.
bool BACnetStack_SetTrendLogDeviceObjectProperty(std::uint32_t deviceInstance, std::uint32_t trendLogInstance,
                                                 std::uint16_t objectType, std::uint32_t objectInstance,
                                                 std::uint32_t propertyIdentifier);
// What Event Enrollment `eventEnrollmentInstance` of the device watches: the
// property of an object of the same device (its Object_Property_Reference,
// without a device identifier or array index), which reads as a reference
// to instance 4194303 until set. The host sets it up; peers cannot write
// it. The enrollment judges the object afresh at the next tick. False for a
// device or Event Enrollment that is not there, or an object type or
// instance out of range.
bool BACnetStack_SetEventEnrollmentObjectPropertyReference(std::uint32_t deviceInstance,
                                                           std::uint32_t eventEnrollmentInstance,
                                                           std::uint16_t objectType, std::uint32_t objectInstance,
                                                           std::uint32_t propertyIdentifier);

// The most COV references that the SubscribeCOVPropertyMultiple
// subscriptions of the device hold over all their subscribers together
// (kDefaultCOVMultipleReferenceLimit unless set); one more is refused with
// resources / no-space-to-add-list-element, and those held stay. False,
// with the limit as it was, for a device that is not there or a limit of 0:
// the subscriptions always have a bound.
bool BACnetStack_SetCOVMultipleReferenceLimit(std::uint32_t deviceInstance, std::uint32_t limit);

// What Trend Log Multiple `trendLogMultipleInstance` of the device logs:
// `count` properties of objects of the same device, one member of each
// record per property in this order (its Log_DeviceObjectProperty array,
// without device identifiers or array indexes). Entry i is objectTypes[i],
// objectInstances[i], propertyIdentifiers[i]; a count of 0 empties the
// list. As for a Trend Log, the host sets it up and the log decides anew
// when it is next due. False, with the list as it was, for a device or Trend
// Log Multiple that is not there, null arrays with a count, or an object
// type or instance out of range.
bool BACnetStack_SetTrendLogMultipleDeviceObjectProperties(
    std::uint32_t deviceInstance, std::uint32_t trendLogMultipleInstance, const std::uint16_t* objectTypes,
    const std::uint32_t* objectInstances, const std::uint32_t* propertyIdentifiers, std::uint16_t count);

// BACnet/SC set-up. URIs are at most 255 octets (kMaxUriLength).
bool BACnetStack_SetBACnetSCUuid(const std::uint8_t* uuid, std::uint8_t uuidLength);
// connectionRole: 0 hub function, 1 direct connect (kRoleHubFunction,
// kRoleDirectConnect).
bool BACnetStack_AddBACnetSCAcceptUri(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                      std::uint8_t connectionRole, const std::uint8_t* uri, std::uint32_t uriLength);
bool BACnetStack_SetBACnetSCHubFunctionConfig(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                              bool enabled, std::uint16_t maxConnections);
// No VMAC (null or length 0) lets the stack draw one; no failover URI
// (null or length 0) leaves the failover hub unset.
bool BACnetStack_SetBACnetSCHubConnector(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                         const std::uint8_t* vmac, std::uint8_t vmacLength,
                                         const std::uint8_t* primaryHubUri, std::uint16_t primaryHubUriLength,
                                         const std::uint8_t* failoverHubUri, std::uint16_t failoverHubUriLength);
// Bit 0: accept a hub's Connect-Accept without Hello; bit 1: accept a
// Connect-Request without Hello (kAcceptHubWithoutHello,
// kAcceptDeviceWithoutHello).
bool BACnetStack_SetBACnetSCCompatibilityFlags(std::uint8_t flags);
bool BACnetStack_SetBACnetSCCertificateFileObjects(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                                   bool useOperationalCertificate,
                                                   std::uint32_t operationalCertificateFileInstance,
                                                   bool useCertificateSigningRequest,
                                                   std::uint32_t certificateSigningRequestFileInstance,
                                                   const std::uint32_t* issuerCertificateFileInstances,
                                                   std::uint16_t issuerCertificateFileCount);
// The host's report on a WebSocket: status 0 idle, 1 connecting, 2 connected,
// 3 disconnected, 4 error with the close code (0 for none); kWebSocketIdle
// and the rest. Called from the host's own loop, never from inside a
// callback; false for a connection the stack does not know.
bool BACnetStack_SetBACnetSCWebSocketStatus(const std::uint8_t* uri, std::uint16_t uriLength, std::uint8_t status,
                                            std::uint32_t errorCode);

// Before the host goes away: every BACnet/SC data link asks each peer of
// its hub function and the hub of its hub connector to disconnect
// (Disconnect-Request), closes each connection once its Disconnect-ACK came,
// and from then on admits and dials no more. The number of connections
// asked. The host keeps ticking and reporting WebSocket statuses until
// BACnetStack_GetBACnetSCPendingDisconnects gives 0, for a bounded time of
// its choosing, then closes whatever is left.
std::uint16_t BACnetStack_DisconnectBACnetSC();
// How many of the connections asked have neither answered nor closed.
std::uint16_t BACnetStack_GetBACnetSCPendingDisconnects();
// Where the received message the stack is processing came from, for a
// callback the stack makes for that message (property reads and writes,
// file reads and writes, DeviceCommunicationControl, ReinitializeDevice,
// Network Port commands and the rest): the connection string of the
// connection that delivered it (at most `capacity` octets, without a
// terminating zero), its Network Port instance, and its route
// (kRequestFromPeer, kRequestRouted, kRequestFromRemoteHub, kRequestOther).
// One of the two functions a callback may call (with
// BACnetStack_GetReceivedFrameOrigin). False, with nothing written, when
// no received message is being processed (the tick's own duties, timers, a
// call from the host's loop), when a pointer is null or when the connection
// string is longer than `capacity`.
bool BACnetStack_GetRequestOrigin(std::uint8_t* connectionString, std::uint8_t* connectionStringLength,
                                  std::uint8_t capacity, std::uint32_t* networkPortInstance, std::uint8_t* route);
// Whose frame the stack is working on, for the host's log-line gate and
// sink and the callbacks the stack makes meanwhile: the connection string
// (at most `capacity` octets, without a terminating zero) and Network Port
// instance the receive callback gave with the frame, from the moment the
// stack takes it until it is done with it (its decoding, relaying and
// answer included; before its route is known). Callable from a callback.
// False, with nothing written, when no received frame is being worked on,
// when a pointer is null or when the connection string is longer than
// `capacity`.
bool BACnetStack_GetReceivedFrameOrigin(std::uint8_t* connectionString, std::uint8_t* connectionStringLength,
                                        std::uint8_t capacity, std::uint32_t* networkPortInstance);

// Routing and BACnet/IP. A router port is a Network Port of the device
// (BACnet/IP, MS/TP or BACnet/SC) on its Network_Number, 1 to 65534, under an
// id of the host's choosing; the router routes while routing is enabled and
// it has two ports or more. The BBMD of a BACnet/IP port is switched on or
// off, and given its broadcast distribution table when `entries` is not null:
// 10 octets an entry (the B/IP address: IPv4 address and UDP port, network
// order; then the 4-octet mask), its own entry at `ownEntryIndex`; a table of
// more than 512 entries is refused and the old one stays. A BACnet/IP port
// registers as a foreign device with the BBMD at `bbmdAddress` (6 octets) for
// `timeToLive` seconds (1 to 65535) and renews it; while the host wants it
// (until BACnetStack_EndForeignDeviceRegistration) a registration that lapses
// or is refused is tried again, at half the time-to-live (1 to 300 seconds),
// and CallbackForeignDeviceRegistration tells when it comes up and when it
// lapses. A BACnet/IP port is given its own address by
// BACnetStack_SetIpPortAddress: the IPv4 address and subnet mask (4 octets
// each, network order) and the UDP port; its Network Port shows them, and
// every local broadcast of the port goes to the subnet's broadcast address on
// that UDP port (255.255.255.255:47808 until the call).
bool BACnetStack_AddRouterPort(std::uint32_t deviceInstance, std::uint32_t networkPortInstance, std::uint8_t portId);
void BACnetStack_SetRoutingEnabled(bool enabled);
bool BACnetStack_SetBBMD(std::uint32_t deviceInstance, std::uint32_t networkPortInstance, bool enabled,
                         const std::uint8_t* entries, std::uint16_t entryCount, std::uint16_t ownEntryIndex);
bool BACnetStack_RegisterForeignDevice(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                       const std::uint8_t* bbmdAddress, std::uint8_t bbmdAddressLength,
                                       std::uint16_t timeToLive);
void BACnetStack_EndForeignDeviceRegistration(std::uint32_t deviceInstance, std::uint32_t networkPortInstance);
bool BACnetStack_SetIpPortAddress(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                  const std::uint8_t* ipAddress, const std::uint8_t* subnetMask, std::uint16_t udpPort);

// One pass of the stack: at most one received message, then the periodic
// duties. True when it did work (a message came or a duty reported work), so
// a host may tick again at once while it has frames queued.
bool BACnetStack_Tick();
// At most one received message, handed down the receive path as a tick
// hands it, without the periodic duties: a host that drains what one pass
// of its loop brought ticks once and takes the rest of it so. True when a
// message came.
bool BACnetStack_ProcessReceived();
