/*
 * Stores the properties of a BACnet/SC network port and answers reads of them. Settings that can
 * be rolled back live in current_, with their last applied values in restorePoint_:
 * BeginPendingChanges fills the restore point, the setters then edit current_, and
 * ApplyPendingChanges or DiscardPendingChanges ends the round. Status and hub-function fields lie
 * outside that pair and take effect at once. Stored changes generally end in Changed, which gives
 * the port a new revision for its readers. The health value is derived from the restore point, not
 * from edits still pending.
 */
#include "stack/sc/BACnetStackNetworkPortSC.h"

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/sc/BACnetSCCommon.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;

// The property's name in the property-identifier name map.
const char* NameOf(std::uint32_t propertyIdentifier) {
    const auto& names = BACnetPropertyIdentifier::ValueNames();
    const auto found = names.find(propertyIdentifier);
    // The pointer leads into the map's own string, so it is good only while the map lives. An
    // unknown identifier gives an empty text, never null, so it can be logged directly.
    return found == names.end() ? "" : found->second.c_str();
}

// An empty text is accepted because it is how a URI is cleared; any other text must be a secure
// WebSocket URI.
bool IsUriOrEmpty(std::string_view uri) {
    return uri.empty() || BACnetSCCommon::IsSecureWebsocketUri(reinterpret_cast<const std::uint8_t*>(uri.data()),
                                                               static_cast<std::uint32_t>(uri.size()));
}

// The container is optional, so callers that do not want an error may pass null.
void RecordError(BACnetStackErrorContainer* errorContainer, std::uint32_t errorCode) {
    if (errorContainer != nullptr) {
        errorContainer->SetError(BACnetErrorClass::kProperty, static_cast<std::uint16_t>(errorCode));
    }
}

// An element copied into a new heap object for a value holder; null when
// memory runs out.
template <typename T>
T* CopyOf(const T& element) {
    return new (std::nothrow) T(element);
}

// Lets the list code treat vectors of objects and vectors of unique pointers alike. The pointer
// must not be null; the connection vector is filled only from make_unique here.
template <typename T>
T* CopyOf(const std::unique_ptr<T>& element) {
    return CopyOf(*element);
}

// A plain function returning the base type, so it can be handed to AppendArray as its element
// maker.
BACnetObjectBase* MakeText(const std::string& text) {
    return new (std::nothrow) BACnetPrimitiveCharSTRING(text);
}

// The revisions of every port come from one count, so that a port made
// where another was deleted never repeats the revision its reader last saw.
std::uint64_t lastRevision = 0;

}  // namespace

// Returns true so that a setter can end with it. The count is raised first, so the first revision
// given out is 1 and 0 is never used.
bool BACnetStackNetworkPortSC::Changed() {
    revision_ = ++lastRevision;
    return true;
}

// Each presence flag is copied with its identifier, since one without the other would be
// meaningless. The issuer list needs no flag: an empty vector means none.
void BACnetStackNetworkPortSC::Settings::CopyCertificatesFrom(const Settings& other) {
    hasOperationalCertificate = other.hasOperationalCertificate;
    operationalCertificate = other.operationalCertificate;
    hasCertificateSigningRequest = other.hasCertificateSigningRequest;
    certificateSigningRequest = other.certificateSigningRequest;
    issuerCertificates = other.issuerCertificates;
}

// Leaves out the two direct-connect enable flags, which callers copy themselves because
// ApplyPendingChanges must compare them first. A new connection setting has to be added here and
// in IsSameAs; if it is missing here, an applied change would go on being reported as pending.
void BACnetStackNetworkPortSC::Settings::CopyConnectionSettingsFrom(const Settings& other) {
    maxBvlcLength = other.maxBvlcLength;
    maxNpduLength = other.maxNpduLength;
    deviceAddressProxyEnable = other.deviceAddressProxyEnable;
    deviceAddressProxyTimeout = other.deviceAddressProxyTimeout;
    primaryHubUri = other.primaryHubUri;
    failoverHubUri = other.failoverHubUri;
    minimumReconnectTime = other.minimumReconnectTime;
    maximumReconnectTime = other.maximumReconnectTime;
    connectWaitTimeout = other.connectWaitTimeout;
    disconnectWaitTimeout = other.disconnectWaitTimeout;
    heartbeatTimeout = other.heartbeatTimeout;
}

// The base default constructor leaves the network type at its reset value, so it is set here
// before the SC defaults.
BACnetStackNetworkPortSC::BACnetStackNetworkPortSC() {
    SetNetworkType(BACnetNetworkType::kSecureConnect);
    SetDefaults();
}

// A setting refused by the base is only logged there; the SC defaults are set in either case.
BACnetStackNetworkPortSC::BACnetStackNetworkPortSC(std::uint8_t protocolLevel, std::uint16_t networkNumber,
                                                   std::uint8_t networkNumberQuality, std::uint32_t referencePort)
    : BACnetStackNetworkPortBase(BACnetNetworkType::kSecureConnect, protocolLevel, networkNumber,
                                 networkNumberQuality, referencePort) {
    SetDefaults();
}

// Clears the pointer held by the watcher, so that its owner finds null instead of a deleted port.
BACnetStackNetworkPortSC::~BACnetStackNetworkPortSC() {
    if (watcher_ != nullptr) {
        *watcher_ = nullptr;
    }
}

void BACnetStackNetworkPortSC::SetWatcher(BACnetStackNetworkPortSC** watcher) {
    // There is one watcher at a time. The former one is set to null because it would no longer be
    // told of the port's end; registering the same one again must not clear it.
    if (watcher_ != nullptr && watcher_ != watcher) {
        *watcher_ = nullptr;
    }
    watcher_ = watcher;
}

// For a watcher that goes away before the port. Without this the destructor would write through a
// dangling address. A call with a watcher that has since been replaced does nothing.
void BACnetStackNetworkPortSC::ForgetWatcher(BACnetStackNetworkPortSC** watcher) {
    if (watcher_ == watcher) {
        watcher_ = nullptr;
    }
}

// The watcher is not touched, so a port that is reset remains watched.
void BACnetStackNetworkPortSC::Reset() {
    BACnetStackNetworkPortBase::Reset();
    SetDefaults();
}

// Covers the fields of this class only and may run on a port already in use, which is why even the
// lists are cleared explicitly.
void BACnetStackNetworkPortSC::SetDefaults() {
    current_ = Settings();
    macAddress_ = BACnetPrimitiveOctSTRING();
    hubFunctionEnable_ = false;
    hubFunctionAcceptUris_.clear();
    hubFunctionBinding_.clear();
    hubFunctionConnections_.clear();
    directConnectAcceptUris_.clear();
    directConnectBinding_.clear();
    directConnections_.clear();
    hubConnectorState_ = 0;
    primaryHubConnectionStatus_ = BACnetSCHubConnection();
    failoverHubConnectionStatus_ = BACnetSCHubConnection();
    failedConnectionRequests_.clear();
    currentHealth_ = BACnetHealth();
    commandValidationResult_ = BACnetHealth();
    restartRequested_ = false;
    changesPending_ = false;
    directConnectEnableChanged_ = false;
    // The restore point must be reset before the health is refreshed, since the health is read
    // from it. A port with default settings therefore reports that its operational certificate is
    // missing.
    restorePoint_ = Settings();
    Changed();
    RefreshCurrentHealth();
}

// Both limits are inclusive and a refused value leaves the field alone. Storing the value already
// held still gives a new revision.
bool BACnetStackNetworkPortSC::SetBounded(std::uint16_t& field, std::uint16_t value, std::uint16_t low,
                                          std::uint16_t high, BACnetLogSite site, const char* text) {
    if (value < low || value > high) {
        BACNET_LOG_ERROR_AT(site, "%s", text);
        return false;
    }
    field = value;
    return Changed();
}

bool BACnetStackNetworkPortSC::SetSCMaxBVLCLengthAccepted(std::uint16_t length) {
    // The upper limit is the largest value the type can hold, so only lengths below 1600 are
    // refused.
    return SetBounded(current_.maxBvlcLength, length, 1600, 0xFFFF, BACNET_LOG_SITE,
                      "invalid Max_BVLC_Length_Accepted");
}

bool BACnetStackNetworkPortSC::SetSCMaxNPDULengthAccepted(std::uint16_t length) {
    // 1497 and 61327 are accepted, 1496 and 61328 are refused.
    return SetBounded(current_.maxNpduLength, length, 1497, 61327, BACNET_LOG_SITE,
                      "invalid Max_NPDU_Length_Accepted");
}

bool BACnetStackNetworkPortSC::SetSCConnectWaitTimeout(std::uint16_t seconds) {
    return SetBounded(current_.connectWaitTimeout, seconds, 5, 300, BACNET_LOG_SITE,
                      "invalid SC_Connect_Wait_Timeout");
}

bool BACnetStackNetworkPortSC::SetSCDisconnectWaitTimeout(std::uint16_t seconds) {
    return SetBounded(current_.disconnectWaitTimeout, seconds, 5, 300, BACNET_LOG_SITE,
                      "invalid SC_Disconnect_Wait_Timeout");
}

bool BACnetStackNetworkPortSC::SetSCHeartbeatTimeout(std::uint16_t seconds) {
    return SetBounded(current_.heartbeatTimeout, seconds, 3, 300, BACNET_LOG_SITE, "invalid SC_Heartbeat_Timeout");
}

bool BACnetStackNetworkPortSC::SetSCMinimumReconnectTime(std::uint16_t seconds) {
    if (seconds < 2 || seconds > 300) {
        BACNET_LOG_ERROR("invalid SC_Minimum_Reconnect_Time");
        return false;
    }
    // The minimum may equal the maximum but not pass it. To move both upwards, set the maximum
    // first: from 10 and 30 to 60 and 120, a minimum of 60 is refused while the maximum is still
    // 30.
    if (seconds > current_.maximumReconnectTime) {
        BACNET_LOG_ERROR("SC_Minimum_Reconnect_Time cannot be greater than SC_Maximum_Reconnect_Time");
        return false;
    }
    current_.minimumReconnectTime = seconds;
    return Changed();
}

bool BACnetStackNetworkPortSC::SetSCMaximumReconnectTime(std::uint16_t seconds) {
    if (seconds < 2 || seconds > 600) {
        BACNET_LOG_ERROR("invalid SC_Maximum_Reconnect_Time");
        return false;
    }
    // The mirror of the check in SetSCMinimumReconnectTime. To move both downwards, set the
    // minimum first: from 60 and 120 to 10 and 30, a maximum of 30 is refused while the minimum is
    // still 60.
    if (seconds < current_.minimumReconnectTime) {
        BACNET_LOG_ERROR("SC_Maximum_Reconnect_Time cannot be less than SC_Minimum_Reconnect_Time");
        return false;
    }
    current_.maximumReconnectTime = seconds;
    return Changed();
}

bool BACnetStackNetworkPortSC::SetDeviceAddressProxyTimeout(std::uint16_t seconds) {
    // Unlike the other timeouts, this one may be 0.
    return SetBounded(current_.deviceAddressProxyTimeout, seconds, 0, 300, BACNET_LOG_SITE,
                      "invalid Device_Address_Proxy_Timeout");
}

bool BACnetStackNetworkPortSC::SetSCHubConnectorState(std::uint8_t state) {
    if (state > BACnetSCHubConnectorState::kConnectedToFailover) {
        BACNET_LOG_ERROR("invalid BACnet/SC hub connector state");
        return false;
    }
    hubConnectorState_ = state;
    return Changed();
}

bool BACnetStackNetworkPortSC::SetSCPrimaryHubUri(std::string_view uri) {
    // An empty text passes and removes the hub URI.
    if (!IsUriOrEmpty(uri)) {
        BACNET_LOG_ERROR("invalid SC_Primary_Hub_URI");
        return false;
    }
    current_.primaryHubUri.assign(uri);
    return Changed();
}

bool BACnetStackNetworkPortSC::SetSCFailoverHubUri(std::string_view uri) {
    if (!IsUriOrEmpty(uri)) {
        BACNET_LOG_ERROR("invalid SC_Failover_Hub_URI");
        return false;
    }
    current_.failoverHubUri.assign(uri);
    return Changed();
}

bool BACnetStackNetworkPortSC::SetUriList(std::vector<std::string>& field, const std::vector<std::string>& uris,
                                          BACnetLogSite site, const char* text) {
    // All entries are checked before any is stored, so one bad entry refuses the whole list. An
    // empty list passes and clears the field.
    if (!std::all_of(uris.begin(), uris.end(), [](const std::string& uri) { return IsUriOrEmpty(uri); })) {
        BACNET_LOG_ERROR_AT(site, "%s", text);
        return false;
    }
    // The caller may pass the field itself, for example after editing it in place; the copy is
    // then left out but the revision still moves.
    if (&field != &uris) {
        field = uris;
    }
    return Changed();
}

bool BACnetStackNetworkPortSC::SetSCHubFunctionAcceptUris(const std::vector<std::string>& uris) {
    return SetUriList(hubFunctionAcceptUris_, uris, BACNET_LOG_SITE,
                      "invalid SC_Hub_Function_Accept_URIs entry");
}

bool BACnetStackNetworkPortSC::SetSCDirectConnectAcceptUris(const std::vector<std::string>& uris) {
    return SetUriList(directConnectAcceptUris_, uris, BACNET_LOG_SITE,
                      "invalid SC_Direct_Connect_Accept_URIs entry");
}

bool BACnetStackNetworkPortSC::SetIssuerCertificateFiles(const std::vector<BACnetPrimitiveObjectIdentifier>& files) {
    // Fewer than two entries can be stored, even though RefreshCurrentHealth asks for exactly two
    // before it reports success.
    if (files.size() > kMaxIssuerCertificateFiles) {
        BACNET_LOG_ERROR("Invalid fileObjectIdentifiers, Issuer_Certificate_Files is a BACnetARRAY[2] and cannot "
                         "hold more than 2 entries");
        return false;
    }
    current_.issuerCertificates = files;
    return Changed();
}

bool BACnetStackNetworkPortSC::SetSCHubFunctionEnable(bool enable) {
    // Kept outside Settings, so DiscardPendingChanges does not undo it.
    hubFunctionEnable_ = enable;
    return Changed();
}

bool BACnetStackNetworkPortSC::SetSCDirectConnectInitiateEnable(bool enable) {
    // Part of Settings, unlike the hub function's enable flag: it can be discarded, and a change
    // is flagged when it is applied.
    current_.directConnectInitiateEnable = enable;
    return Changed();
}

bool BACnetStackNetworkPortSC::SetSCDirectConnectAcceptEnable(bool enable) {
    current_.directConnectAcceptEnable = enable;
    return Changed();
}

bool BACnetStackNetworkPortSC::SetSCHubFunctionBinding(std::string_view binding) {
    hubFunctionBinding_.assign(binding);
    return Changed();
}

bool BACnetStackNetworkPortSC::SetSCDirectConnectBinding(std::string_view binding) {
    directConnectBinding_.assign(binding);
    return Changed();
}

bool BACnetStackNetworkPortSC::SetSCHubFunctionConnectionStatus(
    const std::vector<BACnetSCHubFunctionConnection>& connections) {
    // Destroys the former connection objects, so pointers to them do not survive this call. The
    // argument is a vector of values and cannot be the member itself.
    hubFunctionConnections_.clear();
    hubFunctionConnections_.reserve(connections.size());
    for (const BACnetSCHubFunctionConnection& connection : connections) {
        // Each connection has its own heap object, so its address stays the same when the vector
        // grows or another entry is removed.
        hubFunctionConnections_.push_back(std::make_unique<BACnetSCHubFunctionConnection>(connection));
    }
    return Changed();
}

bool BACnetStackNetworkPortSC::SetSCDirectConnectConnectionStatus(
    const std::vector<BACnetSCDirectConnection>& connections) {
    directConnections_ = connections;
    return Changed();
}

bool BACnetStackNetworkPortSC::SetSCFailedConnectionRequests(
    const std::vector<BACnetSCFailedConnectionRequest>& requests) {
    failedConnectionRequests_ = requests;
    return Changed();
}

bool BACnetStackNetworkPortSC::SetSCPrimaryHubConnectionStatus(const BACnetSCHubConnection& status) {
    primaryHubConnectionStatus_ = status;
    return Changed();
}

bool BACnetStackNetworkPortSC::SetSCFailoverHubConnectionStatus(const BACnetSCHubConnection& status) {
    failoverHubConnectionStatus_ = status;
    return Changed();
}

bool BACnetStackNetworkPortSC::SetOperationalCertificateFile(const BACnetPrimitiveObjectIdentifier& file) {
    current_.operationalCertificate = file;
    // Presence is kept apart from the identifier, because a default identifier is still a value
    // and cannot stand for none.
    current_.hasOperationalCertificate = true;
    return Changed();
}

bool BACnetStackNetworkPortSC::SetCertificateSigningRequestFile(const BACnetPrimitiveObjectIdentifier& file) {
    current_.certificateSigningRequest = file;
    current_.hasCertificateSigningRequest = true;
    return Changed();
}

bool BACnetStackNetworkPortSC::ClearOperationalCertificateFile() {
    // The identifier is reset as well as the flag. The comparisons with the restore point look at
    // both, so a leftover identifier would make two absent files seem different.
    current_.operationalCertificate = BACnetPrimitiveObjectIdentifier();
    current_.hasOperationalCertificate = false;
    return Changed();
}

bool BACnetStackNetworkPortSC::ClearCertificateSigningRequestFile() {
    // Reset together with its flag for the same reason as the operational certificate: IsSameAs
    // compares both.
    current_.certificateSigningRequest = BACnetPrimitiveObjectIdentifier();
    current_.hasCertificateSigningRequest = false;
    return Changed();
}

bool BACnetStackNetworkPortSC::SetSCMacAddress(const std::uint8_t* octets, std::uint8_t length) {
    // No octets means no address, so the member is replaced with an empty one; a length of 0 is
    // not an error.
    if (octets == nullptr || length == 0) {
        macAddress_ = BACnetPrimitiveOctSTRING();
    } else if (!macAddress_.SetValue(octets, length)) {
        return false;
    }
    return Changed();
}

bool BACnetStackNetworkPortSC::AppendSCHubFunctionConnection(const BACnetSCHubFunctionConnection& connection) {
    // Stores a copy, so the caller's object may go away or change afterwards.
    hubFunctionConnections_.push_back(std::make_unique<BACnetSCHubFunctionConnection>(connection));
    return true;
}

bool BACnetStackNetworkPortSC::RemoveSCHubFunctionConnection(const std::uint8_t* peerVmac, std::uint8_t length) {
    const auto found = std::find_if(hubFunctionConnections_.begin(), hubFunctionConnections_.end(),
                                    [&](const std::unique_ptr<BACnetSCHubFunctionConnection>& connection) {
                                        const BACnetPrimitiveOctSTRING& vmac = connection->GetPeerVmac();
                                        // The lengths are compared first, so memcmp reads no
                                        // further than the shorter of the two would allow.
                                        return vmac.GetLength() == length &&
                                               std::memcmp(vmac.GetValue(), peerVmac, length) == 0;
                                    });
    if (peerVmac == nullptr || found == hubFunctionConnections_.end()) {
        return false;
    }
    // Only the first match is removed, and the connection object is destroyed with its entry.
    hubFunctionConnections_.erase(found);
    return true;
}

bool BACnetStackNetworkPortSC::SetCertificateFilesInForce(bool hasOperationalCertificate,
                                                          const BACnetPrimitiveObjectIdentifier& operational,
                                                          bool hasCertificateSigningRequest,
                                                          const BACnetPrimitiveObjectIdentifier& signingRequest,
                                                          const std::vector<BACnetPrimitiveObjectIdentifier>& issuers) {
    // The issuer list is the only part that can be refused, so it goes first: a failure leaves
    // both other files as they were.
    if (!SetIssuerCertificateFiles(issuers)) {
        return false;
    }
    if (hasOperationalCertificate) {
        SetOperationalCertificateFile(operational);
    } else {
        ClearOperationalCertificateFile();
    }
    if (hasCertificateSigningRequest) {
        SetCertificateSigningRequestFile(signingRequest);
    } else {
        ClearCertificateSigningRequestFile();
    }
    // The files count as applied at once, so they do not show up as pending changes and a later
    // discard keeps them. This must come before the refresh, which reads the restore point.
    restorePoint_.CopyCertificatesFrom(current_);
    return RefreshCurrentHealth();
}

bool BACnetStackNetworkPortSC::BeginPendingChanges() {
    // A second call within one round must not take a new restore point, or half-edited values
    // would become the ones to return to. With a heartbeat timeout of 300, begin, set 60, begin
    // again and discard, the result is 300.
    if (changesPending_) {
        return true;
    }
    // The restore point is taken in three parts, the certificates, the two enable flags and the
    // connection settings, which together cover all fields that IsSameAs compares. Call this
    // before the first edit, since an edit made earlier would be saved as the old value.
    restorePoint_.CopyCertificatesFrom(current_);
    restorePoint_.directConnectInitiateEnable = current_.directConnectInitiateEnable;
    restorePoint_.directConnectAcceptEnable = current_.directConnectAcceptEnable;
    SnapshotConnectionSettings();
    changesPending_ = true;
    return Changed();
}

// Makes the present connection settings the new baseline, including any edited since the round
// began; a later discard returns to these. Certificates and the direct-connect flags keep their
// older restore values.
bool BACnetStackNetworkPortSC::SnapshotConnectionSettings() {
    restorePoint_.CopyConnectionSettingsFrom(current_);
    return Changed();
}

bool BACnetStackNetworkPortSC::DiscardPendingChanges() {
    // Without an open round the restore point may be older than current_, so restoring it could
    // undo settings made directly.
    if (!changesPending_) {
        return true;
    }
    // Restores certificates, flags and connection settings in one step. The health needs no
    // refresh, because it depends on the restore point and that has not moved.
    current_ = restorePoint_;
    changesPending_ = false;
    return Changed();
}

bool BACnetStackNetworkPortSC::ApplyPendingChanges() {
    // The certificates move first because RefreshCurrentHealth below judges the restore point.
    restorePoint_.CopyCertificatesFrom(current_);
    // The comparison must precede the two assignments below; after them the values would always be
    // equal. The flag is only raised here, never lowered, so applying a change and then its
    // reversal still leaves it set until it is consumed.
    if (current_.directConnectInitiateEnable != restorePoint_.directConnectInitiateEnable ||
        current_.directConnectAcceptEnable != restorePoint_.directConnectAcceptEnable) {
        directConnectEnableChanged_ = true;
    }
    restorePoint_.directConnectInitiateEnable = current_.directConnectInitiateEnable;
    restorePoint_.directConnectAcceptEnable = current_.directConnectAcceptEnable;
    SnapshotConnectionSettings();
    // If the health value cannot be built, the round stays open and the caller sees false.
    if (!RefreshCurrentHealth()) {
        return false;
    }
    changesPending_ = false;
    return Changed();
}

// Compares by position, so the same two issuer files in swapped order count as a change.
bool BACnetStackNetworkPortSC::HasCertificateFileChanges() const {
    const auto same = [](const BACnetPrimitiveObjectIdentifier& a, const BACnetPrimitiveObjectIdentifier& b) {
        return a.GetObjectType() == b.GetObjectType() && a.GetObjectInstance() == b.GetObjectInstance();
    };
    // The sizes are compared here so that the loop below can index both vectors with one counter.
    if (current_.hasOperationalCertificate != restorePoint_.hasOperationalCertificate ||
        !same(current_.operationalCertificate, restorePoint_.operationalCertificate) ||
        current_.issuerCertificates.size() != restorePoint_.issuerCertificates.size()) {
        return true;
    }
    for (std::size_t i = 0; i < current_.issuerCertificates.size(); ++i) {
        if (!same(current_.issuerCertificates[i], restorePoint_.issuerCertificates[i])) {
            return true;
        }
    }
    return false;
}

bool BACnetStackNetworkPortSC::Settings::IsSameAs(const Settings& other) const {
    const auto same = [](const BACnetPrimitiveObjectIdentifier& a, const BACnetPrimitiveObjectIdentifier& b) {
        return a.GetObjectType() == b.GetObjectType() && a.GetObjectInstance() == b.GetObjectInstance();
    };
    // Each field of Settings needs a term here, since a missing one would let its edits go
    // unnoticed by HasPendingSettingChanges. std::equal gets both ends, so lists of different
    // length compare as different without reading past the shorter.
    return hasOperationalCertificate == other.hasOperationalCertificate &&
           same(operationalCertificate, other.operationalCertificate) &&
           hasCertificateSigningRequest == other.hasCertificateSigningRequest &&
           same(certificateSigningRequest, other.certificateSigningRequest) &&
           std::equal(issuerCertificates.begin(), issuerCertificates.end(), other.issuerCertificates.begin(),
                      other.issuerCertificates.end(), same) &&
           maxBvlcLength == other.maxBvlcLength && maxNpduLength == other.maxNpduLength &&
           deviceAddressProxyEnable == other.deviceAddressProxyEnable &&
           deviceAddressProxyTimeout == other.deviceAddressProxyTimeout &&
           directConnectInitiateEnable == other.directConnectInitiateEnable &&
           directConnectAcceptEnable == other.directConnectAcceptEnable && primaryHubUri == other.primaryHubUri &&
           failoverHubUri == other.failoverHubUri && minimumReconnectTime == other.minimumReconnectTime &&
           maximumReconnectTime == other.maximumReconnectTime && connectWaitTimeout == other.connectWaitTimeout &&
           disconnectWaitTimeout == other.disconnectWaitTimeout && heartbeatTimeout == other.heartbeatTimeout;
}

bool BACnetStackNetworkPortSC::HasPendingSettingChanges() const {
    // Judges by value and not by changesPending_: a setting that was changed and then changed back
    // is no longer a difference.
    return !current_.IsSameAs(restorePoint_);
}

bool BACnetStackNetworkPortSC::IsFileObjectReferenced(std::uint32_t instance, bool current, bool restorePoint) const {
    const auto isFile = [instance](const BACnetPrimitiveObjectIdentifier& file) {
        // The instance number alone is not enough, as objects of other types may use the same one.
        return file.GetObjectType() == BACnetObjectType::kFile && file.GetObjectInstance() == instance;
    };
    const auto references = [&](const Settings& settings) {
        return (settings.hasOperationalCertificate && isFile(settings.operationalCertificate)) ||
               (settings.hasCertificateSigningRequest && isFile(settings.certificateSigningRequest)) ||
               std::any_of(settings.issuerCertificates.begin(), settings.issuerCertificates.end(), isFile);
    };
    // The caller chooses which side to search. A file dropped from current_ may still be
    // referenced by the restore point, and a discard would bring that reference back.
    return (current && references(current_)) || (restorePoint && references(restorePoint_));
}

bool BACnetStackNetworkPortSC::RefreshCurrentHealth() {
    BACnetHealth health;
    bool built = true;
    // The certificates are tested in turn and only the first problem is reported: with neither an
    // operational certificate nor issuers, the health names the operational certificate file.
    // Edits still pending have no effect, since the restore point is what is tested.
    if (!restorePoint_.hasOperationalCertificate) {
        built = health.SetResult(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidConfigurationData) &&
                health.SetProperty(Property::kOperationalCertificateFile) &&
                health.SetDetails("Operational_Certificate_File missing File reference");
    } else if (restorePoint_.issuerCertificates.size() != kMaxIssuerCertificateFiles) {
        built = health.SetResult(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidConfigurationData) &&
                health.SetProperty(Property::kIssuerCertificateFiles) &&
                health.SetDetails("Issuer_Certificate_Files needs exactly two File objects");
    } else {
        built = health.SetResult(BACnetErrorClass::kSecurity, BACnetErrorCode::kSuccess);
    }
    // The value is put together in a local, so a failed step leaves the previous health in place
    // instead of a partly filled one.
    if (!built) {
        return false;
    }
    currentHealth_ = health;
    return Changed();
}

void BACnetStackNetworkPortSC::RequestRestart() {
    restartRequested_ = true;
    // The request moves the revision too, so a reader that only watches revisions notices it.
    Changed();
}

bool BACnetStackNetworkPortSC::ConsumeDirectConnectEnableChanged() {
    // Reads and clears in one step, so each raised flag is reported to one caller only.
    return std::exchange(directConnectEnableChanged_, false);
}

// Serves the array properties in three ways: without an index all elements, with index 0 the size,
// and otherwise the one element, counted from 1. For two issuer files, index 0 gives 2, index 2
// gives elements[1], and index 3 records an invalid array index. The encode argument chooses which
// of the two append helpers receives the elements; the size goes through AppendEncoded in either
// case.
template <typename Element, typename Make>
bool BACnetStackNetworkPortSC::AppendArray(BACnetAbstractSyntaxType* value, const std::vector<Element>& elements,
                                           bool useArrayIndex, std::uint32_t arrayIndex,
                                           BACnetStackErrorContainer* errorContainer, const char* name, bool encode,
                                           Make make) const {
    const BACnetLogSite site = BACNET_LOG_SITE_IN("GetNetworkPortProperty");
    const auto append = [&](BACnetObjectBase* object, const char* suffix) {
        return encode ? AppendEncoded(value, object, errorContainer, site, name, suffix)
                      : AppendOwned(value, object, errorContainer, site, name, suffix);
    };
    // Large enough for the longest suffix: the text around the number takes 11 characters, a
    // 32-bit number up to 10, and the terminator 1, so 22 in all.
    char suffix[32];
    if (!useArrayIndex) {
        for (std::size_t i = 0; i < elements.size(); ++i) {
            std::snprintf(suffix, sizeof suffix, " element=[%u]", static_cast<unsigned>(i));
            // Stops at the first failure; elements appended before it are not removed here, so the
            // value must not be used after false.
            if (!append(make(elements[i]), suffix)) {
                return false;
            }
        }
        // Needed for an empty array, where the loop appends nothing: the read still succeeds with
        // a valid value of no elements.
        value->SetValid(true);
        return true;
    }
    if (arrayIndex == 0) {
        return AppendEncoded(value, new (std::nothrow) BACnetPrimitiveUINT(static_cast<std::uint32_t>(elements.size())),
                             errorContainer, site, name, " array size");
    }
    // Index 0 has been handled above, so the subtraction below cannot wrap, and an empty array
    // refuses every index that gets here.
    if (arrayIndex > elements.size()) {
        RecordError(errorContainer, BACnetErrorCode::kInvalidArrayIndex);
        return false;
    }
    // The log shows the position counted from 0, so array index 1 appears as [0].
    std::snprintf(suffix, sizeof suffix, "[%u]", static_cast<unsigned>(arrayIndex - 1));
    return append(make(elements[arrayIndex - 1]), suffix);
}

// Finds the stored member for a property and appends a newly made object for it to the value. The
// small lambdas below each handle one kind of property and bind the log site, the name and the
// error container, so the switch only pairs identifiers with members. Settings are read from
// current_, so a reader sees edits before they are applied.
bool BACnetStackNetworkPortSC::GetNetworkPortProperty(std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                      std::uint32_t arrayIndex,
                                                      BACnetStackErrorContainer* errorContainer,
                                                      BACnetAbstractSyntaxType* value) const {
    if (value == nullptr) {
        BACNET_LOG_ERROR("AbstractSyntaxType to store the value does not exist");
        return false;
    }
    // Taken once here and captured by the lambdas, so they all log under the same site.
    const BACnetLogSite site = BACNET_LOG_SITE;
    const char* name = NameOf(propertyIdentifier);
    const auto encoded = [&](BACnetObjectBase* object) {
        return AppendEncoded(value, object, errorContainer, site, name);
    };
    const auto owned = [&](BACnetObjectBase* object) { return AppendOwned(value, object, errorContainer, site, name); };
    // Every element of a list, in order.
    const auto list = [&](const auto& elements) {
        // Lists have no array index, so useArrayIndex and arrayIndex are not consulted here, in
        // contrast to AppendArray.
        char suffix[32];
        for (std::size_t i = 0; i < elements.size(); ++i) {
            std::snprintf(suffix, sizeof suffix, " element=[%u]", static_cast<unsigned>(i));
            if (!AppendOwned(value, CopyOf(elements[i]), errorContainer, site, name, suffix)) {
                return false;
            }
        }
        // As in AppendArray, this makes an empty list a valid answer rather than a missing value.
        value->SetValid(true);
        return true;
    };
    // A file reference that was never set or has been cleared is reported as not initialized; its
    // default identifier is never returned as if it were real.
    const auto file = [&](bool present, const BACnetPrimitiveObjectIdentifier& identifier) {
        if (!present) {
            RecordError(errorContainer, BACnetErrorCode::kValueNotInitialized);
            return false;
        }
        return encoded(CopyOf(identifier));
    };
    const auto unsignedValue = [&](std::uint32_t number) { return encoded(new (std::nothrow) BACnetPrimitiveUINT(number)); };
    const auto boolean = [&](bool flag) { return encoded(new (std::nothrow) BACnetPrimitiveBOOL(flag)); };
    const auto text = [&](const std::string& characters) { return owned(MakeText(characters)); };

    switch (propertyIdentifier) {
        // True for either kind of pending change: an open round on this class's settings, or a
        // network number still waiting.
        case Property::kChangesPending: return boolean(changesPending_ || HasPendingNetworkNumber());
        case Property::kCertificateSigningRequestFile:
            return file(current_.hasCertificateSigningRequest, current_.certificateSigningRequest);
        case Property::kOperationalCertificateFile:
            return file(current_.hasOperationalCertificate, current_.operationalCertificate);
        case Property::kCommandValidationResult: return owned(CopyOf(commandValidationResult_));
        // This reflects the applied certificates, so it can differ from what the file properties
        // show while edits are pending.
        case Property::kCurrentHealth: return owned(CopyOf(currentHealth_));
        case Property::kIssuerCertificateFiles:
            // CopyOf is an overloaded template and cannot be passed by name, so a lambda picks the
            // overload; MakeText can be passed directly in the URI cases.
            return AppendArray(value, current_.issuerCertificates, useArrayIndex, arrayIndex, errorContainer, name,
                               true, [](const BACnetPrimitiveObjectIdentifier& issuer) { return CopyOf(issuer); });
        case Property::kMaxBvlcLengthAccepted: return unsignedValue(current_.maxBvlcLength);
        case Property::kMaxNpduLengthAccepted: return unsignedValue(current_.maxNpduLength);
        case Property::kScConnectWaitTimeout: return unsignedValue(current_.connectWaitTimeout);
        case Property::kScDisconnectWaitTimeout: return unsignedValue(current_.disconnectWaitTimeout);
        case Property::kScHeartbeatTimeout: return unsignedValue(current_.heartbeatTimeout);
        case Property::kScMinimumReconnectTime: return unsignedValue(current_.minimumReconnectTime);
        case Property::kScMaximumReconnectTime: return unsignedValue(current_.maximumReconnectTime);
        case Property::kDeviceAddressProxyTimeout: return unsignedValue(current_.deviceAddressProxyTimeout);
        case Property::kDeviceAddressProxyEnable: return boolean(current_.deviceAddressProxyEnable);
        case Property::kScDirectConnectAcceptEnable: return boolean(current_.directConnectAcceptEnable);
        case Property::kScDirectConnectInitiateEnable: return boolean(current_.directConnectInitiateEnable);
        case Property::kScHubFunctionEnable: return boolean(hubFunctionEnable_);
        case Property::kScDirectConnectAcceptUris:
            return AppendArray(value, directConnectAcceptUris_, useArrayIndex, arrayIndex, errorContainer, name, false,
                               MakeText);
        case Property::kScHubFunctionAcceptUris:
            return AppendArray(value, hubFunctionAcceptUris_, useArrayIndex, arrayIndex, errorContainer, name, false,
                               MakeText);
        case Property::kScDirectConnectBinding: return text(directConnectBinding_);
        case Property::kScHubFunctionBinding: return text(hubFunctionBinding_);
        case Property::kScPrimaryHubUri: return text(current_.primaryHubUri);
        case Property::kScFailoverHubUri: return text(current_.failoverHubUri);
        case Property::kScDirectConnectConnectionStatus: return list(directConnections_);
        // The elements are unique pointers here, so the pointer overload of CopyOf makes a copy of
        // each connection and the port keeps its own.
        case Property::kScHubFunctionConnectionStatus: return list(hubFunctionConnections_);
        case Property::kScFailedConnectionRequests: return list(failedConnectionRequests_);
        case Property::kScPrimaryHubConnectionStatus: return owned(CopyOf(primaryHubConnectionStatus_));
        case Property::kScFailoverHubConnectionStatus: return owned(CopyOf(failoverHubConnectionStatus_));
        case Property::kScHubConnectorState: return encoded(new (std::nothrow) BACnetPrimitiveENUM(hubConnectorState_));
        default:
            // Properties not listed above belong to the base, which also receives the index and
            // the error container and so decides how the read ends.
            return BACnetStackNetworkPortBase::GetNetworkPortProperty(propertyIdentifier, useArrayIndex, arrayIndex,
                                                                      errorContainer, value);
    }
}

}  // namespace ZyrBACnetStack
