#pragma once

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetClientPeer.h"
#include "stack/app/BACnetClientRequests.h"
#include "stack/app/BACnetDataLinkLayer.h"
#include "stack/db/BACnetChangedLog.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/db/BACnetDeviceStackInterface.h"
#include "stack/db/BACnetObjectTypeTable.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/interface/BACnetReceivedFrame.h"
#include "stack/network/BACnetNetworkLayer.h"
#include "stack/services/BACnetApplicationServicesBinding.h"
#include "stack/services/BACnetDBPropertyAccessBinding.h"
#include "stack/services/BACnetIAmMaker.h"

#include <cstdint>
#include <vector>

namespace ZyrBACnetStack {

class BACnetConfirmedServiceRequest;
class BACnetPacket;
class BACnetReadPropertyMultipleRequest;
class BACnetWritePropertyMultipleRequest;

// The stack as the host drives it: the network layer, the data-link layer,
// the database and the host's callback table, wired together when the
// interface is made. The function API works on one process-wide instance;
// any number of independent instances can be made besides (tests do).
// Nothing here locks or starts a thread: every call runs on the caller's.
class BACnetInterface final : public BACnetDeviceStackInterface, public BACnetClientRequests {
    BACNET_LOG_CLASS(BACnetInterface)
public:
    BACnetInterface();
    BACnetInterface(const BACnetInterface&) = delete;
    BACnetInterface& operator=(const BACnetInterface&) = delete;

    // The instance behind the function API, made before the program's entry runs.
    static BACnetInterface& Instance();
    // Registers the behaviours of the object types of objects/, events/ and
    // services/ into `table`; false when the table refused one (logged).
    static bool RegisterObjectTypes(BACnetObjectTypeTable& table);

    // The one device of the stack; a second one is refused. It takes the
    // BACnet/SC UUID when one is set already.
    bool AddDevice(std::uint32_t deviceInstance);
    // `objectIdentifier` is raw: type << 22 | instance.
    bool AddObject(std::uint32_t deviceInstance, std::uint32_t objectIdentifier);
    // fileAccessMethod: 0 record access, 1 stream access.
    bool AddFileObject(std::uint32_t deviceInstance, std::uint32_t objectInstance, bool writable,
                       bool configurationFile, std::uint8_t fileAccessMethod);
    // Adds the Network Port object and, at the BACnet application protocol
    // level, claims the data link of its network type for it. A new object
    // whose claim fails is removed again.
    bool AddNetworkPortObjectWithNetworkNumber(std::uint32_t deviceInstance, std::uint32_t objectInstance,
                                               std::uint8_t networkType, std::uint8_t protocolLevel,
                                               std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                                               std::uint32_t referencePort);
    // The port's B/IP address (IP_Address and BACnet_IP_UDP_Port, 6 octets)
    // and IP_Subnet_Mask (4 octets).
    bool GetHostInfoFromNetworkPort(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                    std::uint8_t* ipAddress, std::uint8_t ipAddressLength, std::uint8_t* subnetMask,
                                    std::uint8_t subnetMaskLength);
    // `service` is the bit of BACnetServicesSupported, below 50.
    bool SetServiceEnabled(std::uint32_t deviceInstance, std::uint32_t service, bool enabled);
    bool SetPropertyEnabled(std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                            std::uint32_t propertyIdentifier, bool enabled);

    // BACnet/SC set-up of a port, and the host's WebSocket reports.
    bool SetBACnetSCUuid(const std::uint8_t* uuid, std::uint8_t uuidLength);
    bool AddBACnetSCAcceptUri(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                              std::uint8_t connectionRole, const std::uint8_t* uri, std::uint32_t uriLength);
    bool SetBACnetSCHubFunctionConfig(std::uint32_t deviceInstance, std::uint32_t networkPortInstance, bool enabled,
                                      std::uint16_t maxConnections);
    bool SetBACnetSCHubConnector(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                 const std::uint8_t* vmac, std::uint8_t vmacLength, const std::uint8_t* primaryHubUri,
                                 std::uint16_t primaryHubUriLength, const std::uint8_t* failoverHubUri,
                                 std::uint16_t failoverHubUriLength);
    bool SetBACnetSCCompatibilityFlags(std::uint8_t flags);
    bool SetBACnetSCCertificateFileObjects(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                           bool useOperationalCertificate,
                                           std::uint32_t operationalCertificateFileInstance,
                                           bool useCertificateSigningRequest,
                                           std::uint32_t certificateSigningRequestFileInstance,
                                           const std::uint32_t* issuerCertificateFileInstances,
                                           std::uint16_t issuerCertificateFileCount);
    bool SetBACnetSCWebSocketStatus(const std::uint8_t* uri, std::uint16_t uriLength, std::uint8_t status,
                                    std::uint32_t errorCode);
    std::uint16_t DisconnectBACnetSC();
    std::uint16_t GetBACnetSCPendingDisconnects();

    // --- routing and BACnet/IP ---------------------------------------------------------
    // Makes the main device's Network Port a port of the router, as router
    // port `portId`, on the port's network number (1 to 65534) and network
    // type (BACnet/IP, MS/TP or BACnet/SC).
    bool AddRouterPort(std::uint32_t deviceInstance, std::uint32_t networkPortInstance, std::uint8_t portId);
    // Switches routing on or off; the router routes once it has two ports.
    void SetRoutingEnabled(bool enabled);
    // The BBMD function of a BACnet/IP port: on or off, and, when `entries`
    // is given, its broadcast distribution table (10 octets an entry: the
    // B/IP address and the mask) with this BBMD's own entry at
    // `ownEntryIndex`. A table that does not fit leaves the old one.
    bool SetBBMD(std::uint32_t deviceInstance, std::uint32_t networkPortInstance, bool enabled,
                 const std::uint8_t* entries, std::uint16_t entryCount, std::uint16_t ownEntryIndex);
    // Registers a BACnet/IP port as a foreign device with the BBMD at
    // `bbmdAddress` (6 octets) for `timeToLive` seconds, renewed until it
    // lapses.
    bool RegisterForeignDevice(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                               const std::uint8_t* bbmdAddress, std::uint8_t length, std::uint16_t timeToLive);
    // The host no longer wants the port's registration: it ends.
    void EndForeignDeviceRegistration(std::uint32_t deviceInstance, std::uint32_t networkPortInstance);
    // A BACnet/IP port's own IPv4 address and subnet mask (4 octets each,
    // network order) and UDP port (not 0): its data link sends its local
    // broadcasts to the subnet's broadcast address on that port, and its
    // Network Port shows IP_Address, IP_Subnet_Mask and BACnet_IP_UDP_Port.
    bool SetIpPortAddress(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                          const std::uint8_t* ipAddress, const std::uint8_t* subnetMask, std::uint16_t udpPort);

    // One pass of the stack: at most one received message, then the periodic
    // duties. True when a message came or a duty reported work.
    bool Tick();
    // At most one received message, as a tick takes it, and no duty; true
    // when a message came.
    bool ProcessReceived() { return ProcessForPort(); }
    // Where the received message being processed came from: its connection
    // string, Network Port instance and route; false, with nothing written,
    // while none is processed.
    bool GetRequestOrigin(std::uint8_t* connectionString, std::uint8_t* connectionStringLength, std::uint8_t capacity,
                          std::uint32_t* networkPortInstance, std::uint8_t* route) const {
        return dataLinkLayer_.GetRequestOrigin().Get(connectionString, connectionStringLength, capacity,
                                                     networkPortInstance, route);
    }
    // The connection string and Network Port instance of the received frame
    // being worked on, from its arrival on; false, with nothing written,
    // while none is.
    bool GetReceivedFrameOrigin(std::uint8_t* connectionString, std::uint8_t* connectionStringLength,
                                std::uint8_t capacity, std::uint32_t* networkPortInstance) const {
        return receivedFrame_.Get(connectionString, connectionStringLength, capacity, networkPortInstance);
    }

    // --- the stack as a client -----------------------------------------
    // Requests of the stack's own code, sent by the main device to `peer`.
    // Every refusal is logged and answered false; `invokeId` (may be null)
    // is written only when the request went out. A confirmed request is
    // tracked by the sent-request table from its first send: its answer,
    // Error, Reject, Abort or time-out reaches the host through the
    // answer callbacks exactly once.

    // Sends `*request`, which is taken over once it is placed into the
    // request PDU: then the caller's pointer is null, sent or not; a
    // request refused before that stays the caller's. A request too long
    // for one APDU goes in segments when this device sends segments and
    // the destination accepts them within `destinationMaxSegments`; else it
    // is not sent and the host is told of an Abort apdu-too-long.
    bool SendConfirmedRequestWithNetworkControl(std::uint8_t* invokeId, BACnetConfirmedServiceRequest** request,
                                                const BACnetClientPeer& peer, bool destinationAcceptsSegmentedRequests,
                                                std::uint8_t destinationMaxSegments, std::uint8_t npduPriority,
                                                bool setHopCount, std::uint8_t hopCount);
    // The above with NPDU priority 0 and the default hop count.
    bool SendConfirmedRequest(std::uint8_t* invokeId, BACnetConfirmedServiceRequest** request,
                              const BACnetClientPeer& peer, bool destinationAcceptsSegmentedRequests,
                              std::uint8_t destinationMaxSegments) override;
    // The packet's Confirmed-Request in segments: its first segment now, the
    // further windows as the server's Segment-ACKs ask for them.
    bool SendConfirmedSegmented(BACnetPacket* packet, std::uint8_t invokeId, BACnetDBDevice* device,
                                BACnetNetworkParameters* networkParameters, std::uint8_t networkType,
                                std::uint32_t networkPortInstance);
    // A new packet of the network type (0 BACnet/IP, 1 MS/TP, 2 BACnet/SC),
    // owned by the caller; null on failure.
    BACnetPacket* PreparePacket(std::uint8_t networkType, bool broadcast);
    // A Who-Is for the instances low..high (0..4194303: without limits).
    bool SendWhoIsWithLimits(std::uint32_t low, std::uint32_t high, const BACnetClientPeer& peer, bool broadcast);
    // serviceType 12 ReadProperty (one record) or 14 ReadPropertyMultiple,
    // from `propertyCount` packed read records of 15 octets each: flags
    // (bit 0 array index), object type, instance, property and array index,
    // little-endian.
    bool SendReadProperty(std::uint8_t* invokeId, std::uint8_t serviceType, const BACnetClientPeer& peer,
                          std::uint32_t propertyCount, const std::uint8_t* propertyArrays,
                          std::uint32_t propertyArraysLength) override;
    // serviceType 15 WriteProperty (one record) or 16 WritePropertyMultiple,
    // from packed write records: a read record's 15 octets (flags bit 1:
    // priority), the value's datatype, the priority, the value's length n
    // and n octets of its compact value string.
    bool SendWriteProperty(std::uint8_t* invokeId, std::uint8_t serviceType, const BACnetClientPeer& peer,
                           std::uint32_t propertyCount, const std::uint8_t* propertyArrays,
                           std::uint32_t propertyArraysLength, bool destinationAcceptsSegmentedRequests,
                           std::uint8_t destinationMaxSegments) override;
    // accessMethod 0 stream access, 1 record access (the request's CHOICE).
    bool SendAtomicReadFile(std::uint8_t* invokeId, std::uint32_t fileInstance, std::uint8_t accessMethod,
                            std::int32_t start, std::uint32_t count, const BACnetClientPeer& peer) override;
    // Record access takes `fileData` as records, each a 2-octet big-endian
    // length and its octets, with nothing left over.
    bool SendAtomicWriteFile(std::uint8_t* invokeId, std::uint32_t fileInstance, std::uint8_t accessMethod,
                             std::int32_t start, const std::uint8_t* fileData, std::uint32_t fileDataLength,
                             const BACnetClientPeer& peer) override;
    // A password of 1 to 20 characters is sent in `passwordCharacterSet`;
    // none (null or length 0) sends the request without one.
    bool SendReinitializeDevice(std::uint8_t* invokeId, std::uint8_t reinitializedState, const char* password,
                                std::uint8_t passwordLength, const BACnetClientPeer& peer,
                                std::uint8_t passwordCharacterSet) override;
    // A ReadPropertyMultiple request from packed read records, owned by the
    // caller; null when a record is incomplete or refused.
    static BACnetReadPropertyMultipleRequest* CreateReadPropertyMultiple(const std::uint8_t* propertyArrays,
                                                                         std::uint32_t propertyCount,
                                                                         std::uint32_t propertyArraysLength);
    // A WritePropertyMultiple request from packed write records, owned by
    // the caller; null when a record is incomplete, of a datatype a record
    // cannot carry, or its value does not fit it.
    static BACnetWritePropertyMultipleRequest* CreateWritePropertyMultiple(const std::uint8_t* propertyArrays,
                                                                           std::uint32_t propertyCount,
                                                                           std::uint32_t propertyArraysLength);

    // For the stack's own code: a written Object_Identifier moved the device.
    bool UpdateDeviceInstance(std::uint32_t oldInstance, std::uint32_t newInstance) override;
    void UpdateDeviceInstanceInDataLinks(std::uint32_t oldInstance, std::uint32_t newInstance) override;
    // A stored or host-supplied value changed: the database revision, COV,
    // trend logs and alarms that follow it.
    bool UpdateValue(std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                     std::uint32_t propertyIdentifier) override;

    BACnetStackCallbackTable* GetCallbacks() override { return &callbacks_; }
    BACnetDatabase* GetDatabase() override { return &database_; }
    BACnetDataLinkLayer* GetDataLinkLayer() override { return &dataLinkLayer_; }
    BACnetNetworkLayer* GetNetworkLayer() override { return &networkLayer_; }

private:
    // Takes at most one message from the host and hands it down.
    bool ProcessForPort();
    // Shows the physical router's table on every device's Network Ports.
    void UpdateRoutingTables();
    // Every device's loop; true when a log changed its record count.
    bool LoopDevices(std::uint64_t now);
    // The tick's duties whose tables are not in the stack yet: the client
    // transactions (sent requests, segmented responses, certificate
    // management), address binding, COV of the main device, and the
    // reliability and alarm queues. Each answers whether it did work; none
    // keeps the tick busy until its table exists.
    bool LoopClientTransactions() { return database_.LoopClientTransactions(&callbacks_); }
    // The Who-Is of every device's address-binding table whose sweep is
    // due; true when one was sent.
    bool SweepAddressBindings(std::uint64_t now);
    // The checks every client request starts with: the send callback and
    // the connection string.
    bool CheckClientPeer(const BACnetClientPeer& peer, BACnetLogSite site) const;
    // Those checks, the data link of the peer's Network Port and the record
    // of a request to the peer.
    bool PrepareClientRequest(const BACnetClientPeer& peer, bool broadcast, BACnetDataLink*& dataLink,
                              std::uint8_t& networkType, BACnetNetworkParameters& networkParameters,
                              BACnetLogSite site);
    // Sends a request built by one of the senders, deleting it unless it
    // went out.
    bool SendBuiltRequest(std::uint8_t* invokeId, BACnetConfirmedServiceRequest* request, const BACnetClientPeer& peer,
                          bool destinationAcceptsSegmentedRequests, std::uint8_t destinationMaxSegments,
                          BACnetLogSite site);
    // Tells the host that a request could not be sent because it is too long.
    void ReportRequestTooLong(std::uint8_t invokeId, const BACnetClientPeer& peer) const;
    // Ends the main device's COV subscriptions whose lifetime is over; true
    // when one ended.
    bool LoopMainDeviceCOV(std::uint64_t now);
    // Evaluates again every device's objects queued for a changed Reliability
    // or Event_Algorithm_Inhibit; true when a notification was sent.
    bool EvaluatePendingReliability();
    // Evaluates again the main device's objects whose evaluation is pending;
    // true when a notification was sent.
    bool EvaluatePendingAlarmsAndEvents();

    // Whether the device exists and has that secure-connect Network Port;
    // logs why not at `site`.
    bool IsSCNetworkPort(std::uint32_t deviceInstance, std::uint32_t networkPortInstance, BACnetLogSite site) const;
    // The BACnet/SC data link that serves an existing secure-connect Network
    // Port of an existing device, or null after logging why.
    BACnetDataLinkSC* FindSCDataLinkForPort(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                            BACnetLogSite site);
    // Binds the data link to its port and brings the port in step.
    bool BindAndSync(BACnetDataLinkSC* dataLink, std::uint32_t deviceInstance, std::uint32_t networkPortInstance);
    // Makes Network_Number writable on a router's Network Ports.
    void ApplyRouterNetworkNumberWritability(std::uint32_t deviceInstance);
    // The BACnet/IP data link that serves an existing BACnet/IP Network Port
    // of an existing device, or null after logging why.
    BACnetDataLinkIPv4* FindIpv4DataLinkForPort(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                                BACnetLogSite site);

    // What the layers are handed; made before them.
    BACnetIAmMaker iAmMaker_;
    BACnetApplicationServicesBinding applicationServices_;
    BACnetDBPropertyAccessBinding propertyAccess_;
    BACnetNetworkLayer networkLayer_;
    BACnetDataLinkLayer dataLinkLayer_;
    BACnetReceivedFrame receivedFrame_;
    BACnetObjectTypeTable objectTypes_;
    // Whether the behaviour of every object type was registered; without
    // them no device is added.
    bool objectTypesRegistered_ = false;
    BACnetDatabase database_{propertyAccess_, objectTypes_};
    BACnetStackCallbackTable callbacks_;
    // Whether every service processor was registered; without them no
    // device is added.
    bool servicesRegistered_ = false;
    // Whether the object factory has a class for every number it builds;
    // without them no device is added.
    bool factoryClassesRegistered_ = false;
    // The logs the devices' loops report in one tick; kept, so that an idle
    // tick allocates nothing.
    std::vector<BACnetChangedLog> changedLogs_;
    // The router's revision the Network Ports show.
    std::uint64_t shownRoutingRevision_ = ~std::uint64_t{0};
};

}  // namespace ZyrBACnetStack
