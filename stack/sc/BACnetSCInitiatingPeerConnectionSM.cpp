#include "stack/sc/BACnetSCInitiatingPeerConnectionSM.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/network/BACnetSCHeaderOption.h"
#include "stack/sc/BACnetSCHubConnector.h"
#include "stack/sc/BACnetSCHubConnectorHelpers.h"
#include "stack/sc/BACnetSCMessages.h"
#include "stack/sc/BACnetSCWebsocket.h"

#include <algorithm>
#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

using Link = BACnetSCWebsocket;

int Shown(const Link& link) {
    return static_cast<int>(std::min<std::size_t>(link.GetUri().size(), 255));
}

std::uint32_t ErrorCodeOr179(const Link& link) {
    return link.GetLastErrorCode() != 0 ? link.GetLastErrorCode() : BACnetErrorCode::kWebsocketError;
}

bool IsRefused(const Link& link) {
    return link.GetInitiatingPeerConnectionState() == Link::kAwaitingAccept &&
           (link.GetConnectRequestStatus() == Link::kRequestRefused ||
            link.GetConnectRequestStatus() == Link::kRequestDuplicateVmac);
}

// The hub has not accepted this node yet: the WebSocket is not up, or the
// Connect-Request waits for its answer.
bool IsBeforeAccept(const Link& link) {
    const std::uint8_t state = link.GetInitiatingPeerConnectionState();
    return state == Link::kAwaitingWebsocket ||
           (state == Link::kAwaitingAccept && link.GetConnectRequestStatus() != Link::kRequestAccepted);
}

}  // namespace

bool BACnetSCInitiatingPeerConnectionSM::IsActive(const BACnetSCHubConnector& connector, const Link& link) {
    const std::uint8_t status = connector.hubConnectionStatus_;
    return (status == BACnetSCHubConnector::kConnectedToPrimary && &link == &connector.primary_) ||
           (status == BACnetSCHubConnector::kConnectedToFailover && &link == &connector.failover_);
}

void BACnetSCInitiatingPeerConnectionSM::WebSocketFailure(BACnetSCHubConnector& connector, std::uint64_t now,
                                                          Link& link, std::uint32_t errorClass, std::uint32_t errorCode,
                                                          const char* details) {
    connector.RecordConnectionFailure(&link, errorClass, errorCode, details);
    connector.websocketConnectDeadline_ = 0;
    link.ResetConnectionState();
    link.IncrementConnectionAttempts();
    connector.SetNextReconnectTime(now, link.GetConnectionAttempts(), &link);
}

void BACnetSCInitiatingPeerConnectionSM::CloseAndWait(BACnetSCHubConnector& connector, std::uint64_t now, Link& link) {
    if (!connector.DisconnectWebsocket(&link)) {
        link.ResetConnectionState();
    }
    link.IncrementConnectionAttempts();
    connector.SetNextReconnectTime(now, link.GetConnectionAttempts(), &link);
}

void BACnetSCInitiatingPeerConnectionSM::Run(BACnetSCHubConnector& connector, std::uint64_t now, Link* link) {
    if (link == nullptr) {
        BACNET_LOG_ERROR("Websocket does not exist");
        return;
    }
    const std::uint8_t state = link->GetInitiatingPeerConnectionState();
    // A refusal read before the host reported the hub's close is acted on
    // as a refusal.
    if (IsRefused(*link)) {
        HandleAwaitingAcceptState(connector, now, *link);
        return;
    }
    switch (link->GetStatus()) {
        case Link::kStatusDisconnected:
            if (IsBeforeAccept(*link)) {
                HandleClosedBeforeAccept(connector, now, *link);
                return;
            }
            connector.SetInitiatingPeerConnectionState(*link, Link::kIdle);
            link->ResetConnectionState();
            if (IsActive(connector, *link)) {
                connector.SetHubConnectionState(BACnetSCHubConnector::kNoHubConnection);
            }
            return;
        case Link::kStatusError:
            if (state == Link::kConnected || state == Link::kDisconnecting) {
                const bool active = IsActive(connector, *link);
                connector.RecordConnectionFailure(link, BACnetErrorClass::kCommunication, ErrorCodeOr179(*link),
                                                  "websocket disconnected unexpectedly");
                if (!connector.DisconnectWebsocket(link)) {
                    link->ResetConnectionState();
                }
                if (active) {
                    connector.SetHubConnectionState(BACnetSCHubConnector::kNoHubConnection);
                }
                return;
            }
            if (state == Link::kIdle) {
                link->IncrementConnectionAttempts();
                connector.SetNextReconnectTime(now, link->GetConnectionAttempts(), link);
                link->ResetConnectionState();
                return;
            }
            // The WebSocket failed before the hub accepted us: the attempt
            // failed with that error, whether or not the Connect-Request
            // was out.
            HandleConnectError(connector, now, *link, BACNET_LOG_SITE);
            return;
        default:
            break;
    }
    switch (state) {
        case Link::kIdle:
            HandleIdleState(connector, now, *link);
            return;
        case Link::kAwaitingWebsocket:
            HandleAwaitingWebsocketState(connector, now, *link);
            return;
        case Link::kAwaitingAccept:
            HandleAwaitingAcceptState(connector, now, *link);
            return;
        case Link::kConnected:
            HandleConnectedState(connector, now, *link);
            return;
        case Link::kDisconnecting:
            HandleDisconnectingState(connector, now, *link);
            return;
        default:
            BACNET_LOG_ERROR("Invalid initiatingPeerConnectionState=[%u]", static_cast<unsigned>(state));
            return;
    }
}

void BACnetSCInitiatingPeerConnectionSM::HandleIdleState(BACnetSCHubConnector& connector, std::uint64_t now,
                                                         Link& link) {
    if (IsActive(connector, link)) {
        BACNET_LOG_ERROR("Invalid hubConnectionStatus while in Idle state");
        return;
    }
    const BACnetStackCallbackTable* callbacks = connector.callbacks_;
    if (callbacks == nullptr || callbacks->CallbackInitiateWebsocket == nullptr) {
        BACNET_LOG_FYI("BACnetSC: event=missing-callback callback=InitiateWebsocket websocketUri=%.*s", Shown(link),
                       link.GetUri().data());
        BACNET_LOG_ERROR("CallbackInitiateWebsocket does not exist, unable to connect to websocket");
        return;
    }
    connector.BeginAttempt(link);
    connector.SetWebsocketStatus(link, Link::kStatusConnecting);
    callbacks->CallbackInitiateWebsocket(link.GetUri().data(), static_cast<std::uint32_t>(link.GetUri().size()));
    connector.websocketConnectDeadline_ = now + connector.websocketConnectTimeout_;
    connector.SetInitiatingPeerConnectionState(link, Link::kAwaitingWebsocket);
}

void BACnetSCInitiatingPeerConnectionSM::HandleConnectError(BACnetSCHubConnector& connector, std::uint64_t now,
                                                            Link& link, BACnetLogSite site) {
    const auto code = static_cast<unsigned>(link.GetLastErrorCode());
    BACNET_LOG_FYI_AT(site, "BACnetSC: event=websocket-connect-error websocketUri=%.*s errorCode=%u", Shown(link),
                      link.GetUri().data(), code);
    BACNET_LOG_ERROR_AT(site, "Websocket connect error occurred with errorCode=[%u]", code);
    WebSocketFailure(connector, now, link, BACnetErrorClass::kCommunication, ErrorCodeOr179(link),
                     "websocket connect error");
}

void BACnetSCInitiatingPeerConnectionSM::HandleClosedBeforeAccept(BACnetSCHubConnector& connector, std::uint64_t now,
                                                                  Link& link) {
    const std::uint32_t code =
        link.GetLastErrorCode() != 0 ? link.GetLastErrorCode() : BACnetErrorCode::kWebsocketClosedByPeer;
    BACNET_LOG_FYI("BACnetSC: event=closed-before-accept websocketUri=%.*s errorCode=%u", Shown(link),
                   link.GetUri().data(), static_cast<unsigned>(code));
    connector.SetInitiatingPeerConnectionState(link, Link::kIdle);
    WebSocketFailure(connector, now, link, BACnetErrorClass::kCommunication, code,
                     "websocket closed before connect accept");
}

void BACnetSCInitiatingPeerConnectionSM::HandleAwaitingWebsocketState(BACnetSCHubConnector& connector,
                                                                      std::uint64_t now, Link& link) {
    switch (link.GetStatus()) {
        case Link::kStatusConnecting:
            if (connector.websocketConnectDeadline_ >= now) {
                return;
            }
            BACNET_LOG_FYI("BACnetSC: event=websocket-connect-timeout websocketUri=%.*s timeout=%u", Shown(link),
                           link.GetUri().data(), static_cast<unsigned>(connector.websocketConnectTimeout_));
            BACNET_LOG_ERROR("Websocket connect has timed out");
            WebSocketFailure(connector, now, link, BACnetErrorClass::kCommunication,
                             BACnetErrorCode::kTcpConnectTimeout, "websocket connect timeout");
            return;
        case Link::kStatusConnected: {
            connector.websocketConnectDeadline_ = 0;
            std::unique_ptr<BACnetSCConnectRequest> request(new (std::nothrow) BACnetSCConnectRequest());
            const std::array<std::uint8_t, 16> noUuid{};
            const std::array<std::uint8_t, 16>& uuid = connector.uuid_ != nullptr ? *connector.uuid_ : noUuid;
            if (request == nullptr ||
                !request->SetConnectionProperties(connector.vmac_.data(), BACnetSCHubConnector::kVmacLength,
                                                  uuid.data(), 16, connector.maximumBvlcLength_,
                                                  connector.maximumNpduLength_, connector.helloCapabilities_)) {
                BACNET_LOG_ERROR("Failed to set the ConnectRequest");
                link.ResetConnectionState();
                return;
            }
            if (!connector.ChooseHello(link)) {
                request->RemoveDestinationOptionsOfType(BACnetSCHeaderOption::kTypeHello);
            }
            if (!connector.SendMessageAndTakeOwnership(&link, request.get(), connector.TakeMessageId())) {
                BACNET_LOG_ERROR("Failed to set the ConnectRequest");
                return;
            }
            request.release();
            connector.SetInitiatingPeerConnectionState(link, Link::kAwaitingAccept);
            link.SetConnectRequestStatus(Link::kRequestSent);
            connector.connectAcceptDeadline_ = now + connector.connectTimeout_;
            return;
        }
        case Link::kStatusError:
            HandleConnectError(connector, now, link, BACNET_LOG_SITE);
            return;
        default:
            BACNET_LOG_ERROR("Invalid websocket state=[%u]", static_cast<unsigned>(link.GetStatus()));
            WebSocketFailure(connector, now, link, BACnetErrorClass::kServices, BACnetErrorCode::kOther,
                             "invalid websocket state while awaiting connection");
            return;
    }
}

void BACnetSCInitiatingPeerConnectionSM::HandleAwaitingAcceptState(BACnetSCHubConnector& connector, std::uint64_t now,
                                                                   Link& link) {
    switch (link.GetConnectRequestStatus()) {
        case Link::kRequestSent:
            if (connector.connectAcceptDeadline_ >= now) {
                return;
            }
            BACNET_LOG_FYI("BACnetSC: event=connect-accept-timeout websocketUri=%.*s timeout=%u", Shown(link),
                           link.GetUri().data(), static_cast<unsigned>(connector.connectTimeout_));
            connector.RecordConnectionFailure(&link, BACnetErrorClass::kCommunication, BACnetErrorCode::kTimeout,
                                              "connect request accept timeout");
            CloseAndWait(connector, now, link);
            return;
        case Link::kRequestAccepted:
            connector.SetInitiatingPeerConnectionState(link, Link::kConnected);
            connector.heartbeatDeadline_ = now + connector.heartbeatTimeout_;
            return;
        case Link::kRequestRefused:
            BACNET_LOG_FYI("BACnetSC: event=connect-request-nak websocketUri=%.*s status=%u", Shown(link),
                           link.GetUri().data(), static_cast<unsigned>(Link::kRequestRefused));
            CloseAndWait(connector, now, link);
            return;
        case Link::kRequestDuplicateVmac:
            connector.TakeNewVmac(link, BACNET_LOG_SITE);
            CloseAndWait(connector, now, link);
            return;
        default:
            BACNET_LOG_ERROR("Invalid connectRequestStatus in this state");
            connector.RecordConnectionFailure(&link, BACnetErrorClass::kServices, BACnetErrorCode::kOther,
                                              "invalid connect request state while awaiting accept");
            link.ResetConnectionState();
            return;
    }
}

void BACnetSCInitiatingPeerConnectionSM::HandleConnectedState(BACnetSCHubConnector& connector, std::uint64_t now,
                                                              Link& link) {
    if (link.GetDisconnectRequestStatus() == Link::kDisconnectCompleted) {
        auto* ack = new (std::nothrow) BACnetSCDisconnectACK();
        if (ack == nullptr ||
            !connector.SendMessageAndTakeOwnership(&link, ack, link.GetReceivedDisconnectRequestId())) {
            BACNET_LOG_ERROR("Failed to set the DisconnectAck");
            delete ack;
            return;
        }
        CloseAndWait(connector, now, link);
        return;
    }
    if (connector.heartbeatDeadline_ >= now) {
        return;
    }
    if (connector.IsWaiting(link, BACnetSCBVLL::kHeartbeatRequest)) {
        BACNET_LOG_FYI("BACnetSC: event=heartbeat-timeout websocketUri=%.*s timeout=%u", Shown(link),
                       link.GetUri().data(), static_cast<unsigned>(connector.heartbeatTimeout_));
        connector.RecordConnectionFailure(&link, BACnetErrorClass::kCommunication, BACnetErrorCode::kTimeout,
                                          "heartbeat ack timeout");
        connector.ForgetWaiting(link, BACnetSCBVLL::kHeartbeatRequest);
        auto* request = new (std::nothrow) BACnetSCDisconnectRequest();
        if (request == nullptr || !connector.SendMessageAndTakeOwnership(&link, request, connector.TakeMessageId())) {
            BACNET_LOG_ERROR("Failed to send the disconnectRequest after heartbeat timeout");
            delete request;
            CloseAndWait(connector, now, link);
            return;
        }
        connector.SetInitiatingPeerConnectionState(link, Link::kDisconnecting);
        link.SetConnectRequestStatus(Link::kRequestNone);
        connector.disconnectDeadline_ = now + connector.disconnectTimeout_;
        return;
    }
    auto* heartbeat = new (std::nothrow) BACnetSCHeartbeatRequest();
    if (heartbeat == nullptr || !connector.SendMessageAndTakeOwnership(&link, heartbeat, connector.TakeMessageId())) {
        BACNET_LOG_ERROR("Failed to set the HeartbeatRequest");
        delete heartbeat;
        return;
    }
    connector.heartbeatDeadline_ = now + connector.heartbeatTimeout_;
}

void BACnetSCInitiatingPeerConnectionSM::HandleDisconnectingState(BACnetSCHubConnector& connector, std::uint64_t now,
                                                                  Link& link) {
    if (connector.disconnectDeadline_ >= now) {
        const std::uint8_t status = link.GetDisconnectRequestStatus();
        if (status == Link::kDisconnectCompleted || status == Link::kDisconnectRefused) {
            CloseAndWait(connector, now, link);
        }
        return;
    }
    BACNET_LOG_FYI("BACnetSC: event=disconnect-timeout websocketUri=%.*s timeout=%u", Shown(link), link.GetUri().data(),
                   static_cast<unsigned>(connector.disconnectTimeout_));
    CloseAndWait(connector, now, link);
}

}  // namespace ZyrBACnetStack
