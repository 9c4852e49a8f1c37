/*
 * Runs a BACnet/SC node's data link in three roles: an uplink to a hub, a hub function that
 * accepts peers, and direct connections that are initiated or accepted. The setters check and
 * store the configuration, and Loop acts on it: it takes commands from the bound network port,
 * checks that the link may start, retries refused listeners, drives the roles and copies the
 * outcome back to the port. Sockets belong to the host, which is asked through the callback table
 * and answers through ReportWebSocketStatus. Connections are known by their strings, so lookups,
 * removals and pending waits compare text. A UUID has to be set before any role starts.
 */
#include "stack/sc/BACnetDataLinkSC.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/api/BACnetStackConstants.h"
#include "stack/datatypes/BACnetDateTime.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/network/BACnetNetworkDatabase.h"
#include "stack/network/BACnetNetworkDevice.h"
#include "stack/network/BACnetStackClock.h"
#include "stack/sc/BACnetSCCommon.h"
#include "stack/sc/BACnetSCDirectConnectManager.h"
#include "stack/sc/BACnetSCHubConnectorHelpers.h"
#include "stack/sc/BACnetSCHubFunctionManager.h"
#include "stack/sc/BACnetSCMessages.h"
#include "stack/sc/BACnetSCStatusMembers.h"
#include "stack/sc/BACnetStackNetworkPortSC.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

namespace ZyrBACnetStack {

namespace {

constexpr char kClientSeparator[] = "|client=";
// sizeof counts the terminating NUL, so one is taken off: "|client=" gives 8.
constexpr std::size_t kClientSeparatorLength = sizeof kClientSeparator - 1;

// Whether `text` is `uri` followed by "|client=" and at least one more octet.
bool IsAcceptedUnder(const std::string& uri, const std::uint8_t* text, std::uint8_t length) {
    return text != nullptr && length > uri.size() + kClientSeparatorLength &&
           std::memcmp(text + uri.size(), kClientSeparator, kClientSeparatorLength) == 0 &&
           std::memcmp(text, uri.data(), uri.size()) == 0;
}

// Hub-link conditions of UpdateHubConnectionStatus.
constexpr std::uint8_t kLinkNotConnected = 0;
// UpdateHubConnectionStatus keeps the previous condition of each hub and compares it with the
// present one, so a lasting condition is stamped with a time once and not at each call.
constexpr std::uint8_t kLinkConnected = 1;
constexpr std::uint8_t kLinkFailed = 2;

// WebSocket and Connect-Request statuses of a link.
constexpr std::uint8_t kWebSocketConnected = 2;
constexpr std::uint8_t kWebSocketDisconnected = 3;
constexpr std::uint8_t kWebSocketError = 4;
constexpr std::uint8_t kRequestAnswered = 2;
constexpr std::uint8_t kRequestFailed = 3;
constexpr std::uint8_t kRequestTimedOut = 4;

// A length of zero yields true, as there is no octet that differs.
bool AllOctetsAre(const std::uint8_t* octets, std::size_t length, std::uint8_t value) {
    return std::all_of(octets, octets + length, [value](std::uint8_t octet) { return octet == value; });
}

// Octets from the host carry no terminator, so the result is used together with its length and not
// as a C string.
const char* AsText(const std::uint8_t* octets) {
    return reinterpret_cast<const char*>(octets);
}

}  // namespace

// The relay buffer holds a received frame with one VMAC more.
BACnetDataLinkSC::BACnetDataLinkSC() : relayBuffer_(BACnetStackConstants::kReceiveBufferLength + kVmacLength) {
    // Virtual dispatch does not reach a derived class during construction; the qualified name
    // makes plain that this class's Reset runs.
    BACnetDataLinkSC::Reset();
}

BACnetDataLinkSC::~BACnetDataLinkSC() {
    // Reset clears the peer list and the listening flags directly and does not go through
    // DropAllPeers or StopListening. StopAllConnections is the method that asks the host to close
    // those sockets.
    BACnetDataLinkSC::Reset();
}

// The base class is set up first, and a failure there leaves the hub connector untouched. The
// connector is given this object and the address of uuid_, which may still be all zero because
// SetUuid can be called later.
bool BACnetDataLinkSC::InitializeServices(BACnetStackCallbackTable* callbacks, BACnetDatabase* database,
                                          BACnetNetworkLayer* networkLayer,
                                          BACnetRespondingStateMachine* respondingStateMachine) {
    if (!BACnetDataLink::InitializeServices(callbacks, database, networkLayer, respondingStateMachine)) {
        BACNET_LOG_ERROR("Failed to initialize base services");
        return false;
    }
    if (!hubConnector_.InitializeServices(callbacks, networkLayer, this, &uuid_)) {
        BACNET_LOG_ERROR("Failed to initialize the services for the hubConnector");
        return false;
    }
    return true;
}

void BACnetDataLinkSC::Reset() {
    BACnetDataLink::Reset();
    hubConnector_.ResetToDefaults();
    primaryHubConnectionStatus_ = BACnetSCHubConnection();
    failoverHubConnectionStatus_ = BACnetSCHubConnection();
    lastHubCondition_.fill(kLinkNotConnected);
    // Clearing this flag is what allows SetUuid to be used again.
    uuidSet_ = false;
    startFailed_ = false;
    hubFunctionListening_ = false;
    hubFunctionHasPeers_ = false;
    directConnectAcceptListening_ = false;
    directConnectionEstablished_ = false;
    uuid_.fill(0);
    vmac_.fill(0);
    peers_.Clear();
    hubFunctionEnabled_ = false;
    // The accept URIs and their Listening record are cleared together: listening.uris has one flag
    // for each URI at the same index, and StartListening indexes both with one counter.
    hubFunctionAcceptUris_.clear();
    hubFunctionUrisListening_ = Listening();
    maxConnections_ = 0;
    directConnectInitiateEnable_ = false;
    directConnectAcceptEnable_ = false;
    directConnectAcceptUris_.clear();
    directConnectUrisListening_ = Listening();
    ResetAcceptedDirectConnection();
    directConnectLink_.Reset();
    nextDirectConnectMessageId_ = 1;
    pendingDirectConnectRequestId_ = 0;
    pendingDirectDisconnectRequestId_ = 0;
    directDisconnectDeadline_ = 0;
    directReconnectTime_ = 0;
    directInitiatorEstablished_ = false;
    nextMessageId_ = 1;
    helloCapabilities_ = 0;
    compatibilityFlags_ = 0;
    ClearBinding();
    networkPortSyncFailed_ = false;
    ConfigurationChanged();
    ForgetTrackedPort();
    syncedPortObject_ = nullptr;
    appliedPortObject_ = nullptr;
    peersMirrored_ = false;
    leftConnections_.clear();
    leaving_ = false;
    askedPeers_.clear();
    askedHub_ = nullptr;
    staleChecks_.clear();
}

// Forgets the accepted connection without closing its socket. A caller that wants it closed reads
// the connection URI first, as SetHelloCapabilities and StopAllConnections do.
void BACnetDataLinkSC::ResetAcceptedDirectConnection() {
    acceptedDirectConnection_.Reset();
    acceptedDirectPeerHello_ = 0;
}

// --- configuration ------------------------------------------------------------

bool BACnetDataLinkSC::SetUuid(const std::uint8_t* uuid, std::uint8_t length) {
    if (uuid == nullptr || length == 0) {
        BACNET_LOG_ERROR("Invalid UUID, cannot be empty");
        return false;
    }
    if (length != kUuidLength) {
        BACNET_LOG_ERROR("Invalid UUID, must have length=[%u]", static_cast<unsigned>(kUuidLength));
        return false;
    }
    // The UUID can be written once between two calls of Reset. The VMAC is derived from it below,
    // so a later change would alter the node's address while peers may be using it.
    if (uuidSet_) {
        BACNET_LOG_ERROR(
            "UUID has already been set, cannot change it unless this BACnetSC device has been factory "
            "reset");
        return false;
    }
    std::copy_n(uuid, kUuidLength, uuid_.begin());
    // The VMAC is the tail of the UUID: with 16 and 6 octets, it is octets 10 to 15.
    std::copy_n(uuid_.begin() + (kUuidLength - kVmacLength), kVmacLength, vmac_.begin());
    // X'000000000000' is reserved and X'FFFFFFFFFFFF' is the broadcast VMAC.
    if (AllOctetsAre(vmac_.data(), kVmacLength, 0x00) || AllOctetsAre(vmac_.data(), kVmacLength, 0xFF)) {
        // Flipping the lowest bit leaves both special addresses: 00 00 00 00 00 00 becomes 00 00
        // 00 00 00 01, and FF FF FF FF FF FF becomes FF FF FF FF FF FE. uuid_ keeps its octets.
        vmac_[kVmacLength - 1] ^= 0x01;
    }
    uuidSet_ = true;
    return true;
}

// Writes uuid_ as an octet string into the Device_UUID property of the device's own object. The
// property is enabled before the value is stored, and each failure ends the method with false, so
// a property may be left enabled without a new value.
bool BACnetDataLinkSC::SyncBACnetSCUuidToDevice(std::uint32_t deviceInstance) {
    BACnetNetworkDevice* device =
        networkDatabase_ == nullptr ? nullptr : networkDatabase_->GetNetworkDevice(deviceInstance);
    if (device == nullptr) {
        BACNET_LOG_ERROR("device does not exist");
        return false;
    }
    const std::uint32_t deviceObject = device->GetDeviceObjectIdentifier();
    if (!device->SetPropertyEnabled(deviceObject, BACnetPropertyIdentifier::kDeviceUuid, true)) {
        BACNET_LOG_ERROR("failed to enable the deviceUuid property");
        return false;
    }
    // The holder frees the value on the early returns below. Allocation uses nothrow, so running
    // out of memory shows as null and not as an exception.
    std::unique_ptr<BACnetAbstractSyntaxType> value(new (std::nothrow) BACnetAbstractSyntaxType());
    if (value == nullptr) {
        BACNET_LOG_ERROR("out of memory when creating the BACnetAbstractSyntaxType");
        return false;
    }
    if (!value->InsertObjectAndTakeOwnership(new (std::nothrow) BACnetPrimitiveOctSTRING(uuid_.data(), kUuidLength))) {
        BACNET_LOG_ERROR("out of memory when inserting the deviceUuid octet string");
        return false;
    }
    // Looked up before the store, since afterwards a value would be found in either case. It only
    // chooses the wording of the error.
    const bool replacing = device->GetStoredDBValue(deviceObject, BACnetPropertyIdentifier::kDeviceUuid) != nullptr;
    // release() ends the holder's ownership before the call runs, so nothing in this method frees
    // the value afterwards.
    if (!device->SetStoredDBValueAndTakeOwnership(deviceObject, BACnetPropertyIdentifier::kDeviceUuid,
                                                  value.release())) {
        BACNET_LOG_ERROR(replacing ? "failed to update the deviceUuid property value"
                                   : "failed to set the deviceUuid property value");
        return false;
    }
    return true;
}

// Shared by both accepting roles. It keeps three things in step: the URI list, one listening flag
// for each URI, and `waiting`, the number of flags that are still false. Null, empty, non-wss and
// duplicate URIs are refused before any of them changes.
bool BACnetDataLinkSC::AddAcceptUri(std::vector<std::string>& list, Listening& listening, bool roleListening,
                                    const std::uint8_t* uri, std::uint16_t length, BACnetLogSite site,
                                    const char* schemeText, const char* duplicateText) {
    if (uri == nullptr || length == 0) {
        BACNET_LOG_ERROR_AT(site, "acceptUri is required");
        return false;
    }
    if (!BACnetSCCommon::IsSecureWebsocketUri(uri, length)) {
        BACNET_LOG_ERROR_AT(site, "%s", schemeText);
        return false;
    }
    std::string text(AsText(uri), length);
    if (std::find(list.begin(), list.end(), text) != list.end()) {
        BACNET_LOG_ERROR_AT(site, "%s", duplicateText);
        return false;
    }
    list.push_back(std::move(text));
    listening.uris.push_back(false);
    ++listening.waiting;
    // A role that already listens starts on the new URI at once. A refusal by the host is not an
    // error here: `waiting` stays above zero, so Loop asks again. If the role is not listening
    // yet, Loop makes the first request too.
    if (roleListening && callbacks_ != nullptr && callbacks_->CallbackSCStartListening != nullptr &&
        callbacks_->CallbackSCStartListening(list.back().data(), static_cast<std::uint32_t>(list.back().size()))) {
        listening.uris.back() = true;
        --listening.waiting;
    }
    ConfigurationChanged();
    return true;
}

// The log site is taken here and handed down, so messages from the shared helper are reported for
// this method.
bool BACnetDataLinkSC::AddHubFunctionAcceptUri(const std::uint8_t* uri, std::uint16_t length) {
    return AddAcceptUri(hubFunctionAcceptUris_, hubFunctionUrisListening_, hubFunctionListening_, uri, length,
                        BACNET_LOG_SITE, "Hub function acceptUri must use the wss scheme",
                        "duplicate hub function acceptUri");
}

bool BACnetDataLinkSC::AddDirectConnectAcceptUri(const std::uint8_t* uri, std::uint16_t length) {
    return AddAcceptUri(directConnectAcceptUris_, directConnectUrisListening_, directConnectAcceptListening_, uri,
                        length, BACNET_LOG_SITE, "Direct-connect acceptUri must use the wss scheme",
                        "duplicate direct-connect acceptUri");
}

// Enabling needs an accept URI added beforehand and a limit above zero; both are checked before
// anything changes. It opens no listener itself, as Loop does that on its next pass. Calling it
// again with another limit stores the number and leaves admitted peers connected.
bool BACnetDataLinkSC::SetHubFunctionConfig(bool enable, std::uint16_t maxConnections) {
    if (enable) {
        if (hubFunctionAcceptUris_.empty()) {
            BACNET_LOG_ERROR(
                "at least one accept URI (AddHubFunctionAcceptUri) is required when the hub function is "
                "enabled");
            return false;
        }
        if (maxConnections == 0) {
            BACNET_LOG_ERROR("maxConnections must be greater than zero when the hub function is enabled");
            return false;
        }
        maxConnections_ = maxConnections;
    } else {
        // Listening ends before the peers are dropped, so the host is not left accepting new ones
        // while the old ones are being closed.
        if (hubFunctionListening_) {
            StopListening(hubFunctionAcceptUris_, hubFunctionUrisListening_);
        }
        maxConnections_ = 0;
        hubFunctionListening_ = false;
        // Called even when the role was not listening, because it also clears connections that
        // wait to be closed and checks that are still open.
        DropAllPeers(true);
    }
    hubFunctionEnabled_ = enable;
    ConfigurationChanged();
    return true;
}

// The accept URI requirement is tested first, so a refused call leaves both roles as they were.
// Turning a role on is only recorded here and takes effect in Loop; turning one off is carried out
// at once.
bool BACnetDataLinkSC::SetDirectConnectConfig(bool initiateEnable, bool acceptEnable) {
    if (acceptEnable && directConnectAcceptUris_.empty()) {
        BACNET_LOG_ERROR(
            "at least one accept URI (AddDirectConnectAcceptUri) is required when direct-connect accept "
            "is enabled");
        return false;
    }
    if (!acceptEnable) {
        if (directConnectAcceptListening_) {
            StopListening(directConnectAcceptUris_, directConnectUrisListening_);
        }
        directConnectAcceptListening_ = false;
        ResetAcceptedDirectConnection();
        // An initiated connection may still be up at this point, so the shared flag is worked out
        // anew and not simply set to false.
        RefreshDirectConnectionEstablished();
    }
    if (!initiateEnable) {
        BACnetSCDirectConnectManager::ResetInitiator(*this, true);
    }
    directConnectInitiateEnable_ = initiateEnable;
    directConnectAcceptEnable_ = acceptEnable;
    ConfigurationChanged();
    return true;
}

// Any value is accepted. A copy stays here beside the one given to the connector, because
// ImportConfiguration reads it from this object.
bool BACnetDataLinkSC::SetCompatibilityFlags(std::uint8_t flags) {
    compatibilityFlags_ = flags;
    hubConnector_.SetCompatibilityFlags(flags);
    return true;
}

bool BACnetDataLinkSC::SetHelloCapabilities(std::uint8_t capabilities) {
    // Setting the same value again must not disturb running connections, since a real change below
    // drops the peers and the direct connections.
    if (capabilities == helloCapabilities_) {
        return true;
    }
    helloCapabilities_ = capabilities;
    if (!hubConnector_.SetHelloCapabilities(capabilities)) {
        return false;
    }
    DropAllPeers(true);
    BACnetSCDirectConnectManager::CloseInitiator(*this);
    // Taken as a copy, so the text outlives the reset of the connection further down.
    const std::string acceptedUri = acceptedDirectConnection_.GetConnectionUri();
    if (!acceptedUri.empty() && callbacks_ != nullptr && callbacks_->CallbackDisconnectWebsocket != nullptr) {
        callbacks_->CallbackDisconnectWebsocket(acceptedUri.data(), static_cast<std::uint32_t>(acceptedUri.size()));
    }
    ResetAcceptedDirectConnection();
    // Both direct-connect sides have been closed by now, so the flag can be cleared outright.
    directConnectionEstablished_ = false;
    ConfigurationChanged();
    return true;
}

// Takes over the identity, the capability and compatibility values, and the connector's limits and
// timeouts. Hub and accept URIs, the enabled roles and live connections are not copied here. If
// this link already has a UUID, SetUuid refuses the other one and logs an error, while the
// remaining values are still taken.
void BACnetDataLinkSC::ImportConfiguration(const BACnetDataLinkSC& other) {
    if (&other == this) {
        return;
    }
    if (other.uuidSet_) {
        SetUuid(other.uuid_.data(), kUuidLength);
    }
    SetHelloCapabilities(other.helloCapabilities_);
    SetCompatibilityFlags(other.compatibilityFlags_);
    const BACnetSCHubConnector& source = other.hubConnector_;
    hubConnector_.SetMaximumBVLCLength(source.GetMaximumBVLCLength());
    hubConnector_.SetMaximumNPDULength(source.GetMaximumNPDULength());
    hubConnector_.SetConnectTimeout(source.GetConnectTimeout());
    hubConnector_.SetWebSocketConnectTimeout(source.GetWebSocketConnectTimeout());
    hubConnector_.SetWebSocketReconnectTimeout(source.GetWebSocketReconnectTimeout());
    hubConnector_.SetHeartbeatTimeout(source.GetHeartbeatTimeout());
}

// --- listening and connections --------------------------------------------------

bool BACnetDataLinkSC::StartListening(const std::vector<std::string>& uris, Listening& listening) const {
    // The start callback is used without a null test; StartChecks has made sure of it before Loop
    // gets here. URIs already listening are skipped, and the walk ends as soon as none is waiting.
    for (std::size_t i = 0; listening.waiting != 0 && i < uris.size(); ++i) {
        if (!listening.uris[i] &&
            callbacks_->CallbackSCStartListening(uris[i].data(), static_cast<std::uint32_t>(uris[i].size()))) {
            listening.uris[i] = true;
            --listening.waiting;
        }
    }
    // True when at least one URI listens. With three URIs of which the host refused two, waiting
    // is 2 and 2 < 3 holds, so the role counts as listening while Loop goes on asking for the
    // other two. An empty list gives 0 < 0, which is false.
    return listening.waiting < uris.size();
}

// The host is told for each URI, including ones it had refused. The flags and the count are reset
// even without a stop callback, so the next StartListening asks for the whole list again.
void BACnetDataLinkSC::StopListening(const std::vector<std::string>& uris, Listening& listening) const {
    if (callbacks_ != nullptr && callbacks_->CallbackSCStopListening != nullptr) {
        for (const std::string& uri : uris) {
            callbacks_->CallbackSCStopListening(uri.data(), static_cast<std::uint32_t>(uri.size()));
        }
    }
    std::fill(listening.uris.begin(), listening.uris.end(), false);
    listening.waiting = uris.size();
}

void BACnetDataLinkSC::DropAllPeers(bool disconnect) {
    if (disconnect && callbacks_ != nullptr && callbacks_->CallbackDisconnectWebsocket != nullptr) {
        for (const auto& peer : peers_.GetPeers()) {
            if (!peer->connectionString.empty()) {
                callbacks_->CallbackDisconnectWebsocket(peer->connectionString.data(),
                                                        static_cast<std::uint32_t>(peer->connectionString.size()));
            }
        }
        // Peers that announced their leaving are no longer in peers_, but their sockets may still
        // be open, so they are closed from this second list.
        for (const LeftConnection& left : leftConnections_) {
            callbacks_->CallbackDisconnectWebsocket(left.connectionString.data(),
                                                    static_cast<std::uint32_t>(left.connectionString.size()));
        }
    }
    leftConnections_.clear();
    askedPeers_.clear();
    staleChecks_.clear();
    // ConfigurationChanged is reported only when peers were really removed, because
    // StopAllConnections comes through here on each pass of Loop while a port is out of service.
    if (!peers_.IsEmpty()) {
        peers_.Clear();
        ConfigurationChanged();
    }
    hubFunctionHasPeers_ = false;
}

// Ends all traffic but keeps the configuration: accept URIs and enabled roles stay. StopListening
// sets `waiting` back to the full count, so Loop starts listening again once no port is out of
// service. The listening flags and the URI test keep repeated calls from asking the host again.
void BACnetDataLinkSC::StopAllConnections() {
    if (hubFunctionListening_) {
        StopListening(hubFunctionAcceptUris_, hubFunctionUrisListening_);
        hubFunctionListening_ = false;
        ConfigurationChanged();
    }
    DropAllPeers(true);
    if (directConnectAcceptListening_) {
        StopListening(directConnectAcceptUris_, directConnectUrisListening_);
        directConnectAcceptListening_ = false;
        ConfigurationChanged();
    }
    const std::string acceptedUri = acceptedDirectConnection_.GetConnectionUri();
    if (!acceptedUri.empty() && callbacks_ != nullptr && callbacks_->CallbackDisconnectWebsocket != nullptr) {
        callbacks_->CallbackDisconnectWebsocket(acceptedUri.data(), static_cast<std::uint32_t>(acceptedUri.size()));
    }
    ResetAcceptedDirectConnection();
    BACnetSCDirectConnectManager::ResetInitiator(*this, true);
    hubConnector_.ResetConnections();
}

// Begins an orderly departure: sends a Disconnect-Request to each peer and to a connected hub, and
// returns how many answers are outstanding. Later calls send nothing and only report the current
// number, so a caller can poll until it reaches zero. The leaving state lasts until Reset.
std::uint16_t BACnetDataLinkSC::Leave() {
    if (leaving_) {
        return GetPendingDisconnects();
    }
    leaving_ = true;
    staleChecks_.clear();
    for (const auto& peer : peers_.GetPeers()) {
        const std::uint16_t messageId = TakeMessageId();
        // A peer is waited for only if its request could be sent; otherwise the count could
        // include an answer that has no request behind it.
        if (BACnetSCHubFunctionManager::SendControlMessage(
                *this, new (std::nothrow) BACnetSCDisconnectRequest(), messageId,
                reinterpret_cast<const std::uint8_t*>(peer->connectionString.data()),
                static_cast<std::uint8_t>(peer->connectionString.size()))) {
            askedPeers_.push_back({peer->connectionString, messageId});
        }
    }
    BACnetSCWebsocket* link = hubConnector_.GetActiveWebsocket();
    // A hub link that is still being set up gets no request and is not waited for.
    if (link != nullptr && link->GetInitiatingPeerConnectionState() == BACnetSCWebsocket::kConnected) {
        auto* request = new (std::nothrow) BACnetSCDisconnectRequest();
        // A successful send takes the request over. Otherwise it still belongs to this method and
        // is deleted below, which does nothing when the allocation itself gave null.
        if (request != nullptr &&
            hubConnector_.SendMessageAndTakeOwnership(link, request, hubConnector_.GetNextMessageId())) {
            // FinishLeavingHub waits while the link shows this status, so it is set as soon as the
            // request is out.
            link->SetDisconnectRequestStatus(BACnetSCWebsocket::kDisconnectSent);
            hubConnector_.SetInitiatingPeerConnectionState(*link, BACnetSCWebsocket::kDisconnecting);
            askedHub_ = link;
        } else {
            delete request;
        }
    }
    return GetPendingDisconnects();
}

std::uint16_t BACnetDataLinkSC::GetPendingDisconnects() const {
    // Three asked peers and an asked hub give 4. The number falls as ForgetClosedConnection
    // removes peers and FinishLeavingHub clears askedHub_.
    return static_cast<std::uint16_t>(askedPeers_.size() + (askedHub_ != nullptr ? 1 : 0));
}

// Called on each pass of Loop while leaving. It waits as long as the link is connected and the
// request unanswered; once the request status has moved on it closes the link, and a link that is
// no longer connected is merely forgotten.
void BACnetDataLinkSC::FinishLeavingHub() {
    if (askedHub_ == nullptr) {
        return;
    }
    const std::uint8_t answer = askedHub_->GetDisconnectRequestStatus();
    const std::uint8_t status = askedHub_->GetStatus();
    if (status == BACnetSCWebsocket::kStatusConnected && answer == BACnetSCWebsocket::kDisconnectSent) {
        return;
    }
    if (status == BACnetSCWebsocket::kStatusConnected) {
        hubConnector_.DisconnectWebsocket(askedHub_);
    }
    askedHub_ = nullptr;
}

// Gives a peer that is leaving some time to close the socket itself before CloseLeftConnections
// does it.
void BACnetDataLinkSC::CloseWhenLeft(std::string_view connectionString) {
    // A connection already waited on is not entered twice, so repeated requests cannot push its
    // deadline back. Without a monotonic clock no deadline can be formed, and nothing is recorded.
    if (!IsWaitedOnConnection(connectionString) && BACnetStackClock::HasMonotonicTime(callbacks_)) {
        leftConnections_.push_back({std::string(connectionString),
                                    BACnetStackClock::MonotonicSeconds(callbacks_) + kLeftConnectionGraceSeconds});
    }
}

// Two kinds of wait count: a connection that is being left, and one that is the claimant of an
// open stale check. Neither needs an entry in peers_, which is why OwnsConnection asks here as
// well.
bool BACnetDataLinkSC::IsWaitedOnConnection(std::string_view connectionString) const {
    return std::any_of(leftConnections_.begin(), leftConnections_.end(),
                       [&](const LeftConnection& left) { return left.connectionString == connectionString; }) ||
           FindStaleCheck(&StaleCheck::claimant, connectionString) != nullptr;
}

void BACnetDataLinkSC::CloseLeftConnections(std::uint64_t now) {
    std::erase_if(leftConnections_, [&](const LeftConnection& left) {
        // The deadline itself counts as expired: an entry with closeAt 130 stays at 129 and is
        // closed at 130. It is dropped from the list even when no disconnect callback is
        // registered.
        if (now < left.closeAt) {
            return false;
        }
        BACNET_LOG_FYI("Closing the hub function connection of a peer that sent Disconnect-Request and kept it open");
        if (callbacks_->CallbackDisconnectWebsocket != nullptr) {
            callbacks_->CallbackDisconnectWebsocket(left.connectionString.data(),
                                                    static_cast<std::uint32_t>(left.connectionString.size()));
        }
        return true;
    });
}

// Clears the waits tied to a closed socket. Removing the asked peer also lowers
// GetPendingDisconnects, so a peer that closes without answering does not hold up a departure. The
// entry in peers_ is left to RemovePeer.
void BACnetDataLinkSC::ForgetClosedConnection(std::string_view connectionString) {
    std::erase_if(leftConnections_,
                  [&](const LeftConnection& left) { return left.connectionString == connectionString; });
    std::erase_if(askedPeers_, [&](const AskedPeer& asked) { return asked.connectionString == connectionString; });
    std::erase_if(staleChecks_, [&](const StaleCheck& check) { return check.claimant == connectionString; });
}

bool BACnetDataLinkSC::MatchesAcceptUri(const std::vector<std::string>& uris, const std::uint8_t* text,
                                        std::uint8_t length) {
    if (text == nullptr || length == 0) {
        return false;
    }
    const std::string_view candidate(AsText(text), length);
    return std::any_of(uris.begin(), uris.end(),
                       [&](const std::string& uri) { return candidate == uri || IsAcceptedUnder(uri, text, length); });
}

// Tests whether a string could belong to a role that is switched on, even if no such connection
// exists yet. OwnsConnection asks the narrower question of connections already known.
bool BACnetDataLinkSC::MatchesConnectionString(const std::uint8_t* connectionString, std::uint8_t length) const {
    return hubConnector_.IsConnectedToUri(connectionString, length) ||
           (directConnectInitiateEnable_ &&
            BACnetSCDirectConnectManager::IsInitiatorUri(*this, connectionString, length)) ||
           (hubFunctionEnabled_ && MatchesAcceptUri(hubFunctionAcceptUris_, connectionString, length)) ||
           (directConnectAcceptEnable_ && MatchesAcceptUri(directConnectAcceptUris_, connectionString, length));
}

// Accept URIs are not consulted: an accepted string counts once a peer or a pending wait is
// recorded under it.
bool BACnetDataLinkSC::OwnsConnection(const std::uint8_t* connectionString, std::uint8_t length) const {
    if (connectionString == nullptr || length == 0) {
        return false;
    }
    const std::string_view connection(AsText(connectionString), length);
    return peers_.FindByConnectionString(connection) != nullptr || IsWaitedOnConnection(connection) ||
           hubConnector_.IsConnectedToUri(connectionString, length) ||
           BACnetSCDirectConnectManager::IsInitiatorUri(*this, connectionString, length);
}

// Judges the form of the string alone. The enable flags are not looked at, so a connection of a
// role that has been turned off is still recognised, and a bare accept URI without a client part
// is not.
bool BACnetDataLinkSC::IsAcceptedConnection(const std::uint8_t* connectionString, std::uint8_t length) const {
    const auto accepted = [&](const std::vector<std::string>& uris) {
        return std::any_of(uris.begin(), uris.end(),
                           [&](const std::string& uri) { return IsAcceptedUnder(uri, connectionString, length); });
    };
    return connectionString != nullptr && (accepted(hubFunctionAcceptUris_) || accepted(directConnectAcceptUris_));
}

bool BACnetDataLinkSC::ReportWebSocketStatus(const std::uint8_t* uri, std::uint16_t length, std::uint8_t status,
                                             std::uint32_t errorCode) {
    // For an error the host passes a WebSocket close code, which is mapped to a BACnet error code
    // before anyone stores it. For other statuses the number goes through unchanged.
    const std::uint32_t code = status == kWebSocketError
                                   ? BACnetSCHubConnectorHelpers::MapWebSocketCloseCodeToErrorCode(errorCode)
                                   : errorCode;
    // The order matters: the direct-connect initiator sees a report only if the hub connector did
    // not claim it, and accepted peers are searched only if neither did.
    if (hubConnector_.ReportWebSocketStatus(uri, length, status, code) ||
        BACnetSCDirectConnectManager::ReportWebSocketStatus(*this, uri, length, status, code)) {
        SyncTrackedBACnetSCNetworkPort();
        return true;
    }
    if (uri == nullptr || length == 0) {
        return false;
    }
    const std::string_view connection(AsText(uri), length);
    // Both lookups come before the removal below, which would make them fail. The result tells the
    // caller whether the string was known when the report arrived.
    const bool peer = peers_.FindByConnectionString(connection) != nullptr;
    const bool waitedOn = IsWaitedOnConnection(connection);
    // For accepted connections only the end of a socket matters here; other statuses leave the
    // peer and the waits as they are.
    if (status == kWebSocketDisconnected || status == kWebSocketError) {
        if (peer) {
            RemovePeer(connection);
        }
        ForgetClosedConnection(connection);
    }
    SyncTrackedBACnetSCNetworkPort();
    return peer || waitedOn;
}

// --- peers ------------------------------------------------------------------------

HubPeer& BACnetDataLinkSC::AdmitPeer(HubPeer peer) {
    HubPeer& kept = peers_.Append(std::move(peer));
    hubFunctionHasPeers_ = true;
    BACnetNetworkDevice* device = nullptr;
    BACnetStackNetworkPortSC* port = nullptr;
    // The port's own list is extended in place only if it already matches peers_ and belongs to
    // the port last synced. Otherwise the flag is cleared, which marks the port's list as out of
    // step and stops further piecemeal updates.
    if (peersMirrored_ && FindTrackedPort(device, port) == Tracked::kPort && port == syncedPortObject_) {
        port->AppendSCHubFunctionConnection(MakeHubFunctionConnection(kept));
    } else {
        peersMirrored_ = false;
    }
    return kept;
}

bool BACnetDataLinkSC::RemovePeer(std::string_view connectionString) {
    const HubPeer* peer = peers_.FindByConnectionString(connectionString);
    if (peer == nullptr) {
        return false;
    }
    // Copied because Remove ends the life of the object `peer` points to, while the port's entry
    // is found by this VMAC afterwards.
    const std::array<std::uint8_t, kVmacLength> vmac = peer->vmac;
    peers_.Remove(connectionString);
    hubFunctionHasPeers_ = !peers_.IsEmpty();
    BACnetNetworkDevice* device = nullptr;
    BACnetStackNetworkPortSC* port = nullptr;
    // The tests run from left to right, so `port` is used only after it has been found and
    // recognised. A port that has no entry for the VMAC also clears the flag, since its list then
    // did not match.
    if (!peersMirrored_ || FindTrackedPort(device, port) != Tracked::kPort || port != syncedPortObject_ ||
        !port->RemoveSCHubFunctionConnection(vmac.data(), kVmacLength)) {
        peersMirrored_ = false;
    }
    return true;
}

BACnetSCHubFunctionConnection BACnetDataLinkSC::MakeHubFunctionConnection(const HubPeer& peer) {
    BACnetSCHubFunctionConnection connection;
    connection.SetConnectionState(peer.connectionState);
    connection.SetConnectTimestamp(peer.connectedSince);
    // A peer in the list has not been disconnected, so this time is left unspecified.
    connection.SetDisconnectTimestamp(BACnetSCStatusMembers::UnspecifiedDateTime());
    // The typed zero selects the constructor that takes a port number. The address stays without a
    // host; the VMAC and UUID below identify the peer.
    connection.SetPeerAddress(BACnetHostNPort(std::uint16_t{0}));
    connection.SetPeerVmac(peer.vmac.data(), kVmacLength);
    connection.SetPeerUuid(peer.uuid.data(), kUuidLength);
    connection.SetValid(true);
    return connection;
}

std::vector<BACnetSCHubFunctionConnection> BACnetDataLinkSC::GetHubFunctionConnectionStatuses() const {
    std::vector<BACnetSCHubFunctionConnection> connections;
    connections.reserve(peers_.Size());
    for (const auto& peer : peers_.GetPeers()) {
        // State 0 means there is no connection to show, and such peers are left out, as is the
        // accepted direct connection in the next method.
        if (peer->connectionState != 0) {
            connections.push_back(MakeHubFunctionConnection(*peer));
        }
    }
    return connections;
}

std::vector<BACnetSCDirectConnection> BACnetDataLinkSC::GetDirectConnectConnectionStatuses() const {
    std::vector<BACnetSCDirectConnection> connections = BACnetSCDirectConnectManager::GetInitiatorStatuses(*this);
    if (acceptedDirectConnection_.GetConnectionState() != 0) {
        connections.push_back(acceptedDirectConnection_);
    }
    return connections;
}

// --- events -------------------------------------------------------------------------

void BACnetDataLinkSC::EmitBACnetSCStateChange(std::uint8_t stateMachine, std::uint8_t previousState,
                                               std::uint8_t newState, const char* uri, std::uint32_t uriLength) const {
    // Callers may report after each step; a state that stayed the same produces neither a log line
    // nor a callback.
    if (previousState == newState) {
        return;
    }
    // Both the log format and the callback receive a usable pointer, with length 0 when there is
    // no URI.
    if (uri == nullptr) {
        uri = "";
        uriLength = 0;
    }
    // Without a binding, both the device and the port instance are reported as 0.
    const bool bound = IsBoundToNetworkPort();
    const std::uint32_t device = bound ? GetBoundDeviceInstance() : 0;
    const std::uint32_t port = bound ? GetBoundNetworkPortInstance() : 0;
    // A log line holds 255 characters at most.
    const int shown = static_cast<int>(std::min<std::uint32_t>(uriLength, 255));
    BACNET_LOG_FYI(
        "BACnetSC: event=state-change stateMachine=%u previousState=%u newState=%u deviceInstance=%u "
        "networkPortInstance=%u websocketUri=%.*s",
        static_cast<unsigned>(stateMachine), static_cast<unsigned>(previousState), static_cast<unsigned>(newState),
        device, port, shown, uri);
    // The callback gets the URI at full length; only the log line is cut.
    if (callbacks_ != nullptr && callbacks_->CallbackSCStateChange != nullptr) {
        callbacks_->CallbackSCStateChange(device, port, stateMachine, previousState, newState, uri, uriLength);
    }
}

// Without a system clock the time is unspecified, so a status change can still be recorded.
BACnetDateTime BACnetDataLinkSC::GetCurrentDateTime() const {
    if (!BACnetStackClock::HasSystemTime(callbacks_)) {
        return BACnetSCStatusMembers::UnspecifiedDateTime();
    }
    return BACnetDateTime(static_cast<std::time_t>(BACnetStackClock::SystemTimeSeconds(callbacks_)), 0);
}

// Brings one hub's status up to date from three sources: the link's present state, the condition
// seen at the previous call in `last`, and a failure the connector recorded in between. The last
// one matters because a link can fail and be retried between two calls, so its present state alone
// would not show it.
void BACnetDataLinkSC::UpdateHubConnectionStatus(BACnetSCHubConnection& status, std::uint8_t& last, bool failover) {
    const BACnetSCHubConnector::LinkState link =
        failover ? hubConnector_.GetFailoverLinkState() : hubConnector_.GetPrimaryLinkState();
    std::uint8_t condition = kLinkNotConnected;
    if (link.present) {
        // Connected needs both layers: an open WebSocket and an answered Connect-Request. An open
        // socket whose request is still pending counts as not connected, and one whose request
        // failed or timed out as failed.
        if (link.websocketStatus == kWebSocketConnected && link.connectRequestStatus == kRequestAnswered) {
            condition = kLinkConnected;
        } else if (link.websocketStatus == kWebSocketError || link.connectRequestStatus == kRequestFailed ||
                   link.connectRequestStatus == kRequestTimedOut) {
            condition = kLinkFailed;
        }
    }
    BACnetSCHubConnector::Failure failure;
    const bool failed = hubConnector_.TakeLastFailure(failover, failure);
    // The time is that of the failure, not of this call. A status that was connected becomes
    // disconnected with errors and gets a disconnect time; otherwise the attempt failed and its
    // connect time is set. `last` then becomes failed, so a link that is still failed is not
    // stamped again below with the current time.
    if (failed && last != kLinkFailed) {
        const BACnetDateTime when(static_cast<std::time_t>(failure.time), 0);
        if (status.GetConnectionState() == BACnetSCConnectionState::kConnected) {
            status.SetConnectionState(BACnetSCConnectionState::kDisconnectedWithErrors);
            status.SetDisconnectTimestamp(when);
        } else {
            status.SetConnectionState(BACnetSCConnectionState::kFailedToConnect);
            status.SetConnectTimestamp(when);
        }
        last = kLinkFailed;
    }
    if (failed && condition == kLinkConnected) {
        last = kLinkConnected;
    }
    if (condition != last) {
        const BACnetDateTime now = GetCurrentDateTime();
        // Read before the state is overwritten, because it decides between the two error states
        // and between the two timestamps. A drop from connected to failed sets the disconnect
        // time; a first attempt that fails sets the connect time.
        const bool connected = status.GetConnectionState() == BACnetSCConnectionState::kConnected;
        if (condition == kLinkConnected) {
            status.SetConnectionState(BACnetSCConnectionState::kConnected);
            status.SetConnectTimestamp(now);
        } else if (condition == kLinkFailed) {
            status.SetConnectionState(connected ? BACnetSCConnectionState::kDisconnectedWithErrors
                                                : BACnetSCConnectionState::kFailedToConnect);
            (connected ? status.SetDisconnectTimestamp(now) : status.SetConnectTimestamp(now));
        } else if (connected) {
            // Reached only from a connected status. When a failed link goes back to not connected
            // for a retry, the status keeps its error state and only `last` moves.
            status.SetConnectionState(BACnetSCConnectionState::kNotConnected);
            status.SetDisconnectTimestamp(now);
        }
        last = condition;
    }
    // An error belongs only to the states that carry one, so the others leave before the error
    // members are written.
    if (!BACnetSCStatusMembers::StateCarriesError(status.GetConnectionState())) {
        return;
    }
    if (failed) {
        // A recorded failure has its own class, code and text, so it is preferred to the link's
        // bare error code.
        status.SetError(failure.errorClass, failure.errorCode);
        status.SetErrorDetails(failure.details);
    } else if (condition == kLinkFailed && link.websocketStatus == kWebSocketError) {
        // An error code of 0 says nothing about the cause, so the general WebSocket error is used
        // in its place.
        status.SetError(BACnetErrorClass::kCommunication,
                        link.errorCode != 0 ? link.errorCode : BACnetErrorCode::kWebsocketError);
        status.SetErrorDetails(status.GetConnectionState() == BACnetSCConnectionState::kDisconnectedWithErrors
                                   ? "websocket disconnected with errors"
                                   : "websocket connect error");
    }
}

// --- the tick -------------------------------------------------------------------------

BACnetDataLinkSC::Snapshot BACnetDataLinkSC::TakeSnapshot() const {
    // The values are given by position, and the first five are bool, so two of them swapped would
    // still compile and make Loop compare the wrong things.
    return Snapshot{startFailed_,
                    hubFunctionListening_,
                    hubFunctionHasPeers_,
                    directConnectAcceptListening_,
                    directConnectionEstablished_,
                    peers_.Size(),
                    acceptedDirectConnection_.GetConnectionState()};
}

// One SC port out of service is enough, whether or not it is the one this link is bound to.
// Without a database the link counts as in service.
bool BACnetDataLinkSC::IsAnySCNetworkPortOutOfService() const {
    return networkDatabase_ != nullptr && networkDatabase_->IsAnySCNetworkPortOutOfService();
}

// Decides whether Loop may go on. A failed check sets startFailed_, which makes later calls return
// at once, so the error is logged a single time and not on each pass; Reset clears it. `changed`
// is true only in the call that sets the flag.
bool BACnetDataLinkSC::StartChecks(bool& changed) {
    changed = false;
    if (startFailed_) {
        return false;
    }
    if (!uuidSet_) {
        // A missing UUID is an error only if some role has been configured. An unconfigured link
        // just stays idle and is checked again on the next pass, so the UUID may be supplied
        // later.
        const bool configured = !hubConnector_.GetPrimaryHubUri().empty() ||
                                !hubConnector_.GetFailoverHubUri().empty() || hubFunctionEnabled_ ||
                                directConnectInitiateEnable_ || directConnectAcceptEnable_;
        if (configured) {
            BACNET_LOG_ERROR_IN("Loop", "UUID has not been set.  A UUID must be set for the BACnetSC device to start.");
            startFailed_ = true;
            changed = true;
        }
        return false;
    }
    // Only the first missing callback is reported. The listening callback is required just for the
    // accepting roles; a node that only connects outward can run without it.
    const char* missing = nullptr;
    if (!BACnetStackClock::HasMonotonicTime(callbacks_)) {
        missing =
            "CallbackGetSystemTime has not been registered.  BACnetSC requires the CallbackGetSystemTime to "
            "function";
    } else if (callbacks_->CallbackSendMessageForPort == nullptr) {
        missing =
            "CallbackSendMessageForPort has not been registered.  BACnetSC requires the "
            "CallbackSendMessageForPort to function";
    } else if ((hubFunctionEnabled_ || directConnectAcceptEnable_) && callbacks_->CallbackSCStartListening == nullptr) {
        missing =
            "CallbackSCStartListening has not been registered. BACnetSC accept mode requires the "
            "CallbackSCStartListening callback";
    }
    if (missing != nullptr) {
        BACNET_LOG_ERROR_IN("Loop", "%s", missing);
        startFailed_ = true;
        changed = true;
        return false;
    }
    return true;
}

bool BACnetDataLinkSC::Loop() {
    // Taken before the port's commands are handled, so changes they cause are counted as well.
    const Snapshot before = TakeSnapshot();
    networkPortSyncFailed_ = false;
    BACnetNetworkDevice* device = nullptr;
    BACnetStackNetworkPortSC* port = nullptr;
    if (IsBoundToNetworkPort()) {
        const Tracked tracked = FindTrackedPort(device, port);
        // A binding whose device is gone ends the pass before any connection is driven, and the
        // flag tells that the port could not be synced.
        if (tracked == Tracked::kNoDevice) {
            BACNET_LOG_ERROR_IN("HandleTrackedBACnetSCNetworkPortCommands", "tracked BACnet/SC device does not exist");
            networkPortSyncFailed_ = true;
            return false;
        }
        // The device may exist without the port. The link then still runs, only without commands
        // or a copy of its state.
        if (port != nullptr) {
            HandleCommands(*port);
        }
    }
    bool changed = false;
    // Everything below relies on these checks: the clock, the send callback and, for an accepting
    // role, the start callback that StartListening uses without a test.
    if (!StartChecks(changed)) {
        return changed;
    }
    if (!IsAnySCNetworkPortOutOfService()) {
        const std::uint64_t now = BACnetStackClock::MonotonicSeconds(callbacks_);
        // Each URI the host refused is asked again, also while others listen.
        if (hubFunctionEnabled_) {
            if (hubFunctionUrisListening_.waiting != 0) {
                hubFunctionListening_ = StartListening(hubFunctionAcceptUris_, hubFunctionUrisListening_);
            }
        } else if (hubFunctionListening_) {
            StopListening(hubFunctionAcceptUris_, hubFunctionUrisListening_);
            hubFunctionListening_ = false;
            DropAllPeers(true);
        }
        if (directConnectAcceptEnable_) {
            if (directConnectUrisListening_.waiting != 0) {
                directConnectAcceptListening_ = StartListening(directConnectAcceptUris_, directConnectUrisListening_);
            }
        } else if (directConnectAcceptListening_) {
            StopListening(directConnectAcceptUris_, directConnectUrisListening_);
            directConnectAcceptListening_ = false;
            ResetAcceptedDirectConnection();
            RefreshDirectConnectionEstablished();
        }
        if (directConnectInitiateEnable_) {
            BACnetSCDirectConnectManager::LoopInitiator(*this, now);
        } else {
            BACnetSCDirectConnectManager::ResetInitiator(*this, false);
        }
        // These two run during a departure as well, so sockets that outlive their grace period are
        // still closed then.
        CloseLeftConnections(now);
        BACnetSCHubFunctionManager::ResolveStaleChecks(*this, now);
        // While leaving, the connector's own loop is not run, so it does not bring up a hub link
        // again after the departure has closed it.
        if (leaving_) {
            FinishLeavingHub();
        } else {
            changed = hubConnector_.Loop(now);
        }
    } else {
        // Being out of service closes everything on each pass, and the branch above reopens it
        // once no SC port is out of service.
        StopAllConnections();
    }
    const Snapshot after = TakeSnapshot();
    // Must come before the port is served below, so that ApplyConfiguration already sees the
    // changes of this pass.
    if (!(after == before)) {
        ConfigurationChanged();
    }
    if (port != nullptr) {
        // Done on each pass that gets this far, not only after a change, and also while out of
        // service, so the port shows the closed connections too.
        ApplyConfiguration(*port);
        SyncPort(*device, *port);
    }
    return changed || !(after == before);
}

}  // namespace ZyrBACnetStack
