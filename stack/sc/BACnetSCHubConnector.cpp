/*
 * Keeps a node connected to a primary or failover BACnet/SC hub and holds what that takes: two
 * links, deadlines, requests awaiting an answer, failures, routes and resolved URIs.
 * InitializeServices must come first, since Loop refuses to run without callbacks, and a primary
 * hub URI must be set. Loop then lets the state machine act on this object and compares snapshots
 * to learn whether anything changed. Outgoing messages go through the active link, and the
 * requests among them stay in a map by message id. Dropping or replacing a hub also drops the
 * requests tied to its link.
 */
#include "stack/sc/BACnetSCHubConnector.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/api/BACnetStackConstants.h"
#include "stack/datatypes/BACnetHostNPort.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNPDU.h"
#include "stack/network/BACnetNetworkLayerProtocolMessage.h"
#include "stack/network/BACnetNetworkNumberListMessages.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPacket.h"
#include "stack/network/BACnetStackClock.h"
#include "stack/sc/BACnetDataLinkSC.h"
#include "stack/sc/BACnetSCCommon.h"
#include "stack/sc/BACnetSCHubConnectorHelpers.h"
#include "stack/sc/BACnetSCHubConnectorSM.h"
#include "stack/sc/BACnetSCMessages.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace ZyrBACnetStack {

namespace {

// Requests are encoded into a buffer of this size.
constexpr std::uint16_t kRequestCapacity = 1600;
// Handed to the send callback when no data link is set; it is the largest value that fits in 22
// bits.
constexpr std::uint32_t kNoNetworkPort = 4194303;
// Attempt counts from which the reconnect delay is the maximum.
constexpr std::uint8_t kAttemptsToMaximum = 10;

// SetVmac uses this for both reserved addresses. The pointer must lead to kVmacLength octets, so
// the length is checked before the call.
bool AllOctetsAre(const std::uint8_t* octets, std::uint8_t value) {
    return std::all_of(octets, octets + BACnetSCHubConnector::kVmacLength,
                       [value](std::uint8_t octet) { return octet == value; });
}

// The functions whose messages are answered, and so wait for their answer.
bool IsRequest(std::uint8_t function) {
    // SendMessageAndTakeOwnership relies on this list: a message whose function is missing here is
    // freed as soon as it has been sent, and its answer will find no entry.
    switch (function) {
        case BACnetSCBVLL::kEncapsulatedNpdu:
        case BACnetSCBVLL::kAddressResolution:
        case BACnetSCBVLL::kAdvertisement:
        case BACnetSCBVLL::kAdvertisementSolicitation:
        case BACnetSCBVLL::kConnectRequest:
        case BACnetSCBVLL::kDisconnectRequest:
        case BACnetSCBVLL::kHeartbeatRequest:
        case BACnetSCBVLL::kProprietaryMessage:
            return true;
        default:
            return false;
    }
}

}  // namespace

BACnetSCHubConnector::BACnetSCHubConnector() {
    ResetToDefaults();
}

BACnetSCHubConnector::~BACnetSCHubConnector() {
    ResetToDefaults();
}

bool BACnetSCHubConnector::InitializeServices(BACnetStackCallbackTable* callbacks, BACnetNetworkLayer* networkLayer,
                                              BACnetDataLinkSC* dataLink, const std::array<std::uint8_t, 16>* uuid) {
    // The chain names the first service that is missing, and nothing is stored unless all three
    // are there. The uuid is not among them and may be null. Only pointers are kept, so the
    // objects must outlive the connector or be dropped by ResetToDefaults.
    const char* missing = callbacks == nullptr      ? "Callbacks do not exist"
                          : networkLayer == nullptr ? "NetworkLayer does not exist"
                          : dataLink == nullptr     ? "DataLink does not exist"
                                                    : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    callbacks_ = callbacks;
    networkLayer_ = networkLayer;
    dataLink_ = dataLink;
    uuid_ = uuid;
    return true;
}

// This makes no disconnect call of its own, and afterwards callbacks_ is null. A websocket that
// should be closed has to go through ResetConnections or DisconnectWebsocket first. Loop does
// nothing again until InitializeServices and a primary URI have been given.
void BACnetSCHubConnector::ResetToDefaults() {
    callbacks_ = nullptr;
    networkLayer_ = nullptr;
    dataLink_ = nullptr;
    uuid_ = nullptr;
    vmac_.fill(0);
    nextMessageId_ = 0;
    sentMessages_.clear();
    resolvedUris_.clear();
    failedConnectionRequests_.clear();
    failedConnectionKeys_.clear();
    maxFailedConnectionRequests_ = kMaxFailedConnectionRequests;
    primaryFailure_ = FailureRecord();
    failoverFailure_ = FailureRecord();
    primary_.Reset();
    failover_.Reset();
    hubConnectionStatus_ = kNoHubConnection;
    state_ = 0;
    maximumBvlcLength_ = 1600;
    maximumNpduLength_ = 1497;
    helloCapabilities_ = 0;
    compatibilityFlags_ = 0;
    connectTimeout_ = 10;
    websocketConnectTimeout_ = 10;
    minimumReconnectTime_ = 10;
    maximumReconnectTime_ = 600;
    heartbeatTimeout_ = 30;
    disconnectTimeout_ = 10;
    ClearDeadlines();
    failoverConfigured_ = false;
    primaryHello_ = HelloChoice();
    failoverHello_ = HelloChoice();
    Changed();
}

// --- configuration ------------------------------------------------------------

bool BACnetSCHubConnector::SetBounded(std::uint16_t& field, std::uint16_t value, std::uint16_t low, std::uint16_t high,
                                      BACnetLogSite site, const char* name, bool seconds) {
    // Both limits are allowed values: for the heartbeat timeout, 3 and 300 are taken, while 2 and
    // 301 are refused and the field keeps its old value.
    if (value < low || value > high) {
        if (seconds) {
            BACNET_LOG_ERROR_AT(site, "Invalid %s, must be between %u and %u seconds", name, static_cast<unsigned>(low),
                                static_cast<unsigned>(high));
        } else {
            BACNET_LOG_ERROR_AT(site, "Invalid %s.  Must be between %u and %u", name, static_cast<unsigned>(low),
                                static_cast<unsigned>(high));
        }
        return false;
    }
    // Setting the value already held succeeds without reporting a change.
    if (field != value) {
        field = value;
        Changed();
    }
    return true;
}

bool BACnetSCHubConnector::SetConnectTimeout(std::uint16_t seconds) {
    return SetBounded(connectTimeout_, seconds, 5, 300, BACNET_LOG_SITE, "connectTimeout", true);
}

bool BACnetSCHubConnector::SetDisconnectTimeout(std::uint16_t seconds) {
    return SetBounded(disconnectTimeout_, seconds, 5, 300, BACNET_LOG_SITE, "disconnectTimeout", true);
}

bool BACnetSCHubConnector::SetHeartbeatTimeout(std::uint16_t seconds) {
    return SetBounded(heartbeatTimeout_, seconds, 3, 300, BACNET_LOG_SITE, "heartbeatTimeout", true);
}

bool BACnetSCHubConnector::SetWebSocketConnectTimeout(std::uint16_t seconds) {
    return SetBounded(websocketConnectTimeout_, seconds, 3, 60, BACNET_LOG_SITE, "wsConnectTimeout", true);
}

bool BACnetSCHubConnector::SetWebSocketReconnectTimeout(std::uint16_t seconds) {
    // The maximum is not compared here, so the minimum may end up above it. GetReconnectDelay
    // allows for that by using the larger of the two as its upper end.
    return SetBounded(minimumReconnectTime_, seconds, 2, 300, BACNET_LOG_SITE, "wsReconnectTimeout", true);
}

bool BACnetSCHubConnector::SetMaximumReconnectTimeout(std::uint16_t seconds) {
    // Only values inside the range are compared with the minimum, so each mistake gets its own
    // message. With a minimum of 10, the value 5 is refused here, while 1 falls through and is
    // refused by the range check.
    if (seconds >= 2 && seconds <= 600 && seconds < minimumReconnectTime_) {
        BACNET_LOG_ERROR(
            "Invalid wsMaximumReconnectTimeout, must be greater than or equal to the minimum reconnect "
            "timeout");
        return false;
    }
    return SetBounded(maximumReconnectTime_, seconds, 2, 600, BACNET_LOG_SITE, "wsMaximumReconnectTimeout", true);
}

bool BACnetSCHubConnector::SetMaximumBVLCLength(std::uint16_t length) {
    return SetBounded(maximumBvlcLength_, length, 1600, 65535, BACNET_LOG_SITE, "maximumBVLCLength", false);
}

bool BACnetSCHubConnector::SetMaximumNPDULength(std::uint16_t length) {
    return SetBounded(maximumNpduLength_, length, 1497, 61327, BACNET_LOG_SITE, "maximumNPDULength", false);
}

bool BACnetSCHubConnector::SetHelloCapabilities(std::uint8_t capabilities) {
    // Only a real change restarts the connections, and only when callbacks are set. Repeating the
    // same value disturbs nothing.
    if (helloCapabilities_ != capabilities) {
        helloCapabilities_ = capabilities;
        if (callbacks_ != nullptr) {
            ResetConnections();
        }
        Changed();
    }
    return true;
}

void BACnetSCHubConnector::SetCompatibilityFlags(std::uint8_t flags) {
    // The exclusive or leaves just the bits that differ. If the Hello bit is among them, what was
    // learned about both hubs is forgotten; a change in other bits keeps it.
    if (((compatibilityFlags_ ^ flags) & BACnetDataLinkSC::kAcceptHubWithoutHello) != 0) {
        primaryHello_ = HelloChoice();
        failoverHello_ = HelloChoice();
    }
    compatibilityFlags_ = flags;
}

bool BACnetSCHubConnector::SetVmac(const std::uint8_t* vmac, std::uint8_t length) {
    // A null pointer or length 0 is a request for a random address, not an error. Any other length
    // than kVmacLength is refused and the current address stays.
    if (vmac == nullptr || length == 0) {
        BACNET_LOG_FYI("Generating a randoming 6byte VMAC");
        const bool generated = BACnetSCCommon::GenerateRandomVMAC(vmac_.data(), kVmacLength);
        Changed();
        return generated;
    }
    if (length != kVmacLength) {
        BACNET_LOG_ERROR("Invalid VMAC, must be an octet string of length %u", static_cast<unsigned>(kVmacLength));
        return false;
    }
    if (AllOctetsAre(vmac, 0x00)) {
        BACNET_LOG_ERROR("Invalid VMAC, X'000000000000' is reserved");
        return false;
    }
    if (AllOctetsAre(vmac, 0xFF)) {
        BACNET_LOG_ERROR("Invalid VMAC, X'FFFFFFFFFFFF' is reserved for broadcast");
        return false;
    }
    std::copy_n(vmac, kVmacLength, vmac_.begin());
    Changed();
    return true;
}

bool BACnetSCHubConnector::SetHubUri(BACnetSCWebsocket& link, FailureRecord& record, const std::uint8_t* uri,
                                     std::uint16_t length, BACnetLogSite site) {
    if (uri == nullptr || length == 0) {
        // This call fails but still has an effect: the link loses its hub, its Hello choice and
        // its waiting messages.
        BACNET_LOG_ERROR_AT(site, "Invalid websocketUri, cannot be null or an empty string");
        ForgetHub(link);
        link.Reset();
        Changed();
        return false;
    }
    // This must be worked out before SetWebsocketUri overwrites the old URI. The sizes are
    // compared first, so memcmp runs only when both sides have length octets.
    const bool another = link.GetUri().size() != length || std::memcmp(link.GetUri().data(), uri, length) != 0;
    if (another) {
        // The last failure belongs to the former hub and must not be reported for the new one.
        record = FailureRecord();
    }
    if (!link.SetWebsocketUri(uri, length)) {
        return false;
    }
    // The same URI given again keeps the Hello choice and the waiting messages, so a repeated
    // configuration does not disturb a running connection.
    if (another) {
        ForgetHub(link);
    }
    Changed();
    return true;
}

// A link object is reused for the next hub. Requests waiting on it are found by the link's
// address, so without this step the new hub would inherit the old one's messages.
void BACnetSCHubConnector::ForgetHub(BACnetSCWebsocket& link) {
    HelloChoiceOf(link) = HelloChoice();
    ForgetSentMessages(link);
}

bool BACnetSCHubConnector::SetPrimaryHubWebsocketUri(const std::uint8_t* uri, std::uint16_t length) {
    return SetHubUri(primary_, primaryFailure_, uri, length, BACNET_LOG_SITE);
}

bool BACnetSCHubConnector::SetFailoverHubWebsocketUri(const std::uint8_t* uri, std::uint16_t length) {
    // An empty URI switches the failover hub off before SetHubUri reports it as an error. A URI
    // with content that the link refuses leaves the flag as it was.
    if (uri == nullptr || length == 0) {
        failoverConfigured_ = false;
    }
    if (!SetHubUri(failover_, failoverFailure_, uri, length, BACNET_LOG_SITE)) {
        if (uri != nullptr && length != 0) {
            BACNET_LOG_ERROR("Failed to set the websocket uri for the failover hub");
        }
        return false;
    }
    failoverConfigured_ = true;
    return true;
}

void BACnetSCHubConnector::ClearPrimaryHub() {
    // With nothing to clear, no change is reported, so the method can be called repeatedly. A
    // remaining failure record alone is reason enough to go on.
    if (primary_.HasAnyUri() || primaryFailure_.present) {
        ForgetHub(primary_);
        primary_.Reset();
        primaryFailure_ = FailureRecord();
        Changed();
    }
}

void BACnetSCHubConnector::ClearFailoverHub() {
    if (failover_.HasAnyUri() || failoverConfigured_ || failoverFailure_.present) {
        ForgetHub(failover_);
        failover_.Reset();
        failoverFailure_ = FailureRecord();
        failoverConfigured_ = false;
        Changed();
    }
}

void BACnetSCHubConnector::ClearDeadlines() {
    connectAcceptDeadline_ = 0;
    websocketConnectDeadline_ = 0;
    primaryReconnectTime_ = 0;
    failoverReconnectTime_ = 0;
    heartbeatDeadline_ = 0;
    disconnectDeadline_ = 0;
}

// Times and attempt counts are reset together because the delay grows with the attempts. If only
// the times were cleared, the next failure would still wait as long as before.
void BACnetSCHubConnector::ResetReconnectSchedule() {
    primaryReconnectTime_ = 0;
    failoverReconnectTime_ = 0;
    primary_.ResetConnectionAttempts();
    failover_.ResetConnectionAttempts();
}

void BACnetSCHubConnector::ClearFailedConnectionRequests() {
    if (!failedConnectionRequests_.empty()) {
        failedConnectionRequests_.clear();
        // Requests and keys are parallel lists in which equal positions belong together, so one
        // may never be cleared without the other.
        failedConnectionKeys_.clear();
        Changed();
    }
}

void BACnetSCHubConnector::ResetConnections() {
    // Taken before anything is touched, so that the end of the method can tell a real change from
    // a repeated reset.
    const Snapshot before = TakeSnapshot();
    const bool hadResolvedUris = !resolvedUris_.empty();
    for (BACnetSCWebsocket* link : {&primary_, &failover_}) {
        // DisconnectWebsocket resets the link itself when it succeeds. The direct reset is for a
        // link without a URI, an idle one, or one that could not be closed because the callback is
        // missing.
        if (!link->HasAnyUri() || link->GetStatus() == BACnetSCWebsocket::kStatusIdle || !DisconnectWebsocket(link)) {
            link->ResetConnectionState();
        }
    }
    sentMessages_.clear();
    resolvedUris_.clear();
    SetHubConnectionState(kNoHubConnection);
    SetHubConnectorState(0);
    ClearDeadlines();
    // A data link whose port is out of service starts over on every tick.
    if (hadResolvedUris || !(TakeSnapshot() == before)) {
        Changed();
    }
}

// --- links and reports ----------------------------------------------------------

BACnetSCWebsocket* BACnetSCHubConnector::FindLink(const std::uint8_t* uri, std::uint16_t length) {
    if (uri == nullptr || length == 0) {
        return nullptr;
    }
    // The primary hub is tried first, so if both links hold the same URI, the primary one is
    // returned.
    if (primary_.HasAnyUri() && primary_.HasUri(uri, length)) {
        return &primary_;
    }
    if (failover_.HasAnyUri() && failover_.HasUri(uri, length)) {
        return &failover_;
    }
    return nullptr;
}

bool BACnetSCHubConnector::IsConnectedToUri(const std::uint8_t* uri, std::uint8_t length) const {
    if (uri == nullptr) {
        BACNET_LOG_ERROR("WebsocketUri does not exist");
        return false;
    }
    // This asks only whether the URI belongs to one of the two links. The state of the websocket
    // plays no part in the answer.
    return length != 0 && ((primary_.HasAnyUri() && primary_.HasUri(uri, length)) ||
                           (failover_.HasAnyUri() && failover_.HasUri(uri, length)));
}

// The choice rests on the hub connection status alone. In any state other than the two connected
// ones the result is null, which callers must check before sending.
BACnetSCWebsocket* BACnetSCHubConnector::GetActiveWebsocket() {
    return hubConnectionStatus_ == kConnectedToPrimary    ? &primary_
           : hubConnectionStatus_ == kConnectedToFailover ? &failover_
                                                          : nullptr;
}

void BACnetSCHubConnector::SetHubConnectionState(std::uint8_t status) {
    // The old value has to be read before the assignment, because the report carries both.
    const std::uint8_t previous = hubConnectionStatus_;
    hubConnectionStatus_ = status;
    BACnetSCHubConnectorHelpers::EmitBACnetSCStateChange(callbacks_, kReportHubConnectionStatus, previous, status,
                                                         nullptr, 0);
}

void BACnetSCHubConnector::SetHubConnectorState(std::uint8_t state) {
    const std::uint8_t previous = state_;
    state_ = state;
    BACnetSCHubConnectorHelpers::EmitBACnetSCStateChange(callbacks_, kReportConnectorState, previous, state, nullptr,
                                                         0);
}

void BACnetSCHubConnector::SetInitiatingPeerConnectionState(BACnetSCWebsocket& link, std::uint8_t state) {
    const std::uint8_t previous = link.GetInitiatingPeerConnectionState();
    // A report goes out only if the link took the new state; the URI tells the receiver which of
    // the two hubs is meant.
    if (link.SetInitiatingPeerConnectionState(state)) {
        BACnetSCHubConnectorHelpers::EmitBACnetSCStateChange(callbacks_, kReportInitiatingState, previous, state,
                                                             link.GetUri().data(),
                                                             static_cast<std::uint32_t>(link.GetUri().size()));
    }
}

void BACnetSCHubConnector::SetWebsocketStatus(BACnetSCWebsocket& link, std::uint8_t status) {
    const std::uint8_t previous = link.GetStatus();
    if (link.SetStatus(status)) {
        BACnetSCHubConnectorHelpers::EmitBACnetSCStateChange(callbacks_, kReportWebSocketStatus, previous, status,
                                                             link.GetUri().data(),
                                                             static_cast<std::uint32_t>(link.GetUri().size()));
    }
}

bool BACnetSCHubConnector::ReportWebSocketStatus(const std::uint8_t* uri, std::uint16_t length, std::uint8_t status,
                                                 std::uint32_t errorCode) {
    BACnetSCWebsocket* link = FindLink(uri, length);
    if (link == nullptr) {
        return false;
    }
    const std::uint8_t previous = link->GetStatus();
    // A known link answers true even when SetStatus declines the status. False is kept for a URI
    // that belongs to neither link.
    if (!link->SetStatus(status)) {
        return true;
    }
    // What errorCode means depends on the status. For the error status it is stored as it stands,
    // for a disconnect it is a WebSocket close code that must be mapped, and for other statuses it
    // is only logged.
    if (status == BACnetSCWebsocket::kStatusError) {
        link->SetLastErrorCode(errorCode);
    } else if (status == BACnetSCWebsocket::kStatusDisconnected) {
        // The hub's close code, for a close that ends an attempt.
        link->SetLastErrorCode(BACnetSCHubConnectorHelpers::MapWebSocketCloseCodeToErrorCode(errorCode));
    }
    // The printed length is an int precision, capped at 255, so the URI needs no terminator and a
    // long one is cut in the log only.
    const int shown = static_cast<int>(std::min<std::size_t>(link->GetUri().size(), 255));
    BACNET_LOG_FYI(
        "BACnetSC: event=transport-status-update websocketUri=%.*s previousStatus=%u newStatus=%u "
        "errorCode=%u",
        shown, link->GetUri().data(), static_cast<unsigned>(previous), static_cast<unsigned>(status), errorCode);
    if (dataLink_ != nullptr) {
        dataLink_->EmitBACnetSCStateChange(kReportWebSocketStatus, previous, status, link->GetUri().data(),
                                           static_cast<std::uint32_t>(link->GetUri().size()));
    }
    Changed();
    return true;
}

BACnetSCHubConnector::LinkState BACnetSCHubConnector::LinkStateOf(const BACnetSCWebsocket& link) {
    LinkState state;
    state.present = link.HasAnyUri();
    state.websocketStatus = link.GetStatus();
    state.connectRequestStatus = link.GetConnectRequestStatus();
    state.errorCode = link.GetLastErrorCode();
    return state;
}

const BACnetSCBVLL* BACnetSCHubConnector::GetSentMessage(std::uint16_t messageId) const {
    const auto found = sentMessages_.find(messageId);
    // The map keeps ownership. The pointer is good only until the entry is erased or another
    // message is stored under the same id.
    return found == sentMessages_.end() ? nullptr : found->second.message.get();
}

void BACnetSCHubConnector::ForgetSentMessages(const BACnetSCWebsocket& link) {
    // Entries are matched by the address of the link, not by its URI, so a link object must stay
    // where it is while messages wait on it.
    std::erase_if(sentMessages_, [&link](const auto& entry) { return entry.second.link == &link; });
}

// A request counts as waiting from the moment it was sent until its entry is removed. Both the
// link and the function must match, so a request on the primary link does not hold up the failover
// link.
bool BACnetSCHubConnector::IsWaiting(const BACnetSCWebsocket& link, std::uint8_t function) const {
    return std::any_of(sentMessages_.begin(), sentMessages_.end(), [&](const auto& entry) {
        return entry.second.link == &link && entry.second.message->GetFunction() == function;
    });
}

void BACnetSCHubConnector::ForgetWaiting(const BACnetSCWebsocket& link, std::uint8_t function) {
    std::erase_if(sentMessages_, [&](const auto& entry) {
        return entry.second.link == &link && entry.second.message->GetFunction() == function;
    });
}

void BACnetSCHubConnector::BeginAttempt(BACnetSCWebsocket& link) {
    // Requests of an earlier attempt go first, so that a late answer to one of them is not taken
    // for an answer to the new attempt.
    ForgetSentMessages(link);
    link.ResetConnectionState();
}

// The result tells whether the Connect-Request carries the Hello option. Without the compatibility
// flag that is settled; with it, the option is sent only once the hub has been marked as requiring
// it.
bool BACnetSCHubConnector::ChooseHello(const BACnetSCWebsocket& link) {
    if ((compatibilityFlags_ & BACnetDataLinkSC::kAcceptHubWithoutHello) == 0) {
        return true;
    }
    HelloChoice& choice = HelloChoiceOf(link);
    // The choice is logged once and then stays quiet until the HelloChoice is replaced, for
    // example by ForgetHub.
    if (!choice.logged) {
        choice.logged = true;
        const int shown = static_cast<int>(std::min<std::size_t>(link.GetUri().size(), 255));
        if (choice.required) {
            BACNET_LOG_FYI(
                "BACnet/SC compatibility: the hub at %.*s asks for the Hello option; the Connect-Requests to it "
                "carry it",
                shown, link.GetUri().data());
        } else {
            BACNET_LOG_FYI(
                "BACnet/SC compatibility: the Connect-Requests to %.*s carry no Hello option "
                "(sc-accept-hub-without-hello)",
                shown, link.GetUri().data());
        }
    }
    return choice.required;
}

// This only changes the stored address and logs under the caller's site. Nothing is sent and no
// link is reset here, so connecting again with the new address is left to the caller.
void BACnetSCHubConnector::TakeNewVmac(const BACnetSCWebsocket& link, BACnetLogSite site) {
    const int shown = static_cast<int>(std::min<std::size_t>(link.GetUri().size(), 255));
    BACNET_LOG_FYI_AT(site, "BACnetSC: event=duplicate-vmac websocketUri=%.*s", shown, link.GetUri().data());
    BACnetSCCommon::GenerateRandomVMAC(vmac_.data(), kVmacLength);
    Changed();
}

// --- the periodic step ------------------------------------------------------------

BACnetSCHubConnector::LinkSnapshot BACnetSCHubConnector::SnapshotOf(const BACnetSCWebsocket& link) {
    return LinkSnapshot{link.GetStatus(),
                        link.GetLastErrorCode(),
                        link.GetInitiatingPeerConnectionState(),
                        link.GetConnectRequestStatus(),
                        link.GetDisconnectRequestStatus(),
                        link.GetConnectionAttempts()};
}

BACnetSCHubConnector::Snapshot BACnetSCHubConnector::TakeSnapshot() const {
    // The values must stand in the order of Snapshot's members. Messages and failures enter only
    // by their number, so replacing an entry in place does not show here; RecordConnectionFailure
    // therefore reports its change itself.
    return Snapshot{hubConnectionStatus_,
                    state_,
                    nextMessageId_,
                    sentMessages_.size(),
                    failedConnectionRequests_.size(),
                    {connectAcceptDeadline_, websocketConnectDeadline_, primaryReconnectTime_, failoverReconnectTime_,
                     heartbeatDeadline_, disconnectDeadline_},
                    SnapshotOf(primary_),
                    SnapshotOf(failover_)};
}

bool BACnetSCHubConnector::Loop(std::uint64_t now) {
    const Snapshot before = TakeSnapshot();
    if (callbacks_ == nullptr) {
        BACNET_LOG_ERROR("Callbacks service has not been initialized");
        return false;
    }
    // A failover hub alone is not enough: without a primary URI the state machine does not run.
    if (!primary_.HasAnyUri()) {
        return false;
    }
    BACnetSCHubConnectorSM::Run(*this, now);
    // The result means that something changed, not that the step succeeded. A quiet tick returns
    // false just as a missing service does, so callers cannot use false as a sign of failure.
    if (TakeSnapshot() == before) {
        return false;
    }
    Changed();
    return true;
}

// --- sending ------------------------------------------------------------------------

std::uint32_t BACnetSCHubConnector::NetworkPortInstance() const {
    return dataLink_ == nullptr ? kNoNetworkPort : dataLink_->GetNetworkPortInstance();
}

std::uint16_t BACnetSCHubConnector::SendOctets(const BACnetSCWebsocket& link, const std::uint8_t* octets,
                                               std::uint16_t length) const {
    // The caller must have checked callbacks_ and its send function, as neither is tested here.
    // The link's URI tells the callback which websocket to use.
    return callbacks_->CallbackSendMessageForPort(
        octets, length, reinterpret_cast<const std::uint8_t*>(link.GetUri().data()),
        static_cast<std::uint8_t>(link.GetUri().size()), NetworkPortInstance(), false);
}

// Ownership passes only when the result is true. After false the message still belongs to the
// caller, who must free it; after true the caller must not touch the pointer, as the message may
// already be gone.
bool BACnetSCHubConnector::SendMessageAndTakeOwnership(BACnetSCWebsocket* link, BACnetSCBVLL* message,
                                                       std::uint16_t messageId) {
    if (link == nullptr) {
        BACNET_LOG_ERROR("Websocket does not exist");
        return false;
    }
    if (message == nullptr) {
        BACNET_LOG_ERROR("Message does not exist");
        return false;
    }
    // The id has to be in place before encoding, because it is part of the octets sent and also
    // the key under which the answer finds this request.
    message->SetMessageId(messageId);
    std::array<std::uint8_t, kRequestCapacity> buffer;
    const std::uint16_t length = message->Encode(buffer.data(), kRequestCapacity, nullptr);
    if (length == 0) {
        BACNET_LOG_ERROR("Failed to encode the message");
        return false;
    }
    if (callbacks_ == nullptr || callbacks_->CallbackSendMessageForPort == nullptr) {
        BACNET_LOG_ERROR("CallbackSendMessageForPort does not exist");
        return false;
    }
    const std::uint16_t sent = SendOctets(*link, buffer.data(), length);
    // A partial send counts as a failure: the message is not stored and stays with the caller.
    if (sent != length) {
        BACNET_LOG_ERROR("Failed to send the ConnectRequest, sentBytes=[%u] bufferLength=[%u]",
                         static_cast<unsigned>(sent), static_cast<unsigned>(length));
        return false;
    }
    // From here on nothing can return false, so this is the point at which ownership is taken. A
    // request moves into the map, replacing any entry with the same id; another message is freed
    // when the method ends.
    std::unique_ptr<BACnetSCBVLL> owned(message);
    if (IsRequest(message->GetFunction())) {
        sentMessages_[messageId] = SentMessage{link, std::move(owned)};
    }
    return true;
}

bool BACnetSCHubConnector::SendAddressResolutionRequest(const std::uint8_t* vmac, std::uint8_t length) {
    BACnetSCWebsocket* link = GetActiveWebsocket();
    if (link == nullptr) {
        BACNET_LOG_ERROR("HubConnector is not connected to a hub websocket");
        return false;
    }
    auto request = std::unique_ptr<BACnetSCBVLL>(new (std::nothrow) BACnetSCAddressResolution());
    if (request == nullptr || !request->SetDestinationVirtualAddress(vmac, length)) {
        BACNET_LOG_ERROR("Failed to set the destination virtual address on the AddressResolution request");
        return false;
    }
    // The pointer is lent with get() and given up with release() only after success. Releasing it
    // earlier would leak the request when sending fails, and not releasing it would free it twice.
    if (!SendMessageAndTakeOwnership(link, request.get(), TakeMessageId())) {
        return false;
    }
    request.release();
    return true;
}

bool BACnetSCHubConnector::ProcessOutgoingMessage(BACnetNetworkParameters* networkParameters, BACnetPacket* packet) {
    // The order of the tests matters: callbacks_ must be known to exist before its send function
    // is looked at.
    const char* missing = callbacks_ == nullptr ? "Callbacks do not exist"
                          : callbacks_->CallbackSendMessageForPort == nullptr
                              ? "CallbackSendMessageForPort does not exist"
                          : networkParameters == nullptr ? "NetworkParameters do not exist"
                          : packet == nullptr            ? "OutgoingPacket does not exist"
                                                         : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    const BACnetSCWebsocket* link = GetActiveWebsocket();
    if (link == nullptr || dataLink_ == nullptr) {
        BACNET_LOG_ERROR("HubConnector is not connected to a hub websocket");
        return false;
    }
    // The data link's send path addresses an answer on a hub link the way
    // the hub expects it: to the requester's VMAC, without an originating
    // VMAC, with the request's message id.
    networkParameters->SetConnectionString(reinterpret_cast<const std::uint8_t*>(link->GetUri().data()),
                                           static_cast<std::uint8_t>(link->GetUri().size()));
    if (!dataLink_->ProcessOutgoingPacket(nullptr, networkParameters, packet)) {
        BACNET_LOG_ERROR("Failed to send the outgoing BACnetSC packet");
        return false;
    }
    return true;
}

bool BACnetSCHubConnector::DisconnectWebsocket(BACnetSCWebsocket* link) {
    if (link == nullptr) {
        BACNET_LOG_ERROR("Websocket does not exist");
        return false;
    }
    // The waiting messages are dropped even if the callback turns out to be missing, whereas the
    // connection state is reset only after the callback has been called. ResetConnections makes up
    // for that on a false result.
    ForgetSentMessages(*link);
    if (callbacks_ == nullptr || callbacks_->CallbackDisconnectWebsocket == nullptr) {
        BACNET_LOG_ERROR("CallbackDisconnectWebsocket does not exist");
        return false;
    }
    callbacks_->CallbackDisconnectWebsocket(link->GetUri().data(), static_cast<std::uint32_t>(link->GetUri().size()));
    link->ResetConnectionState();
    return true;
}

// --- reconnects and failures ----------------------------------------------------------

std::uint32_t BACnetSCHubConnector::GetReconnectDelay(std::uint8_t attempts) const {
    // The delay rises in equal steps from the minimum to the maximum. With 10 and 600 the step is
    // 590 / 9 = 65 in whole numbers, so attempts 0 and 1 wait 10 seconds, attempt 2 waits 75 and
    // attempt 9 waits 530. From attempt 10 on it is 600, which also takes up what the division
    // lost.
    const std::uint32_t low = minimumReconnectTime_;
    const std::uint32_t high = std::max(minimumReconnectTime_, maximumReconnectTime_);
    if (attempts >= kAttemptsToMaximum) {
        return high;
    }
    return attempts > 1 ? low + (attempts - 1u) * ((high - low) / (kAttemptsToMaximum - 1u)) : low;
}

// Any link other than the failover one, null included, sets the primary time. The time given must
// be in seconds, as the delay is.
void BACnetSCHubConnector::SetNextReconnectTime(std::uint64_t now, std::uint8_t attempts,
                                                const BACnetSCWebsocket* link) {
    (link == &failover_ ? failoverReconnectTime_ : primaryReconnectTime_) = now + GetReconnectDelay(attempts);
}

std::uint64_t BACnetSCHubConnector::SystemTime() const {
    return BACnetStackClock::SystemTimeSeconds(callbacks_);
}

BACnetSCHubConnector::FailureRecord* BACnetSCHubConnector::FailureRecordOf(const BACnetSCWebsocket* link) {
    // The link is recognised by its address; one that is neither of the two hub links has no
    // record and yields null.
    return link == &primary_ ? &primaryFailure_ : link == &failover_ ? &failoverFailure_ : nullptr;
}

// A failure is kept in two places: in the list of failed requests, one entry per host, and as the
// last failure of its hub, which TakeLastFailure hands out. A null link touches neither, though a
// change is still reported.
void BACnetSCHubConnector::RecordConnectionFailure(const BACnetSCWebsocket* link, std::uint32_t errorClass,
                                                   std::uint32_t errorCode, const char* details) {
    if (link != nullptr) {
        UpdateFailedConnectionRequests(*link, errorClass, errorCode, details);
    }
    FailureRecord* record = FailureRecordOf(link);
    if (record != nullptr) {
        record->present = true;
        record->failure.errorClass = errorClass;
        record->failure.errorCode = errorCode;
        record->failure.details = details == nullptr ? "" : details;
        record->failure.time = SystemTime();
    }
    Changed();
}

void BACnetSCHubConnector::UpdateFailedConnectionRequests(const BACnetSCWebsocket& link, std::uint32_t errorClass,
                                                          std::uint32_t errorCode, const char* details) {
    // A limit of 0 turns the list off, and it also keeps the eviction below from erasing from an
    // empty list.
    if (maxFailedConnectionRequests_ == 0) {
        return;
    }
    BACnetSCFailedConnectionRequest entry;
    entry.SetTimestamp(static_cast<std::time_t>(SystemTime()));
    BACnetHostNPort address;
    // If the URI cannot be parsed, the entry keeps the empty address from its constructor. The
    // member is required, so the entry can still be encoded.
    if (BACnetSCHubConnectorHelpers::ParseHubUri(link.GetUri(), address)) {
        entry.SetPeerAddress(address);
    }
    // Identifiers that are all zeros have not been learned from the peer and are left out of the
    // entry instead of being shown as real ones.
    if (BACnetSCHubConnectorHelpers::HasNonZeroOctet(link.GetPeerUuid().data(), BACnetSCWebsocket::kUuidLength)) {
        entry.SetPeerUuid(link.GetPeerUuid().data(), BACnetSCWebsocket::kUuidLength);
    }
    if (BACnetSCHubConnectorHelpers::HasNonZeroOctet(link.GetPeerVmac().data(), kVmacLength)) {
        entry.SetPeerVmac(link.GetPeerVmac().data(), kVmacLength);
    }
    entry.SetError(errorClass, errorCode);
    entry.SetErrorDetails(details == nullptr ? "" : details);
    std::string key = BACnetSCHubConnectorHelpers::ExtractUriHost(link.GetUri());
    const auto found = std::find(failedConnectionKeys_.begin(), failedConnectionKeys_.end(), key);
    // A second failure at the same host overwrites the first in place, so a hub that keeps failing
    // does not push out the others. An empty key matches nothing, and such a failure gets a new
    // entry each time.
    if (!key.empty() && found != failedConnectionKeys_.end()) {
        failedConnectionRequests_[static_cast<std::size_t>(found - failedConnectionKeys_.begin())] = entry;
        return;
    }
    // The front entry makes room, and its key goes with it to keep both lists in step. An entry
    // refreshed in place does not move to the back, so the front one may carry a recent time.
    if (failedConnectionRequests_.size() >= maxFailedConnectionRequests_) {
        failedConnectionRequests_.erase(failedConnectionRequests_.begin());
        failedConnectionKeys_.erase(failedConnectionKeys_.begin());
    }
    failedConnectionRequests_.push_back(entry);
    failedConnectionKeys_.push_back(std::move(key));
}

bool BACnetSCHubConnector::TakeLastFailure(bool failover, Failure& failure) {
    FailureRecord& record = failover ? failoverFailure_ : primaryFailure_;
    if (!record.present) {
        return false;
    }
    // Reading also clears the record, so each failure is handed out once. A second call returns
    // false and leaves the caller's value untouched until another failure is recorded.
    failure = record.failure;
    record = FailureRecord();
    return true;
}

// --- routes and resolved URIs --------------------------------------------------------

void BACnetSCHubConnector::AddRoute(std::uint16_t network, const std::uint8_t* vmac) {
    // Network 0 and 65535 do not name a single remote network (the latter is the broadcast
    // number), so no route is kept for them.
    if (network == 0 || network == 0xFFFF || vmac == nullptr) {
        return;
    }
    const auto known = std::find_if(routes_.begin(), routes_.end(),
                                    [network](const Route& route) { return route.network == network; });
    // A network has one router at most: the latest one heard replaces the former without taking a
    // new place in the list.
    if (known != routes_.end()) {
        std::copy_n(vmac, kVmacLength, known->vmac.begin());
        return;
    }
    // When the list is full, the network that was learned first is forgotten, even if its router
    // was updated since.
    if (routes_.size() >= kMaxRoutes) {
        routes_.erase(routes_.begin());
    }
    Route route;
    route.network = network;
    std::copy_n(vmac, kVmacLength, route.vmac.begin());
    routes_.push_back(route);
}

// Routes come from two sources. A message with a source network shows that its sender routes for
// that network, and an I-Am-Router-To-Network message lists further ones. A message from network 5
// thus makes its originating VMAC the router for 5. Without that VMAC there is nothing to learn.
void BACnetSCHubConnector::LearnRoutes(const BACnetNPDU& npdu, const BACnetNetworkParameters& networkParameters) {
    if (!networkParameters.HasOriginatingVirtualAddress()) {
        return;
    }
    const std::uint8_t* router = networkParameters.GetOriginatingVirtualAddress();
    if (npdu.HasSource()) {
        AddRoute(npdu.GetSourceNetwork(), router);
    }
    if (npdu.IsNetworkLayerMessage() &&
        npdu.GetNetworkLayerMessageType() == BACnetNetworkMessageType::kIAmRouterToNetwork) {
        // The pointer form of the cast gives null if the message is of another class, so the type
        // number alone is not relied on.
        const auto* list = dynamic_cast<const BACnetNetworkNumberListMessage*>(npdu.GetNetworkLayerMessage());
        if (list != nullptr) {
            for (const std::uint16_t network : list->GetNetworkNumbers()) {
                AddRoute(network, router);
            }
        }
    }
}

bool BACnetSCHubConnector::GetRouterVmac(std::uint16_t network, std::uint8_t* vmac) const {
    const auto found = std::find_if(routes_.begin(), routes_.end(),
                                    [network](const Route& route) { return route.network == network; });
    // On false the caller's buffer is left as it was. On true kVmacLength octets are written, so
    // the buffer must have room for them.
    if (found == routes_.end() || vmac == nullptr) {
        return false;
    }
    std::copy(found->vmac.begin(), found->vmac.end(), vmac);
    return true;
}

void BACnetSCHubConnector::StoreResolvedUri(const std::uint8_t* vmac, const std::string& uri) {
    if (uri.size() > BACnetStackConstants::kMaxUriLength) {
        BACNET_LOG_ERROR("Not keeping a resolved direct-connect URI of [%u] octets", static_cast<unsigned>(uri.size()));
        return;
    }
    Vmac key{};
    std::copy_n(vmac, kVmacLength, key.begin());
    // Room is made only for a VMAC that is not yet known; a new URI for a known one replaces the
    // old without costing another entry.
    if (resolvedUris_.size() >= kMaxResolvedUris && resolvedUris_.find(key) == resolvedUris_.end()) {
        BACNET_LOG_FYI("Resolved direct-connect URIs full: forgetting one to keep the new one");
        // The entry removed is the first in the map's own order, which says nothing about its age.
        resolvedUris_.erase(resolvedUris_.begin());
    }
    resolvedUris_[key] = uri;
}

bool BACnetSCHubConnector::GetResolvedUri(const std::uint8_t* vmac, std::string& uri) const {
    Vmac key{};
    // The VMAC is copied without a null check, so the caller must pass kVmacLength readable
    // octets. When nothing is found, uri keeps its value.
    std::copy_n(vmac, kVmacLength, key.begin());
    const auto found = resolvedUris_.find(key);
    if (found == resolvedUris_.end()) {
        return false;
    }
    uri = found->second;
    return true;
}

}  // namespace ZyrBACnetStack
