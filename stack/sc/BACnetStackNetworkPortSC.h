#pragma once

#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetStackNetworkPortBase.h"
#include "stack/sc/BACnetHealth.h"
#include "stack/sc/BACnetSCDirectConnection.h"
#include "stack/sc/BACnetSCFailedConnectionRequest.h"
#include "stack/sc/BACnetSCHubConnection.h"
#include "stack/sc/BACnetSCHubFunctionConnection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZyrBACnetStack {

// The properties of a BACnet/SC Network Port (network type 11): the
// connection settings, the certificate File objects, the connection-status
// values the data link reports, the health records and the bookkeeping of
// changes written but not yet activated.
//
// The settings that can be pending are kept twice: the current values (what
// a read returns and a setter changes) and the restore point (what is in
// force). The first change that must wait for activation opens the pending
// state (BeginPendingChanges); discarding copies the restore point back,
// activating copies the current values into it. Current_Health follows the
// restore point.
//
// Every change but the hub-function connection list (kept in step by the
// data link as peers come and go) advances GetSettingsRevision, so that the
// data link can tell without comparing values whether there is anything to
// take over.
class BACnetStackNetworkPortSC : public BACnetStackNetworkPortBase {
    BACNET_LOG_CLASS(BACnetStackNetworkPortSC)
public:
    static constexpr std::size_t kMaxIssuerCertificateFiles = 2;

    // The defaults with network type 11 and protocol level 0.
    BACnetStackNetworkPortSC();
    // Tells its watcher that it is gone.
    ~BACnetStackNetworkPortSC() override;
    // The base with network type 11 and these settings, then the defaults.
    BACnetStackNetworkPortSC(std::uint8_t protocolLevel, std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                             std::uint32_t referencePort);

    // Appends the value of a BACnet/SC property, or of a common one through
    // the base. An absent certificate file is value-not-initialized, an
    // array index past the end invalid-array-index.
    bool GetNetworkPortProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                BACnetStackErrorContainer* errorContainer,
                                BACnetAbstractSyntaxType* value) const override;
    // The base reset, network type 0 included, then the defaults.
    void Reset() override;
    BACnetStackNetworkPortSC* AsSecureConnect() override { return this; }

    // Setters with limits; each refusal is logged and changes nothing.
    bool SetSCMaxBVLCLengthAccepted(std::uint16_t length);    // 1600 and more
    bool SetSCMaxNPDULengthAccepted(std::uint16_t length);    // 1497 to 61327
    bool SetSCConnectWaitTimeout(std::uint16_t seconds);      // 5 to 300
    bool SetSCDisconnectWaitTimeout(std::uint16_t seconds);   // 5 to 300
    bool SetSCHeartbeatTimeout(std::uint16_t seconds);        // 3 to 300
    bool SetSCMinimumReconnectTime(std::uint16_t seconds);    // 2 to 300, not above the maximum
    bool SetSCMaximumReconnectTime(std::uint16_t seconds);    // 2 to 600, not below the minimum
    bool SetDeviceAddressProxyTimeout(std::uint16_t seconds);  // 0 to 300
    bool SetSCHubConnectorState(std::uint8_t state);          // 0 to 2
    // Empty, or a "wss://" URI.
    bool SetSCPrimaryHubUri(std::string_view uri);
    bool SetSCFailoverHubUri(std::string_view uri);
    // Every entry empty or a "wss://" URI.
    bool SetSCHubFunctionAcceptUris(const std::vector<std::string>& uris);
    bool SetSCDirectConnectAcceptUris(const std::vector<std::string>& uris);
    // At most two entries.
    bool SetIssuerCertificateFiles(const std::vector<BACnetPrimitiveObjectIdentifier>& files);

    // Setters without limits.
    bool SetSCHubFunctionEnable(bool enable);
    bool SetSCDirectConnectInitiateEnable(bool enable);
    bool SetSCDirectConnectAcceptEnable(bool enable);
    bool SetSCHubFunctionBinding(std::string_view binding);
    bool SetSCDirectConnectBinding(std::string_view binding);
    bool SetSCHubFunctionConnectionStatus(const std::vector<BACnetSCHubFunctionConnection>& connections);
    bool SetSCDirectConnectConnectionStatus(const std::vector<BACnetSCDirectConnection>& connections);
    bool SetSCFailedConnectionRequests(const std::vector<BACnetSCFailedConnectionRequest>& requests);
    bool SetSCPrimaryHubConnectionStatus(const BACnetSCHubConnection& status);
    bool SetSCFailoverHubConnectionStatus(const BACnetSCHubConnection& status);
    bool SetOperationalCertificateFile(const BACnetPrimitiveObjectIdentifier& file);
    bool SetCertificateSigningRequestFile(const BACnetPrimitiveObjectIdentifier& file);
    bool ClearOperationalCertificateFile();
    bool ClearCertificateSigningRequestFile();
    // No octets or length 0 empty the MAC address.
    bool SetSCMacAddress(const std::uint8_t* octets, std::uint8_t length);

    // One peer more or less in SC_Hub_Function_Connection_Status: appended at
    // the end, or the entry of that peer VMAC removed (the others keep their
    // order; false when there is none).
    bool AppendSCHubFunctionConnection(const BACnetSCHubFunctionConnection& connection);
    bool RemoveSCHubFunctionConnection(const std::uint8_t* peerVmac, std::uint8_t length);

    // The certificate File objects as the host binds them: current values and
    // restore point at once, so that nothing is left pending by them. False
    // (nothing changed) for more than two issuers.
    bool SetCertificateFilesInForce(bool hasOperationalCertificate, const BACnetPrimitiveObjectIdentifier& operational,
                                    bool hasCertificateSigningRequest,
                                    const BACnetPrimitiveObjectIdentifier& signingRequest,
                                    const std::vector<BACnetPrimitiveObjectIdentifier>& issuers);

    // The current values.
    const std::string& GetSCPrimaryHubUri() const { return current_.primaryHubUri; }
    const std::string& GetSCFailoverHubUri() const { return current_.failoverHubUri; }
    std::uint16_t GetSCMaxBVLCLengthAccepted() const { return current_.maxBvlcLength; }
    std::uint16_t GetSCMaxNPDULengthAccepted() const { return current_.maxNpduLength; }
    std::uint16_t GetSCConnectWaitTimeout() const { return current_.connectWaitTimeout; }
    std::uint16_t GetSCDisconnectWaitTimeout() const { return current_.disconnectWaitTimeout; }
    std::uint16_t GetSCMinimumReconnectTime() const { return current_.minimumReconnectTime; }
    std::uint16_t GetSCMaximumReconnectTime() const { return current_.maximumReconnectTime; }
    std::uint16_t GetSCHeartbeatTimeout() const { return current_.heartbeatTimeout; }
    bool GetSCDirectConnectInitiateEnable() const { return current_.directConnectInitiateEnable; }
    bool GetSCDirectConnectAcceptEnable() const { return current_.directConnectAcceptEnable; }
    const BACnetPrimitiveOctSTRING& GetSCMacAddress() const { return macAddress_; }
    bool GetSCHubFunctionEnable() const { return hubFunctionEnable_; }
    const std::vector<std::string>& GetSCHubFunctionAcceptUris() const { return hubFunctionAcceptUris_; }
    const std::string& GetSCHubFunctionBinding() const { return hubFunctionBinding_; }
    std::size_t GetSCHubFunctionConnectionCount() const { return hubFunctionConnections_.size(); }
    // The entry at `index` (below the count), in the order the list is read.
    const BACnetSCHubFunctionConnection& GetSCHubFunctionConnection(std::size_t index) const {
        return *hubFunctionConnections_[index];
    }
    std::uint8_t GetSCHubConnectorState() const { return hubConnectorState_; }
    const BACnetHealth& GetCurrentHealth() const { return currentHealth_; }
    bool HasOperationalCertificateFile() const { return current_.hasOperationalCertificate; }
    const BACnetPrimitiveObjectIdentifier& GetOperationalCertificateFile() const {
        return current_.operationalCertificate;
    }
    bool HasCertificateSigningRequestFile() const { return current_.hasCertificateSigningRequest; }
    const BACnetPrimitiveObjectIdentifier& GetCertificateSigningRequestFile() const {
        return current_.certificateSigningRequest;
    }
    const std::vector<BACnetPrimitiveObjectIdentifier>& GetIssuerCertificateFiles() const {
        return current_.issuerCertificates;
    }
    bool GetChangesPending() const { return changesPending_; }

    // Opens the pending state (nothing when open already): the restore point
    // takes the values in force.
    bool BeginPendingChanges();
    // The restore point takes the connection settings of the current values.
    bool SnapshotConnectionSettings();
    // Back to the restore point; the pending state closes.
    bool DiscardPendingChanges();
    // The current values come into force; false, and still pending, when
    // Current_Health cannot be computed.
    bool ApplyPendingChanges();
    // Whether the current certificate references (the signing request aside)
    // differ from those in force.
    bool HasCertificateFileChanges() const;
    // Whether the current values differ from those in force in any setting
    // that can be pending.
    bool HasPendingSettingChanges() const;
    // Whether File object `instance` is referenced by the current values
    // and/or the restore point.
    bool IsFileObjectReferenced(std::uint32_t instance, bool current, bool restorePoint) const;
    // Current_Health from the certificate references in force.
    bool RefreshCurrentHealth();

    void RequestRestart();
    // Whether a restart was requested; the request is taken.
    bool ConsumeRestartRequest() { return std::exchange(restartRequested_, false); }
    // Whether an activation changed a direct-connect enable; the note is taken.
    bool ConsumeDirectConnectEnableChanged();

    std::uint64_t GetSettingsRevision() const { return revision_; }

    // The one holder of a pointer to this port (a data link), whose pointer
    // is set to null when the port is destroyed; a new watcher replaces the
    // old one, whose pointer is set to null at once. Forget clears the
    // watcher when it is `watcher`.
    void SetWatcher(BACnetStackNetworkPortSC** watcher);
    void ForgetWatcher(BACnetStackNetworkPortSC** watcher);

private:
    // The settings that can be pending, in both copies.
    struct Settings {
        bool hasOperationalCertificate = false;
        BACnetPrimitiveObjectIdentifier operationalCertificate;
        bool hasCertificateSigningRequest = false;
        BACnetPrimitiveObjectIdentifier certificateSigningRequest;
        std::vector<BACnetPrimitiveObjectIdentifier> issuerCertificates;
        std::uint16_t maxBvlcLength = 6144;
        std::uint16_t maxNpduLength = 1497;
        bool deviceAddressProxyEnable = false;
        std::uint16_t deviceAddressProxyTimeout = 300;
        bool directConnectInitiateEnable = false;
        bool directConnectAcceptEnable = false;
        std::string primaryHubUri;
        std::string failoverHubUri;
        std::uint16_t minimumReconnectTime = 10;
        std::uint16_t maximumReconnectTime = 600;
        std::uint16_t connectWaitTimeout = 10;
        std::uint16_t disconnectWaitTimeout = 10;
        std::uint16_t heartbeatTimeout = 30;

        void CopyCertificatesFrom(const Settings& other);
        void CopyConnectionSettingsFrom(const Settings& other);
        bool IsSameAs(const Settings& other) const;
    };

    void SetDefaults();
    // A u16 setting within [low, high]; `text` is logged at `site` on refusal.
    bool SetBounded(std::uint16_t& field, std::uint16_t value, std::uint16_t low, std::uint16_t high,
                    BACnetLogSite site, const char* text);
    bool SetUriList(std::vector<std::string>& field, const std::vector<std::string>& uris, BACnetLogSite site,
                    const char* text);
    // A new revision, never one that any port had before.
    bool Changed();
    // Appends a read of an array: every element without an array index, the
    // count for index 0, element N for index N. `make` gives a new heap
    // object for an element, appended encoded or as an owned copy.
    template <typename Element, typename Make>
    bool AppendArray(BACnetAbstractSyntaxType* value, const std::vector<Element>& elements, bool useArrayIndex,
                     std::uint32_t arrayIndex, BACnetStackErrorContainer* errorContainer, const char* name,
                     bool encode, Make make) const;

    Settings current_;
    BACnetPrimitiveOctSTRING macAddress_;
    bool hubFunctionEnable_ = false;
    std::vector<std::string> hubFunctionAcceptUris_;
    std::string hubFunctionBinding_;
    // One entry a connected peer, held by pointer, so that a departure from
    // the middle of the list moves pointers, not entries.
    std::vector<std::unique_ptr<BACnetSCHubFunctionConnection>> hubFunctionConnections_;
    std::vector<std::string> directConnectAcceptUris_;
    std::string directConnectBinding_;
    std::vector<BACnetSCDirectConnection> directConnections_;
    std::uint8_t hubConnectorState_ = 0;
    BACnetSCHubConnection primaryHubConnectionStatus_;
    BACnetSCHubConnection failoverHubConnectionStatus_;
    std::vector<BACnetSCFailedConnectionRequest> failedConnectionRequests_;
    BACnetHealth currentHealth_;
    BACnetHealth commandValidationResult_;
    bool restartRequested_ = false;

    bool changesPending_ = false;
    bool directConnectEnableChanged_ = false;
    Settings restorePoint_;

    std::uint64_t revision_ = 0;
    BACnetStackNetworkPortSC** watcher_ = nullptr;
};

}  // namespace ZyrBACnetStack
