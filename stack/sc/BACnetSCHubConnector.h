#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/sc/BACnetSCFailedConnectionRequest.h"
#include "stack/sc/BACnetSCWebsocket.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ZyrBACnetStack {

class BACnetDataLinkSC;
class BACnetNPDU;
class BACnetNetworkLayer;
class BACnetNetworkParameters;
class BACnetPacket;
class BACnetSCBVLL;
class BACnetSCPacket;
struct BACnetStackCallbackTable;

// The initiating side of a BACnet/SC data link: dials a primary hub and,
// while the primary cannot be reached, a failover hub; keeps the connection
// alive with heartbeats, carries BVLC-SC messages on it and reports its
// status. Each data link owns one. It touches no socket: the host opens and
// closes WebSockets on request, reports their status and carries the
// messages.
//
// Its periodic work is two state machines: BACnetSCHubConnectorSM chooses
// the hub, BACnetSCInitiatingPeerConnectionSM drives one link. Received
// messages are matched against the requests it sent, which it keeps until
// their answer comes (or a later request takes the same message id).
//
// Every state change (the connector's state, the hub connection status, a
// link's initiating peer connection state and WebSocket status) is reported
// to the host as state machine 0, 1, 2 and 3.
//
// A request is kept with the link it went out on: only an answer on that
// link matches it, and the link's next attempt forgets what its last
// connection left unanswered.
//
// With the compatibility flag kAcceptHubWithoutHello the Connect-Request
// carries no Hello option, until the hub at that URI refuses it with the
// NAK for a missing Hello option; from then on the Connect-Requests to
// that URI carry it. Without the flag every Connect-Request carries it.
class BACnetSCHubConnector {
    BACNET_LOG_CLASS(BACnetSCHubConnector)
    friend class BACnetSCHubConnectorSM;
    friend class BACnetSCInitiatingPeerConnectionSM;

public:
    static constexpr std::uint8_t kVmacLength = 6;

    // Hub connection status.
    static constexpr std::uint8_t kNoHubConnection = 0;
    static constexpr std::uint8_t kConnectedToPrimary = 1;
    static constexpr std::uint8_t kConnectedToFailover = 2;

    // The state-machine numbers of the state reports.
    static constexpr std::uint8_t kReportConnectorState = 0;
    static constexpr std::uint8_t kReportHubConnectionStatus = 1;
    static constexpr std::uint8_t kReportInitiatingState = 2;
    static constexpr std::uint8_t kReportWebSocketStatus = 3;

    static constexpr std::uint16_t kMaxFailedConnectionRequests = 10;
    static constexpr std::size_t kMaxRoutes = 32;
    // Direct-connect URIs kept from Address-Resolution-ACKs, each at most
    // kMaxUriLength octets.
    static constexpr std::size_t kMaxResolvedUris = 64;

    // The state of one hub link as the data link reports it.
    struct LinkState {
        bool present = false;  // the link has a URI
        std::uint8_t websocketStatus = 0;
        std::uint8_t connectRequestStatus = 0;
        std::uint32_t errorCode = 0;
    };

    // The last failure of one hub link, taken by the data link.
    struct Failure {
        std::uint32_t errorClass = 0;
        std::uint32_t errorCode = 0;
        std::string details;
        std::uint64_t time = 0;  // seconds of the host's clock, 0 without one
    };

    // A network reachable through a node behind the hub.
    struct Route {
        std::uint16_t network = 0;
        std::array<std::uint8_t, kVmacLength> vmac{};
    };

    BACnetSCHubConnector();
    ~BACnetSCHubConnector();
    BACnetSCHubConnector(const BACnetSCHubConnector&) = delete;
    BACnetSCHubConnector& operator=(const BACnetSCHubConnector&) = delete;

    // False (logged) when one is missing.
    bool InitializeServices(BACnetStackCallbackTable* callbacks, BACnetNetworkLayer* networkLayer,
                            BACnetDataLinkSC* dataLink, const std::array<std::uint8_t, 16>* uuid);
    // Every setting back to its default, the services forgotten; the route
    // table stays.
    void ResetToDefaults();

    // Setters with limits (seconds or octets); a refusal is logged and
    // changes nothing.
    bool SetConnectTimeout(std::uint16_t seconds);             // 5 to 300
    bool SetDisconnectTimeout(std::uint16_t seconds);          // 5 to 300
    bool SetHeartbeatTimeout(std::uint16_t seconds);           // 3 to 300
    bool SetWebSocketConnectTimeout(std::uint16_t seconds);    // 3 to 60
    bool SetWebSocketReconnectTimeout(std::uint16_t seconds);  // 2 to 300: the minimum reconnect time
    bool SetMaximumReconnectTimeout(std::uint16_t seconds);    // 2 to 600, not below the minimum
    bool SetMaximumBVLCLength(std::uint16_t length);           // 1600 to 65535
    bool SetMaximumNPDULength(std::uint16_t length);           // 1497 to 61327
    // A change while the services are set closes every connection.
    bool SetHelloCapabilities(std::uint8_t capabilities);
    // A change starts the Hello choice of both URIs afresh.
    void SetCompatibilityFlags(std::uint8_t flags);
    // Six octets other than X'000000000000' and X'FFFFFFFFFFFF'; none (null
    // or length 0) draws one at random.
    bool SetVmac(const std::uint8_t* vmac, std::uint8_t length);
    // A "wss://" URI; none resets the link and is refused.
    bool SetPrimaryHubWebsocketUri(const std::uint8_t* uri, std::uint16_t length);
    bool SetFailoverHubWebsocketUri(const std::uint8_t* uri, std::uint16_t length);
    void ClearPrimaryHub();
    void ClearFailoverHub();
    // Starts the reconnect schedule of both links afresh.
    void ResetReconnectSchedule();
    void ClearFailedConnectionRequests();
    // Closes its links, forgets the requests waiting for an answer and the
    // resolved URIs, and starts over from state 0.
    void ResetConnections();

    // One step of the connector's periodic work; whether anything changed.
    bool Loop(std::uint64_t now);
    // A message that arrived on one of its hub links.
    bool ProcessIncomingPacket(const std::uint8_t* message, std::uint16_t length, const std::uint8_t* connectionString,
                               std::uint8_t connectionStringLength);
    // The host's report on a WebSocket (the error code already a BACnet
    // one); false when no link of this connector has that URI.
    bool ReportWebSocketStatus(const std::uint8_t* uri, std::uint16_t length, std::uint8_t status,
                               std::uint32_t errorCode);

    // Encodes the message with `messageId` and hands it to the host on the
    // link. A request (one that has an answer) is kept until its answer
    // comes; anything else is freed. On false the message stays the caller's.
    bool SendMessageAndTakeOwnership(BACnetSCWebsocket* link, BACnetSCBVLL* message, std::uint16_t messageId);
    // Asks the hub for the direct-connect URIs of the node with that VMAC.
    bool SendAddressResolutionRequest(const std::uint8_t* vmac, std::uint8_t length);
    // An answer the network layer prepared, on the active link.
    bool ProcessOutgoingMessage(BACnetNetworkParameters* networkParameters, BACnetPacket* packet);
    // Asks the host to close the link and clears its connection fields; the
    // messages sent on it are forgotten, so that an answer the hub sends
    // before the close is acted on no more.
    bool DisconnectWebsocket(BACnetSCWebsocket* link);
    // The delay before the next attempt after `attempts` failed ones in a
    // row: from the minimum reconnect time it grows to the maximum.
    std::uint32_t GetReconnectDelay(std::uint8_t attempts) const;
    // The reconnect time of the link: now plus GetReconnectDelay.
    void SetNextReconnectTime(std::uint64_t now, std::uint8_t attempts, const BACnetSCWebsocket* link);
    // Records a failure in the failed-connection list and the link's record.
    void RecordConnectionFailure(const BACnetSCWebsocket* link, std::uint32_t errorClass, std::uint32_t errorCode,
                                 const char* details);
    // The pending failure of the primary (or failover) link, taken.
    bool TakeLastFailure(bool failover, Failure& failure);

    // Routes learnt from messages that came through the hub.
    void AddRoute(std::uint16_t network, const std::uint8_t* vmac);
    void LearnRoutes(const BACnetNPDU& npdu, const BACnetNetworkParameters& networkParameters);
    // The VMAC of the node that routes to `network` through the hub.
    bool GetRouterVmac(std::uint16_t network, std::uint8_t* vmac) const;
    const std::vector<Route>& GetRoutes() const { return routes_; }
    // Keeps the URI for the VMAC; a new VMAC in a full table takes the place of another.
    void StoreResolvedUri(const std::uint8_t* vmac, const std::string& uri);
    bool GetResolvedUri(const std::uint8_t* vmac, std::string& uri) const;

    // Whether the connection string is the URI of one of its links.
    bool IsConnectedToUri(const std::uint8_t* uri, std::uint8_t length) const;
    // The link the hub connection status names, or none.
    BACnetSCWebsocket* GetActiveWebsocket();

    // Reporting setters.
    void SetHubConnectionState(std::uint8_t status);
    void SetHubConnectorState(std::uint8_t state);
    void SetInitiatingPeerConnectionState(BACnetSCWebsocket& link, std::uint8_t state);
    void SetWebsocketStatus(BACnetSCWebsocket& link, std::uint8_t status);

    // 0 no hub connection, 1 connected to the primary, 2 to the failover.
    std::uint8_t GetHubConnectionStatus() const { return hubConnectionStatus_; }
    std::uint8_t GetHubConnectorState() const { return state_; }
    LinkState GetPrimaryLinkState() const { return LinkStateOf(primary_); }
    LinkState GetFailoverLinkState() const { return LinkStateOf(failover_); }
    BACnetSCWebsocket& GetPrimaryLink() { return primary_; }
    BACnetSCWebsocket& GetFailoverLink() { return failover_; }
    const BACnetSCWebsocket& GetPrimaryLink() const { return primary_; }
    const BACnetSCWebsocket& GetFailoverLink() const { return failover_; }
    const std::vector<BACnetSCFailedConnectionRequest>& GetFailedConnectionRequests() const {
        return failedConnectionRequests_;
    }
    // The request waiting for its answer under that id, or none.
    const BACnetSCBVLL* GetSentMessage(std::uint16_t messageId) const;
    std::size_t GetSentMessageCount() const { return sentMessages_.size(); }
    std::uint16_t GetNextMessageId() const { return nextMessageId_; }
    std::uint64_t GetPrimaryReconnectTime() const { return primaryReconnectTime_; }
    std::uint64_t GetFailoverReconnectTime() const { return failoverReconnectTime_; }

    const std::array<std::uint8_t, kVmacLength>& GetVmac() const { return vmac_; }
    const std::string& GetPrimaryHubUri() const { return primary_.GetUri(); }
    const std::string& GetFailoverHubUri() const { return failover_.GetUri(); }
    bool HasFailoverHub() const { return failoverConfigured_; }
    std::uint16_t GetConnectTimeout() const { return connectTimeout_; }
    std::uint16_t GetDisconnectTimeout() const { return disconnectTimeout_; }
    std::uint16_t GetHeartbeatTimeout() const { return heartbeatTimeout_; }
    std::uint16_t GetWebSocketConnectTimeout() const { return websocketConnectTimeout_; }
    std::uint16_t GetWebSocketReconnectTimeout() const { return minimumReconnectTime_; }
    std::uint16_t GetMaximumReconnectTimeout() const { return maximumReconnectTime_; }
    std::uint16_t GetMaximumBVLCLength() const { return maximumBvlcLength_; }
    std::uint16_t GetMaximumNPDULength() const { return maximumNpduLength_; }
    std::uint8_t GetHelloCapabilities() const { return helloCapabilities_; }
    std::uint8_t GetCompatibilityFlags() const { return compatibilityFlags_; }

    // Advances with every change the Network Port shows.
    std::uint64_t GetRevision() const { return revision_; }

private:
    struct FailureRecord {
        bool present = false;
        Failure failure;
    };
    // A request waiting for its answer, and the link it went out on.
    struct SentMessage {
        const BACnetSCWebsocket* link = nullptr;
        std::unique_ptr<BACnetSCBVLL> message;
    };
    // While the hub may go without Hello: whether the hub at the link's URI
    // asked for it, and whether the choice in force has been logged.
    struct HelloChoice {
        bool required = false;
        bool logged = false;
    };
    // What Loop compares to tell whether anything changed.
    struct LinkSnapshot {
        std::uint8_t websocketStatus;
        std::uint32_t errorCode;
        std::uint8_t state;
        std::uint8_t connectRequestStatus;
        std::uint8_t disconnectRequestStatus;
        std::uint8_t attempts;
        bool operator==(const LinkSnapshot& other) const = default;
    };
    struct Snapshot {
        std::uint8_t status;
        std::uint8_t state;
        std::uint16_t nextMessageId;
        std::size_t sentMessages;
        std::size_t failedConnectionRequests;
        std::array<std::uint64_t, 6> deadlines;
        LinkSnapshot primary;
        LinkSnapshot failover;
        bool operator==(const Snapshot& other) const = default;
    };
    using Vmac = std::array<std::uint8_t, kVmacLength>;

    static LinkState LinkStateOf(const BACnetSCWebsocket& link);
    static LinkSnapshot SnapshotOf(const BACnetSCWebsocket& link);
    Snapshot TakeSnapshot() const;

    // `name` is logged at `site` on refusal, with "seconds" when `seconds`.
    bool SetBounded(std::uint16_t& field, std::uint16_t value, std::uint16_t low, std::uint16_t high,
                    BACnetLogSite site, const char* name, bool seconds);
    bool SetHubUri(BACnetSCWebsocket& link, FailureRecord& record, const std::uint8_t* uri, std::uint16_t length,
                   BACnetLogSite site);
    // The link's URI is gone or another: what was learnt about its hub goes.
    void ForgetHub(BACnetSCWebsocket& link);
    // Every deadline and reconnect time back to "not set".
    void ClearDeadlines();
    FailureRecord* FailureRecordOf(const BACnetSCWebsocket* link);
    HelloChoice& HelloChoiceOf(const BACnetSCWebsocket& link) {
        return &link == &failover_ ? failoverHello_ : primaryHello_;
    }
    // Whether the Connect-Request about to go out on the link carries Hello;
    // the choice is logged once for each URI.
    bool ChooseHello(const BACnetSCWebsocket& link);
    // A new attempt on the link: what its last connection left (requests
    // still waiting, statuses of late answers) is forgotten.
    void BeginAttempt(BACnetSCWebsocket& link);
    void ForgetSentMessages(const BACnetSCWebsocket& link);
    // Whether a request of `function` sent on the link waits for its answer.
    bool IsWaiting(const BACnetSCWebsocket& link, std::uint8_t function) const;
    // Frees the link's waiting requests of `function`.
    void ForgetWaiting(const BACnetSCWebsocket& link, std::uint8_t function);
    // The hub refused this node's VMAC: a new random one for the next
    // attempt, logged at `site`.
    void TakeNewVmac(const BACnetSCWebsocket& link, BACnetLogSite site);
    void UpdateFailedConnectionRequests(const BACnetSCWebsocket& link, std::uint32_t errorClass,
                                        std::uint32_t errorCode, const char* details);
    // The system time, for the time stamps of failures; 0 without one.
    std::uint64_t SystemTime() const;
    // The next message id; the counter moves on.
    std::uint16_t TakeMessageId() { return nextMessageId_++; }
    std::uint32_t NetworkPortInstance() const;
    // Hands encoded octets to the host on the link's connection.
    std::uint16_t SendOctets(const BACnetSCWebsocket& link, const std::uint8_t* octets, std::uint16_t length) const;
    void Changed() { ++revision_; }

    // --- received messages (one file of their own) ---
    // The link whose URI is the connection string, or none (nothing logged).
    BACnetSCWebsocket* FindLink(const std::uint8_t* uri, std::uint16_t length);
    // `received` are the message's octets as they came, where an APDU the
    // packet could not decode is read again.
    bool ProcessIncomingBvll(BACnetSCPacket& packet, BACnetSCBVLL* message, const std::uint8_t* uri,
                             std::uint8_t uriLength, BACnetNetworkParameters* networkParameters,
                             std::span<const std::uint8_t> received);
    bool Dispatch(BACnetSCPacket& packet, BACnetSCBVLL& message, BACnetSCWebsocket* link,
                  BACnetNetworkParameters& networkParameters, std::span<const std::uint8_t> received);
    // The request answered by `messageId` on the link, taken out of the
    // map; none (logged) when there is none.
    std::unique_ptr<BACnetSCBVLL> TakeSentMessage(std::uint16_t messageId, const BACnetSCWebsocket* link,
                                                  BACnetLogSite site);
    bool ProcessBVLCResult(const BACnetSCBVLL* message, BACnetSCWebsocket* link);
    bool ProcessConnectAccept(const BACnetSCBVLL* message, BACnetSCWebsocket* link);
    bool ProcessAddressResolution(const BACnetSCBVLL* message, BACnetSCWebsocket* link,
                                  const BACnetNetworkParameters* networkParameters);
    bool ProcessAddressResolutionACK(const BACnetSCBVLL* message, BACnetSCWebsocket* link,
                                     const BACnetNetworkParameters* networkParameters);
    bool ProcessAdvertisementSolicitation(const BACnetSCBVLL* message, BACnetSCWebsocket* link,
                                          const BACnetNetworkParameters* networkParameters);
    bool ProcessEncapsulatedNPDU(BACnetSCPacket& packet, BACnetSCBVLL* message, BACnetSCWebsocket* link,
                                 BACnetNetworkParameters* networkParameters, std::span<const std::uint8_t> received);
    // Whether the data link accepts direct connections on some URI.
    bool AcceptsDirectConnections() const;

    // The NAKs the connector sends on a link, addressed to `destination`
    // (the refused message's originating VMAC) when there is one.
    bool SendNak(BACnetSCWebsocket* link, std::uint8_t function, std::uint16_t messageId, std::uint8_t marker,
                 std::uint16_t errorCode, const char* details, const std::uint8_t* destination);
    // Refuses `message`: a NAK, or nothing for a message no NAK answers (a
    // response, or one to the broadcast VMAC). A refused Connect-Accept
    // ends the attempt it answers, with the refusal as its failure.
    bool Refuse(BACnetSCWebsocket* link, const BACnetSCBVLL& message, std::uint8_t marker, std::uint16_t errorCode,
                const char* details);
    // Logs the refusal of `message`, then refuses it.
    bool SendIncomingOptionNak(BACnetSCWebsocket* link, const BACnetSCBVLL& message, std::uint8_t marker,
                               std::uint16_t errorCode, const char* details);
    // For octets that did not decode.
    bool ClassifyAndSendDecodeFailureNak(BACnetSCWebsocket* link, const std::uint8_t* octets, std::uint16_t length);

    BACnetStackCallbackTable* callbacks_ = nullptr;
    BACnetNetworkLayer* networkLayer_ = nullptr;
    BACnetDataLinkSC* dataLink_ = nullptr;
    const std::array<std::uint8_t, 16>* uuid_ = nullptr;
    std::map<std::uint16_t, SentMessage> sentMessages_;
    std::vector<BACnetSCFailedConnectionRequest> failedConnectionRequests_;
    std::vector<std::string> failedConnectionKeys_;
    std::uint16_t maxFailedConnectionRequests_ = kMaxFailedConnectionRequests;
    FailureRecord primaryFailure_;
    FailureRecord failoverFailure_;
    std::map<Vmac, std::string> resolvedUris_;
    std::vector<Route> routes_;
    Vmac vmac_{};
    std::uint16_t nextMessageId_ = 0;
    BACnetSCWebsocket primary_;
    BACnetSCWebsocket failover_;
    std::uint8_t hubConnectionStatus_ = kNoHubConnection;
    std::uint8_t state_ = 0;
    std::uint16_t maximumBvlcLength_ = 1600;
    std::uint16_t maximumNpduLength_ = 1497;
    std::uint8_t helloCapabilities_ = 0;
    std::uint8_t compatibilityFlags_ = 0;
    std::uint16_t connectTimeout_ = 10;
    std::uint16_t websocketConnectTimeout_ = 10;
    std::uint16_t minimumReconnectTime_ = 10;
    std::uint16_t maximumReconnectTime_ = 600;
    std::uint16_t heartbeatTimeout_ = 30;
    std::uint16_t disconnectTimeout_ = 10;
    std::uint64_t connectAcceptDeadline_ = 0;
    std::uint64_t websocketConnectDeadline_ = 0;
    std::uint64_t primaryReconnectTime_ = 0;
    std::uint64_t failoverReconnectTime_ = 0;
    std::uint64_t heartbeatDeadline_ = 0;
    std::uint64_t disconnectDeadline_ = 0;
    bool failoverConfigured_ = false;
    HelloChoice primaryHello_;
    HelloChoice failoverHello_;
    std::uint64_t revision_ = 0;
};

}  // namespace ZyrBACnetStack
