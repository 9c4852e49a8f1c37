/*
 * Runs the two direct connections a BACnet/SC node can hold beside its hub connection: one it
 * dials and one it accepts. Websocket events arrive through ReportWebSocketStatus and messages
 * through ProcessIncomingPacket; both record what they learn in the BACnetDataLinkSC that every
 * method is given. LoopInitiator drives the dialled link from that record and has to be called
 * again and again, because redial delays, refusals and the disconnect deadline take effect there.
 * Ahead of a send, PrepareInitiator chooses the connection and tells whether it can carry the
 * message yet.
 */
#include "stack/sc/BACnetSCDirectConnectManager.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetStackClock.h"
#include "stack/sc/BACnetDataLinkSC.h"
#include "stack/sc/BACnetSCBVLL.h"
#include "stack/sc/BACnetSCBVLLValidator.h"
#include "stack/sc/BACnetSCHubConnectorHelpers.h"
#include "stack/sc/BACnetSCHubFunctionManager.h"
#include "stack/sc/BACnetSCMessages.h"
#include "stack/sc/BACnetSCPacket.h"
#include "stack/sc/BACnetSCWebsocket.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace ZyrBACnetStack {

namespace {

using Validator = BACnetSCBVLLValidator;
using Link = BACnetSCWebsocket;
using HubFunction = BACnetSCHubFunctionManager;

constexpr std::uint8_t kVmacLength = BACnetDataLinkSC::kVmacLength;
constexpr std::uint8_t kUuidLength = BACnetDataLinkSC::kUuidLength;
// The connection state of a direct connection that runs.
constexpr std::uint32_t kConnected = 1;
// Reported by GetInitiatorStatuses for a dialled URI that has failed attempts behind it and is not
// connected now.
constexpr std::uint32_t kFailedToConnect = 3;

const HubFunction::RoleTexts kDirectConnectTexts = {"Direct-connect", "direct-connect", "direct connect accept mode",
                                                    "this device"};

const std::uint8_t* AsOctets(const std::string& text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

// A null on either side counts as different, so an absent VMAC or UUID matches no peer. Where the
// result is negated, as in IsDuplicateVmac, a missing UUID therefore counts as another device.
bool Same(const std::uint8_t* a, const std::uint8_t* b, std::size_t length) {
    return a != nullptr && b != nullptr && std::memcmp(a, b, length) == 0;
}

bool IsText(const std::string& text, const std::uint8_t* octets, std::size_t length) {
    return octets != nullptr && text.size() == length && std::memcmp(text.data(), octets, length) == 0;
}

// Idle and connecting are not down. The state machine can thus tell a link that was not dialled
// yet from one that the host reported closed or failed.
bool IsStatusDown(std::uint8_t status) {
    return status == Link::kStatusDisconnected || status == Link::kStatusError;
}

// A Connect-Request or Connect-Accept of this node.
template <typename Message>
Message* MakeConnectMessage(const BACnetDataLinkSC& dataLink) {
    // Null stands for both failures, no memory and refused properties, so callers need one test. A
    // message that was made belongs to the caller until it is handed to SendControlMessage.
    auto* message = new (std::nothrow) Message();
    if (message != nullptr && !message->SetConnectionProperties(
                                  dataLink.GetVmac().data(), kVmacLength, dataLink.GetUuid().data(), kUuidLength,
                                  HubFunction::GetAcceptedBvlcLength(dataLink),
                                  HubFunction::GetAcceptedNpduLength(dataLink), dataLink.GetHelloCapabilities())) {
        delete message;
        return nullptr;
    }
    return message;
}

}  // namespace

// --- the initiating link ------------------------------------------------------------

std::uint64_t BACnetSCDirectConnectManager::Now(const BACnetDataLinkSC& dataLink) {
    return BACnetStackClock::MonotonicSeconds(dataLink.callbacks_);
}

std::uint16_t BACnetSCDirectConnectManager::TakeMessageId(BACnetDataLinkSC& dataLink) {
    // After 65535 the counter goes on with 1, because 0 in the pending id fields means that no
    // request is waiting for an answer. Connect-Requests and Disconnect-Requests draw from this
    // one counter, so two requests sent close together differ in their ids.
    const std::uint16_t id = dataLink.nextDirectConnectMessageId_++;
    if (dataLink.nextDirectConnectMessageId_ == 0) {
        dataLink.nextDirectConnectMessageId_ = 1;
    }
    return id;
}

void BACnetSCDirectConnectManager::SetInitiatingState(BACnetDataLinkSC& dataLink, std::uint8_t state) {
    Link& link = dataLink.directConnectLink_;
    // Read before the setter overwrites it, since the report carries the old and the new state.
    // Nothing is reported when the setter returns false.
    const std::uint8_t previous = link.GetInitiatingPeerConnectionState();
    if (link.SetInitiatingPeerConnectionState(state)) {
        dataLink.EmitBACnetSCStateChange(BACnetSCHubConnector::kReportInitiatingState, previous, state,
                                         link.GetUri().data(), static_cast<std::uint32_t>(link.GetUri().size()));
    }
}

void BACnetSCDirectConnectManager::SetWebsocketStatus(BACnetDataLinkSC& dataLink, std::uint8_t status) {
    Link& link = dataLink.directConnectLink_;
    const std::uint8_t previous = link.GetStatus();
    if (link.SetStatus(status)) {
        dataLink.EmitBACnetSCStateChange(BACnetSCHubConnector::kReportWebSocketStatus, previous, status,
                                         link.GetUri().data(), static_cast<std::uint32_t>(link.GetUri().size()));
    }
}

// Ends the dialled connection in the stored data and leaves the websocket alone; CloseInitiator is
// the variant that also asks the host to close it. The state goes to idle through
// SetInitiatingState before the link is reset, so that the change is reported with the state being
// left. The refresh stands last because it has to see the cleared flag. The reconnect time is not
// touched, so a running delay stays in force.
void BACnetSCDirectConnectManager::ClearInitiator(BACnetDataLinkSC& dataLink) {
    dataLink.directInitiatorEstablished_ = false;
    dataLink.pendingDirectConnectRequestId_ = 0;
    dataLink.pendingDirectDisconnectRequestId_ = 0;
    dataLink.directDisconnectDeadline_ = 0;
    SetInitiatingState(dataLink, Link::kIdle);
    dataLink.directConnectLink_.ResetConnectionState();
    dataLink.RefreshDirectConnectionEstablished();
}

// Gives up the current attempt and sets the time of the next one. `close` is true when the
// websocket is still open, as after a refused Connect-Request; a link that the host reported down
// needs no call to close it.
void BACnetSCDirectConnectManager::FailInitiator(BACnetDataLinkSC& dataLink, std::uint64_t now, bool close) {
    Link& link = dataLink.directConnectLink_;
    if (close) {
        CloseInitiator(dataLink);
    } else {
        ClearInitiator(dataLink);
    }
    // This failure is counted before the delay is looked up, so the delay is the one for the count
    // that includes it. With now at 100 and a delay of 5, LoopInitiator holds back up to 104 and
    // may dial from 105 on.
    link.IncrementConnectionAttempts();
    const std::uint32_t delay = dataLink.hubConnector_.GetReconnectDelay(link.GetConnectionAttempts());
    dataLink.directReconnectTime_ = now + delay;
    BACNET_LOG_FYI_IN("LoopInitiator", "Direct-connect link to %.*s failed; dialled again in [%u] s",
                      static_cast<int>(link.GetUri().size()), link.GetUri().data(), static_cast<unsigned>(delay));
}

void BACnetSCDirectConnectManager::CloseInitiator(BACnetDataLinkSC& dataLink) {
    Link& link = dataLink.directConnectLink_;
    const BACnetStackCallbackTable* callbacks = dataLink.callbacks_;
    // The host is asked before the data is cleared, as the test needs the status from before. An
    // idle status means there is no websocket to close. Without the callback the data is still
    // cleared below, so the state machine does not hang on a missing host function.
    if (link.HasAnyUri() && link.GetStatus() != Link::kStatusIdle && callbacks != nullptr &&
        callbacks->CallbackDisconnectWebsocket != nullptr) {
        callbacks->CallbackDisconnectWebsocket(link.GetUri().data(), static_cast<std::uint32_t>(link.GetUri().size()));
    }
    ClearInitiator(dataLink);
}

// Without `clearWholeLink` this does what CloseInitiator does, and the reconnect time survives.
// With it the link object is reset as a whole and the reconnect time goes to 0, so a target stored
// later does not inherit a delay.
void BACnetSCDirectConnectManager::ResetInitiator(BACnetDataLinkSC& dataLink, bool clearWholeLink) {
    Link& link = dataLink.directConnectLink_;
    const BACnetStackCallbackTable* callbacks = dataLink.callbacks_;
    if (link.HasAnyUri() && link.GetStatus() != Link::kStatusIdle && callbacks != nullptr &&
        callbacks->CallbackDisconnectWebsocket != nullptr) {
        callbacks->CallbackDisconnectWebsocket(link.GetUri().data(), static_cast<std::uint32_t>(link.GetUri().size()));
    }
    if (!clearWholeLink) {
        ClearInitiator(dataLink);
        return;
    }
    dataLink.directInitiatorEstablished_ = false;
    dataLink.pendingDirectConnectRequestId_ = 0;
    dataLink.pendingDirectDisconnectRequestId_ = 0;
    dataLink.directDisconnectDeadline_ = 0;
    dataLink.directReconnectTime_ = 0;
    link.Reset();
    dataLink.RefreshDirectConnectionEstablished();
}

bool BACnetSCDirectConnectManager::IsInitiatorUri(const BACnetDataLinkSC& dataLink, const std::uint8_t* uri,
                                                  std::uint8_t length) {
    const Link& link = dataLink.directConnectLink_;
    return link.HasAnyUri() && IsText(link.GetUri(), uri, length);
}

// Takes a status report of the host for either direct connection. True means that the URI belongs
// to one of them, whatever the report led to; false means an empty URI or one that neither
// connection uses, so the caller can look for another owner. The dialled link is compared first.
bool BACnetSCDirectConnectManager::ReportWebSocketStatus(BACnetDataLinkSC& dataLink, const std::uint8_t* uri,
                                                         std::uint16_t length, std::uint8_t status,
                                                         std::uint32_t errorCode) {
    if (uri == nullptr || length == 0) {
        return false;
    }
    Link& link = dataLink.directConnectLink_;
    if (link.HasAnyUri() && IsText(link.GetUri(), uri, length)) {
        // The close of a connection this side has ended already.
        if (IsStatusDown(status) && link.GetInitiatingPeerConnectionState() == Link::kIdle &&
            link.GetStatus() == Link::kStatusIdle) {
            return true;
        }
        // Stored before LoopInitiator runs, because that method decides by the stored status.
        // Calling it here lets a new status take effect at once instead of at the next periodic
        // call. With initiating disabled the status is kept but starts no step.
        SetWebsocketStatus(dataLink, status);
        link.SetLastErrorCode(errorCode);
        if (dataLink.directConnectInitiateEnable_) {
            LoopInitiator(dataLink, Now(dataLink));
        }
        return true;
    }
    if (dataLink.acceptedDirectConnection_.GetConnectionState() == kConnected &&
        IsText(dataLink.acceptedDirectConnection_.GetConnectionUri(), uri, length)) {
        // The websocket is gone already, so DropAccepted is told not to ask for a disconnect.
        // Other statuses change nothing on an accepted connection, which becomes valid through its
        // Connect-Request and not through a websocket report.
        if (IsStatusDown(status)) {
            DropAccepted(dataLink, false);
        }
        return true;
    }
    return false;
}

// Sends the first message on a websocket that is up. The request is built before the link is
// changed, so a build failure leaves state and pending id as they were, and the next LoopInitiator
// call tries again.
bool BACnetSCDirectConnectManager::SendConnectRequest(BACnetDataLinkSC& dataLink) {
    auto* request = MakeConnectMessage<BACnetSCConnectRequest>(dataLink);
    if (request == nullptr) {
        BACNET_LOG_ERROR("Failed to populate the direct-connect ConnectRequest");
        return false;
    }
    Link& link = dataLink.directConnectLink_;
    const std::uint16_t id = TakeMessageId(dataLink);
    // State, request status and pending id are set ahead of the send. TakeConnectAccept ignores an
    // answer unless the state and the id fit, so an answer handled while the send call is still
    // running would otherwise be lost.
    link.SetInitiatingPeerConnectionState(Link::kAwaitingAccept);
    link.SetConnectRequestStatus(Link::kRequestSent);
    dataLink.pendingDirectConnectRequestId_ = id;
    // The request is handed over here and is not deleted afterwards, whether the send succeeds or
    // not.
    if (!HubFunction::SendControlMessage(dataLink, request, id, AsOctets(link.GetUri()),
                                         static_cast<std::uint8_t>(link.GetUri().size()))) {
        dataLink.pendingDirectConnectRequestId_ = 0;
        return false;
    }
    return true;
}

// Takes one step of the state machine for the dialled link, from the stored state, websocket
// status and request status, and returns without waiting. The usual path is idle, awaiting
// websocket, awaiting accept, connected. The disconnecting state is entered from
// DisconnectInitiatedForReplacement, and the ways out of it lead back to idle.
void BACnetSCDirectConnectManager::LoopInitiator(BACnetDataLinkSC& dataLink, std::uint64_t now) {
    Link& link = dataLink.directConnectLink_;
    if (!link.HasAnyUri()) {
        return;
    }
    const std::uint8_t status = link.GetStatus();
    switch (link.GetInitiatingPeerConnectionState()) {
        case Link::kIdle: {
            // A link that went down while idle gets a redial time first, so that a host which
            // keeps failing is not asked again on each call.
            if (IsStatusDown(status)) {
                FailInitiator(dataLink, now, false);
                return;
            }
            // The host can report the websocket up while the state is still idle. The link is then
            // not dialled, and the Connect-Request goes out directly.
            if (link.GetStatus() == Link::kStatusConnected) {
                if (!SendConnectRequest(dataLink)) {
                    BACNET_LOG_ERROR("Failed to send the direct-connect ConnectRequest");
                }
                return;
            }
            // A reconnect time of 0 never holds the dial back, which is how a newly stored URI
            // gets its first attempt without delay.
            if (now < dataLink.directReconnectTime_) {
                return;
            }
            // A peer that connected to this node's accept side is not dialled as well.
            const BACnetSCDirectConnection& accepted = dataLink.acceptedDirectConnection_;
            // Two nodes that dial each other would otherwise end up with two connections between
            // the same pair of devices. The test is repeated on each call in the idle state, so
            // dialling can resume once the accepted connection has ended.
            if (accepted.GetConnectionState() == kConnected &&
                Same(accepted.GetPeerUuid(), link.GetPeerUuid().data(), kUuidLength)) {
                return;
            }
            const BACnetStackCallbackTable* callbacks = dataLink.callbacks_;
            const std::string& uri = link.GetUri();
            if (callbacks == nullptr || callbacks->CallbackInitiateWebsocket == nullptr) {
                BACNET_LOG_FYI("BACnetSC: event=missing-callback callback=InitiateWebsocket websocketUri=%.*s",
                               static_cast<int>(uri.size()), uri.data());
                BACNET_LOG_ERROR(
                    "CallbackInitiateWebsocket does not exist, unable to connect to the direct-connect websocket");
                return;
            }
            // A false result leaves the state idle and sets no delay, so the next call asks the
            // host again.
            if (callbacks->CallbackInitiateWebsocket(uri.data(), static_cast<std::uint32_t>(uri.size()))) {
                BACNET_LOG_FYI("BACnetSC: event=direct-connect-initiate websocketUri=%.*s",
                               static_cast<int>(uri.size()), uri.data());
                // The host may have reported the link up from inside the call.
                if (link.GetStatus() == Link::kStatusIdle) {
                    SetWebsocketStatus(dataLink, Link::kStatusConnecting);
                }
                SetInitiatingState(dataLink, Link::kAwaitingWebsocket);
            }
            return;
        }
        case Link::kAwaitingWebsocket:
            // The Connect-Request has to wait until the websocket is up. SendConnectRequest itself
            // moves the state on to awaiting accept, so this branch sets no state after a
            // successful send.
            if (IsStatusDown(status)) {
                FailInitiator(dataLink, now, false);
            } else if (status == Link::kStatusConnected && !SendConnectRequest(dataLink)) {
                BACNET_LOG_ERROR("Failed to send the direct-connect ConnectRequest");
            }
            return;
        case Link::kAwaitingAccept:
            if (IsStatusDown(status)) {
                FailInitiator(dataLink, now, false);
            } else if (link.GetConnectRequestStatus() == Link::kRequestAccepted) {
                // Usually reached from inside TakeConnectAccept, which has set the flag and
                // cleared the id already. Setting the state through SetInitiatingState is what
                // reports the link as connected. The reconnect time of earlier failures is dropped
                // here too.
                SetInitiatingState(dataLink, Link::kConnected);
                dataLink.directInitiatorEstablished_ = true;
                dataLink.pendingDirectConnectRequestId_ = 0;
                dataLink.directReconnectTime_ = 0;
                dataLink.RefreshDirectConnectionEstablished();
            } else if (link.GetConnectRequestStatus() == Link::kRequestRefused ||
                       link.GetConnectRequestStatus() == Link::kRequestDuplicateVmac) {
                // After a refusal the websocket is still open, hence the close. A duplicate VMAC
                // and other refusals are treated alike: both count as a failed attempt and lead to
                // a delayed redial.
                FailInitiator(dataLink, now, true);
            }
            return;
        case Link::kConnected:
            if (IsStatusDown(status)) {
                FailInitiator(dataLink, now, false);
            } else if (link.GetDisconnectRequestStatus() == Link::kDisconnectCompleted) {
                // The disconnect has been agreed with the peer by now. This is an orderly end and
                // not a failure, so no attempt is counted and no redial delay is set.
                CloseInitiator(dataLink);
            }
            return;
        case Link::kDisconnecting:
            // A deadline of 0 means that none was set, as when the host offers no monotonic time;
            // the state then ends by an answer or by the websocket going down. The comparison is
            // strict: a deadline of 110 has passed at 111, not at 110.
            if (dataLink.directDisconnectDeadline_ != 0 && dataLink.directDisconnectDeadline_ < now) {
                BACNET_LOG_FYI("Direct-connect disconnect timeout expired, closing websocket");
                CloseInitiator(dataLink);
            } else if (IsStatusDown(status)) {
                // The websocket is down, so there is nothing left to ask of the host and clearing
                // the data is enough.
                ClearInitiator(dataLink);
            } else if (link.GetDisconnectRequestStatus() == Link::kDisconnectCompleted ||
                       link.GetDisconnectRequestStatus() == Link::kDisconnectRefused) {
                CloseInitiator(dataLink);
            }
            return;
        default:
            return;
    }
}

// Makes `uri` the target of the dialled link and returns whether it is the target now. The same
// URI again changes nothing, an empty link stores it, and a link with another URI switches only
// when it is entirely idle. The two texts differ only in what is logged when storing fails.
// Dialling is left to LoopInitiator.
bool BACnetSCDirectConnectManager::TakeUri(BACnetDataLinkSC& dataLink, const std::uint8_t* uri, std::uint16_t length,
                                           const char* storeText, const char* switchText) {
    Link& link = dataLink.directConnectLink_;
    if (link.HasAnyUri() && IsText(link.GetUri(), uri, length)) {
        return true;
    }
    if (!link.HasAnyUri()) {
        if (!link.SetWebsocketUri(uri, length)) {
            BACNET_LOG_ERROR_IN("PrepareInitiator", "%s", storeText);
            return false;
        }
        dataLink.directReconnectTime_ = 0;
        return true;
    }
    // There is a single dialled link, and the host callbacks know its websocket by URI alone.
    // Replacing the URI of a link in use would leave an open websocket that later status reports
    // and disconnects no longer match.
    if (dataLink.directInitiatorEstablished_ || link.GetStatus() != Link::kStatusIdle ||
        link.GetInitiatingPeerConnectionState() != Link::kIdle) {
        BACNET_LOG_ERROR_IN("PrepareInitiator", "Direct-connect initiator already owns a different websocket uri");
        return false;
    }
    // The whole link is reset, not just its URI, so that the peer's identity and the attempts made
    // for the former target are not carried over to the new one.
    link.Reset();
    dataLink.directReconnectTime_ = 0;
    if (!link.SetWebsocketUri(uri, length)) {
        BACNET_LOG_ERROR_IN("PrepareInitiator", "%s", switchText);
        return false;
    }
    return true;
}

// Decides on which connection a message goes and may rewrite its connection string for that. False
// is an error. True with `ready` false means that the message has to wait and this method be
// called again, while LoopInitiator brings the link up. True with `ready` true means that it can
// be sent with the string as it stands now.
bool BACnetSCDirectConnectManager::PrepareInitiator(BACnetDataLinkSC& dataLink,
                                                    BACnetNetworkParameters* networkParameters, bool* ready) {
    if (ready == nullptr) {
        BACNET_LOG_ERROR("readyToSend does not exist");
        return false;
    }
    *ready = true;
    if (networkParameters == nullptr) {
        BACNET_LOG_ERROR("Network parameters do not exist");
        return false;
    }
    const std::uint8_t* connectionString = networkParameters->GetConnectionString();
    const std::uint8_t length = networkParameters->GetConnectionStringLength();
    BACnetSCHubConnector& connector = dataLink.hubConnector_;
    const bool initiate = dataLink.IsDirectConnectInitiateEnabled();
    const Link& link = dataLink.directConnectLink_;
    // The three conditions change at different moments: the flag is set before the state reaches
    // connected, and the host can report the websocket down before LoopInitiator has reacted. A
    // message may go only when all of them agree.
    const auto linkReady = [&] {
        return dataLink.directInitiatorEstablished_ && link.GetStatus() == Link::kStatusConnected &&
               link.GetInitiatingPeerConnectionState() == Link::kConnected;
    };
    // Replaces the hub's URI in the network parameters by that of the direct connection, which
    // takes the message off the hub path. Nothing else in the parameters is changed.
    const auto sendOn = [&](const std::string& uri, const char* failure) {
        if (!networkParameters->SetConnectionString(AsOctets(uri), static_cast<std::uint8_t>(uri.size()))) {
            BACNET_LOG_ERROR("%s", failure);
            return false;
        }
        return true;
    };
    // The message would go to one VMAC through the hub, so a direct path to that peer is looked
    // for. A broadcast does not enter here; it reaches the next test, matches the hub connection
    // and leaves with its string unchanged and ready.
    if (initiate && length != 0 && networkParameters->HasOriginatingVirtualAddress() &&
        !Validator::IsBroadcastVmac(networkParameters->GetOriginatingVirtualAddress()) &&
        connector.IsConnectedToUri(connectionString, length)) {
        const std::uint8_t* vmac = networkParameters->GetOriginatingVirtualAddress();
        // A peer that connected to this node directly is reached on that connection.
        const BACnetSCDirectConnection& accepted = dataLink.acceptedDirectConnection_;
        if (accepted.GetConnectionState() == kConnected && Same(accepted.GetPeerVmac(), vmac, kVmacLength)) {
            return sendOn(accepted.GetConnectionUri(),
                          "Failed to rewrite the connection string to the accepted direct-connect connection");
        }
        std::string resolved;
        // The peer's URI is not known yet, so the peer is asked for it and the message waits.
        // Calls made before the connector has an answer take this branch again.
        if (!connector.GetResolvedUri(vmac, resolved)) {
            if (!connector.SendAddressResolutionRequest(vmac, kVmacLength)) {
                BACNET_LOG_ERROR("Failed to send AddressResolution for the requested direct-connect peer");
                return false;
            }
            *ready = false;
            return true;
        }
        // Fails when the link is in use for another URI. The message is then reported as an error
        // and does not fall back to the hub.
        if (!TakeUri(dataLink, AsOctets(resolved), static_cast<std::uint16_t>(resolved.size()),
                     "Failed to store the resolved direct-connect websocket uri",
                     "Failed to switch the resolved direct-connect websocket uri")) {
            return false;
        }
        // The connection string must stay the hub's while waiting. The next call recognises the
        // message by that string and so comes back to this point; the rewrite is done only once
        // the link can carry the message.
        if (!linkReady()) {
            *ready = false;
            return true;
        }
        return sendOn(resolved, "Failed to rewrite the connection string to the resolved direct-connect uri");
    }
    // These strings are not targets to dial: none at all, the hub connection, or one that matches
    // an enabled accept side of this node. The message keeps its string and may go at once. The
    // same holds for any string while initiating is disabled.
    if (!initiate || length == 0 || connector.IsConnectedToUri(connectionString, length) ||
        (dataLink.IsHubFunctionEnabled() &&
         BACnetDataLinkSC::MatchesAcceptUri(dataLink.GetHubFunctionAcceptUris(), connectionString, length)) ||
        (dataLink.IsDirectConnectAcceptEnabled() &&
         BACnetDataLinkSC::MatchesAcceptUri(dataLink.GetDirectConnectAcceptUris(), connectionString, length))) {
        return true;
    }
    // What remains is a websocket URI that the caller named itself. On the first call the link has
    // merely stored it, so `ready` comes out false until LoopInitiator has dialled and the peer
    // has accepted.
    if (!TakeUri(dataLink, connectionString, length, "Failed to store the direct-connect websocket uri",
                 "Failed to switch the direct-connect websocket uri")) {
        return false;
    }
    *ready = linkReady();
    return true;
}

// Gives one entry or none. A URI that was stored but has neither connected nor failed yet is left
// out; after a first failed attempt it appears as failed to connect. Timestamp, VMAC and UUID are
// filled in for a live connection only, so a failed entry does not show a former peer.
std::vector<BACnetSCDirectConnection> BACnetSCDirectConnectManager::GetInitiatorStatuses(
    const BACnetDataLinkSC& dataLink) {
    const Link& link = dataLink.directConnectLink_;
    const bool connected = dataLink.directInitiatorEstablished_;
    if (!link.HasAnyUri() || (!connected && link.GetConnectionAttempts() == 0)) {
        return {};
    }
    BACnetSCDirectConnection status;
    status.SetConnectionUri(link.GetUri());
    status.SetConnectionState(connected ? kConnected : kFailedToConnect);
    if (connected) {
        status.SetConnectTimestamp(dataLink.directConnectionConnectTime_);
        status.SetPeerVmac(link.GetPeerVmac().data(), kVmacLength);
        status.SetPeerUuid(link.GetPeerUuid().data(), kUuidLength);
    }
    return {status};
}

// --- receiving ------------------------------------------------------------------------

bool BACnetSCDirectConnectManager::ProcessIncomingPacket(BACnetDataLinkSC& dataLink, const std::uint8_t* octets,
                                                         std::uint16_t length, const std::uint8_t* connectionString,
                                                         std::uint8_t connectionStringLength) {
    // Entry point for octets received on a direct connection. True covers messages that were
    // dropped by rule as well as those that were handled, so it does not tell that anything was
    // delivered; false stands for unusable arguments or a step that failed.
    if (octets == nullptr || length == 0) {
        BACNET_LOG_ERROR("Buffer is NULL or empty");
        return false;
    }
    if (connectionString == nullptr || connectionStringLength == 0) {
        BACNET_LOG_ERROR("SourceConnectionString is NULL or empty");
        return false;
    }
    // Both are filled by DecodeAndCheck and declared here so that the message it returns can be
    // used up to the end of this method. When it returns null the packet needs no further
    // handling, and `result` is passed on.
    BACnetSCBVLL header;
    std::unique_ptr<BACnetSCPacket> packet;
    bool result = true;
    const BACnetSCBVLL* message =
        HubFunction::DecodeAndCheck(dataLink, octets, length, connectionString, connectionStringLength,
                                    kDirectConnectTexts, header, packet, result);
    if (message == nullptr) {
        return result;
    }
    const std::uint8_t* destination = message->GetDestinationVirtualAddress();
    // A message without destination VMAC is meant for the peer at the other end of the connection,
    // which is this node, and passes. One with a destination has to name this node, since direct
    // connections do not relay.
    if (destination != nullptr) {
        if (Validator::IsBroadcastVmac(destination)) {
            BACNET_LOG_FYI("Silently discarding direct-connect BVLC with broadcast destination VMAC per AB.4.2.2");
            return true;
        }
        // The node's VMAC is held by the data link and by the hub connector, and a match with
        // either is enough.
        if (!Same(destination, dataLink.GetVmac().data(), kVmacLength) &&
            !Same(destination, dataLink.hubConnector_.GetVmac().data(), kVmacLength)) {
            BACNET_LOG_FYI("Silently discarding direct-connect BVLC addressed to a different VMAC");
            return true;
        }
    }
    // The connection string decides the role of this node, because the same function code is
    // handled differently on the two sides. All that did not come over the dialled link goes to
    // the accept side, which lets a connection without a Connect-Request do nothing.
    if (dataLink.directConnectInitiateEnable_ && IsInitiatorUri(dataLink, connectionString, connectionStringLength)) {
        return ProcessInitiatorMessage(dataLink, *message, octets, length, connectionString, connectionStringLength);
    }
    return ProcessAcceptorMessage(dataLink, *message, octets, length, connectionString, connectionStringLength);
}

// Takes the peer's answer to a Connect-Request or Disconnect-Request of the dialled link. It
// records the outcome and does not act on it: LoopInitiator reads the request status on a later
// call and closes the link. Results for other functions are ignored. The cast relies on the caller
// having checked the function code.
bool BACnetSCDirectConnectManager::TakeBvlcResult(BACnetDataLinkSC& dataLink, const BACnetSCBVLL& message) {
    const auto& result = static_cast<const BACnetSCBVLCResult&>(message);
    Link& link = dataLink.directConnectLink_;
    const std::uint8_t function = result.GetResultForBVLCFunction();
    const bool connect = function == BACnetSCBVLL::kConnectRequest;
    if (!connect && function != BACnetSCBVLL::kDisconnectRequest) {
        return true;
    }
    // A reference, so that the code below compares and clears the id of the request in question
    // without a branch for each kind.
    std::uint16_t& pending =
        connect ? dataLink.pendingDirectConnectRequestId_ : dataLink.pendingDirectDisconnectRequestId_;
    const char* name = connect ? "ConnectRequest" : "DisconnectRequest";
    const auto id = static_cast<unsigned>(message.GetMessageId());
    // A late answer must not end a newer request. With 8 pending, a result for 7 is logged and
    // ignored; with 0 pending, no result is expected at all.
    if (pending == 0 || message.GetMessageId() != pending) {
        BACNET_LOG_ERROR_IN("ProcessIncomingPacket",
                            "Ignoring direct-connect BVLCResult for unexpected %s messageId=[%u] pendingMessageId=[%u]",
                            name, id, static_cast<unsigned>(pending));
        return true;
    }
    // A positive result does not complete the request. The pending id stays, because the
    // Connect-Accept or Disconnect-ACK that does complete it is matched by the same id.
    if (result.GetResultCode() == 0) {
        return true;
    }
    pending = 0;
    BACNET_LOG_ERROR_IN("ProcessIncomingPacket",
                        "Received direct-connect BVLCResult NAK. function=[%s] messageId=[%u] "
                        "errorHeaderMarker=[0x%02X] errorClass=[%s] errorCode=[%s] errorDetails=[%.*s]",
                        name, id, static_cast<unsigned>(result.GetErrorHeaderMarker()),
                        BACnetLogName::ErrorClass(result.GetErrorClass()).Text(),
                        BACnetLogName::ErrorCode(result.GetErrorCode()).Text(),
                        static_cast<int>(result.GetErrorDetailsLength()), result.GetErrorDetails());
    // LoopInitiator handles both connect outcomes in its awaiting accept state. A refused
    // disconnect ends the disconnecting state just as a completed one does, so the peer cannot
    // keep the link open by refusing.
    if (connect) {
        link.SetConnectRequestStatus(result.GetErrorCode() == BACnetErrorCode::kNodeDuplicateVmac
                                         ? Link::kRequestDuplicateVmac
                                         : Link::kRequestRefused);
    } else {
        link.SetDisconnectRequestStatus(Link::kDisconnectRefused);
    }
    return true;
}

// Completes the handshake of the dialled link. State and message id both have to fit, so an
// unasked, repeated or late Connect-Accept cannot replace the stored identity of the peer.
bool BACnetSCDirectConnectManager::TakeConnectAccept(BACnetDataLinkSC& dataLink, const BACnetSCBVLL& message) {
    Link& link = dataLink.directConnectLink_;
    if (link.GetInitiatingPeerConnectionState() != Link::kAwaitingAccept ||
        dataLink.pendingDirectConnectRequestId_ == 0 ||
        message.GetMessageId() != dataLink.pendingDirectConnectRequestId_) {
        BACNET_LOG_ERROR_IN("ProcessIncomingPacket",
                            "Ignoring direct-connect ConnectAccept messageId=[%u] that answers no ConnectRequest",
                            static_cast<unsigned>(message.GetMessageId()));
        return true;
    }
    const auto& accept = static_cast<const BACnetSCConnectAccept&>(message);
    // The peer's VMAC and UUID are stored before the link counts as established, since received
    // NPDUs are checked against that VMAC from then on.
    if (!link.SetConnectionProperties(accept.GetVMACAddress(), kVmacLength, accept.GetDeviceUUID(), kUuidLength,
                                      accept.GetMaximumBVLCLength(), accept.GetMaximumNPDULength(),
                                      accept.GetHelloCapabilities())) {
        BACNET_LOG_ERROR_IN("ProcessIncomingPacket", "Failed to store the direct-connect ConnectAccept properties");
        return false;
    }
    // LoopInitiator, called at the end, takes this status as the sign to enter the connected
    // state. Without that call PrepareInitiator would go on reporting the link as not ready until
    // the next periodic call.
    link.SetConnectRequestStatus(Link::kRequestAccepted);
    dataLink.directInitiatorEstablished_ = true;
    dataLink.pendingDirectConnectRequestId_ = 0;
    dataLink.directConnectionConnectTime_ = dataLink.GetCurrentDateTime();
    dataLink.RefreshDirectConnectionEstablished();
    LoopInitiator(dataLink, Now(dataLink));
    return true;
}

// Handles messages of the peer that this node dialled. A Connect-Request is not among the cases,
// as the node is the requesting side here; functions without a case are dropped and count as
// handled.
bool BACnetSCDirectConnectManager::ProcessInitiatorMessage(BACnetDataLinkSC& dataLink, const BACnetSCBVLL& message,
                                                           const std::uint8_t* octets, std::uint16_t length,
                                                           const std::uint8_t* connectionString,
                                                           std::uint8_t connectionStringLength) {
    Link& link = dataLink.directConnectLink_;
    const bool broadcast = Validator::IsBroadcastDestination(&message);
    switch (message.GetFunction()) {
        case BACnetSCBVLL::kBvlcResult:
            return TakeBvlcResult(dataLink, message);
        case BACnetSCBVLL::kEncapsulatedNpdu: {
            // Until the Connect-Accept arrives there is no known peer VMAC to check an origin
            // against or to name as the sender.
            if (!dataLink.directInitiatorEstablished_) {
                BACNET_LOG_ERROR("Discarding a direct-connect Encapsulated-NPDU before the ConnectAccept");
                return true;
            }
            const std::uint8_t* origin = message.GetOriginatingVirtualAddress();
            // An absent origin is accepted and means the peer itself, whose stored VMAC is passed
            // on below. An origin that is present must be that same VMAC, because a direct
            // connection carries no messages for third nodes.
            if (origin != nullptr && !Same(origin, link.GetPeerVmac().data(), kVmacLength)) {
                BACNET_LOG_ERROR(
                    "Discarding direct-connect Encapsulated-NPDU: Originating-Virtual-Address is not "
                    "the connection peer's VMAC");
                return true;
            }
            return HubFunction::ProcessLocally(dataLink, octets, length, connectionString, connectionStringLength,
                                               link.GetPeerVmac().data(), link.GetPeerHelloCapabilities(),
                                               kDirectConnectTexts);
        }
        case BACnetSCBVLL::kConnectAccept:
            return TakeConnectAccept(dataLink, message);
        case BACnetSCBVLL::kDisconnectRequest:
            if (broadcast) {
                BACNET_LOG_FYI("Ignoring broadcast DisconnectRequest without sending a response");
                return true;
            }
            // The websocket is not closed at this point, as the ACK still has to go out on it. A
            // later LoopInitiator call in the connected state sees the completed status and closes
            // it. The established flag is cleared now, so that no further NPDU is sent or taken on
            // the link.
            link.SetDisconnectRequestStatus(Link::kDisconnectCompleted);
            dataLink.directInitiatorEstablished_ = false;
            dataLink.RefreshDirectConnectionEstablished();
            return HubFunction::SendControlMessage(dataLink, new (std::nothrow) BACnetSCDisconnectACK(),
                                                   message.GetMessageId(), connectionString, connectionStringLength);
        case BACnetSCBVLL::kDisconnectAck:
            // Only the answer to the pending Disconnect-Request counts. Once it is recorded,
            // LoopInitiator closes the websocket from the disconnecting state without waiting for
            // the deadline.
            if (dataLink.pendingDirectDisconnectRequestId_ == 0 ||
                message.GetMessageId() != dataLink.pendingDirectDisconnectRequestId_) {
                BACNET_LOG_ERROR(
                    "Ignoring direct-connect DisconnectACK for unexpected messageId=[%u] "
                    "pendingMessageId=[%u]",
                    static_cast<unsigned>(message.GetMessageId()),
                    static_cast<unsigned>(dataLink.pendingDirectDisconnectRequestId_));
                return true;
            }
            dataLink.pendingDirectDisconnectRequestId_ = 0;
            link.SetDisconnectRequestStatus(Link::kDisconnectCompleted);
            dataLink.directInitiatorEstablished_ = false;
            dataLink.RefreshDirectConnectionEstablished();
            return true;
        case BACnetSCBVLL::kHeartbeatRequest:
            return AnswerHeartbeat(dataLink, message, connectionString, connectionStringLength);
        default:
            return true;
    }
}

// Shared by the dialled and the accepted side. The ACK carries the message id of the request, by
// which the peer recognises it, and returns on the connection the request came from.
bool BACnetSCDirectConnectManager::AnswerHeartbeat(BACnetDataLinkSC& dataLink, const BACnetSCBVLL& message,
                                                   const std::uint8_t* connectionString,
                                                   std::uint8_t connectionStringLength) {
    if (Validator::IsBroadcastDestination(&message)) {
        BACNET_LOG_FYI_IN("ProcessIncomingPacket", "Ignoring broadcast HeartbeatRequest without sending a response");
        return true;
    }
    return HubFunction::SendControlMessage(dataLink, new (std::nothrow) BACnetSCHeartbeatACK(), message.GetMessageId(),
                                           connectionString, connectionStringLength);
}

// --- the accepted connection ------------------------------------------------------------

bool BACnetSCDirectConnectManager::IsAcceptedConnection(const BACnetDataLinkSC& dataLink,
                                                        const std::uint8_t* connectionString,
                                                        std::uint8_t connectionStringLength) {
    // The state is tested along with the URI, so a record without a live connection matches
    // nothing.
    const BACnetSCDirectConnection& accepted = dataLink.acceptedDirectConnection_;
    return accepted.GetConnectionState() == kConnected &&
           IsText(accepted.GetConnectionUri(), connectionString, connectionStringLength);
}

// Forgets the accepted peer. `disconnect` is true when this node ends the connection and the host
// has to close the websocket; it is false when the websocket is down already or is still needed
// for an ACK.
void BACnetSCDirectConnectManager::DropAccepted(BACnetDataLinkSC& dataLink, bool disconnect) {
    // A copy, because the host may report the close from inside the callback.
    // ReportWebSocketStatus would then reset the record while the callback still uses the text.
    const std::string uri = dataLink.acceptedDirectConnection_.GetConnectionUri();
    const BACnetStackCallbackTable* callbacks = dataLink.callbacks_;
    if (disconnect && !uri.empty() && callbacks != nullptr && callbacks->CallbackDisconnectWebsocket != nullptr) {
        callbacks->CallbackDisconnectWebsocket(uri.data(), static_cast<std::uint32_t>(uri.size()));
    }
    dataLink.ResetAcceptedDirectConnection();
    dataLink.RefreshDirectConnectionEstablished();
}

// Handles messages on connections that peers opened to this node. A Connect-Request is looked at
// before the test for an accepted connection, since it is the message that makes a connection
// accepted. All other functions need that step to have succeeded on the same connection string.
bool BACnetSCDirectConnectManager::ProcessAcceptorMessage(BACnetDataLinkSC& dataLink, const BACnetSCBVLL& message,
                                                          const std::uint8_t* octets, std::uint16_t length,
                                                          const std::uint8_t* connectionString,
                                                          std::uint8_t connectionStringLength) {
    const std::uint8_t function = message.GetFunction();
    const bool broadcast = Validator::IsBroadcastDestination(&message);
    if (function == BACnetSCBVLL::kConnectRequest) {
        if (broadcast) {
            BACNET_LOG_FYI("Ignoring broadcast ConnectRequest without sending a response");
            return true;
        }
        return Accept(dataLink, message, connectionString, connectionStringLength);
    }
    if (!IsAcceptedConnection(dataLink, connectionString, connectionStringLength)) {
        BACNET_LOG_ERROR("Discarding direct-connect BVLC function=[%u] from a connection that has not been accepted",
                         static_cast<unsigned>(function));
        return true;
    }
    switch (function) {
        case BACnetSCBVLL::kEncapsulatedNpdu: {
            const std::uint8_t* origin = message.GetOriginatingVirtualAddress();
            const std::uint8_t* accepted = dataLink.acceptedDirectConnection_.GetPeerVmac();
            // As on the dialled side, a missing origin stands for the peer and a different one is
            // dropped. Without a recorded peer VMAC there is nothing to name as the sender, so the
            // message is dropped as well.
            if (accepted == nullptr || (origin != nullptr && !Same(origin, accepted, kVmacLength))) {
                BACNET_LOG_ERROR(
                    "Discarding direct-connect Encapsulated-NPDU: Originating-Virtual-Address is not "
                    "the connection peer's VMAC");
                return true;
            }
            // Kept here: what the message causes may end the accepted connection.
            std::array<std::uint8_t, kVmacLength> peer{};
            std::copy_n(accepted, kVmacLength, peer.begin());
            return HubFunction::ProcessLocally(dataLink, octets, length, connectionString, connectionStringLength,
                                               peer.data(), dataLink.acceptedDirectPeerHello_, kDirectConnectTexts);
        }
        case BACnetSCBVLL::kAdvertisementSolicitation: {
            if (broadcast) {
                BACNET_LOG_FYI("Ignoring broadcast AdvertisementSolicitation without sending a response");
                return true;
            }
            auto* advertisement = new (std::nothrow) BACnetSCAdvertisement();
            // One path covers a failed allocation and refused properties; deleting a null pointer
            // has no effect. Once populated, the message is handed to SendControlMessage and not
            // deleted here.
            if (advertisement == nullptr ||
                !advertisement->SetAdvertisementProperties(
                    dataLink.hubConnector_.GetHubConnectionStatus(), dataLink.directConnectAcceptEnable_ ? 1 : 0,
                    HubFunction::GetAcceptedBvlcLength(dataLink), HubFunction::GetAcceptedNpduLength(dataLink))) {
                delete advertisement;
                BACNET_LOG_ERROR("Failed to populate Advertisement");
                return false;
            }
            return HubFunction::SendControlMessage(dataLink, advertisement, message.GetMessageId(), connectionString,
                                                   connectionStringLength);
        }
        case BACnetSCBVLL::kDisconnectRequest:
            if (broadcast) {
                BACNET_LOG_FYI("Ignoring broadcast DisconnectRequest without sending a response");
                return true;
            }
            // The record goes first, the ACK follows. That works because the ACK is addressed by
            // the connection string of this call and not by the record, and because the websocket
            // is left open by the false argument.
            DropAccepted(dataLink, false);
            return HubFunction::SendControlMessage(dataLink, new (std::nothrow) BACnetSCDisconnectACK(),
                                                   message.GetMessageId(), connectionString, connectionStringLength);
        case BACnetSCBVLL::kHeartbeatRequest:
            return AnswerHeartbeat(dataLink, message, connectionString, connectionStringLength);
        default:
            BACNET_LOG_FYI("Direct connect accept mode ignoring unsupported BVLL function type=[%u]",
                           static_cast<unsigned>(function));
            return true;
    }
}

// Whether a connecting peer's VMAC clashes with this node or another known peer. The UUID tells
// devices apart: with VMAC A held by device 1, a request with A from device 1 is a reconnect and
// passes, while A from device 2 is a duplicate. This node's own VMAC is refused whatever the UUID.
bool BACnetSCDirectConnectManager::IsDuplicateVmac(const BACnetDataLinkSC& dataLink, const std::uint8_t* vmac,
                                                   const std::uint8_t* uuid) {
    // X'000000000000' is reserved and X'FFFFFFFFFFFF' addresses everyone.
    if (Same(vmac, dataLink.GetVmac().data(), kVmacLength) ||
        !BACnetSCHubConnectorHelpers::HasNonZeroOctet(vmac, kVmacLength) || Validator::IsBroadcastVmac(vmac)) {
        return true;
    }
    // Peers connected to this node's hub function count too, although they use another kind of
    // connection.
    const HubPeer* peer = HubFunction::FindPeerByVmac(dataLink, vmac, kVmacLength);
    if (peer != nullptr && !Same(peer->uuid.data(), uuid, kUuidLength)) {
        return true;
    }
    const Link& link = dataLink.directConnectLink_;
    // The dialled peer is compared only while its link is established; identity left over from an
    // ended connection must not block anyone.
    if (dataLink.directInitiatorEstablished_ && Same(link.GetPeerVmac().data(), vmac, kVmacLength) &&
        !Same(link.GetPeerUuid().data(), uuid, kUuidLength)) {
        return true;
    }
    const BACnetSCDirectConnection& accepted = dataLink.acceptedDirectConnection_;
    // The accepted peer is compared last, and again just when its UUID differs. A device that lost
    // its websocket can therefore connect anew before the old connection was noticed as gone.
    return accepted.GetConnectionState() == kConnected && Same(accepted.GetPeerVmac(), vmac, kVmacLength) &&
           !Same(accepted.GetPeerUuid(), uuid, kUuidLength);
}

// Begins an orderly end of the dialled link because the same device has now connected from its
// side. It returns once the request is sent; the ACK, a refusal, the websocket going down or the
// deadline finishes the job in LoopInitiator.
bool BACnetSCDirectConnectManager::DisconnectInitiatedForReplacement(BACnetDataLinkSC& dataLink) {
    auto* request = new (std::nothrow) BACnetSCDisconnectRequest();
    if (request == nullptr) {
        BACNET_LOG_ERROR_IN("ProcessIncomingPacket", "Out of memory when creating a direct-connect DisconnectRequest");
        return false;
    }
    Link& link = dataLink.directConnectLink_;
    const std::uint16_t id = TakeMessageId(dataLink);
    // All fields are set before the send, as the Disconnect-ACK is matched by this id. Clearing
    // the established flag also takes the old link out of the comparison in IsDuplicateVmac, which
    // Accept makes next.
    dataLink.pendingDirectDisconnectRequestId_ = id;
    link.SetDisconnectRequestStatus(Link::kDisconnectSent);
    link.SetConnectRequestStatus(Link::kRequestNone);
    link.SetInitiatingPeerConnectionState(Link::kDisconnecting);
    dataLink.directInitiatorEstablished_ = false;
    const std::uint64_t now = Now(dataLink);
    // Limits the wait for a peer that does not answer. Without monotonic time no deadline could be
    // judged, so 0 switches it off.
    dataLink.directDisconnectDeadline_ =
        BACnetStackClock::HasMonotonicTime(dataLink.callbacks_) ? now + kDisconnectWaitSeconds : 0;
    if (!HubFunction::SendControlMessage(dataLink, request, id, AsOctets(link.GetUri()),
                                         static_cast<std::uint8_t>(link.GetUri().size()))) {
        dataLink.pendingDirectDisconnectRequestId_ = 0;
        // The state stays disconnecting, and this status makes the next LoopInitiator call close
        // the websocket without an answer from the peer.
        link.SetDisconnectRequestStatus(Link::kDisconnectRefused);
        BACNET_LOG_ERROR_IN("ProcessIncomingPacket",
                            "Failed to disconnect the initiated direct connection before accepting the replacement "
                            "peer");
        return false;
    }
    return true;
}

// Answers a Connect-Request in a fixed order: end a dialled link to the same device, refuse a
// clashing VMAC, drop another accepted peer, then record the new peer and send the Connect-Accept.
// The refusal comes before the drop so that a rejected request does not cost the present peer its
// connection.
bool BACnetSCDirectConnectManager::Accept(BACnetDataLinkSC& dataLink, const BACnetSCBVLL& message,
                                          const std::uint8_t* connectionString, std::uint8_t connectionStringLength) {
    const auto& request = static_cast<const BACnetSCConnectRequest&>(message);
    const std::uint8_t* uuid = request.GetDeviceUUID();
    const std::uint8_t* vmac = request.GetVMACAddress();
    const Link& link = dataLink.directConnectLink_;
    // The newer connection replaces the dialled one to the same device. A disconnect that is
    // already pending is not sent twice. If sending it fails, the Connect-Request is left
    // unanswered; a repeated one gets past this test, as the state is no longer connected.
    if (dataLink.directInitiatorEstablished_ && link.GetInitiatingPeerConnectionState() == Link::kConnected &&
        Same(link.GetPeerUuid().data(), uuid, kUuidLength) && dataLink.pendingDirectDisconnectRequestId_ == 0 &&
        !DisconnectInitiatedForReplacement(dataLink)) {
        return false;
    }
    if (IsDuplicateVmac(dataLink, vmac, uuid)) {
        auto* nak = new (std::nothrow) BACnetSCBVLCResult();
        if (nak == nullptr) {
            BACNET_LOG_ERROR_IN("ProcessIncomingPacket",
                                "Out of memory when creating direct-connect ConnectRequest NAK");
            return false;
        }
        static constexpr char kDuplicate[] = "Direct connect duplicate VMAC";
        // The details are sent without the terminating zero: the array has 30 octets, and 29 are
        // passed as the length.
        nak->SetNak(BACnetSCBVLL::kConnectRequest, 0, BACnetErrorClass::kCommunication,
                    BACnetErrorCode::kNodeDuplicateVmac, kDuplicate, sizeof kDuplicate - 1);
        BACNET_LOG_ERROR_IN("ProcessIncomingPacket", "Direct connect rejected a duplicate peer VMAC");
        return HubFunction::SendControlMessage(dataLink, nak, message.GetMessageId(), connectionString,
                                               connectionStringLength);
    }
    // One accepted connection is kept: the peer on another connection,
    // whichever device it is, goes.
    const BACnetSCDirectConnection& accepted = dataLink.acceptedDirectConnection_;
    // A repeated Connect-Request on the same connection does not close it; the record is simply
    // filled anew below. Closing by URI would cut the very websocket the answer has to use.
    if (accepted.GetConnectionState() == kConnected &&
        !IsText(accepted.GetConnectionUri(), connectionString, connectionStringLength)) {
        DropAccepted(dataLink, true);
    }
    // Built before the record is filled, so that no new peer is recorded as connected when there
    // is no Connect-Accept to send.
    auto* accept = MakeConnectMessage<BACnetSCConnectAccept>(dataLink);
    if (accept == nullptr) {
        BACNET_LOG_ERROR_IN("ProcessIncomingPacket", "Failed to populate ConnectAccept");
        return false;
    }
    BACnetSCDirectConnection& record = dataLink.acceptedDirectConnection_;
    // Emptied first, so that nothing of the former peer stays beside the new values.
    record.Reset();
    record.SetConnectionUri(std::string_view(reinterpret_cast<const char*>(connectionString), connectionStringLength));
    record.SetConnectionState(kConnected);
    record.SetPeerUuid(uuid, kUuidLength);
    record.SetPeerVmac(vmac, kVmacLength);
    record.SetConnectTimestamp(dataLink.GetCurrentDateTime());
    // Kept beside the record and handed to ProcessLocally with each NPDU of this peer. It has to
    // be replaced together with the VMAC, or messages would be judged by the capabilities of the
    // former peer.
    dataLink.acceptedDirectPeerHello_ = request.GetHelloCapabilities();
    dataLink.RefreshDirectConnectionEstablished();
    return HubFunction::SendControlMessage(dataLink, accept, message.GetMessageId(), connectionString,
                                           connectionStringLength);
}

}  // namespace ZyrBACnetStack
