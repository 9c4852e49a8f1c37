#pragma once

#include "stack/app/BACnetDataLink.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNetworkPortBinding.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack {

// The data link of a BACnet/SC port (Annex AB): the hub function, the hub
// connector and direct connections.
//
// So far the part the data-link layer needs to hand it out and to find it
// by connection (its type, its binding to a Network Port, the queries by
// connection string), and the configuration the function API gives it: the
// device UUID with the VMAC derived from it, the accept URIs, the hub
// function's enable and peer limit, the hub connector's VMAC and hub URIs,
// the compatibility flags and the certificate File objects of its port.
// These are stored as given; the BVLC-SC messages, the hub function, the hub
// connector, direct connect and the Network Port synchronisation that act on
// them join it with the rest of BACnet/SC. Until then it owns no
// connection, receives nothing and sends nothing.
class BACnetDataLinkSC : public BACnetDataLink, public BACnetNetworkPortBinding {
    BACNET_LOG_CLASS(BACnetDataLinkSC)
public:
    std::uint8_t GetDataLinkType() const override { return 2; }
    std::uint32_t GetNetworkPortInstance() const override { return BoundNetworkPortOrNone(); }
    bool ProcessIncomingPacket(const std::uint8_t* message, std::uint16_t length, const std::uint8_t* connectionString,
                               std::uint8_t connectionStringLength, const std::uint8_t* matchString,
                               std::uint8_t matchStringLength) override;
    bool ProcessOutgoingPacket(BACnetDBDevice* device, BACnetNetworkParameters* networkParameters,
                               BACnetPacket* packet) override;
    void Reset() override;

    // Whether the connection string names this data link's side of a
    // connection: its hub connector, its direct connections or a peer its
    // hub function accepts.
    bool MatchesConnectionString(const std::uint8_t* connectionString, std::uint8_t length) const;
    // Whether one of its connections is the one named.
    bool OwnsConnection(const std::uint8_t* connectionString, std::uint8_t length) const;
    // Takes over the UUID (when this one has none) and the compatibility
    // flags of another instance.
    void ImportConfiguration(const BACnetDataLinkSC& other);
    // Whether keeping the Network Port in step with the data link failed.
    bool HasNetworkPortSyncFailed() const { return false; }

    static constexpr std::uint8_t kUuidLength = 16;
    static constexpr std::uint8_t kVmacLength = 6;

    // The device UUID, exactly 16 octets, set once; the VMAC is its octets
    // 10 to 15 (bit 0 of the last inverted when all six are 0x00 or 0xFF).
    bool SetUuid(const std::uint8_t* uuid, std::uint8_t length);
    bool HasUuid() const { return uuidSet_; }
    const std::array<std::uint8_t, kUuidLength>& GetUuid() const { return uuid_; }
    const std::array<std::uint8_t, kVmacLength>& GetVmac() const { return vmac_; }
    // Makes the Device object's deviceUuid property (507) hold the UUID.
    bool SyncBACnetSCUuidToDevice(std::uint32_t deviceInstance);

    // A "wss://" URI (scheme in any case), unique within its list.
    bool AddHubFunctionAcceptUri(const std::uint8_t* uri, std::uint16_t length);
    bool AddDirectConnectAcceptUri(const std::uint8_t* uri, std::uint16_t length);
    const std::vector<std::string>& GetHubFunctionAcceptUris() const { return hubFunctionAcceptUris_; }
    const std::vector<std::string>& GetDirectConnectAcceptUris() const { return directConnectAcceptUris_; }
    // Enabling needs an accept URI and a peer limit above 0; disabling
    // clears the limit.
    bool SetHubFunctionConfig(bool enable, std::uint16_t maxConnections);
    bool IsHubFunctionEnabled() const { return hubFunctionEnabled_; }
    std::uint16_t GetHubFunctionMaxConnections() const { return maxConnections_; }

    // The hub connector's settings, kept here until the hub connector holds
    // them. No VMAC (null or length 0) leaves it to be drawn at random.
    bool SetHubConnectorVmac(const std::uint8_t* vmac, std::uint8_t length);
    bool SetPrimaryHubUri(const std::uint8_t* uri, std::uint16_t length);
    bool SetFailoverHubUri(const std::uint8_t* uri, std::uint16_t length);
    // Starts the reconnect schedule of both hub links afresh.
    void RestartHubConnectorSchedule() {}
    const std::array<std::uint8_t, kVmacLength>& GetHubConnectorVmac() const { return hubConnectorVmac_; }
    const std::string& GetPrimaryHubUri() const { return primaryHubUri_; }
    const std::string& GetFailoverHubUri() const { return failoverHubUri_; }

    // Bit 0: a Connect-Accept without Hello is accepted; bit 1: a
    // Connect-Request without Hello is accepted.
    bool SetCompatibilityFlags(std::uint8_t flags) {
        compatibilityFlags_ = flags;
        return true;
    }
    std::uint8_t GetCompatibilityFlags() const { return compatibilityFlags_; }

    // The File objects of the port's certificates (operational certificate,
    // certificate signing request, issuer certificates in order), as the
    // pending change of the port's settings that the Network Port storage
    // applies; a File object not used is 4194303.
    struct CertificateFileObjects {
        std::uint32_t operationalCertificate = 4194303;
        std::uint32_t certificateSigningRequest = 4194303;
        std::vector<std::uint32_t> issuerCertificates;
    };
    bool SetCertificateFileObjects(bool useOperationalCertificate, std::uint32_t operationalCertificateFile,
                                   bool useCertificateSigningRequest, std::uint32_t certificateSigningRequestFile,
                                   const std::uint32_t* issuerCertificateFiles, std::uint16_t issuerCount);
    const CertificateFileObjects& GetCertificateFileObjects() const { return certificateFiles_; }

    // The host's report on the WebSocket named by `uri` (status 0 to 4 of
    // the function API). True when a link or peer of this data link knows
    // the connection; none does until the hub connector, direct connect and
    // the hub function hold links.
    bool ReportWebSocketStatus(const std::uint8_t* uri, std::uint16_t length, std::uint8_t status,
                               std::uint32_t errorCode);
    // Brings the bound Network Port object in step with the data link;
    // nothing to bring until the Network Port storage of BACnet/SC exists.
    bool SyncTrackedBACnetSCNetworkPort() { return true; }

private:
    // Checks and appends an accept URI; the texts name the list in refusals.
    static bool AddAcceptUri(std::vector<std::string>& list, const std::uint8_t* uri, std::uint16_t length,
                             BACnetLogSite site, const char* schemeText, const char* duplicateText);

    std::array<std::uint8_t, kUuidLength> uuid_{};
    std::array<std::uint8_t, kVmacLength> vmac_{};
    bool uuidSet_ = false;
    bool hubFunctionEnabled_ = false;
    std::uint16_t maxConnections_ = 0;
    std::vector<std::string> hubFunctionAcceptUris_;
    std::vector<std::string> directConnectAcceptUris_;
    std::array<std::uint8_t, kVmacLength> hubConnectorVmac_{};
    std::string primaryHubUri_;
    std::string failoverHubUri_;
    std::uint8_t compatibilityFlags_ = 0;
    CertificateFileObjects certificateFiles_;
};

}  // namespace ZyrBACnetStack
