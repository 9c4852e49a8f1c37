#pragma once

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetNetworkPortBinding.h"
#include "stack/sc/BACnetSCDirectConnection.h"
#include "stack/sc/BACnetSCHubConnection.h"
#include "stack/sc/BACnetSCHubConnector.h"
#include "stack/sc/BACnetSCHubFunctionConnection.h"
#include "stack/sc/BACnetSCHubPeerTable.h"
#include "stack/sc/BACnetSCWebsocket.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ZyrBACnetStack {

class BACnetNetworkDevice;
class BACnetSCPacket;
class BACnetStackNetworkPortSC;

// The data link of a BACnet/SC port (Annex AB). It holds everything the port
// needs on the link layer: the device UUID and the VMAC derived from it, the
// hub function (accept URIs, peer limit, accepted peers), the hub connector,
// direct connect (accept URIs, the two enables), the compatibility flags and
// the Hello capabilities it announces. It asks the host to listen and to
// dial, routes every received message to the role that owns its connection,
// sends the stack's own packets, and keeps the Network Port object it is
// bound to in step with itself.
//
// Connection strings name the host's WebSocket connections: a hub or
// direct-connect URI as dialled, a local accept URI, or, for a connection
// accepted on an accept URI, that URI followed by "|client=" and a suffix of
// the host's choosing. An outgoing connection string may end in ";" and
// twelve hex digits naming the destination VMAC.
//
// Runs on the host's thread, inside API calls and the tick; holds no lock.
class BACnetDataLinkSC : public BACnetDataLink, public BACnetNetworkPortBinding {
    BACNET_LOG_CLASS(BACnetDataLinkSC)
    friend class BACnetSCHubFunctionManager;
    friend class BACnetSCDirectConnectManager;

public:
    static constexpr std::uint8_t kUuidLength = 16;
    static constexpr std::uint8_t kVmacLength = 6;
    // The Hello compatibility bits (SetCompatibilityFlags).
    static constexpr std::uint8_t kAcceptHubWithoutHello = 0x01;
    static constexpr std::uint8_t kAcceptDeviceWithoutHello = 0x02;
    // A hub-function peer that left with a Disconnect-Request is to close
    // its connection; the host closes it for the peer after this long.
    static constexpr std::uint64_t kLeftConnectionGraceSeconds = 3;
    // How long a peer has to answer the Heartbeat-Request of a stale check
    // before another connection with its device UUID takes its place.
    static constexpr std::uint64_t kStaleCheckSeconds = 3;

    BACnetDataLinkSC();
    ~BACnetDataLinkSC() override;

    std::uint8_t GetDataLinkType() const override { return 2; }
    std::uint32_t GetNetworkPortInstance() const override { return BoundNetworkPortOrNone(); }
    // The base's services, then the hub connector's.
    bool InitializeServices(BACnetStackCallbackTable* callbacks, BACnetDatabase* database,
                            BACnetNetworkLayer* networkLayer,
                            BACnetRespondingStateMachine* respondingStateMachine) override;
    // Hands one received message, unparsed, to the role that owns its
    // connection: the hub connector or the direct-connect initiator by the
    // connection string, the hub function or the direct-connect acceptor by
    // the match string (the connection string when there is none). A
    // message longer than the hub connector's maximum BVLC length is dropped
    // as consumed.
    bool ProcessIncomingPacket(const std::uint8_t* message, std::uint16_t length, const std::uint8_t* connectionString,
                               std::uint8_t connectionStringLength, const std::uint8_t* matchString,
                               std::uint8_t matchStringLength) override;
    // The same, where a connection number that a hub-function peer holds
    // takes the message straight to the hub function, without a look at the
    // strings.
    bool ProcessNumberedPacket(const std::uint8_t* message, std::uint16_t length, const std::uint8_t* connectionString,
                               std::uint8_t connectionStringLength, const std::uint8_t* matchString,
                               std::uint8_t matchStringLength, std::uint64_t connectionNumber) override {
        return ProcessIncomingPacket(message, length, connectionString, connectionStringLength, matchString,
                                     matchStringLength, connectionNumber);
    }
    bool ProcessIncomingPacket(const std::uint8_t* message, std::uint16_t length, const std::uint8_t* connectionString,
                               std::uint8_t connectionStringLength, const std::uint8_t* matchString,
                               std::uint8_t matchStringLength, std::uint64_t connectionNumber);
    // The base's preparation, the destination VMAC of the connection string,
    // then SendSCPacket.
    bool ProcessOutgoingPacket(BACnetDBDevice* device, BACnetNetworkParameters* networkParameters,
                               BACnetPacket* packet) override;
    // The broadcast VMAC, on the connection the record names: from the hub
    // function to every accepted peer, through the hub connector to its hub.
    void AddressLocalBroadcast(BACnetNetworkParameters& record) const override;
    // A directly connected peer is named by its VMAC on the connection: the
    // one a connection string gives after ";", the record's destination
    // VMAC, or the VMAC of the hub function's peer on that connection.
    BACnetStackNetworkKey GetRequestPeer(const BACnetNetworkParameters& networkParameters) const override;
    // The identity the host gave for the hub function's peer on the
    // record's connection; unknown for any other connection.
    BACnetStackPeerIdentity GetPeerIdentity(const BACnetNetworkParameters& networkParameters) const override;
    // Known for a peer of the hub function: reachable while its connection
    // is open or, directly connected, while a peer holds its VMAC.
    bool IsReachable(const BACnetNetworkParameters& networkParameters) const override;
    // What the peer announced in its Connect-Request or Connect-Accept: a
    // peer of the hub function (by its connection or its VMAC), the hub the
    // connector is connected to, or the directly connected node.
    std::uint16_t GetPeerMaxNpduLength(const BACnetNetworkParameters& networkParameters) const override;
    // Once per tick: the Network Port's commands, lazy listening, the roles'
    // periodic work, then the Network Port brought in step. Whether anything
    // observable changed.
    bool Loop() override;
    // Everything back to the state of a new data link, the start-failed
    // state included.
    void Reset() override;

    // --- configuration ------------------------------------------------------
    // Exactly 16 octets, once; the VMAC is its octets 10 to 15 (bit 0 of the
    // last inverted when all six are 0x00 or all 0xFF).
    bool SetUuid(const std::uint8_t* uuid, std::uint8_t length);
    bool HasUuid() const { return uuidSet_; }
    const std::array<std::uint8_t, kUuidLength>& GetUuid() const { return uuid_; }
    const std::array<std::uint8_t, kVmacLength>& GetVmac() const { return vmac_; }
    // The VMAC the port's own messages come from, its MAC_Address: the VMAC
    // above while the hub function or direct connect runs, else the hub
    // connector's.
    const std::array<std::uint8_t, kVmacLength>& GetSourceVmac() const {
        const bool ownRole = hubFunctionListening_ || directConnectAcceptListening_ || directConnectionEstablished_;
        return ownRole ? vmac_ : hubConnector_.GetVmac();
    }
    // Makes the Device object's deviceUuid property (507) hold the UUID.
    bool SyncBACnetSCUuidToDevice(std::uint32_t deviceInstance);

    // A "wss://" URI (scheme in any case), unique within its list, stored as
    // given. While the role listens, the host is asked to listen on it at once.
    bool AddHubFunctionAcceptUri(const std::uint8_t* uri, std::uint16_t length);
    bool AddDirectConnectAcceptUri(const std::uint8_t* uri, std::uint16_t length);
    const std::vector<std::string>& GetHubFunctionAcceptUris() const { return hubFunctionAcceptUris_; }
    const std::vector<std::string>& GetDirectConnectAcceptUris() const { return directConnectAcceptUris_; }
    // Enabling needs an accept URI and a peer limit above 0. Disabling stops
    // listening and disconnects every peer.
    bool SetHubFunctionConfig(bool enable, std::uint16_t maxConnections);
    bool IsHubFunctionEnabled() const { return hubFunctionEnabled_; }
    std::uint16_t GetHubFunctionMaxConnections() const { return maxConnections_; }
    // Enabling accept needs an accept URI. Disabling a side closes it.
    bool SetDirectConnectConfig(bool initiateEnable, bool acceptEnable);
    bool IsDirectConnectInitiateEnabled() const { return directConnectInitiateEnable_; }
    bool IsDirectConnectAcceptEnabled() const { return directConnectAcceptEnable_; }
    // Bit 0: a Connect-Accept without Hello is accepted; bit 1: a
    // Connect-Request without Hello is accepted. Also the hub connector's.
    bool SetCompatibilityFlags(std::uint8_t flags);
    std::uint8_t GetCompatibilityFlags() const { return compatibilityFlags_; }
    // The octet of the Hello option of every Connect-Request and
    // Connect-Accept this link sends; a change closes every connection.
    bool SetHelloCapabilities(std::uint8_t capabilities);
    std::uint8_t GetHelloCapabilities() const { return helloCapabilities_; }
    // Takes over another instance's UUID (when this one has none), Hello
    // capabilities, compatibility flags and hub connector lengths and
    // time-outs.
    void ImportConfiguration(const BACnetDataLinkSC& other);

    BACnetSCHubConnector& GetHubConnector() { return hubConnector_; }
    const BACnetSCHubConnector& GetHubConnector() const { return hubConnector_; }
    const BACnetSCHubPeerTable& GetHubFunctionPeers() const { return peers_; }

    // --- state --------------------------------------------------------------
    bool IsHubFunctionListening() const { return hubFunctionListening_; }
    bool HasHubFunctionPeers() const { return hubFunctionHasPeers_; }
    bool IsDirectConnectAcceptListening() const { return directConnectAcceptListening_; }
    bool IsDirectConnectionEstablished() const { return directConnectionEstablished_; }
    // The initiating direct connection's link and the accepted one's record.
    const BACnetSCWebsocket& GetDirectConnectLink() const { return directConnectLink_; }
    const BACnetSCDirectConnection& GetAcceptedDirectConnection() const { return acceptedDirectConnection_; }
    // When the initiating link may be dialled again after a failure (host seconds, 0: at once).
    std::uint64_t GetDirectConnectReconnectTime() const { return directReconnectTime_; }
    // Whether keeping the Network Port in step failed on the last Loop.
    bool HasNetworkPortSyncFailed() const { return networkPortSyncFailed_; }

    // --- connections ----------------------------------------------------------
    // Whether `text` is one of `uris`, or one of them followed by "|client="
    // and at least one more octet.
    static bool MatchesAcceptUri(const std::vector<std::string>& uris, const std::uint8_t* text, std::uint8_t length);
    // Whether the connection string names this data link's side of a
    // connection: a hub link, the direct-connect link, or an accept URI of an
    // enabled role (listening or not).
    bool MatchesConnectionString(const std::uint8_t* connectionString, std::uint8_t length) const;
    // Whether one of its connections is the one named: a peer (or one that
    // left and has not closed yet), a hub link, the direct-connect link.
    bool OwnsConnection(const std::uint8_t* connectionString, std::uint8_t length) const;
    // Whether the connection string names one accepted connection: an
    // accept URI of the hub function or of direct connect followed by
    // "|client=" and the host's suffix. The host gives such a string to
    // that connection alone, so that what goes out on it reaches no one once
    // it has closed; a dialled URI is dialled again under the same string.
    bool IsAcceptedConnection(const std::uint8_t* connectionString, std::uint8_t length) const;
    // The host's report on the WebSocket named by `uri` (status 0 to 4 of the
    // function API): a hub link or the direct-connect link takes the status;
    // a peer that disconnected or failed leaves the hub function. False when
    // no link or peer has that connection.
    bool ReportWebSocketStatus(const std::uint8_t* uri, std::uint16_t length, std::uint8_t status,
                               std::uint32_t errorCode);
    // Ends every connection of every role; the settings stay, so the next
    // Loop starts them again.
    void StopAllConnections();
    // What a node does before it goes away: asks every peer of the hub
    // function and the hub of the hub connector to disconnect
    // (Disconnect-Request) and closes each connection once it is answered.
    // From then on no Connect-Request is admitted and the hub connector
    // neither dials nor keeps its link alive. The number of connections
    // asked.
    std::uint16_t Leave();
    // How many of the connections Leave asked have neither answered nor closed.
    std::uint16_t GetPendingDisconnects() const;

    // --- events ---------------------------------------------------------------
    // Reports a state change (state machine 0 hub connector, 1 hub connection
    // status, 2 initiating peer connection, 3 WebSocket status) in one FYI
    // line and to the host; nothing when the state is unchanged.
    void EmitBACnetSCStateChange(std::uint8_t stateMachine, std::uint8_t previousState, std::uint8_t newState,
                                 const char* uri, std::uint32_t uriLength) const;
    // `CallbackGetSystemTime` as a date-time, unspecified without it.
    BACnetDateTime GetCurrentDateTime() const;
    // Turns a hub link's state into the value of its connection-status
    // property; `last` is the link's last reported condition (0 not
    // connected, 1 connected, 2 failed).
    void UpdateHubConnectionStatus(BACnetSCHubConnection& status, std::uint8_t& last, bool failover);

    // --- Network Port -----------------------------------------------------------
    // Each true at once when the data link is not bound.
    // A restart requested through the port stops every connection.
    bool HandleTrackedBACnetSCNetworkPortCommands();
    // Activated port settings flow into the hub connector.
    bool ApplyTrackedBACnetSCNetworkPortConfiguration();
    // The data link's state flows into the port's properties; only what
    // changed since the last pass is written.
    bool SyncTrackedBACnetSCNetworkPort();
    // The status values of the accepted peers and of the direct connections.
    std::vector<BACnetSCHubFunctionConnection> GetHubFunctionConnectionStatuses() const;
    std::vector<BACnetSCDirectConnection> GetDirectConnectConnectionStatuses() const;

    // --- packets ------------------------------------------------------------------
    // The destination VMAC after a ";" in the connection string moves into
    // the record's originating VMAC; the string keeps what is before it.
    static bool ExtractVMACFromConnectionString(BACnetNetworkParameters* networkParameters);
    // A destination given by address alone carries the 6-octet VMAC where the
    // connection string belongs: when a peer of the hub function holds that
    // VMAC, the string becomes that peer's connection; otherwise, while the
    // hub connector is connected, the string becomes the URI of the hub it
    // is connected to and the VMAC the record's destination VMAC. False only
    // when the string or the VMAC cannot be set.
    bool ResolvePeerVmacToConnection(BACnetNetworkParameters* networkParameters) const;

private:
    // Which URIs of an accept-URI list the host listens on.
    struct Listening {
        std::vector<bool> uris;
        std::size_t waiting = 0;  // URIs not listening yet
    };
    // What the data link's Loop compares to tell whether anything changed.
    struct Snapshot {
        bool startFailed;
        bool hubFunctionListening;
        bool hubFunctionHasPeers;
        bool directConnectAcceptListening;
        bool directConnectionEstablished;
        std::size_t peerCount;
        std::uint32_t acceptedDirectState;
        bool operator==(const Snapshot& other) const = default;
    };

    // Checks and appends an accept URI; the texts name the list in refusals.
    bool AddAcceptUri(std::vector<std::string>& list, Listening& listening, bool roleListening, const std::uint8_t* uri,
                      std::uint16_t length, BACnetLogSite site, const char* schemeText, const char* duplicateText);
    Snapshot TakeSnapshot() const;
    // The checks of Loop before anything runs; false when it stops.
    bool StartChecks(bool& changed);
    // Asks the host to listen on every URI of a list that does not listen
    // yet; whether any of them listens now.
    bool StartListening(const std::vector<std::string>& uris, Listening& listening) const;
    // Stops listening on every URI of a list.
    void StopListening(const std::vector<std::string>& uris, Listening& listening) const;
    // Disconnects every peer (when the host can be asked) and forgets them.
    void DropAllPeers(bool disconnect);
    void ResetAcceptedDirectConnection();
    // Whether a direct connection runs: the initiated or the accepted one.
    void RefreshDirectConnectionEstablished() {
        directConnectionEstablished_ =
            directInitiatorEstablished_ || acceptedDirectConnection_.GetConnectionState() == 1;
    }
    // Whether a port of any device is out of service.
    bool IsAnySCNetworkPortOutOfService() const;
    // Something the Network Port shows changed.
    void ConfigurationChanged() { ++configRevision_; }

    // What the binding leads to.
    enum class Tracked : std::uint8_t { kPort, kNoDevice, kNoPort, kOtherNetworkType };
    // The device and BACnet/SC port of the binding; `port` is set for kPort only.
    Tracked FindTrackedPort(BACnetNetworkDevice*& device, BACnetStackNetworkPortSC*& port);
    void ForgetTrackedPort();
    void HandleCommands(BACnetStackNetworkPortSC& port);
    bool ApplyConfiguration(BACnetStackNetworkPortSC& port);
    bool SyncPort(BACnetNetworkDevice& device, BACnetStackNetworkPortSC& port);
    bool SyncPortFully(BACnetNetworkDevice& device, BACnetStackNetworkPortSC& port);

    // The peer table changes only here, so that the has-peers flag and the
    // port's SC_Hub_Function_Connection_Status follow it.
    HubPeer& AdmitPeer(HubPeer peer);
    bool RemovePeer(std::string_view connectionString);
    static BACnetSCHubFunctionConnection MakeHubFunctionConnection(const HubPeer& peer);

    // The stack's own packet on its way to the host; the route, addresses
    // and message id are filled here. A confirmed request of `device`
    // becomes a transaction of the sent-request table before it leaves, and
    // is forgotten again when it cannot be sent.
    bool SendSCPacket(BACnetDBDevice* device, BACnetNetworkParameters* networkParameters, BACnetPacket* packet);
    // The next message id of the stack's own messages (0 is skipped).
    std::uint16_t TakeMessageId();
    // Closes, once its time is up, a connection whose peer left.
    void CloseWhenLeft(std::string_view connectionString);
    void CloseLeftConnections(std::uint64_t now);
    // A connection of a peer that left, or one whose Connect-Request waits
    // for a stale check.
    bool IsWaitedOnConnection(std::string_view connectionString) const;
    // The host's report that a connection closed, for the connections
    // the hub function waits on.
    void ForgetClosedConnection(std::string_view connectionString);
    // The hub connector's link once its Disconnect-Request is answered,
    // timed out by the host or closed.
    void FinishLeavingHub();
    // Room for `length` octets behind the data link, kept between frames.
    std::uint8_t* RelayBuffer(std::size_t length) {
        if (relayBuffer_.size() < length) {
            relayBuffer_.resize(length);
        }
        return relayBuffer_.data();
    }

    std::array<std::uint8_t, kUuidLength> uuid_{};
    BACnetSCHubConnector hubConnector_;
    BACnetSCHubConnection primaryHubConnectionStatus_;
    BACnetSCHubConnection failoverHubConnectionStatus_;
    std::array<std::uint8_t, 2> lastHubCondition_{};
    bool uuidSet_ = false;
    bool startFailed_ = false;
    bool hubFunctionListening_ = false;
    bool hubFunctionHasPeers_ = false;
    bool directConnectAcceptListening_ = false;
    bool directConnectionEstablished_ = false;
    std::array<std::uint8_t, kVmacLength> vmac_{};
    BACnetSCHubPeerTable peers_;
    BACnetSCDirectConnection acceptedDirectConnection_;
    std::uint8_t acceptedDirectPeerHello_ = 0;
    // The initiating direct connection: its link, the ids of the
    // Connect-Request and Disconnect-Request it waits on (0 for none), when
    // a Disconnect-Request it sent stops being waited on and when the link
    // may be dialled again after a failure (host seconds, 0 for none).
    BACnetSCWebsocket directConnectLink_;
    std::uint16_t nextDirectConnectMessageId_ = 1;
    std::uint16_t pendingDirectConnectRequestId_ = 0;
    std::uint16_t pendingDirectDisconnectRequestId_ = 0;
    std::uint64_t directDisconnectDeadline_ = 0;
    std::uint64_t directReconnectTime_ = 0;
    BACnetDateTime directConnectionConnectTime_;
    // The initiating link's peer sent its Connect-Accept and has not left.
    bool directInitiatorEstablished_ = false;
    std::uint16_t nextMessageId_ = 1;
    bool hubFunctionEnabled_ = false;
    std::vector<std::string> hubFunctionAcceptUris_;
    Listening hubFunctionUrisListening_;
    std::uint16_t maxConnections_ = 0;
    bool directConnectInitiateEnable_ = false;
    bool directConnectAcceptEnable_ = false;
    std::vector<std::string> directConnectAcceptUris_;
    Listening directConnectUrisListening_;
    std::uint8_t helloCapabilities_ = 0;
    std::uint8_t compatibilityFlags_ = 0;
    bool networkPortSyncFailed_ = false;

    // What the Network Port was last brought in step with: the revisions of
    // the data link's configuration, the port's settings and the hub
    // connector, and the port itself. The port's hub-function connection
    // list mirrors the peer table entry by entry while `peersMirrored_`.
    std::uint64_t configRevision_ = 1;
    std::uint64_t syncedConfigRevision_ = 0;
    std::uint64_t syncedPortRevision_ = 0;
    std::uint64_t syncedConnectorRevision_ = 0;
    std::uint64_t appliedPortRevision_ = 0;
    // The port of the binding as last found, with its device: kept until the
    // binding changes or the port, which tells, is destroyed.
    BACnetStackNetworkPortSC* trackedPort_ = nullptr;
    BACnetNetworkDevice* trackedDevice_ = nullptr;
    std::uint32_t trackedDeviceInstance_ = 0;
    std::uint32_t trackedPortInstance_ = 0;
    // Compared only, never followed: which port object the revisions are of.
    const void* syncedPortObject_ = nullptr;
    const void* appliedPortObject_ = nullptr;
    bool peersMirrored_ = false;

    std::vector<std::uint8_t> relayBuffer_;

    // Connections of peers that left, and when the host is to close them.
    struct LeftConnection {
        std::string connectionString;
        std::uint64_t closeAt = 0;
    };
    std::vector<LeftConnection> leftConnections_;
    // Since Leave: the peers asked to disconnect, by connection string, with
    // the message id of their Disconnect-Request, and the hub connector's
    // link asked, if any.
    struct AskedPeer {
        std::string connectionString;
        std::uint16_t messageId = 0;
    };
    bool leaving_ = false;
    std::vector<AskedPeer> askedPeers_;
    BACnetSCWebsocket* askedHub_ = nullptr;

    // A Connect-Request with the device UUID of the peer on `holder`, from a
    // connection (`claimant`) with another certificate: it waits while that
    // peer is asked with a Heartbeat-Request whether it is alive.
    struct StaleCheck {
        std::string claimant;
        std::uint64_t claimantNumber = 0;  // the host's number of the claimant's connection
        std::string holder;
        std::uint16_t heartbeatId = 0;
        std::uint16_t requestId = 0;
        std::uint64_t deadline = 0;
        std::vector<std::uint8_t> request;  // as received
    };
    std::vector<StaleCheck> staleChecks_;
    // The check whose `member` is the connection, or none.
    const StaleCheck* FindStaleCheck(std::string StaleCheck::*member, std::string_view connectionString) const {
        for (const StaleCheck& check : staleChecks_) {
            if (check.*member == connectionString) {
                return &check;
            }
        }
        return nullptr;
    }
};

}  // namespace ZyrBACnetStack
